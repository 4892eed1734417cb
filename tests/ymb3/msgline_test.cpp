// Line lists as the drivers' dumps build them.

#include "ymb3/msgline.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MsgLine, NewListLineAndLinking) {
  MsgLine* first = AppendTextLine(nullptr, "title");
  EXPECT_EQ(first->prev, nullptr);
  EXPECT_EQ(first->next, nullptr);
  EXPECT_EQ(first->type, LineHardEnd);
  EXPECT_EQ(first->colour, msgline_text_colour);
  EXPECT_EQ(first->kind, 0u);
  MsgLine* third = AppendTextLine(first, "third");
  MsgLine* second = AppendTextLine(first, nullptr);  // between first and third
  EXPECT_STREQ(second->text, "");
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(second->prev, first);
  EXPECT_EQ(second->next, third);
  EXPECT_EQ(third->prev, second);
  FreeMsgLines(third);  // from any line of the list
}

TEST(MsgLine, FormattedLineCutAt255AndCursorAdvances) {
  MsgLine* head = AppendTextLine(nullptr, "head");
  MsgLine* cursor = head;
  MsgLine* line = AppendFormattedLine(&cursor, "%s:%u", "n", 5u);
  EXPECT_EQ(cursor, line);
  EXPECT_STREQ(line->text, "n:5");
  std::string long_text(300, 'x');
  AppendFormattedLine(&cursor, "%s", long_text.c_str());
  EXPECT_EQ(std::string(cursor->text), std::string(255, 'x'));
  FreeMsgLines(head);
}

TEST(MsgLine, HexDumpLines) {
  unsigned char bytes[17];
  for (int i = 0; i < 17; ++i) bytes[i] = static_cast<unsigned char>(i == 16 ? 0x80 : 0x41 + i);
  MsgLine* head = AppendTextLine(nullptr, "head");
  MsgLine* cursor = head;
  EXPECT_EQ(AppendHexDump(&cursor, bytes, 0), head);
  MsgLine* last = AppendHexDump(&cursor, bytes, 17);
  EXPECT_EQ(last, cursor);
  ASSERT_NE(head->next, nullptr);
  EXPECT_STREQ(head->next->text,
               "0000   41 42 43 44  45 46 47 48  49 4A 4B 4C  4D 4E 4F 50  ABCDEFGHIJKLMNOP");
  EXPECT_EQ(head->next->next, last);
  EXPECT_STREQ(last->text,
               "0010   80 00 00 00  00 00 00 00  00 00 00 00  00 00 00 00  \x80...............");
  FreeMsgLines(head);
}

}  // namespace
