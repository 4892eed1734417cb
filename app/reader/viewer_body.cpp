// The body view: the message's visible lines page by page, the scroll bar,
// and the paging operations the reader's viewing keys call.

#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/reader/viewer.h"
#include "app/text/stylecodes.h"
#include "yall/video.h"
#include "yall/winout.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// The bit in the first search_hits word that marks a hit in the message body; attach tests it
// before it looks for the hit line.
constexpr uint32_t kSearchHitBody = 0x08;
char empty_text[1] = "";

bool switch_on(int index) { return g_config && g_config->switch_bytes[index]; }
// Without a configuration the scroll bar counts as on, while switch_on answers false for its
// switches.
bool scrollbar_switch() { return !g_config || g_config->switch_bytes[kSwitchScrollBarMsg]; }

// The style-code drawing prints through the console directly; these bound
// it to the row's text width so that a long line never lands on the
// scroll bar or beyond the window.
int clip_column = 0;

// Columns are absolute and clip_column is exclusive: with clip_column 80 and column 75 the room is
// 5, so a piece of 5 characters is printed whole and one of 8 goes through the padded print with a
// width of 5.
void print_clipped(int row, int column, int attribute, const char* piece) {
  const int room = clip_column - column;
  if (room <= 0) return;
  const int length = static_cast<int>(std::strlen(piece));
  if (length <= room) {
    VidPrint(row, column, attribute, piece);
    return;
  }
  VidPrintPadded(row, column, attribute, piece, room);
}

}  // namespace

YMsgBodyView::YMsgBodyView() {
  blank_line.text = empty_text;
  blank_line.colour = static_cast<uint32_t>(window_attr);
}

YMsgBodyView::~YMsgBodyView() { close_view(); }

void YMsgBodyView::open_view() {
  if (window.is_open()) return;
  window.r1 = top;
  window.c1 = left;
  // Both corners are inclusive, hence the less 1: top 6 with 18 rows ends at row 23.
  window.r2 = top + rows - 1;
  window.c2 = left + width - 1;
  window.box = box;
  window.border_attr = border_attr;
  window.window_attr = window_attr;
  window.scroll_attr = scroll_attr;
  blank_line.colour = static_cast<uint32_t>(window_attr);
  opened = window.open() == kWinOk;
}

void YMsgBodyView::close_view() {
  if (window.is_open()) window.close();
  opened = 0;
}

int32_t YMsgBodyView::count() const {
  if (!msg || !msg->visible || msg->visible_count < 0) return 0;
  return msg->visible_count;
}

// Paging down can leave rows past the end of the text; the null returned for them makes draw_line
// draw the blank line.
MsgLine* YMsgBodyView::line_at(int index) const {
  return index >= 0 && index < count() ? msg->visible[index] : nullptr;
}

void YMsgBodyView::recompute_more() { more_below = last < count() - 1; }

void YMsgBodyView::attach(Area* a, MsgRecord* m, int top_line) {
  area = a;
  msg = m;
  first = top_line;
  const int n = count();
  if (msg && (msg->search_hits[0] & kSearchHitBody)) {
    for (int i = 0; i < n; ++i) {
      if (!(msg->visible[i]->type & LineSearchHit)) continue;
      first = i - rows / 3;
      if (first < 0) first = 0;
      if (first + rows > n) first = n - rows;
      break;
    }
  }
  // The upper limit has to come before the lower one: an empty message gives -1 here, and so does
  // a text shorter than the page give a negative first above; the next line brings both to 0.
  if (first > n - 1) first = n - 1;
  if (first < 0) first = 0;
  last = first + rows - 1;
  recompute_more();

  scrollbar_shown = scrollbar_switch() && n > rows;
  text_width = scrollbar_shown ? width - 1 : width;
  window.scroll_attr = scrollbar_shown ? scroll_attr : -1;
  // The open window's record holds its own scroll colour, so a change between messages must be
  // written there as well.
  if (window.is_open()) window.window->scroll_attr = window.scroll_attr;
  blank_line.colour = static_cast<uint32_t>(window_attr);
}

