#pragma once
// The lowest screen layer of the text-mode toolkit: characters with PC
// colour attributes written straight into the screen, cells read back,
// rectangles scrolled, saved and put back (the ground of overlapping
// windows), the text cursor, box borders from nine box-drawing sets, and the
// program-wide screen geometry in `VideoState`.
//
// The screen is the in-memory grid platform::screen(); the presenter shows
// it on the terminal before each key wait. Coordinates are zero-based screen
// rows and columns; a cell is a code-page-437 character and a PC attribute
// (foreground bits 0-3 with intensity in bit 3, background bits 4-6, blink or
// bright background in bit 7).
//
// Nothing is ever written outside the screen: every run, column and
// rectangle is clipped to the grid as it is now (the part inside is written,
// the rest dropped), so a run longer than the row or a rectangle reaching past
// the edge is safe. Reads outside the screen give a blank in attribute 7
// (VidGetCell) or leave the caller's variables alone (VidReadCell).

#include <cstddef>
#include <cstdint>

// ---- box-drawing sets --------------------------------------------------------

// Positions within a set.
enum box_char : int {
  kBoxTopLeft = 0,
  kBoxTop = 1,
  kBoxTopRight = 2,
  kBoxLeft = 3,
  kBoxRight = 4,
  kBoxBottomLeft = 5,
  kBoxBottom = 6,
  kBoxBottomRight = 7,
  kBoxCross = 8,
  kBoxLeftT = 9,     // ├
  kBoxRightT = 10,   // ┤
  kBoxTopT = 11,     // ┬
  kBoxBottomT = 12,  // ┴
  kBoxLightShade = 13,
  kBoxMediumShade = 14,
};
constexpr int kBoxSetCount = 9;
constexpr int kBoxSetSize = 15;
// Set 5 (no border) has the single-line characters for when a frame is asked
// for explicitly; set 8 holds the letters that VT100 terminals draw as lines.
extern const uint8_t BoxCharSets[kBoxSetCount][kBoxSetSize];

// ---- the video state -----------------------------------------------------------

struct ScreenInfo {
  int32_t mode = 0;
  int32_t rows = 0;
  int32_t columns = 0;
  int32_t reserved1 = 0;
  int32_t reserved2 = 0;
  int32_t cursor_column = 0;
  int32_t cursor_row = 0;
  int32_t cursor_size = 0;     // the last size given with visibility on
  int32_t cursor_visible = 0;  // 15 at start when visible, then the last visibility given
  uint16_t cursor_end = 0;     // 7 when the cursor was visible, else 0
  int32_t text_attribute = 0;
  int32_t screen_color = 0;
  int32_t intensity = 0;
  uint8_t palette[64] = {};
};

class VideoState {
 public:
  VideoState();
  ~VideoState();
  VideoState(const VideoState&) = delete;
  VideoState& operator=(const VideoState&) = delete;

  void OpenConsole();
  // Geometry, cursor and attribute of the screen as it is now.
  void ReadScreenInfo(ScreenInfo& target);
  // Cursor and size from the current information; the off-screen buffer
  // follows the size.
  void ResetBuffers();
  // Re-reads the geometry (after a shell, a resize or at exit); the mode
  // number itself has no effect on a terminal.
  void SetMode(int mode);
  // The columns asked for by a screen-mode setting: the terminal decides, so
  // this too only re-reads the geometry.
  void SetColumns(int columns) { SetMode(columns); }
  void SetRows(int rows);
  // Hooks for the screen colour, the intensity mode and the palette: a
  // terminal has none of them.
  void SetScreenColor(int value);
  void SetIntensity(int mode);
  void SetPalette(const uint8_t* palette);
  void RestoreCursorInfo(const ScreenInfo& info);
  void SetScreenSize(int columns, int rows);
  // The size the off-screen buffer was made for (its addressing).
  int offscreen_rows() const { return offscreen_rows_; }
  int offscreen_columns() const { return offscreen_columns_; }

  int32_t device_code = 0;  // 0x800 once the console is open
  ScreenInfo start_info;    // as found at start, for the exit
  ScreenInfo current_info;
  int32_t video_method = 5;  // the window code compares it with 2
  void* external_buffer = nullptr;
  // (rows + 1) x columns cells, attribute << 8 | character, for the Buf*
  // operations.
  uint16_t* offscreen = nullptr;
  int32_t cursor_row = 0;  // last set or read through this layer
  int32_t cursor_column = 0;
  int32_t rows = 0;
  int32_t columns = 0;

 private:
  void allocate_offscreen();
  int offscreen_rows_ = 0;
  int offscreen_columns_ = 0;
};

// The one video state, made on first use.
VideoState& Video();
// The first call of start-up; nothing to do on a terminal.
void VidPlatformInit();

// ---- writing -------------------------------------------------------------------

