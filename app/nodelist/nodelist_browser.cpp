// The nodelist browser: a two-line header with the details of the entry
// under the bar, and a framed list of entries around the reader's current
// one, in name or address order, walked with the moving keys and searched
// by typing.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/attr_line.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/key_binding.h"
#include "app/ui/idle_work.h"
#include "app/ui/key_lookup.h"
#include "app/keys/key_table.h"
#include "app/lang/language_strings.h"
#include "app/nodelist/nodelist_internal.h"
#include "app/nodelist/nodelist_lookup.h"
#include "app/scan/current_area.h"
#include "app/ui/spawn.h"
#include "app/ui/questions.h"
#include "app/ui/ui_colours.h"
#include "yall/helpview.h"
#include "yall/keyboard.h"
#include "yall/relayout.h"
#include "yall/menubuild.h"
#include "yall/services.h"
#include "yall/video.h"
#include "yall/ywindow.h"
#include "ymb3/msgrecord.h"

namespace {

// Runs a modal list over an open nodelist index. The reader holds the current entry and r_ is the
// screen row of that entry; a step of the reader goes with a move of r_, a scroll or a refilled
// page, and the two must stay in step. Rows are kept as record copies and formatted lines, so
// redrawing needs no index access. run() draws, reads a key and passes it to handle() until one
// ends the loop, and a chosen entry goes out through LastNodelistResult().
constexpr int kBrowserHelp = 4007;
constexpr size_t kTypedMax = 44;
// Keys add characters only while the text is shorter than this; a start text or a name taken from
// an entry may be up to kTypedMax long.
constexpr size_t kTypingStops = 41;
constexpr size_t kLineMax = 159;
// The low byte is 8, a control character, so type() has to exempt this key from its tests by name.
constexpr KeyCode kBackspace = 0x0E08;

namespace key {
constexpr KeyCode up = 0x4800, down = 0x5000, page_up = 0x4900, page_down = 0x5100, home = 0x4700, end = 0x4F00;
constexpr KeyCode tab = 0x0F09, leave = 0xFF30, ask_quit = 0xFF31, shell = 0xFF32, first = 0xFF33, last = 0xFF34,
                  next = 0xFF35, prev = 0xFF36, quit = 0xFF39, take = 0xFF3A, esc = 0x011B;
}  // namespace key

bool is_white(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

// The right-hand part of a header line, fitted right-justified into width.
std::string fit_right(const std::string& text, int width) {
  // A left part that fills the line leaves a width of zero or less, which the casts below would
  // turn into a huge size.
  if (width <= 0) return "";
  // A text of 3 in a width of 5 gets two blanks in front; a text of 8 keeps its first 5
  // characters.
  std::string t = text.substr(0, static_cast<size_t>(width));
  return std::string(static_cast<size_t>(width) - t.size(), ' ') + t;
}

// Holds references to the reader and the message, so both must outlive it. Rows count from 1 to
// n_, and slot 0 of copies_ and lines_ is no row.
class Browser {
 public:
  Browser(ftn_nodelist_index_base& reader, MsgRecord& msg, const char* start_text, int top_row, Area* area)
      : reader_(reader), msg_(msg), area_(area), top_(top_row) {
    // Needs top_, which the initialiser list has set, and gives n_ and the row vectors their first
    // values.
    size_page();
    typed_ = std::string(start_text ? start_text : "").substr(0, kTypedMax);
    wrap_ = UiSwitch(kSwitchList);
    box_ = UiBox(kColourLists);
    window_attr_ = UiColour(kColourLists, kRoleWindow);
    select_attr_ = UiColour(kColourLists, kRoleInput);
    // Completes partly typed addresses in search(). The context's address goes before the
    // driver's; without an area it stays at its default.
    if (area_ && area_->context) aka_ = area_->context->aka.address;
    else if (area_ && area_->driver) aka_ = area_->driver->aka;
  }

  // True when an entry was chosen, which LastNodelistResult() then holds.
  bool run();

 private:
  void open_windows();
  void close_windows();
  // The page sized for the terminal's rows and columns.
  void size_page();
  // After a change of the terminal's size: the screens below laid out
  // again, the windows opened at the new size, the page filled from the
  // entry under the cursor.
  void relayout();
  void set_title();
  void set_bottom_title();
  void place_cursor_row();
  void fill_page();
  void build_row(int k);
  void draw_row(int k, bool selected);
  void draw_page();
  void draw_header();
  // A cleared record has net 0, which marks a row beyond either end of the index.
  bool empty_row(int k) const { return copies_[static_cast<size_t>(k)].address.net == 0; }
  // The moving keys; false for any other key.
  bool move(KeyCode k);
  void go_up();
  void go_down();
  void search();
  void switch_order();
  void type(KeyCode k);
  // Handles a key; true when the browser ends.
  bool handle(KeyCode k);

  ftn_nodelist_index_base& reader_;
  MsgRecord& msg_;
  Area* area_;
  ftn_node_address aka_;
  int top_, rows_, width_, height_, n_;
  int r_ = 1;
  // typed_flag_ says that the text was edited since the last search, so that Enter searches
  // instead of choosing. fresh_ says that the next printable character starts a new text.
  bool aborted_ = false, wrap_ = false, typed_flag_ = false, fresh_ = true;
  int box_, window_attr_, select_attr_;
  std::vector<ftn_nodelist_record> copies_;
  std::vector<std::string> lines_;
  std::string typed_;
  // shown_bottom_ is the text now in the bottom frame, kept to skip needless redraws and to know
  // how much to wipe.
  std::string top_title_, bottom_title_, shown_bottom_;
  ywindow header_, list_;
};

void Browser::open_windows() {
  header_.r1 = top_;
  header_.c1 = 0;
  header_.r2 = top_ + 1;
  header_.c2 = width_ - 1;
  header_.box = 5;
  header_.window_attr = window_attr_;
  header_.border_attr = window_attr_;
  header_.open();
  list_.r1 = top_ + 2;
  list_.c1 = 0;
  list_.r2 = top_ + height_ - 1;
  list_.c2 = width_ - 1;
  list_.box = box_;
  list_.window_attr = window_attr_;
  list_.border_attr = UiColour(kColourLists, kRoleBorder);
  list_.title_attr = UiColour(kColourLists, kRoleTitle);
  list_.border_text_attr = list_.title_attr;
  list_.title_pos = 2;
  list_.open();
}

void Browser::size_page() {
  rows_ = Video().rows;
  width_ = Video().columns;
  // With 25 rows and top_ 0 the height is 24: the header takes rows 0 and 1, the frame rows 2 to
  // 23, and n_ is the 20 rows inside it. The minimum of 5 still leaves one list row.
  height_ = std::max(rows_ - top_ - 1, 5);
  n_ = std::max(height_ - 4, 1);
  copies_.resize(static_cast<size_t>(n_) + 1);
  lines_.resize(static_cast<size_t>(n_) + 1);
}

void Browser::relayout() {
  // The windows close before the screens below are laid out, and open only after size_page() has
  // set the new measures they are placed by.
  close_windows();
  RelayoutScreens();
  size_page();
  // A smaller terminal may have fewer rows than the old r_, and fill_page() uses r_ as an index.
  r_ = std::clamp(r_, 1, n_);
  open_windows();
  shown_bottom_.clear();  // the new frame has no bottom title yet
  set_title();
  fill_page();
}

void Browser::close_windows() {
  list_.close();
  header_.close();
}

void Browser::set_title() {
  char text[kTypedMax + 64];
  std::snprintf(text, sizeof text, LangText(LangId::LOOKUP), typed_.c_str());
  top_title_ = text;
  list_.title(top_title_.c_str());
}

void Browser::set_bottom_title() {
  const char* label = reader_.index_file_label();
  // Without a label the bottom frame stays as it is.
  if (!label) return;
  const char* source = reader_.entry_source_file();
  char text[300];
  if (source) {
    std::snprintf(text, sizeof text, " %s / %s ", label, source);
  } else {
    std::snprintf(text, sizeof text, " %s ", label);
  }
  // run() calls this for each key, and the source file seldom differs from one entry to the next.
  if (shown_bottom_ == text) return;
  // The frame under a longer text shown before comes back first.
  if (!shown_bottom_.empty()) {
    // A box number outside the table falls back to set 0, which keeps the index in range.
    const char line = static_cast<char>(BoxCharSets[box_ < 0 || box_ >= kBoxSetCount ? 0 : box_][kBoxBottom]);
    list_.border_text(std::string(shown_bottom_.size(), line).c_str(), 1, -1);
  }
  shown_bottom_ = text;
  list_.border_text(shown_bottom_.c_str(), 1, -1);
}

void Browser::place_cursor_row() {
  // With n_ 20 the settings 2, 1, -1 and -2 give rows 1, 6, 16 and 20, and other values the
  // middle, row 11.
  const int32_t position = g_config ? g_config->list_cursor_pos : 0;
  switch (position) {
    case 2: r_ = 1; break;
    case 1: r_ = n_ / 4 + 1; break;
    case -1: r_ = 3 * (n_ / 4) + 1; break;
    case -2: r_ = n_; break;
    default: r_ = n_ / 2 + 1; break;
  }
  r_ = std::clamp(r_, 1, n_);
}

// Takes the reader's current entry, so the reader must already stand on the entry that belongs in
// row k.
void Browser::build_row(int k) {
  const ftn_nodelist_record& e = reader_.entry;
  copies_[static_cast<size_t>(k)] = e;
  // The columns share out the width beyond 80. At 80 they are 21, 24 and 29, with four blanks 78,
  // the inside of the frame; at 100 they are 27, 30 and 37, together 98. The floor of 0 matters
  // because printf takes a negative precision as no limit.
  const int extra = width_ - 80;
  const int e3 = extra / 3;
  const int w1 = std::max(e3 + 21, 0), w2 = std::max(e3 + 24, 0), w3 = std::max(extra - 2 * e3 + 29, 0);
  char text[512];
  if (reader_.name_order) {
    std::snprintf(text, sizeof text, " %-*.*s %-*.*s %-*.*s ", w2, w2, e.sysop, w1, w1, e.address_text, w3, w3,
                  e.system);
  } else {
    std::snprintf(text, sizeof text, " %-*.*s %-*.*s %-*.*s ", w1, w1, e.address_text, w2, w2, e.sysop, w3, w3,
                  e.system);
  }
  lines_[static_cast<size_t>(k)] = std::string(text).substr(0, kLineMax);
}

void Browser::draw_row(int k, bool selected) {
  const int inside = width_ - 2;
  // Finds the filled stretch, so that the empty rows next to it can be drawn as border lines. With
  // entries in rows 8 to 12, rows 7 and 13 become lines and the others stay blank.
  int first = 1;
  while (first <= n_ && empty_row(first)) ++first;
  int last = n_;
  while (last >= 1 && empty_row(last)) --last;
  const char line = static_cast<char>(BoxCharSets[box_ < 0 || box_ >= kBoxSetCount ? 0 : box_][kBoxTop]);
  std::string text;
  int attr = window_attr_;
  if (!empty_row(k)) {
    text = lines_[static_cast<size_t>(k)];
    // An empty row keeps the window colour even under the bar.
    if (selected) attr = select_attr_;
  } else if (k == first - 1 || k == last + 1) {
    text = std::string(static_cast<size_t>(std::max(inside, 0)), line);
  }
  // Window rows count from 0, list rows from 1.
  list_.print_field(k - 1, 0, attr, text.c_str(), inside, ' ', attr);
}

void Browser::draw_page() {
  for (int k = 1; k <= n_; ++k) draw_row(k, k == r_);
}

void Browser::fill_page() {
  ShowWaitWindow(LangText(LangId::WAIT));
  // Rows that the walks below don't reach must be empty, not left over from the page before.
  for (ftn_nodelist_record& c : copies_) c = ftn_nodelist_record{};
  reader_.save_position();
  // The page grows outward from the current entry: up from r_ until row 1 or the first entry, then
  // down in the same way. Each walk starts at the saved position, and the reader ends where it
  // began.
  build_row(r_);
  for (int k = r_ - 1; k >= 1 && reader_.step_back(); --k) build_row(k);
  reader_.restore_position();
  reader_.save_position();
  for (int k = r_ + 1; k <= n_ && reader_.step_forward(); ++k) build_row(k);
  reader_.restore_position();
  ShowWaitWindow(nullptr);
  draw_page();
}

void Browser::draw_header() {
  // Reads the cached copy under the bar, not the reader, so the rows must be built before this is
  // called.
  const ftn_nodelist_record& e = copies_[static_cast<size_t>(r_)];
  char left[300];
  std::snprintf(left, sizeof left, " %s%s%s%s%s%s ", e.sysop, e.system[0] ? ", " : "", e.system,
                e.status[0] ? " <" : "", e.status, e.status[0] ? ">" : "");
  char right[200];
  std::snprintf(right, sizeof right, "%s %s", LangText(LangId::PHONE), e.phone[0] ? e.phone : "-Unpublished-");
  // The right part gets what is left less one closing blank: with 30 characters on the left of 80
  // columns it is fitted into 49.
  std::string one = left + fit_right(right, width_ - static_cast<int>(std::strlen(left)) - 1) + " ";
  std::snprintf(left, sizeof left, " %s%s%s", e.location, e.location[0] ? ", " : "", e.address_text);
  std::snprintf(right, sizeof right, "%s%s%s%s", e.baud, e.baud[0] ? " Bps" : "", e.baud[0] && e.flags[0] ? ", " : "",
                e.flags);
  std::string two = left + fit_right(right, width_ - static_cast<int>(std::strlen(left)) - 1) + " ";
  header_.print_field(0, 0, window_attr_, one.c_str(), width_, ' ', window_attr_);
  header_.print_field(1, 0, window_attr_, two.c_str(), width_, ' ', window_attr_);
}

// Called after the reader has stepped back. Inside the page only the bar moves; run() draws it on
// the new row.
void Browser::go_up() {
  if (r_ > 1) {
    draw_row(r_, false);
    --r_;
    return;
  }
  // The bar comes off before the scroll, which would otherwise carry it down with the old line.
  draw_row(1, false);
  // Rows 1 2 3 4 become 4 1 2 3, and build_row() then overwrites the one that fell off the bottom.
  // Both vectors must turn alike, since they share the row number.
  std::rotate(copies_.begin() + 1, copies_.end() - 1, copies_.end());
  std::rotate(lines_.begin() + 1, lines_.end() - 1, lines_.end());
  build_row(1);
  list_.scroll(1, 0);
}

void Browser::go_down() {
  if (r_ < n_) {
    draw_row(r_, false);
    ++r_;
    return;
  }
  draw_row(n_, false);
  // The mirror of go_up(): 1 2 3 4 become 2 3 4 1, and the last slot is rebuilt from the entry
  // just reached.
  std::rotate(copies_.begin() + 1, copies_.begin() + 2, copies_.end());
  std::rotate(lines_.begin() + 1, lines_.begin() + 2, lines_.end());
  build_row(n_);
  list_.scroll(1, 1);
}

bool Browser::move(KeyCode k) {
  switch (k) {
    case key::up:
      // The reader steps first and the row follows only on success, so at the end of the index
      // both stay put. The key counts as handled even then.
      if (reader_.step_back()) {
        go_up();
      } else if (wrap_) {
        return move(key::end);
      }
      return true;
    case key::down:
      if (reader_.step_forward()) {
        go_down();
      } else if (wrap_) {
        return move(key::home);
      }
      return true;
    case key::page_up:
      // The first press takes the bar to the top row; only from there does the page turn.
      if (r_ > 1) {
        draw_row(r_, false);
        while (r_ > 1 && reader_.step_back()) --r_;
      } else {
        // One step less than a page keeps an old entry in view: from entry 100 in row 1 of 20 the
        // reader goes to 81, and the page shows 81 to 100.
        for (int i = 0; i < n_ - 1 && reader_.step_back(); ++i) {
        }
        fill_page();
      }
      return true;
    case key::page_down:
      if (r_ < n_) {
        draw_row(r_, false);
        while (r_ < n_ && reader_.step_forward()) ++r_;
      } else {
        // From entry 100 in the last row of 20 this goes to 119, and entry 100 becomes the top
        // row.
        for (int i = 0; i < n_ - 1 && reader_.step_forward(); ++i) {
        }
        fill_page();
      }
      return true;
    case key::home:
      r_ = 1;
      reader_.go_first();
      fill_page();
      return true;
    case key::end:
      // The last entry goes to the bottom row, since fill_page() builds the page around r_.
      r_ = n_;
      reader_.go_last();
      fill_page();
      return true;
    default:
      return false;
  }
}

void Browser::search() {
  // With the flag down, the next Enter chooses the entry found instead of searching again.
  typed_flag_ = false;
  fresh_ = true;
  ftn_node_address a;
  if (nodelist_detail::typed_address(typed_.c_str(), aka_, a)) nodelist_detail::clear_wildcards(a);
  // When the text is no address, the net stays 0 and the text is looked up as a name.
  if (a.net != 0) {
    reader_.find_by_address(a);
  } else {
    reader_.find_by_name(typed_.c_str());
  }
  set_title();
  place_cursor_row();
  fill_page();
}

void Browser::switch_order() {
  // A copy, because the search that is given its address or name moves the reader to another
  // entry.
  const ftn_nodelist_record e = reader_.entry;
  if (reader_.name_order && reader_.has_address_order()) {
    // The key of the new order becomes the typed text, so that title and list agree. An index
    // without the other order keeps its entry, and only the page is placed anew.
    typed_ = std::string(e.address_text).substr(0, kTypedMax);
    reader_.find_by_address(e.address);
  } else if (!reader_.name_order && reader_.has_name_order()) {
    typed_ = std::string(e.sysop).substr(0, kTypedMax);
    reader_.find_by_name(e.sysop);
  }
  set_title();
  place_cursor_row();
  fill_page();
}

void Browser::type(KeyCode k) {
  const unsigned char c = static_cast<unsigned char>(k & 0xFF);
  if (typed_.size() >= kTypingStops && k != kBackspace) return;
  // A printable character replaces a fresh text, but a blank continues it: after "John", a blank
  // and "S" give "John S". Backspace edits it as well.
  if (fresh_ && k != kBackspace && !is_white(c)) typed_.clear();
  fresh_ = false;
  if (c < 32 && k != kBackspace) return;
  typed_flag_ = true;
  if (k == kBackspace) {
    if (!typed_.empty()) typed_.pop_back();
  } else {
    typed_.push_back(static_cast<char>(c));
  }
  set_title();
}

bool Browser::handle(KeyCode k) {
  // Moving keys go first, so the key table is not asked about them.
  if (move(k)) return false;
  // Codes from kFirstBoundCommand up are commands already. A key without a binding gives 0 and
  // keeps its own code.
  if (k < kFirstBoundCommand) {
    const CommandId command = FindKeyCommand(KeyToLower(k), KeySliceOf(kKeySetNodelist));
    if (command) k = command;
  }
  switch (k) {
    case kKeyIdleTick:
      IdleTick(key::quit);
      return false;
    case key::tab:
      switch_order();
      return false;
    case key::leave:
      aborted_ = true;
      return true;
    case key::ask_quit: {
      MenuBuilder menu;
      if (AskQuit(menu) != kQuitAnswer) return false;
      return handle(key::quit);
    }
    case key::shell:
      SpawnShell();
      return false;
    case key::first:
    case key::last:
    case key::next:
    case key::prev:
      // After a bound move the next character starts a new text.
      fresh_ = true;
      move(k == key::first ? key::home : k == key::last ? key::end : k == key::next ? key::down : key::up);
      return false;
    case key::quit:
      // The flag is shared with the rest of the program, and an Esc is queued if no key waits, so
      // that the next key read does not block.
      keyboard_state.quit = 1;
      if (!keyboard_state.queue) StuffKey(key::esc);
      aborted_ = true;
      return true;
    case key::take:
      // Enter on an edited text searches; without an edit since the last search it chooses the
      // entry under the bar.
      if (!typed_flag_) return true;
      search();
      return false;
    default:
      break;
  }
  // A command not handled above is dropped here, since type() would take its low byte for a
  // character.
  if (k >= kFirstBoundCommand) return false;
  if (RunKeyMacro(k, kKeySetNodelist)) return false;
  type(k);
  return false;
}

bool Browser::run() {
  ShowWaitWindow(nullptr);
  // Remembered because the call with 1 at the end must be made under the same condition as this
  // one with 0.
  const bool toggles = top_ == 0 && AttributeKeysInstalled();
  if (toggles) InstallAttributeKeys(0, &msg_);
  HideCursor();
  open_windows();
  PushHelpCategory(kBrowserHelp);
  set_title();
  place_cursor_row();
  fill_page();
  for (;;) {
    // Each turn draws the bar at r_, so the key handlers need only clear the row it leaves.
    list_.set_cursor(r_ - 1, 0);
    draw_row(r_, true);
    draw_header();
    set_bottom_title();
    const KeyCode key = ReadKey(1 | kReadResize);
    // Taken out before handle(), as a new size calls for new windows and a new page, not for a
    // command.
    if (key == kKeyResize) {
      relayout();
      continue;
    }
    if (handle(key)) break;
  }
  PopHelpCategory();
  close_windows();
  // Enter on a row without an entry (an empty index) chooses nothing: the
  // typed name must not give way to an empty one.
  if (!aborted_ && empty_row(r_)) aborted_ = true;
  // The cached copy goes out, so the result does not depend on where the reader stands later.
  if (!aborted_) LastNodelistResult() = copies_[static_cast<size_t>(r_)];
  if (toggles) InstallAttributeKeys(1, &msg_);
  return !aborted_;
}

}  // namespace

// Works on the index that a running lookup has published, and returns false when there is none. A
// negative top_row counts as 0.
bool NodelistBrowser(MsgRecord& msg, const char* start_text, int top_row, Area* area) {
  ftn_nodelist_index_base* reader = CurrentNodelistIndex();
  if (!reader) return false;
  Browser browser(*reader, msg, start_text, std::max(top_row, 0), area ? area : CurrentArea());
  return browser.run();
}
