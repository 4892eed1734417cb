// The file selector: one file specification of an attach or update-request
// subject resolved into the files it names. A name of one existing file is
// taken at once; a wildcard, a directory or a name that matches nothing
// opens the list of matching files with the counts and byte totals of the
// tagged and listed files, in which the user tags files and accepts. The
// keys come from the file selector's key set. See attach_list.h.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "app/compose/attach_list.h"
#include "app/compose/attr_line.h"
#include "app/config/map_path.h"
#include "app/keys/command_ids.h"
#include "app/keys/key_table.h"
#include "app/lang/language_strings.h"
#include "app/ui/idle_work.h"
#include "app/ui/questions.h"
#include "app/ui/sounds.h"
#include "app/ui/spawn.h"
#include "app/ui/ui_colours.h"
#include "yall/dirsearch.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/menubuild.h"
#include "yall/platform/files.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/video.h"
#include "yall/winmgr.h"
#include "yall/winout.h"
#include "yall/winpick.h"

namespace {

bool has_wildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }
bool is_separator(char c) { return c == '/' || c == '\\'; }

// Both sorts in ChooseFiles use this order, and it ignores case, so "readme.txt" and "README.TXT"
// rank as equal.
bool by_name(const PickedFile& a, const PickedFile& b) { return strcasecmp(a.name, b.name) < 0; }

