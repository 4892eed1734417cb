// The check of the nodelists behind the program's own index before a
// lookup in it, and the browser for information from the reader and the
// editor (NodelistLookupCmd).

#include "nodelist_fixture.h"

#include "app/config/config_record.h"
#include "app/ui/ui_colours.h"
#include "yall/paths.h"
#include "yall/services.h"

namespace nodelist_test {
namespace {

// The base fixture has already built and configured a Version 7 index, so this class switches that
// one off and sets up the program's own index, with one raw nodelist of two entries behind it.
class IndexListTest : public NodelistTest {
 protected:
  void SetUp() override {
    NodelistTest::SetUp();
    g_config->v7_nodelist_dir[0] = '\0';
    copy_bounded(g_config->nodelist_dir, dir_.path().c_str(), sizeof g_config->nodelist_dir);
    raw_.add("Host,5020,Moscow_Net,Moscow,Anna_Berg,7-495-1,9600,CM");
    raw_.add(",12,North_Node,Murmansk,Peter_Lund,7-815-2,9600,XA");
    dir_.write("NODELIST.001", raw_.text);
    // The index holds only offset, address and name. Each offset points at the start of a line in
    // NODELIST.001, so the raw text has to be complete before the index is built. Names are filed
    // surname first, unlike in the raw list.
    const nodelistfixture::YelvFiles f = nodelistfixture::BuildYelvnode(
        {{0, static_cast<uint32_t>(raw_.offsets[0]), {2, 5020, 0, 0}, "Berg, Anna"},
         {0, static_cast<uint32_t>(raw_.offsets[1]), {2, 5020, 12, 0}, "Lund, Peter"}});
    dir_.write("yelvnode.yxn", f.yxn);
    dir_.write("yelvnode.yxa", f.yxa);
    // The stamp is the file's real time, so a test starts with a list that gives no warning.
    write_list(file_time(dir_.file("NODELIST.001").c_str()));
  }
  // The list: NODELIST.001 with the stamp given, then whatever follows.
  void write_list(uint32_t stamp, const std::string& more = "") {
    dir_.write("yelvnode.yxl", "NODELIST.001 " + std::to_string(stamp) + "\n" + more);
    // An unchanged list file is not checked twice, so the remembered state must go after every
    // rewrite.
    ForgetNodeIndexList();
  }
  // Runs the check with a key for every wait, and what each wait showed.
  std::vector<std::string> check(int waits) {
    // F2 runs the snapshot while a wait is on the screen, and x then ends that wait. The size of
    // the result is therefore the number of waits that took place, and keys left over are dropped
    // so that they cannot reach a later step.
    std::vector<std::string> shown;
    snapshot([&] { shown.push_back(std::string(WaitWindowText()) + " | " + StatusText()); });
    for (int i = 0; i < waits; ++i) keys_script("{F2}x");
    LoadNodeIndexList();
    ClearStuffedKeys();
    return shown;
  }
  nodelistfixture::RawNodelist raw_;
};

TEST_F(IndexListTest, WarnsAboutMissingAndChangedNodelists) {
  const uint32_t right = file_time(dir_.file("NODELIST.001").c_str());
  // The recorded stamp is two more than the real one, which costs two waits, one for the path and
  // one for both times. The missing file adds the third.
  write_list(right + 2, "MISSING.002 5\n");
  SetStatusText("before");
  const std::vector<std::string> shown = check(3);
  ASSERT_EQ(shown.size(), 3u);
  const std::string path = dir_.file("NODELIST.001");
  EXPECT_EQ(shown[0], " Nodelist out of date: " + path + "  | Checking Nodelists");
  char times[64];
  // The file's real time comes first and the recorded stamp follows in brackets, both decimal and
  // padded to eight digits.
  std::snprintf(times, sizeof times, " mt:%08lu (%08lu) ", static_cast<unsigned long>(right),
                static_cast<unsigned long>(right + 2));
  EXPECT_EQ(shown[1], std::string(times) + " | Checking Nodelists");
  EXPECT_EQ(shown[2], " Nodelist missing: " + dir_.file("MISSING.002") + "  | Checking Nodelists");
  EXPECT_STREQ(StatusText(), "before");
  EXPECT_TRUE(check(1).empty()) << "the list file did not change: nothing is checked";
}

TEST_F(IndexListTest, QuietWhenAllIsWellOrTheCheckIsOff) {
  EXPECT_TRUE(check(1).empty());
  // Both lines would warn with the switch on. Since write_list also forgets the earlier check, the
  // silence here comes from the switch.
  write_list(1, "MISSING.002 5\n");
  g_config->switch_bytes[kSwitchNodelistCheck] = 0;
  EXPECT_TRUE(check(1).empty());
  std::remove(dir_.file("yelvnode.yxl").c_str());
  ForgetNodeIndexList();
  EXPECT_TRUE(check(1).empty()) << "no list file: silently nothing";
}

TEST_F(IndexListTest, LookupsInTheOwnIndex) {
  const Result r = lookup("Peter Lund");
  EXPECT_EQ(r.address, "2:5020/12");
  EXPECT_FALSE(r.browsed);
  // The system name was never given to the index builder, so it must come from the raw line at the
  // stored offset, with underscores turned into spaces.
  EXPECT_STREQ(LastNodelistResult().system, "North Node");
}

TEST_F(IndexListTest, TheBrowserForInformation) {
  std::string title, status;
  snapshot([&] {
    title = screen_row(8);
    status = StatusText();
  });
  // Zone 0 leaves the destination incomplete, so the title can show zone 2 only if it is filled in
  // from elsewhere.
  msg_->dest = ftn_node_address(0, 5020, 12, 0);
  keys_script("{F2}{Enter}");
  SetStatusText("reading");
  NodelistLookupCmd(*msg_, nullptr, 0, area_.get());
  EXPECT_NE(title.find(" Lookup: 2:5020/12 "), std::string::npos) << "the zone from the own address: " << title;
  EXPECT_EQ(status, "Nodelist Lookup Information");
  EXPECT_STREQ(StatusText(), "reading");
  EXPECT_STREQ(msg_->to, "All") << "for information only";

  // The destination is still node 12, so the different address in the title shows that the third
  // argument selects what is looked up.
  keys_script("{F2}{Esc}");
  NodelistLookupCmd(*msg_, nullptr, 1, area_.get());
  EXPECT_NE(title.find(" Lookup: 2:5020/100 "), std::string::npos) << title;
  keys_script("{F2}{Esc}");
  NodelistLookupCmd(*msg_, "  Peter Lund wrote", 2, area_.get());
  EXPECT_NE(title.find(" Lookup: Peter "), std::string::npos) << "the word at the cursor: " << title;

  make_area(kAreaEcho);
  copy_bounded(msg_->to, "Anna Berg", sizeof msg_->to);
  keys_script("{F2}{Esc}");
  NodelistLookupCmd(*msg_, nullptr, 0, area_.get());
  EXPECT_NE(title.find(" Lookup: Anna Berg "), std::string::npos) << "outside net areas the to-name: " << title;
}

}  // namespace
}  // namespace nodelist_test
