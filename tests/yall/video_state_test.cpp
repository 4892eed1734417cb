// The video layer's state: the cursor and its hiding, the attribute
// helpers, the geometry record, the off-screen buffer and the bell.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "video_fixture.h"
#include "yall/platform/console.h"
#include "yall/video.h"

namespace {

TEST_F(VideoTest, CursorShapesAndHiding) {
  platform::Screen& s = platform::screen();
  EXPECT_TRUE(s.cursor_visible);
  EXPECT_EQ(s.cursor_size, 13);
  CursorBlock();
  EXPECT_EQ(s.cursor_size, 90);
  CursorNormal();
  EXPECT_EQ(s.cursor_size, 13);
  VidSetCursorShape(0, 1);
  EXPECT_EQ(s.cursor_size, 1) << "a zero size shows as 1";
  VidSetCursorShape(50, 1);
  EXPECT_EQ(s.cursor_size, 50);

  // Hidden twice, shown once: visible again, in the shape it had, at the
  // position last set (while hidden the cursor is parked at the last row).
  CursorBlock();
  VidSetCursor(5, 7);
  HideCursor();
  HideCursor();
  EXPECT_TRUE(CursorIsHidden());
  EXPECT_FALSE(s.cursor_visible);
  EXPECT_EQ(s.cursor_row, 24);
  EXPECT_EQ(s.cursor_column, 0);
  VidSetCursor(6, 8);
  EXPECT_EQ(s.cursor_row, 24) << "only remembered while hidden";
  ShowCursor();
  EXPECT_FALSE(CursorIsHidden());
  EXPECT_TRUE(s.cursor_visible);
  EXPECT_EQ(s.cursor_size, 90);
  EXPECT_EQ(s.cursor_row, 6);
  EXPECT_EQ(s.cursor_column, 8);
  ShowCursor();
  EXPECT_TRUE(s.cursor_visible);

  // Invisible through the shape call: parked, but not the nested hide.
  VidSetCursorShape(0, 0);
  EXPECT_FALSE(s.cursor_visible);
  EXPECT_FALSE(CursorIsHidden());
  EXPECT_EQ(s.cursor_row, 24);
  CursorNormal();
  EXPECT_TRUE(s.cursor_visible);
  EXPECT_EQ(s.cursor_row, 6);

  // A position off the screen is remembered; the terminal cursor stays.
  VidSetCursor(30, 2);
  EXPECT_EQ(Video().cursor_row, 30);
  EXPECT_EQ(s.cursor_row, 6);
  int row = -1, column = -1;
  VidGetCursor(row, column);
  EXPECT_EQ(row, 6);
  EXPECT_EQ(column, 8);
  EXPECT_EQ(Video().cursor_row, 6);
}

TEST(VideoAttributes, ReverseAndMono) {
  struct Case {
    int in, reverse, mono;
  } cases[] = {
      {0x1E, 0x69, 0x0F},  // intensity stays with the foreground
      {0x9E, 0xE9, 0x8F},  // blink stays with the background
      {0x3F, 0x7B, 0x70},  // light background: black on grey
      {0xB0, 0x83, 0xF0},  // ... with blink kept
      {0x18, 0x09, 0x07},  // dark grey loses its intensity
      {0x07, 0x70, 0x07},
      {0x70, 0x07, 0x70},
      {0x00, 0x00, 0x07},
      {0x4F, 0x7C, 0x0F},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReverseAttribute(c.in), c.reverse) << std::hex << c.in;
    EXPECT_EQ(ColorToMono(c.in), c.mono) << std::hex << c.in;
  }
}