void VidPutChar(int row, int column, int attribute, int character);
void VidPutCell(int row, int column, uint16_t cell);  // attribute high byte
void VidPrint(int row, int column, int attribute, const char* text);
// The first min(length, width) characters, then blanks up to the width.
void VidPrintPadded(int row, int column, int attribute, const char* text, int width);
// cells: character and attribute bytes in turn.
void VidWriteCells(int row, int column, const uint8_t* cells, int count);
void VidFillRun(int row, int column, int attribute, int character, int count);
void VidFillColumn(int row, int column, int attribute, int character, int count);
void VidFillRect(int r1, int c1, int r2, int c2, int character, int attribute);
// The whole screen blank in the attribute; the cursor goes to 0,0.
void VidClearScreenAttr(int attribute);
// The same in the attribute of the cell under the cursor.
void VidClearScreen();
// Moves the rectangle's contents up by count rows (down when negative)
// within the rectangle; the rows left behind become blanks in the attribute.
void VidScroll(int r1, int c1, int r2, int c2, int attribute, int count);
// Top and left sides in attribute1, right and bottom in attribute2; an
// attribute2 of -1 means attribute1, -2 attribute1 with intensity toggled.
// A set outside 0-8 draws nothing.
void DrawBox(int r1, int c1, int r2, int c2, int set, int attribute1, int attribute2);
// The bell (7) rings the presenter's bell after the screen is shown; other
// characters go to standard output only while no terminal is presenting.
void StdoutPutChar(int character);

// ---- reading -------------------------------------------------------------------

uint16_t VidGetCell(int row, int column);  // attribute << 8 | character
void VidReadCell(int row, int column, int& attribute, int& character);

// ---- saved rectangles ------------------------------------------------------------

// A save buffer: r1, c1, r2, c2 as little-endian signed 16-bit words, then
// the cells row by row, each a character byte and an attribute byte:
// ((r2 - r1 + 1) x (c2 - c1 + 1) + 4) x 2 bytes. The rectangle is clipped to
// the screen when saved, so the stored coordinates are those of the cells
// the buffer holds (an empty clip stores r2 = r1 - 1, c2 = c1 - 1, no cells).
constexpr size_t kSaveRectHeader = 8;
void SaveRectBounds(const uint8_t* buffer, int& r1, int& c1, int& r2, int& c2);
// The cell of stored row r and column c (relative) is at 2 * (r * width + c).
uint8_t* SaveRectCells(uint8_t* buffer);
const uint8_t* SaveRectCells(const uint8_t* buffer);

// -1 means 0 for r1 and c1, the last row for r2, the last column for c2.
// The buffer comes from the failure-reporting allocator (checked_malloc);
// VidRestoreRect frees it.
uint8_t* VidSaveRect(int r1, int c1, int r2, int c2);
// Each -1 means as stored; other values move the picture. The picture keeps
// the stored size: a new rectangle of another size writes only the part that
// both cover, so the buffer is never read past its end.
void VidPutRect(const uint8_t* buffer, int r1 = -1, int c1 = -1, int r2 = -1, int c2 = -1);
void VidRestoreRect(uint8_t* buffer, int r1 = -1, int c1 = -1, int r2 = -1, int c2 = -1);

// ---- the cursor --------------------------------------------------------------------

// The terminal cursor's position (parked at the last row while hidden),
// remembered in the state.
void VidGetCursor(int& row, int& column);
// Remembers the position; moves the cursor there unless it is hidden.
void VidSetCursor(int row, int column);
// size in percent of the cell.
void VidSetCursorShape(int size, int visible);
// Nested hides need one show.
void HideCursor();
void ShowCursor();
bool CursorIsHidden();
void CursorBlock();   // size 90: overwrite mode
void CursorNormal();  // size 13: insert mode, the start-up shape

// ---- attributes ----------------------------------------------------------------------

// Foreground and background swapped; intensity stays with the foreground,
// blink with the background.
int ReverseAttribute(int attribute);
int ColorToMono(int attribute);

// ---- the off-screen cell buffer ----------------------------------------------------
// Cells of Video().offscreen, addressed row x columns + column, clipped to
// the rows and columns it was made for. Reads outside give 0x0720 or leave
// the caller's variables alone, as on the screen.

void BufPrint(int row, int column, int attribute, const char* text, int count);
void BufFillRow(int row, int column, int attribute, int character, int count);
void BufFillColumn(int row, int column, int attribute, int character, int count);
uint16_t BufGetCell(int row, int column);
void BufReadCell(int row, int column, int& attribute, int& character);
void BufScroll(int r1, int c1, int r2, int c2, int attribute, int count);
void BufClear(int attribute);
// width cells of each row first_row..last_row from the column, out of or
// into cells (width cells per row there, whatever part is clipped).
void BufSaveRows(uint16_t* cells, int width, int first_row, int column, int last_row);
void BufRestoreRows(const uint16_t* cells, int width, int first_row, int column, int last_row);
