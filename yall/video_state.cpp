// The video state record (screen geometry as found at start and as now) and
// the text cursor. The "console" is the grid platform::screen(): its size is
// the terminal's, and its cursor fields are what the presenter shows.

#include <cstring>

#include "yall/platform/console.h"
#include "yall/tracked_alloc.h"
#include "yall/video.h"

namespace {

// The cursor-hidden flag lives beside the record; the constructor needs the
// cursor operations before Video() exists, so they take the record.
bool g_cursor_hidden = false;

void move_console_cursor(int row, int column) {
  platform::Screen& s = platform::screen();
  if (!s.inside(row, column)) return;  // as the console refuses it
  s.cursor_row = row;
  s.cursor_column = column;
}

void set_cursor(VideoState& v, int row, int column) {
  v.cursor_row = row;
  v.cursor_column = column;
  if (!g_cursor_hidden) move_console_cursor(row, column);
}

void set_cursor_shape(VideoState& v, int size, int visible) {
  platform::Screen& s = platform::screen();
  if (visible) {
    v.current_info.cursor_size = size;
    v.current_info.cursor_visible = visible;
    g_cursor_hidden = false;
    move_console_cursor(v.cursor_row, v.cursor_column);
  } else if (!g_cursor_hidden) {
    // Parked where a stray write by the terminal would do least harm; the
    // remembered position stays.
    move_console_cursor(s.rows() - 1, 0);
  }
  s.cursor_size = visible && size ? size : 1;
  s.cursor_visible = visible != 0;
}

void show_cursor(VideoState& v) {
  if (!g_cursor_hidden) return;
  set_cursor_shape(v, v.current_info.cursor_size, v.current_info.cursor_visible);
  g_cursor_hidden = false;
}

void cursor_normal(VideoState& v) {
  show_cursor(v);
  set_cursor_shape(v, 13, 1);
}

}  // namespace

VideoState::VideoState() {
  OpenConsole();
  ReadScreenInfo(start_info);
  current_info = start_info;
  video_method = 5;
  rows = current_info.rows;
  columns = current_info.columns;
  allocate_offscreen();
  ResetBuffers();
  cursor_normal(*this);
}

VideoState::~VideoState() {
  checked_free(offscreen);
  offscreen = nullptr;
}

VideoState& Video() {
  static VideoState state;
  return state;
}

void VidPlatformInit() {}

void VideoState::OpenConsole() { device_code = 0x800; }

void VideoState::ReadScreenInfo(ScreenInfo& target) {
  target = ScreenInfo{};
  const platform::Screen& s = platform::screen();
  target.rows = s.rows();
  target.columns = s.columns();
  target.cursor_row = s.cursor_row;
  target.cursor_column = s.cursor_column;
  target.cursor_size = 1;
  target.cursor_visible = s.cursor_visible ? 15 : 0;
  target.cursor_end = s.cursor_visible ? 7 : 0;
  target.text_attribute = 0x07;
  target.screen_color = 0;
  target.intensity = 1;
}

void VideoState::ResetBuffers() {
  cursor_row = current_info.cursor_row;
  cursor_column = current_info.cursor_column;
  rows = current_info.rows;
  columns = current_info.columns;
  // The off-screen buffer is addressed with rows and columns, so it follows
  // them; otherwise a grown screen would address past its end.
  if (rows != offscreen_rows_ || columns != offscreen_columns_) allocate_offscreen();
}

void VideoState::SetMode(int mode) {
  (void)mode;
  ReadScreenInfo(current_info);
  ResetBuffers();
}

void VideoState::SetRows(int new_rows) {
  if (new_rows > current_info.rows) VidFillRect(current_info.rows, 0, new_rows - 1, 80, ' ', 0x07);
  ReadScreenInfo(current_info);
  ResetBuffers();
}

void VideoState::SetScreenColor(int value) { (void)value; }
void VideoState::SetIntensity(int mode) { (void)mode; }
void VideoState::SetPalette(const uint8_t* palette) { (void)palette; }

void VideoState::RestoreCursorInfo(const ScreenInfo& info) {
  set_cursor_shape(*this, info.cursor_size, 1);
  set_cursor(*this, platform::screen().rows() - 1, 0);
}

void VideoState::SetScreenSize(int new_columns, int new_rows) {
  columns = new_columns > 0 ? new_columns : 1;
  rows = new_rows > 0 ? new_rows : 1;
  allocate_offscreen();
}

void VideoState::allocate_offscreen() {
  checked_free(offscreen);
  if (rows < 1) rows = 1;
  if (columns < 1) columns = 1;
  size_t cells = static_cast<size_t>(rows + 1) * static_cast<size_t>(columns);
  offscreen = static_cast<uint16_t*>(checked_calloc(cells, sizeof(uint16_t), __FILE__, __LINE__));
  offscreen_rows_ = rows;
  offscreen_columns_ = columns;
}

// ---- the cursor ------------------------------------------------------------------

void VidGetCursor(int& row, int& column) {
  const platform::Screen& s = platform::screen();
  VideoState& v = Video();
  v.cursor_row = row = s.cursor_row;
  v.cursor_column = column = s.cursor_column;
}

void VidSetCursor(int row, int column) { set_cursor(Video(), row, column); }
void VidSetCursorShape(int size, int visible) { set_cursor_shape(Video(), size, visible); }

void HideCursor() {
  if (g_cursor_hidden) return;
  set_cursor_shape(Video(), 0, 0);
  g_cursor_hidden = true;
}

void ShowCursor() { show_cursor(Video()); }
bool CursorIsHidden() { return g_cursor_hidden; }

void CursorBlock() {
  VideoState& v = Video();
  show_cursor(v);
  set_cursor_shape(v, 90, 1);
}

void CursorNormal() { cursor_normal(Video()); }