TEST_F(VideoTest, StateFollowsTheScreen) {
  VideoState& v = Video();
  EXPECT_EQ(v.device_code, 0x800);
  EXPECT_EQ(v.video_method, 5);
  EXPECT_EQ(v.external_buffer, nullptr);
  EXPECT_EQ(v.rows, 25);
  EXPECT_EQ(v.columns, 80);

  platform::Screen& s = platform::screen();
  s.resize(30, 100);
  s.cursor_row = 4;
  s.cursor_column = 9;
  ScreenInfo info;
  v.ReadScreenInfo(info);
  EXPECT_EQ(info.rows, 30);
  EXPECT_EQ(info.columns, 100);
  EXPECT_EQ(info.cursor_row, 4);
  EXPECT_EQ(info.cursor_column, 9);
  EXPECT_EQ(info.cursor_size, 1);
  EXPECT_EQ(info.cursor_visible, 15);
  EXPECT_EQ(info.cursor_end, 7);
  EXPECT_EQ(info.text_attribute, 7);
  EXPECT_EQ(info.intensity, 1);

  v.SetMode(3);
  EXPECT_EQ(v.rows, 30);
  EXPECT_EQ(v.columns, 100);
  EXPECT_EQ(v.cursor_row, 4);
  EXPECT_EQ(v.offscreen_rows(), 30);
  EXPECT_EQ(v.offscreen_columns(), 100);
  BufFillRow(29, 0, 0x1F, 'x', 100);
  EXPECT_EQ(BufGetCell(29, 99), 0x1F78);

  v.SetRows(50);  // the terminal decides: nothing to fill, geometry re-read
  EXPECT_EQ(v.rows, 30);

  v.SetScreenSize(40, 12);
  EXPECT_EQ(v.offscreen_rows(), 12);
  EXPECT_EQ(v.offscreen_columns(), 40);

  v.RestoreCursorInfo(v.start_info);
  EXPECT_TRUE(s.cursor_visible);
  EXPECT_EQ(s.cursor_row, 29);
  EXPECT_EQ(s.cursor_column, 0);
}

TEST_F(VideoTest, OffscreenBufferOperations) {
  auto row_text = [](int row, int count) {
    std::string out;
    for (int c = 0; c < count; ++c) out += static_cast<char>(BufGetCell(row, c) & 0xFF);
    return out;
  };
  BufClear(0x07);
  EXPECT_EQ(BufGetCell(24, 79), 0x0720);
  BufPrint(0, 0, 0x1E, "abc", 5);  // blanks after the text's end
  EXPECT_EQ(row_text(0, 6), "abc   ");
  EXPECT_EQ(BufGetCell(0, 4), 0x1E20);
  EXPECT_EQ(BufGetCell(0, 5), 0x0720);
  BufPrint(1, 77, 0x1E, "abcdef", 6);
  EXPECT_EQ(BufGetCell(1, 79), 0x1E63);
  EXPECT_EQ(BufGetCell(2, 0), 0x0720) << "no wrap into the next row";
  BufFillColumn(22, 3, 0x1E, 'c', 10);
  EXPECT_EQ(BufGetCell(24, 3), 0x1E63);
  EXPECT_EQ(BufGetCell(25, 3), 0x0720) << "outside reads as a blank";
  int a = -1, ch = -1;
  BufReadCell(0, 80, a, ch);
  EXPECT_EQ(a, -1);
  BufReadCell(0, 1, a, ch);
  EXPECT_EQ(a, 0x1E);
  EXPECT_EQ(ch, 'b');

  BufClear(0x07);
  for (int r = 0; r < 4; ++r) BufFillRow(r, 0, 0x07, 'a' + r, 3);
  BufScroll(0, 0, 3, 2, 0x4F, 1);
  EXPECT_EQ(static_cast<char>(BufGetCell(0, 0)), 'b');
  EXPECT_EQ(BufGetCell(3, 0), 0x4F20);
  BufScroll(0, 0, 3, 2, 0x4F, -2);
  EXPECT_EQ(static_cast<char>(BufGetCell(2, 1)), 'b');
  EXPECT_EQ(BufGetCell(1, 1), 0x4F20);

  // Rows out and back, with the part past the right edge left alone.
  BufClear(0x07);
  BufFillRow(5, 76, 0x1F, 'x', 4);
  std::vector<uint16_t> rows(2 * 8, 0xABCD);
  BufSaveRows(rows.data(), 8, 5, 76, 6);
  EXPECT_EQ(rows[0], 0x1F78);
  EXPECT_EQ(rows[3], 0x1F78);
  EXPECT_EQ(rows[4], 0xABCD);
  EXPECT_EQ(rows[8], 0x0720);
  BufClear(0x07);
  BufRestoreRows(rows.data(), 8, 10, 76, 11);
  EXPECT_EQ(BufGetCell(10, 79), 0x1F78);
  EXPECT_EQ(BufGetCell(11, 0), 0x0720);
}

class RecordingPresenter : public platform::Presenter {
 public:
  void present(const platform::Screen&) override { events += "p"; }
  void bell() override { events += "b"; }
  bool is_terminal() const override { return true; }
  std::string events;
};

TEST_F(VideoTest, TheBellShowsTheScreenFirst) {
  RecordingPresenter terminal;
  platform::set_presenter(&terminal);
  StdoutPutChar(7);
  StdoutPutChar('x');  // would land in the middle of the picture
  platform::set_presenter(nullptr);
  EXPECT_EQ(terminal.events, "pb");
}

}  // namespace
