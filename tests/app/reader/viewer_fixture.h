#pragma once
// The ground of the message viewer's tests: the parser's fixture (a fresh
// configuration, reader colours that tell the line roles apart, an open
// echomail area "TEST.ECHO" described as "Test area", a message record), a
// blank 30 x 80 screen with no windows (room for the 20-row bodies of some
// tests), and the two views at the reader's
// geometry (header rows 0-5, body from row 6) in colours of their own, so
// that every cell tells which role drew it.

#include <gtest/gtest.h>

#include <string>

#include "app/reader/viewer.h"
#include "app/text/parser_fixture.h"
#include "yall/platform/console.h"
#include "yall/video.h"
#include "yall/window_fixture.h"

namespace viewer_test {

using window_test::attr_at;
using window_test::char_at;
using window_test::row_text;

// Header colours.
constexpr int kRule = 0x1E, kWindow = 0x17, kTitle = 0x1B, kHigh = 0x1F, kFrom = 0x12, kTo = 0x13, kSubj = 0x16;
// Body colours.
constexpr int kBodyText = 0x70, kBodyBar = 0x78, kBodyHigh = 0x4F;

class ViewerTest : public ParserTest {
 protected:
  void SetUp() override {
    ParserTest::SetUp();
    window_test::reset_windows();
    platform::Screen& s = platform::screen();
    s.resize(30, 80);
    for (int r = 0; r < 30; ++r)
      for (int c = 0; c < 80; ++c) s.set(r, c, platform::Cell{});
    Video().SetMode(0);
    g_config->hdr_date_pos = 60;  // as start-up leaves it on 80 columns
    MessageComposing() = false;

    header_.top = 0, header_.left = 0, header_.width = 80, header_.height = 6;
    header_.rule_attr = kRule, header_.window_attr = kWindow, header_.title_attr = kTitle;
    header_.highlight_attr = kHigh, header_.from_attr = kFrom, header_.to_attr = kTo, header_.subject_attr = kSubj;
    body_.top = 6, body_.left = 0, body_.width = 80, body_.rows = 18;
    body_.window_attr = kBodyText, body_.scroll_attr = kBodyBar, body_.highlight_attr = kBodyHigh;
  }
  void TearDown() override {
    header_.close_view();
    body_.close_view();
    window_test::reset_windows();
    MessageComposing() = false;
    ParserTest::TearDown();
  }

  void paint_header() {
    header_.open_view();
    header_.attach(area_.get(), msg_);
    header_.paint();
  }
  // A header row without its trailing blanks.
  static std::string header_row(int row) {
    std::string text = row_text(row, 0, 80);
    return text.erase(text.find_last_not_of(' ') + 1);
  }

  // Body rows of 80 columns (or the text width) without trailing blanks.
  static std::string body_row(int row, int width = 80) {
    std::string text = row_text(6 + row, 0, width);
    return text.erase(text.find_last_not_of(' ') + 1);
  }

  // A message of n plain lines "line 0" .. "line n-1".
  void plain_lines(int n) {
    ClearMessage(*msg_);
    std::string raw;
    for (int i = 0; i < n; ++i) raw += "line " + std::to_string(i) + "\r";
    parse(raw, 79, 0);
    ASSERT_EQ(msg_->visible_count, n);
  }
  void show_body(int top_line = 0, int rows = 18) {
    body_.rows = rows;
    body_.open_view();
    body_.attach(area_.get(), msg_, top_line);
    body_.paint();
  }

  YMsgHeaderView header_;
  YMsgBodyView body_;
};

}  // namespace viewer_test
