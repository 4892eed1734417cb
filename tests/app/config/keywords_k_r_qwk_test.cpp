// The QWK keywords: they fill the QWK setup, not the configuration record.

#include <gtest/gtest.h>

#include <string>

#include "app/qwk/qwk_setup.h"
#include "keywords_k_r_fixture.h"

namespace {

using QwkKeywords = KeywordsKtoR;

// The 2000 characters repeat the digits 0 to 9, so a stored text compared with a prefix of them
// shows where it was cut.
std::string long_value() {
  std::string v;
  while (v.size() < 2000) v += "0123456789";
  return v;
}

TEST_F(QwkKeywords, TextsAndDirectories) {
  lines("QWKFAILEDAREA bad.qwk\n"
        "QWKOUTDIR /srv/qwk/out\n"
        "QWKINDIR c:\\qwk\\in\\\n"
        "QWKAFTERIMPORT linker -q \"all areas\"\n"
        "QWKAREALOG qwktoss.log\n");
  EXPECT_EQ(errors(), 0u);
  QwkSetup& q = *g_qwk_setup;
  // The area name is stored in capitals. The two directories below get forward slashes and one
  // slash at the end, while the command keeps its inner quotes. Calling these methods with null
  // returns the stored value.
  EXPECT_STREQ(q.bad_area(nullptr), "BAD.QWK");
  EXPECT_STREQ(q.export_dir(nullptr), "/srv/qwk/out/");
  EXPECT_STREQ(q.import_dir(nullptr), "c:/qwk/in/");
  EXPECT_STREQ(q.replylinker_cmd(nullptr), "linker -q \"all areas\"");
  EXPECT_STREQ(q.toss_log(nullptr), "qwktoss.log");
  // Built after the lines are read, since it copies the home directory and the group file's name
  // from the current configuration.
  DefaultRecord reference;
  EXPECT_EQ(FirstConfigDifference(*g_config, *reference), nullptr) << "the record is left alone";
}

TEST_F(QwkKeywords, ConferencesCreateAndReuseTheirBbs) {
  // The second line finds the BBS of the first although its case differs, and the id keeps its
  // first spelling. Blanks at the end of a quoted conference name are cut.
  lines("QWKCONFERENCE MYBBS \"General Chat  \" FIDO.GENERAL\n"
        "QWKCONFERENCE mybbs Tech TECH.TALK\n"
        "QWKCONFERENCE OTHER Main MAIN\n"
        "QWKCONFERENCE\n");
  EXPECT_EQ(errors(), 0u);
  QwkSetup& q = *g_qwk_setup;
  ASSERT_EQ(q.bbs_count(), 2) << "a line without a BBS adds nothing";
  const QwkBbs& my = q.bbs(0);
  EXPECT_STREQ(my.id, "MYBBS");
  EXPECT_EQ(my.options, 0);
  // -1 stands for a limit that no line has set; the conference number below uses it in the same
  // way.
  EXPECT_EQ(my.line_limit, -1);
  ASSERT_EQ(my.conferences.count, 2);
  EXPECT_STREQ(my.conferences[0].name, "General Chat");
  EXPECT_STREQ(my.conferences[0].echoid, "FIDO.GENERAL");
  EXPECT_EQ(my.conferences[0].number, -1);
  EXPECT_STREQ(my.conferences[1].name, "Tech");
  EXPECT_STREQ(q.bbs(1).id, "OTHER");
  ASSERT_EQ(q.bbs(1).conferences.count, 1);
  EXPECT_STREQ(q.bbs(1).conferences[0].echoid, "MAIN");
}

TEST_F(QwkKeywords, BbsEntryOptions) {
  struct Case {
    // One or more whole lines, each with its own newline. Options may be separated by blanks,
    // commas or tabs, and an unknown word is passed over without an error. A second line for the
    // same BBS changes only what it names: after all three options are set, NOKLUDGES and
    // NORECEIPT leave kQwkMixCase.
    const char* lines;
    uint8_t options;
    int32_t line_limit;
  } cases[] = {
      {"QWKBBSENTRY B1\n", 0, -1},
      {"QWKBBSENTRY B1 KLUDGES,MIXCASE\tRECEIPT\n", kQwkKludges | kQwkMixCase | kQwkReceipt, -1},
      {"QWKBBSENTRY B1 kludges receipt MAXLINES=120 bogus\n", kQwkKludges | kQwkReceipt, 120},
      {"QWKBBSENTRY B1 KLUDGES MIXCASE RECEIPT\nQWKBBSENTRY b1 NOKLUDGES NORECEIPT maxlines=40\n", kQwkMixCase, 40},
      {"QWKBBSENTRY B1 MIXCASE\nQWKBBSENTRY B1 NOMIXCASE\n", 0, -1},
  };
  for (const Case& c : cases) {
    fresh_lines(c.lines);
    EXPECT_EQ(errors(), 0u) << c.lines;
    ASSERT_EQ(g_qwk_setup->bbs_count(), 1) << c.lines;
    EXPECT_EQ(g_qwk_setup->bbs(0).options, c.options) << c.lines;
    EXPECT_EQ(g_qwk_setup->bbs(0).line_limit, c.line_limit) << c.lines;
  }
  // A comma is only a separator, so the second line has no id either.
  fresh_lines("QWKBBSENTRY\nQWKBBSENTRY ,\n");
  EXPECT_EQ(g_qwk_setup->bbs_count(), 0);
}

TEST_F(QwkKeywords, LongValuesStayInTheirFields) {
  std::string big = long_value();
  // The conference line creates the BBS under the id 01234567. The id of the last line has a
  // different tail, but the same first eight characters, so its option goes to that BBS.
  lines("QWKFAILEDAREA " + big + "\n" + "QWKOUTDIR " + big + "\n" + "QWKINDIR " + big + "\n" + "QWKAFTERIMPORT " + big +
        "\n" + "QWKAREALOG " + big + "\n" + "QWKCONFERENCE " + big.substr(0, 300) + " " + big.substr(0, 300) + " " +
        big.substr(0, 300) + "\n" + "QWKBBSENTRY " + big.substr(0, 20) + "1 KLUDGES\n");
  EXPECT_EQ(errors(), 0u);
  QwkSetup& q = *g_qwk_setup;
  EXPECT_EQ(std::string(q.bad_area(nullptr)), big.substr(0, 80));
  // The closing slash counts towards the length: 258 digits and the slash make 259 characters.
  EXPECT_EQ(std::string(q.export_dir(nullptr)), big.substr(0, 258) + "/");
  EXPECT_EQ(std::string(q.import_dir(nullptr)), big.substr(0, 258) + "/");
  EXPECT_EQ(std::string(q.replylinker_cmd(nullptr)), big.substr(0, 259));
  EXPECT_EQ(std::string(q.toss_log(nullptr)), big.substr(0, 259));
  ASSERT_EQ(q.bbs_count(), 1) << "ids compare over their first eight characters";
  EXPECT_EQ(std::string(q.bbs(0).id), big.substr(0, 8));
  EXPECT_EQ(q.bbs(0).options, kQwkKludges);
  ASSERT_EQ(q.bbs(0).conferences.count, 1);
  EXPECT_EQ(std::string(q.bbs(0).conferences[0].name), big.substr(0, 20));
  EXPECT_EQ(std::string(q.bbs(0).conferences[0].echoid), big.substr(0, 80));
}

}  // namespace

namespace {

TEST_F(QwkKeywords, SetupAndReleaseOwnTheQwkSetup) {
  ASSERT_NE(g_qwk_setup, nullptr);
  EXPECT_EQ(g_qwk_setup->bbs_count(), 0);
  // The entry makes the last check meaningful: a setup that survived TearDown() would still count
  // one BBS.
  g_qwk_setup->map_conference("B", "E", "C", -1);
  TearDown();
  EXPECT_EQ(g_qwk_setup, nullptr);
  // The test framework calls TearDown() once more after the body, so the fixture has to be set up
  // again by then.
  SetUp();
  EXPECT_EQ(g_qwk_setup->bbs_count(), 0);
}

}  // namespace
