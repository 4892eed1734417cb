// Carbon copies with the real carbon-copy menu on the cell grid: its
// answer decides whether the "CC:" lines become copies.

#include <memory>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/carbon.h"
#include "app/ui/menus_fixture.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

class CarbonMenuTest : public menus_test::MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    area_ = std::make_unique<Area>(new SepArea);
    area_->driver->names.Build("LOCAL", "", "");
    area_->driver->type = kAreaLocal;
    area_->driver->aka.set("2:200/300");
    area_->context = YCALLOC(AreaContext, 1);
    InitAreaContext(*area_);
    g_config->disp_margin = 79;
    msg_ = NewMsgRecord();
  }
  void TearDown() override {
    FreeMsgRecord(msg_);
    area_.reset();
    MenusTest::TearDown();
  }
  // Runs the processing of one "CC:" line with the menu answering keys.
  int Run(const std::string& keys) {
    ClearMessage(*msg_);
    copy_bounded(msg_->to, "Anna Berg", sizeof msg_->to);
    msg_->lines = AppendTextLine(nullptr, "CC: Carl Dahl");
    MsgRecord* copies = nullptr;
    int count = answer([&] { return ProcessCarbonCopies(*area_, *msg_, &copies); }, keys);
    if (copies) YFREE(copies);
    return count;
  }
  std::string FirstLine() const { return msg_->lines->text; }

  std::unique_ptr<Area> area_;
  MsgRecord* msg_ = nullptr;
};

TEST_F(CarbonMenuTest, TheMenusAnswerDecides) {
  EXPECT_EQ(Run("p"), 1);
  EXPECT_EQ(FirstLine(), "CC: Anna Berg, Carl Dahl");
  EXPECT_TRUE(shown_.has(6, " Carbon Copy "));

  EXPECT_EQ(Run("i"), 0);
  EXPECT_EQ(FirstLine(), "CC: Carl Dahl");

  // A list format chosen ends the menu without processing.
  EXPECT_EQ(Run("lk"), 0);
  EXPECT_EQ(FirstLine(), "CC: Carl Dahl");
  EXPECT_EQ(g_config->cc_list_mode, 4);
}

}  // namespace
