#pragma once
// The ground of the text parser's tests: the character-set fixture's fresh
// configuration, reader colours that tell the line roles apart, an open
// echomail area of its own (a driver whose dump and text the test sets)
// with its context, and a message record; a parsed message is read back
// as rows of type bits, colour class and text.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/text/kludges.h"
#include "app/text/msglines.h"
#include "app/text/parser.h"
#include "app/text/quote_rules.h"
#include "charset_fixture.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

// One parsed line: its type bits, its colour by role and its text.
struct Row {
  uint32_t type;
  std::string colour;
  std::string text;
  bool operator==(const Row& o) const { return type == o.type && colour == o.colour && text == o.text; }
};
inline void PrintTo(const Row& r, std::ostream* os) {
  *os << "{0x" << std::hex << r.type << std::dec << ", " << r.colour << ", \"";
  for (unsigned char c : r.text) {
    if (c < 32 || c >= 127) {
      static const char* digits = "0123456789ABCDEF";
      *os << "\\x" << digits[c >> 4] << digits[c & 15];
    } else {
      *os << c;
    }
  }
  *os << "\"}";
}

// The type bits by their short names.
constexpr uint32_t H = LineHardEnd;
constexpr uint32_t W = LineWrapped;
constexpr uint32_t Q = LineQuote;
constexpr uint32_t K = LineKludge;

// A driver without a base: its dump and the text the dump loads again.
class DumpDriver : public EmptyArea {
 public:
  DumpDriver() : EmptyArea("test") {}
  std::string reloaded = "";
  bool dump_fails = false;
  MsgLine* make_dump_msg(MsgLine** head, MsgRecord& m) override {
    if (dump_fails) return nullptr;
    *head = AppendTextLine(nullptr, "Header dump");
    if (m.txt) YFREE(m.txt);
    m.txt = YSTRDUP(reloaded.c_str());
    return *head;
  }
};

class ParserTest : public CharsetTest {
 protected:
  void SetUp() override {
    CharsetTest::SetUp();
    uint32_t* c = g_config->colours;
    auto reader = [c](int n, uint32_t v) { c[ColourSlot(kColourReader, n)] = v; };
    reader(1, 0x71);   // text
    reader(4, 0x74);   // quote
    reader(5, 0x75);   // control line
    reader(7, 0x77);   // tearline
    reader(9, 0x79);   // origin
    reader(10, 0x7A);  // tagline
    c[kColourSignature] = 0x7C;
    c[kColourQuote2] = 0x7D;
    ApplyReaderLineColours(c);
    own_message_marker = ' ';
    SetExtraQuoteChars("");
    driver_ = new DumpDriver;
    area_ = std::make_unique<Area>(driver_);
    driver_->type = kAreaEcho;
    driver_->format = kFormatJam;
    driver_->names.Build("TEST.ECHO", "Test area", "");
    area_->context = YCALLOC(AreaContext, 1);
    InitAreaContext(*area_);
    msg_ = NewMsgRecord();
  }
  void TearDown() override {
    FreeMsgRecord(msg_);
    area_.reset();
    uint32_t grey[kColourSlots];
    for (uint32_t& v : grey) v = 0x07;
    ApplyReaderLineColours(grey);
    own_message_marker = ' ';
    CharsetTest::TearDown();
  }

 public:
  AreaContext& context() { return *area_->context; }

  // Parses raw as a text straight from the base.
  void parse(const std::string& raw, int width = 40, int getvalue = 1) {
    ClearMessage(*msg_);
    msg_->txt = YSTRDUP(raw.c_str());
    ParseMessageText(area_.get(), *msg_, width, getvalue);
  }

  static std::string colour_name(uint32_t colour) {
    switch (colour) {
      case 0x71: return "text";
      case 0x74: return "quote";
      case 0x75: return "kludge";
      case 0x77: return "tear";
      case 0x79: return "origin";
      case 0x7A: return "tag";
      case 0x7C: return "sig";
      case 0x7D: return "quote2";
    }
    return "?" + std::to_string(colour);
  }
  std::vector<Row> rows() const {
    std::vector<Row> out;
    for (const MsgLine* l = msg_->lines; l; l = l->next) out.push_back({l->type, colour_name(l->colour), l->text});
    return out;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const MsgLine* l = msg_->lines; l; l = l->next) out.push_back(l->text);
    return out;
  }
  std::vector<std::string> visible() const {
    std::vector<std::string> out;
    for (int i = 0; i < msg_->visible_count; ++i) out.push_back(msg_->visible[i]->text);
    EXPECT_EQ(msg_->visible[msg_->visible_count], nullptr);
    return out;
  }
  // The kind word of the line holding text.
  uint32_t kind_of(const std::string& text) const {
    for (const MsgLine* l = msg_->lines; l; l = l->next)
      if (text == l->text) return l->kind;
    ADD_FAILURE() << "no line " << text;
    return 0;
  }

  DumpDriver* driver_ = nullptr;
  std::unique_ptr<Area> area_;
  MsgRecord* msg_ = nullptr;
};