void YMsgBodyView::draw_line(int row, MsgLine* line) {
  if (!window.is_open() || row < 0 || row >= rows) return;
  if (!line) line = &blank_line;
  const char* text = line->text ? line->text : "";
  const int colour = (line->type & LineSearchHit) ? highlight_attr : static_cast<int>(line->colour & 0xFF);
  // Fills the row to text_width with blanks, which also wipes the line shown there before; styled
  // text is then drawn over it.
  window.print_field(row, 0, colour, text, text_width, ' ', -1);
  if (switch_on(kSwitchStyleCodes) && line != &blank_line && *text) {
    const WindowRecord* w = window.window;
    // The console takes screen coordinates, so the window's corner and border are added to the row
    // and column.
    const int screen_row = w->r1 + w->border + row;
    const int screen_column = w->c1 + w->border;
    // Must be set before the call below, because print_clipped gets no width of its own.
    clip_column = screen_column + text_width;
    DrawStyledText(text, screen_row, screen_column, g_config->stylecode_hide != 0, colour, print_clipped);
  }
}

void YMsgBodyView::paint() {
  if (!window.is_open()) return;
  blank_line.colour = static_cast<uint32_t>(window_attr);
  for (int row = 0; row < rows; ++row) {
    const int index = first + row;
    draw_line(row, line_at(index));
  }
  draw_scrollbar();
}

void YMsgBodyView::draw_scrollbar() {
  if (!scrollbar_switch() || !scrollbar_shown || !window.is_open()) return;
  const int n = count();
  window.scroll_bar(2, n, n - rows, first, 0);
}

int YMsgBodyView::go_top(int force) {
  if (!force && count() <= rows) return 0;
  first = 0;
  last = rows - 1;
  // Set even for a forced call on a text that fits; page_down checks the count itself and still
  // returns 0 then.
  more_below = 1;
  paint();
  return 1;
}

int YMsgBodyView::go_bottom() {
  const int n = count();
  if (n <= rows) return 0;
  first = n - rows;
  last = n - 1;
  more_below = 0;
  paint();
  return 1;
}

int YMsgBodyView::page_up() {
  if (count() <= rows) return 0;
  more_below = 1;
  if (first <= 0) return 0;
  // Pages overlap by one line: from first 34 with 18 rows the page becomes 17 to 34, so the old
  // top line is now the bottom one.
  first -= rows - 1;
  if (first < 0) first = 0;
  last = first + rows - 1;
  paint();
  return 1;
}

int YMsgBodyView::page_down() {
  const int n = count();
  if (n <= rows) return 0;
  if (!more_below || last >= n - 1) return 0;
  last += rows - 1;
  if (last >= n - 1) more_below = 0;
  first = last - rows + 1;
  paint();
  return 1;
}

int YMsgBodyView::line_up() {
  if (count() <= rows) return 0;
  if (first <= 0) return 0;
  // Scrolling moves the rows already drawn, so just the uncovered row needs drawing; first must be
  // stepped before that row is looked up.
  window.scroll(1, 0);
  --first;
  --last;
  draw_line(0, line_at(first));
  recompute_more();
  draw_scrollbar();
  return 1;
}

int YMsgBodyView::line_down() {
  const int n = count();
  if (n <= rows) return 0;
  if (last >= n - 1) return 0;
  window.scroll(1, 1);
  ++first;
  ++last;
  draw_line(rows - 1, line_at(last));
  recompute_more();
  draw_scrollbar();
  return 1;
}

int YMsgBodyView::page_down_if_more() { return more_below ? page_down() : 0; }

int YMsgBodyView::goto_line(int index) {
  first = index;
  last = index + rows - 1;
  recompute_more();
  paint();
  return 1;
}
