/*
 * Gives each writer test its message record, its fixed time and, on request, one area. SetUp comes
 * first, because Add appends to the record made there; MakeArea has to run before a test uses
 * context(). Add builds the linked list, and Lines and VisibleLines read the record back as plain
 * strings, with Shown spelling out the control byte.
 */
#include "writer_fixture.h"

#include "app/compose/carbon.h"
#include "app/compose/ctlinfo.h"
#include "yall/datetime.h"
#include "yall/tracked_alloc.h"

namespace {
const platform::LocalTime kNow{2024, 3, 5, 10, 20, 30, 0};
}

std::string Shown(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '\001')
      out += "^A";
    else
      out += *p;
  }
  return out;
}

void WriterTest::SetUp() {
  ConfigTest::SetUp();
  clock_.set(kNow);
  platform::set_clock(&clock_);
  msg_ = NewMsgRecord();
  write_forward_kludges = true;
}

void WriterTest::TearDown() {
  FreeMsgRecord(msg_);
  area_.reset();
  // The hooks and the flag below are shared by the whole program, so a test's changes would
  // otherwise reach the next test.
  carbon_copy_hooks() = CarbonCopyHooks{};
  write_forward_kludges = true;
  platform::set_clock(nullptr);
  ConfigTest::TearDown();
}

Area& WriterTest::MakeArea(uint32_t type, const char* echoid, const char* aka, uint32_t format) {
  area_ = std::make_unique<Area>(new SepArea);
  area_->driver->names.Build(echoid, "", "");
  area_->driver->type = type;
  area_->driver->format = format;
  area_->driver->aka.set(aka);
  area_->context = YCALLOC(AreaContext, 1);
  InitAreaContext(*area_);
  return *area_;
}

MsgLine* WriterTest::Add(const std::string& text, uint32_t type, uint32_t kind) {
  MsgLine* line = AppendTextLine(LastLineOf(msg_->lines), text.c_str());
  // On an empty list the new line has to become the head itself.
  if (!msg_->lines) msg_->lines = line;
  line->type = type;
  line->kind = kind;
  return line;
}

void WriterTest::AddAll(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) Add(t);
}

std::vector<std::string> WriterTest::Lines() const {
  std::vector<std::string> out;
  for (const MsgLine* line = msg_->lines; line; line = line->next) out.push_back(Shown(line->text));
  return out;
}

std::vector<std::string> WriterTest::VisibleLines() const {
  std::vector<std::string> out;
  if (!msg_->visible) return out;
  for (int i = 0; i < msg_->visible_count; ++i) out.push_back(Shown(msg_->visible[i]->text));
  // The array must carry a null entry just past its count.
  EXPECT_EQ(msg_->visible[msg_->visible_count], nullptr);
  return out;
}

uint32_t WriterTest::Now() {
  ytm t;
  t.tm_year = kNow.year;
  // Months count from zero here, so March goes in as 2.
  t.tm_mon = kNow.month - 1;
  t.tm_mday = kNow.day;
  t.tm_hour = kNow.hour;
  t.tm_min = kNow.minute;
  t.tm_sec = kNow.second;
  return static_cast<uint32_t>(tm_to_seconds(&t));
}
