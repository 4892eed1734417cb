// A *.MSG area the user may only read: its directory refuses new files and
// its files refuse every open for writing (a read-only mount, no write
// permission; the platform layer's fault seam shows both, as the tests run
// with any rights). The area is scanned, opened and shown as a read-only
// area; every write is refused with the directory and the reason, and no
// file changes, the last-read file and the times-read counters included.

#include <cerrno>
#include <string>

#include "fido_fixture.h"
#include "yall/strutil.h"

namespace {

class FidoReadOnly : public FidoTest {
 protected:
  void TearDown() override {
    platform::set_file_faults({});
    FidoTest::TearDown();
  }
  std::string Files() const {
    std::string all;
    for (const std::string& name : platform::list_directory(dir_.file("area")))
      all += name + "=" + TempDir::read(dir_.file("area") + "/" + name) + "|";
    return all;
  }
};

TEST_F(FidoReadOnly, IsScannedShownAndRefusesEveryWrite) {
  for (int err : {EROFS, EACCES}) {
    SCOPED_TRACE(err);
    PutSimple(2, "All");
    PutSimple(3, "All", 2);
    {
      auto area = MakeArea();
      area->open();
      area->lastread_index = 1;
      area->close();
    }
    const std::string before = Files();
    platform::set_file_faults({.refuse_write_opens = err, .only_under = dir_.file("area")});

    auto area = MakeArea();
    area->scan_area();
    area->open();
    ASSERT_EQ(Numbers(), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(area->lastread_index, 1u);
    EXPECT_TRUE(area->attributes.has(kAttrRo));
    MsgPtr third = Load(*area, 3);
    ASSERT_TRUE(third);
    EXPECT_EQ(std::string(third->subject), "Message 3");

    MsgPtr m = NewMsg();
    copy_bounded(m->to, "All", sizeof m->to);
    SetText(*m, "Not stored\r");
    const MsgSaveStatus saved = area->save_msg(kSaveNew, *m);
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.file, area->directory());
    EXPECT_EQ(saved.reason, platform::status_text(platform::status_from_errno(err)));
    third->timesread = 9;
    EXPECT_FALSE(area->save_hdr(kSaveChanged, *third));
    EXPECT_FALSE(area->save_msg(kSaveChanged, *third));
    EXPECT_FALSE(area->del_msg(*third));
    area->update_timesread(*third);
    area->lastread_index = 2;
    area->close();
    platform::set_file_faults({});
    EXPECT_EQ(Files(), before);
    for (const std::string& name : platform::list_directory(dir_.file("area")))
      platform::remove_path(dir_.file("area") + "/" + name);
  }
}

// Writable again, the same area is an ordinary one.
TEST_F(FidoReadOnly, AWritableDirectoryIsNoReadOnlyArea) {
  PutSimple(2);
  auto area = MakeArea();
  area->open();
  EXPECT_FALSE(area->attributes.has(kAttrRo));
  area->close();
}

}  // namespace