// The directory part of a native path, with its separator ("" for none).
std::string directory_of(const std::string& path) {
  // Only '/' is looked for, so the path must have gone through native_path first. The slash stays
  // in the result: "files/a.zip" gives "files/", and a name can be put straight behind it.
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The directory the entry's files lie in, as a whole path: the given
// directory, or the current one, or the current one with the given
// relative directory behind it.
std::string entry_directory(const std::string& spec) {
  const std::string given = directory_of(platform::native_path(spec));
  std::string dir;
  if (given.empty() || given[0] != '/') {
    dir = platform::current_directory();
    if (dir.empty() || dir.back() != '/') dir += '/';
  }
  // The directory as it is named on disk: it was found without regard to
  // case, and the mailer that sends the files will look for it exactly.
  dir = platform::host_path(dir + given);
  // Checked again because host_path has replaced the whole string. Whatever it returned, the
  // result ends in a slash.
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// The selection state of one ChooseFiles.
struct Selection {
  // tagged and tagged_bytes must agree with the flags in files, as the final cut of the list
  // relies on the count. For that reason flags are changed through tag() and not directly.
  std::vector<PickedFile> files;
  uint64_t total_bytes = 0;
  uint32_t tagged = 0;
  uint64_t tagged_bytes = 0;

  void tag(PickedFile& f, bool on) {
    // Both sides are reduced to truth values. Without this early return, tagging a tagged file
    // again would count it and its bytes twice, and untagging an untagged one would take the
    // unsigned counters below zero.
    if (!f.tagged == !on) return;
    f.tagged = on;
    // The size is held in a signed 32-bit field. A file of 3,000,000,000 bytes is stored there as
    // -1,294,967,296; going through uint32_t restores the value before it is widened to 64 bits.
    const uint64_t size = static_cast<uint32_t>(f.size);
    if (on) {
      ++tagged;
      tagged_bytes += size;
    } else {
      --tagged;
      tagged_bytes -= size;
    }
  }
  void tag_all(bool on) {
    for (PickedFile& f : files) tag(f, on);
  }
};

// The list of files over a Selection that ChooseFiles owns; a list index is an index into
// sel.files. on_key returns 1 to keep the list running and 0 to end it, and aborted tells
// ChooseFiles which kind of end it was.
class yfileselect : public ywinpick {
 public:
  explicit yfileselect(Selection& s) : sel(s) {}
  Selection& sel;
  bool quit_program = false;

 protected:
  void open_view() override { display_page(); }
  void draw_row(uint32_t index, uint32_t at_row, int selected) override {
    const PickedFile& f = sel.files[index];
    // The other parts of a row (mark, size, date, time and blanks) take 26 columns and the panel
    // on the right 36, together 62. On 80 columns the name gets 18 and the row fills the 44
    // columns of the list. The lower limit of 1 keeps a narrow screen from giving a zero or
    // negative width.
    const int name_width = std::max(1, Video().columns - 62);
    char text[400];
    std::snprintf(text, sizeof text, "%c%-*.*s %8lu %2d-%02d-%02d %2d:%02d ", f.tagged ? 0x10 : ' ', name_width,
                  name_width, f.name, static_cast<unsigned long>(static_cast<uint32_t>(f.size)), f.day, f.month,
                  f.year % 100, f.hour, f.minute);
    const int bar = static_cast<int>(bar_attr), plain = static_cast<int>(window_attr);
    WindowPrintAt(static_cast<int>(at_row), 0, selected ? bar : plain, text);
    // The first cell is printed a second time, so that the mark of a tagged file stands out in the
    // highlight colour. Under the bar it keeps the bar's colour.
    char first[2] = {text[0], 0};
    const int mark = selected ? bar : (text[0] == ' ' ? plain : static_cast<int>(user_attr1));
    WindowPrintAt(static_cast<int>(at_row), 0, mark, first);
  }
  void update_status() override {
    const int at = Video().columns - 34;
    // The four counts fill the last rows of the window, below the horizontal line. With 25 screen
    // rows the height is 16, so they stand on rows 12 to 15 and the line on row 11.
    const int bottom = static_cast<int>(height);
    const struct {
      LangId label;
      uint64_t value;
    } lines[] = {{LangId::SELECTEDFILES, sel.tagged},
                 {LangId::BYTES1, sel.tagged_bytes},
                 {LangId::TOTALFILES, sel.files.size()},
                 {LangId::BYTES2, sel.total_bytes}};
    for (int i = 0; i < 4; ++i) {
      char number[kNumberTextSize];
      char line[96];
      std::snprintf(line, sizeof line, "%s %10s", LangText(lines[i].label),
                    format_number_with_dots(number, lines[i].value));
      WindowPrintAt(bottom - 4 + i, at, static_cast<int>(window_attr), line);
    }
    if (UiSwitch(kSwitchScrollBarFiles))
      DrawScrollBar(2, static_cast<int>(sel.files.size()), static_cast<int>(last_index),
                    static_cast<int>(current_index), 0);
  }
  void scroll_rows(int dir) override {
    // Only the list part moves; the counts on the right stay.
    ScrollWindowRegion(0, 0, static_cast<int>(last_row), static_cast<int>(width) - 1, 1, dir);
  }
  int on_key() override {
    // Codes from 0xFE80 up pass through unchanged; lower ones are looked up in the key set, in
    // lower case. A key with no binding keeps its own code and so reaches the default case, where
    // a macro may still take it.
    KeyCode command = key;
    if (key < 0xFE80) {
      const CommandId bound = FindKeyCommand(KeyToLower(key), KeySliceOf(kKeySetFileSelector));
      if (bound) command = bound;
    }
    // Handled ahead of the switch, since a tick that fell through to the default case would be
    // tried as a macro and could sound the error tone.
    if (command == kKeyIdleTick) {
      IdleTick(cmd::FILEPICKERQUIT);
      return 1;
    }
    switch (command) {
      case cmd::FILEPICKERLEAVE:
        return leave_aborted();
      case cmd::FILEPICKERASKQUIT: {
        MenuBuilder menu;
        // Any answer but the quit answer leaves the list and its tags as they were.
        if (AskQuit(menu) != kQuitAnswer) return 1;
        keyboard_state.quit = 1;
        return leave_aborted();
      }
      case cmd::FILEPICKERSHELL:
        SpawnShell();
        display_page();
        return 1;
      case cmd::FILEGOFIRST:
        cursor_home();
        return 1;
      case cmd::FILEGOLAST:
        cursor_end();
        return 1;
      case cmd::FILEGONEXT:
        cursor_down();
        return 1;
      case cmd::FILEGOPREV:
        cursor_up();
        return 1;
      case cmd::FILEPICKERMARK:
        mark(true);
        return 1;
      case cmd::FILEPICKERMARKALL:
        // tag_all changes flags on rows all over the screen without drawing, so the whole page is
        // drawn again; mark() needs only its one row.
        sel.tag_all(true);
        display_page();
        return 1;
      case cmd::FILEPICKERQUIT:
        keyboard_state.quit = 1;
        return leave_aborted();
      case cmd::FILEPICKERTAKE:
        // Accepting with nothing tagged takes the file under the bar, so an accepted list yields
        // at least one file. The index is valid because the list is run only with two or more
        // files.
        if (sel.tagged == 0) sel.tag(sel.files[current_index], true);
        return 0;
      case cmd::FILEPICKERMARKFLIP:
        mark(!sel.files[current_index].tagged);
        return 1;
      case cmd::FILEPICKERUNMARK:
        mark(false);
        return 1;
      case cmd::FILEPICKERUNMARKALL:
        sel.tag_all(false);
        display_page();
        return 1;
      case cmd::FILEPICKERNOTHING:
        return 1;
      default:
        if (!RunKeyMacro(command, kKeySetFileSelector)) PlayErrorSound();
        return 1;
    }
  }

 private:
  // Clears the tags as well as setting aborted, so the counters are back at zero and no half-made
  // choice remains in the Selection.
  int leave_aborted() {
    sel.tag_all(false);
    aborted = 1;
    return 0;
  }
  // The row is drawn with its new mark while it is still the current one; then the bar steps down,
  // so that repeating the key tags a run of files.
  void mark(bool on) {
    sel.tag(sel.files[current_index], on);
    display_line(1);
    cursor_down();
  }
};

// Opens the frame that the list and the counts share, and leaves it open for ChooseFiles to close.
// The numbers here and the list's row, height and width there describe one layout and must change
// together: rows 6 to rows - 2 less the frame leave rows - 9 lines.
void open_selector_window(const std::string& shown_spec, const char* title) {
  const int rows = Video().rows, columns = Video().columns;
  const int box = UiBox(kColourLists);
  const int border = UiColour(kColourLists, kRoleBorder);
  const int window = UiColour(kColourLists, kRoleWindow);
  const int title_attr = UiColour(kColourLists, kRoleTitle);
  OpenWindow(6, 0, rows - 2, columns - 1, box, border, window, border, -1);
  DrawVerticalLine(0, columns - 36, rows - 9, box, border);
  DrawHorizontalLine(rows - 14, columns - 36, 36, box, border);
  std::string shown = " " + shown_spec;
  while (shown.size() > 1 && shown.back() == ' ') shown.pop_back();
  shown += " ";
  WindowBorderText(shown.c_str(), 0, 1, title_attr);
  WindowBorderText(title ? title : "", 0, columns - 34, title_attr);
  SetStatusText(LangText(LangId::SELECTFILES));
  WindowPrintAt((rows - 10) / 2, 0, window, LangText(LangId::SCANNINGDIRECTORY));
}

}  // namespace

// Takes a specification in entry.path and, when files are chosen, replaces it with their directory
// and puts the files in entry.picked. When the user leaves or nothing matches, count is 0, picked
// is empty and path is unchanged.
void ChooseFiles(MsgRecord* msg, const char* title, AttachSpec& entry) {
  YTRACK("ChooseFiles");
  entry.count = 0;
  entry.picked.clear();

  // Two forms are kept in step: copy, mapped and native, is what gets searched, and spec is what
  // the entry's directory is taken from at the end. A '*' added to one is therefore added to the
  // other.
  std::string spec = entry.path;
  if (!spec.empty() && is_separator(spec.back())) spec += '*';
  char mapped[kPathBufSize];
  copy_bounded(mapped, spec.c_str(), sizeof mapped);
  MapPath(mapped, kMapPathIn);
  std::string copy = platform::native_path(mapped);
  if (copy.empty()) {
    spec += '*';
    copy += '*';
  } else if (!has_wildcards(copy) && is_dir(copy.c_str())) {
    if (copy.back() != '/') copy += '/';
    if (spec.empty() || !is_separator(spec.back())) spec += '/';
    copy += '*';
    spec += '*';
  }

  yfindfirst search;
  search.set_pattern(copy.c_str());
  const bool any = search.first();
  // Decided after the first search step, because a plain name that exists needs no window. A plain
  // name without a match opens one to show the message in.
  const bool window = has_wildcards(copy) || !any;
  const int rows = Video().rows, columns = Video().columns;
  // The selector's status texts give way to the one before it.
  const std::string status_before = StatusText();
  if (window) {
    // The attribute toggles are taken off while the selector has the keyboard, and the closing
    // block puts them back under the same condition.
    InstallAttributeKeys(0, msg);
    HideCursor();
    open_selector_window(copy, title);
  }

  Selection sel;
  for (bool found = any; found; found = search.next()) {
    PickedFile f;
    f.year = search.year();
    f.month = static_cast<uint32_t>(search.month());
    f.day = static_cast<uint32_t>(search.day());
    f.hour = static_cast<uint32_t>(search.hour());
    f.minute = static_cast<uint32_t>(search.minute());
    f.second = static_cast<uint32_t>(search.second());
    f.size = static_cast<int32_t>(search.size());
    copy_bounded(f.name, search.name(), sizeof f.name);
    // The total adds the size as the search reports it, before the narrowing to the 32 bits of
    // PickedFile.
    sel.total_bytes += search.size();
    sel.files.push_back(f);
  }
  search.close();

  bool aborted = false;
  // No files means the first search step failed, and that has set window, so the message has an
  // open window to go to.
  if (sel.files.empty()) {
    const int attr = UiColour(kColourLists, kRoleWindow);
    WindowPrintAt((rows - 10) / 2, 0, attr, LangText(LangId::NOFILESFOUND));
    SetStatusText(LangText(LangId::PRESSANYKEYTOCONTINUE));
    ReadKeyTimeout(10000);
    aborted = true;
  } else if (sel.files.size() == 1) {
    // One match is taken without asking, even when a wildcard found it.
    sel.tag(sel.files[0], true);
  } else {
    std::sort(sel.files.begin(), sel.files.end(), by_name);
    yfileselect list(sel);
    list.row = 6;
    list.column = 0;
    list.height = static_cast<uint32_t>(std::max(1, rows - 9));
    list.width = static_cast<uint32_t>(std::max(1, columns - 36));
    list.box = UiBox(kColourLists);
    list.border_attr = UiColour(kColourLists, kRoleBorder);
    list.window_attr = UiColour(kColourLists, kRoleWindow);
    list.title_attr = list.window_attr;
    list.bar_attr = UiColour(kColourLists, kRoleInput);
    list.user_attr1 = UiColour(kColourLists, kRoleHighlight);
    list.help_category = 4005;
    list.wrap = UiSwitch(kSwitchList);
    list.last_index = static_cast<uint32_t>(sel.files.size() - 1);
    list.current_index = 0;
    list.current_row = 0;
    // The last visible row: with 16 lines, 5 files give 4 and 100 files give 15.
    list.last_row = std::min<uint32_t>(list.height - 1, list.last_index);
    WindowPrintAt((rows - 10) / 2, 0, list.window_attr, std::string(44, ' ').c_str());
    list.run();
    aborted = list.aborted;
  }

  if (!aborted && sel.tagged > 0) {
    // Tagged files come first, each group by name, so the cut to sel.tagged entries drops exactly
    // the untagged ones: a, b and c with b and c tagged become b, c, a and then b, c.
    std::stable_sort(sel.files.begin(), sel.files.end(), [](const PickedFile& a, const PickedFile& b) {
      if (a.tagged != b.tagged) return a.tagged > b.tagged;
      return by_name(a, b);
    });
    sel.files.resize(sel.tagged);
    entry.picked = std::move(sel.files);
    // The count comes from sel.tagged because sel.files has just been moved from.
    entry.count = static_cast<int32_t>(sel.tagged);
    copy_bounded(entry.path, entry_directory(spec).c_str(), sizeof entry.path);
  }

  if (window) {
    CloseWindow();
    InstallAttributeKeys(1, msg);
    ShowCursor();
    SetStatusText(status_before.c_str());
  }
}
