#pragma once
// The message viewer: the two windows in which the reader shows the current
// message above the status line. The header view is six rows: the rule
// with the area's title and echo id, the number line with the reply links
// and the attributes, the sender, the recipient, the subject and a closing
// rule (with file and message sizes). The body view shows the message's
// visible lines (app/text/parser.h) page by page, with a scroll bar when
// they do not fit; the lines keep the colours the parser gave them, a
// search hit shows in the highlight colour, and style codes are drawn by
// the view itself when they are switched on (app/text/stylecodes.h).
//
// The reader creates one of each, sets their geometry and colours (the
// public fields), opens them and attaches and paints them for every
// message; composition, the lists and the header form repaint the header
// view after they change the message. The views only draw: the caller
// keeps the area and the message alive while they are attached.
//
// The paging operations of the body view return 1 when they changed the
// view and 0 when there was nothing to do.

#include <cstdint>

#include "yall/ywindow.h"
#include "ymb3/msgline.h"

class Area;
struct MsgRecord;

// Set while a message is being composed (the message maker's flag,
// editing_message of app/core/run_values.h): the header view then leaves
// out the size of the message text.
bool& MessageComposing();

class YMsgHeaderView {
 public:
  YMsgHeaderView();
  // Closes the window when it is open.
  ~YMsgHeaderView();
  YMsgHeaderView(const YMsgHeaderView&) = delete;
  YMsgHeaderView& operator=(const YMsgHeaderView&) = delete;

  // Opens the window at the geometry, in the box type, with the rule
  // colour as border and the window colour as interior.
  void open_view();
  void close_view();
  // What paint shows; either may be null (nothing is drawn for it).
  void attach(Area* area, MsgRecord* msg);
  void attach(Area& area, MsgRecord& msg) { attach(&area, &msg); }
  // Draws all six rows; nothing while closed or without a message.
  void paint();

  int32_t opened = 0;
  ywindow window;
  Area* area = nullptr;
  MsgRecord* msg = nullptr;
  int32_t top = 0, left = 0, width = 80, height = 6;
  int32_t box = 5;  // no border
  int32_t rule_attr = 0x7E;
  int32_t window_attr = 0x71;  // labels and the number line
  int32_t title_attr = 0x74;
  int32_t highlight_attr = 0x74;
  int32_t from_attr = 0x71;
  int32_t to_attr = 0x71;
  int32_t subject_attr = 0x71;
};

class YMsgBodyView {
 public:
  YMsgBodyView();
  // Closes the window when it is open.
  ~YMsgBodyView();
  YMsgBodyView(const YMsgBodyView&) = delete;
  YMsgBodyView& operator=(const YMsgBodyView&) = delete;

  // Opens the window at the geometry, in the box type, with the border,
  // text and scroll-bar colours.
  void open_view();
  void close_view();
  // Sets the area, the message and the first line shown (an index into the
  // message's visible lines), then the page state: a search hit in the body
  // moves the page to the first hit line, the first index is held within
  // the lines, and the scroll bar is shown when the lines do not fit.
  void attach(Area* area, MsgRecord* msg, int top_line);
  void attach(Area& area, MsgRecord& msg, int top_line) { attach(&area, &msg, top_line); }
  // Draws every row (the blank line below the end of the text) and the
  // scroll bar.
  void paint();
  // Draws one row (0-based in the window) with the line; a null line
  // draws the blank line.
  void draw_line(int row, MsgLine* line);

  // force: go to the top even when every line fits on one page (the
  // reader passes it when the command came more than once in a row).
  int go_top(int force);
  int go_bottom();
  int page_up();
  int page_down();
  int line_up();
  int line_down();
  // page_down while lines follow below the page, else 0.
  int page_down_if_more();
  // The page from the visible line index on (the index is not limited).
  int goto_line(int index);
  void draw_scrollbar();

  int32_t opened = 0;
  int32_t text_width = 80;  // the window width less 1 while the scroll bar is shown
  int32_t scrollbar_shown = 0;
  MsgLine blank_line{};  // drawn on the rows below the end of the text
  int32_t more_below = 0;
  int32_t first = 0;  // first shown visible-line index
  int32_t last = 0;   // last shown; may lie past the end after paging down
  Area* area = nullptr;
  MsgRecord* msg = nullptr;
  ywindow window;
  int32_t top = 6, left = 0, width = 80, rows = 18;
  int32_t box = 5;  // no border
  int32_t border_attr = 0x7E;
  int32_t window_attr = 0x70;  // the text
  int32_t scroll_attr = 0x78;
  int32_t highlight_attr = 0x4F;

 private:
  int32_t count() const;
  // The visible line at the index; null outside the lines.
  MsgLine* line_at(int index) const;
  void recompute_more();
};
