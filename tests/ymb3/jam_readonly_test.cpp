// A JAM base the user may only read: its files refuse every open for
// writing (a read-only mount, files without write permission; the platform
// layer's fault seam shows both, as the tests run with any rights). The
// base is opened for reading, shown and scanned, marked a read-only area;
// a save into it reports the refusal and no file changes.

#include <cerrno>
#include <string>

#include "jam_fixture.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"

namespace {

class JamReadOnly : public JamTest {
 protected:
  void TearDown() override {
    platform::set_file_faults({});
    JamTest::TearDown();
  }

  // Two messages and the user's last-read record on the first.
  void Fill() {
    auto area = MakeArea();
    area->open();
    for (const char* subject : {"First", "Second"}) {
      MsgPtr m = NewMsg();
      copy_bounded(m->to, "All", sizeof m->to);
      copy_bounded(m->subject, subject, sizeof m->subject);
      SetText(*m, std::string("Text of ") + subject + "\r");
      ASSERT_TRUE(area->save_msg(kSaveNew, *m));
    }
    area->lastread_index = 1;
    area->close();
  }

  std::string Files() { return File("jhr") + "|" + File("jdx") + "|" + File("jdt") + "|" + File("jlr"); }
};

TEST_F(JamReadOnly, IsReadShownAndScannedAndRefusesOnlySaves) {
  struct Case {
    int err;
    const char* reason;
  };
  for (const Case& c : {Case{EROFS, "Read-only file system"}, Case{EACCES, "Permission denied"}}) {
    SCOPED_TRACE(c.reason);
    Fill();
    const std::string before = Files();
    platform::set_file_faults({.refuse_write_opens = c.err});

    auto area = MakeArea();
    area->scan_area();
    EXPECT_EQ(msgnos_.count_mirror, 2);
    area->open();
    ASSERT_EQ(msgnos_.count, 2);
    EXPECT_EQ(area->lastread_index, 1u);
    EXPECT_TRUE(area->attributes.has(kAttrRo));
    MsgPtr second = Load(*area, msgnos_.NumberAt(2));
    ASSERT_TRUE(second);
    EXPECT_STREQ(second->subject, "Second");
    EXPECT_STREQ(second->txt, "Text of Second\r");

    MsgPtr m = NewMsg();
    copy_bounded(m->to, "All", sizeof m->to);
    SetText(*m, "Not stored\r");
    const MsgSaveStatus saved = area->save_msg(kSaveNew, *m);
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.file, base() + ".jhr");
    EXPECT_EQ(saved.reason, c.reason);
    EXPECT_FALSE(area->save_hdr(kSaveChanged, *second));
    area->update_timesread(*second);
    area->lastread_index = 2;
    area->close();
    platform::set_file_faults({});
    EXPECT_EQ(Files(), before);

    for (const char* ext : {"jhr", "jdx", "jdt", "jlr"}) platform::remove_path(base() + "." + ext);
  }
}

// Of a base that can only be read, a missing last-read or text file is an
// empty one: nothing can be made there, and nothing needs to be.
TEST_F(JamReadOnly, AMissingLastReadFileIsEmpty) {
  Fill();
  platform::remove_path(base() + ".jlr");
  platform::set_file_faults({.refuse_write_opens = EROFS});
  auto area = MakeArea();
  area->open();
  EXPECT_EQ(msgnos_.count, 2);
  EXPECT_EQ(area->lastread_index, 0u);
  area->close();
  platform::set_file_faults({});
  platform::FileStatus st;
  EXPECT_NE(platform::stat_path(base() + ".jlr", st), 0);
}

}  // namespace
