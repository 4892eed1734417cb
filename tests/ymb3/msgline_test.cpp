// Line lists: linking, removing and inserting lines, and the lists the
// drivers' dumps build.

#include "ymb3/msgline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "yall/tracked_alloc.h"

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

TEST(MsgLine, NullLinesTouchNothing) {
  EXPECT_EQ(RemoveLine(nullptr), nullptr);
  EXPECT_EQ(FirstLineOf(nullptr), nullptr);
  EXPECT_EQ(LastLineOf(nullptr), nullptr);
  EXPECT_EQ(LinkLine(nullptr, nullptr, 1), nullptr);
  MsgLine* alone = AppendTextLine(nullptr, "alone");
  EXPECT_EQ(LinkLine(alone, nullptr, 1), alone);
  EXPECT_EQ(alone->prev, nullptr);
  EXPECT_EQ(alone->next, nullptr);
  EXPECT_EQ(RemoveLine(alone), nullptr) << "the only line";
}

// The texts of a list from its first line, checking every back link.
std::string texts(MsgLine* any) {
  std::string out;
  for (MsgLine* l = FirstLineOf(any); l; l = l->next) {
    if (l->next) {
      EXPECT_EQ(l->next->prev, l);
    }
    out += l->text;
    out += l->next ? "," : "";
  }
  return out;
}

TEST(MsgLine, LinkingBeforeAndAfter) {
  MsgLine* b = AppendTextLine(nullptr, "b");
  MsgLine* d = InsertTextLine(b, "d", 1);
  InsertTextLine(b, "a", 0);  // 0 counts as before
  InsertTextLine(d, "c", -1);
  InsertTextLine(d, "e", 5);
  EXPECT_EQ(texts(b), "a,b,c,d,e");
  EXPECT_STREQ(FirstLineOf(d)->text, "a");
  EXPECT_STREQ(LastLineOf(b)->text, "e");
  EXPECT_EQ(FirstLineOf(b)->prev, nullptr);
  EXPECT_EQ(LastLineOf(b)->next, nullptr);

  MsgLine* e = LastLineOf(b);
  EXPECT_EQ(RemoveLine(e), d) << "the last line gives the one before it";
  EXPECT_EQ(RemoveLine(b)->text[0], 'c') << "a middle line gives the one after it";
  EXPECT_EQ(texts(d), "a,c,d");
  MsgLine* a = FirstLineOf(d);
  EXPECT_EQ(RemoveLine(a)->text[0], 'c');
  EXPECT_EQ(texts(d), "c,d");
  FreeMsgLines(d);
}

TEST(MsgLine, ControlLinesGetTheirColourAndType) {
  const uint32_t saved_text = msgline_text_colour;
  const uint32_t saved_kludge = msgline_kludge_colour;
  msgline_text_colour = 0x1E;
  msgline_kludge_colour = 0x0B;
  MsgLine* text = AppendTextLine(nullptr, "body");
  MsgLine* kludge = InsertKludge(text, "\x01MSGID: 1:2/3 abc", 0);
  EXPECT_EQ(kludge->next, text);
  EXPECT_EQ(kludge->colour, 0x0Bu);
  EXPECT_EQ(kludge->type, static_cast<uint32_t>(LineKludge | LineHardEnd));
  EXPECT_EQ(kludge->kind, 0u);
  EXPECT_STREQ(kludge->text, "\x01MSGID: 1:2/3 abc") << "stored as given";
  EXPECT_EQ(text->colour, 0x1Eu);
  MsgLine* empty = InsertKludge(nullptr, nullptr, 1);
  EXPECT_STREQ(empty->text, "");
  RemoveLine(empty);
  FreeMsgLines(text);
  msgline_text_colour = saved_text;
  msgline_kludge_colour = saved_kludge;
}

TEST(MsgLine, HexDumpShowsHighBytesAsThemselves) {
  const unsigned char bytes[] = {0x1F, 0x20, 0x7F, 0xFF};
  MsgLine* head = AppendTextLine(nullptr, "head");
  MsgLine* cursor = head;
  AppendHexDump(&cursor, bytes, 4);
  EXPECT_STREQ(cursor->text,
               "0000   1F 20 7F FF  00 00 00 00  00 00 00 00  00 00 00 00  . \x7F\xFF............");
  FreeMsgLines(head);
}

// Lines made in blocks stand in lists with lines of their own, move
// between lists, are removed one by one and have their texts replaced or
// resized; each block goes back once its last line is freed, wherever the
// lines went, and nothing written stays outside its room.
TEST(MsgLine, LinesMadeInBlocksAreFreedWhereverTheyGo) {
  const int live = tracked_live_count();
  MsgLine* a = nullptr;
  MsgLine* b = nullptr;
  MsgLine* c = nullptr;
  MsgLine* big = nullptr;
  {
    MsgLineBlocks blocks(150);  // room for two short lines
    a = blocks.make("alpha and more", 5);
    b = blocks.make("beta", 4);
    c = blocks.make("gamma", 5);                    // a second block
    const std::string long_text(5000, 'x');         // longer than any later block
    big = blocks.make(long_text.c_str(), long_text.size());
    EXPECT_STREQ(a->text, "alpha");
    EXPECT_EQ(a->type | a->kind | a->colour, 0u);
    EXPECT_EQ(a->prev, nullptr);
    EXPECT_EQ(std::strlen(big->text), 5000u);
    EXPECT_EQ(a->block, b->block);
    EXPECT_NE(b->block, c->block);
    EXPECT_NE(c->block, big->block);
  }
  EXPECT_EQ(tracked_live_count(), live + 3);

  // Two lists: a, an ordinary line, c; and b, big.
  MsgLine* own = AppendTextLine(a, "own");
  LinkLine(c, own, 1);
  LinkLine(big, b, 1);
  // The room of 10 bytes behind a text is there to write into.
  std::strcat(a->text, "+ten_bytes");
  // A replaced text, and a text made the line's own and then resized.
  FreeLineText(*b);
  b->text = YSTRDUP("beta two");
  char* owned = OwnLineText(*c);
  EXPECT_STREQ(owned, "gamma");
  c->text = YREALLOC(char, owned, 100);
  std::strcat(c->text, " grown");
  EXPECT_EQ(OwnLineText(*c), c->text);  // already its own

  EXPECT_EQ(RemoveLine(a), own);
  FreeMsgLines(own);  // own and c: the second block goes back
  EXPECT_EQ(tracked_live_count(), live + 3);  // the first block (b), the big one, b's text
  FreeMsgLines(big);
  EXPECT_EQ(tracked_live_count(), live);
  tracked_check_all(__FILE__, __LINE__);
}

TEST(MsgLine, BlocksWithoutLinesGoBack) {
  const int live = tracked_live_count();
  { MsgLineBlocks unused(100); }
  EXPECT_EQ(tracked_live_count(), live);
  MsgLine* empty = nullptr;
  {
    MsgLineBlocks blocks(0);
    empty = blocks.make("", 0);
  }
  EXPECT_STREQ(empty->text, "");
  FreeMsgLines(empty);
  EXPECT_EQ(tracked_live_count(), live);
}

}  // namespace
