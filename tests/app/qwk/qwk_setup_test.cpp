// The QWK setup: choosing and creating BBS entries, conference maps, the
// iteration, the option accessors, the texts, and the cache form with its
// damaged variants.

#include "app/qwk/qwk_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "support/tempdir.h"
#include "yall/stream_read.h"
#include "yall/yfile.h"

namespace {

// "A:a1,a2;B:;" for the whole walk over BBS entries and their conferences.
std::string walk(QwkSetup& q) {
  // Rewind and advance return 0 when no entry is left. The inner loop starts anew for each BBS
  // because rewind_conf works on the current one. Afterwards no BBS is current, which matters to
  // calls that follow a walk.
  std::string out;
  for (int b = q.rewind_bbs(); b; b = q.advance_bbs()) {
    out += std::string(q.current_bbs()->id) + ":";
    for (int c = q.rewind_conf(); c; c = q.advance_conf()) out += std::string(q.conf_echoid()) + ",";
    out += ";";
  }
  return out;
}

// With no BBS to work on, the option setters store nothing and report false, and iteration ends at
// once. A null argument only reads a text, and an unset text reads as an empty string.
TEST(QwkSetup, EmptySetup) {
  QwkSetup q;
  EXPECT_EQ(q.rewind_bbs(), 0);
  EXPECT_EQ(q.advance_bbs(), 0);
  EXPECT_EQ(q.rewind_conf(), 0);
  EXPECT_EQ(q.advance_conf(), 0);
  EXPECT_STREQ(q.conf_echoid(), "");
  EXPECT_FALSE(q.use_kludges(1)) << "no BBS is current";
  EXPECT_FALSE(q.keep_case(-1));
  EXPECT_FALSE(q.use_receipt(1));
  EXPECT_EQ(q.line_limit(5), 0);
  EXPECT_EQ(q.current_bbs(), nullptr);
  EXPECT_EQ(q.current_conf(), nullptr);
  for (const char* text : {q.bad_area(nullptr), q.export_dir(nullptr), q.import_dir(nullptr),
                           q.replylinker_cmd(nullptr), q.toss_log(nullptr)})
    EXPECT_STREQ(text, "");
}

TEST(QwkSetup, BbsEntriesAndConferences) {
  QwkSetup q;
  q.choose_bbs("LongBBSName");
  // Both names are cut to eight characters and compared without regard to case, so LONGBBSN
  // matches and no second entry appears. The entry keeps the spelling it was created with.
  q.choose_bbs("longbbsnXX");  // the same first eight characters
  ASSERT_EQ(q.bbs_count(), 1);
  EXPECT_STREQ(q.bbs(0).id, "LongBBSN");
  EXPECT_EQ(q.bbs(0).line_limit, -1);

  // The call creates BBS A, adds the conference and makes both current. The name is cut to 20
  // characters, which ends it inside the word "over".
  QwkConference* c = q.map_conference("A", "ECHO.A1", "A conference name over twenty", 5);
  EXPECT_STREQ(c->name, "A conference name ov");
  EXPECT_EQ(c->number, 5);
  EXPECT_EQ(q.current_conf(), c);
  EXPECT_STREQ(q.conf_echoid(), "ECHO.A1");
  // The lower-case id finds the existing entry A, so the walk below lists both conferences under
  // it.
  q.map_conference("a", "ECHO.A2", "Second", -1);
  q.choose_bbs("B");
  EXPECT_STREQ(q.conf_echoid(), "ECHO.A2") << "the conference stays current with its own BBS";
  q.map_conference("C", "ECHO.C1", "Only", -1);
  // Entries come in the order of their creation, and those without conferences are visited too.
  EXPECT_EQ(walk(q), "LongBBSN:;A:ECHO.A1,ECHO.A2,;B:;C:ECHO.C1,;");
  EXPECT_EQ(q.current_bbs(), nullptr) << "past the last entry none is current";
  EXPECT_EQ(q.advance_bbs(), 0);
  EXPECT_EQ(q.rewind_conf(), 0);
  EXPECT_STREQ(q.conf_echoid(), "");
}

TEST(QwkSetup, OptionsAndLineLimit) {
  QwkSetup q;
  q.choose_bbs("X");
  // Member pointers let one loop drive all three accessors. The steps build on each other, so
  // their order matters: each expected options byte includes what earlier steps left set. A value
  // of -1 only reads the flag, and any other value sets or clears it by its lowest bit, leaving
  // the other flags alone.
  struct Step {
    bool (QwkSetup::*option)(int32_t);
    int32_t value;
    bool result;
    uint8_t options;
  } steps[] = {
      {&QwkSetup::use_kludges, -1, false, 0},
      {&QwkSetup::use_receipt, 1, true, kQwkReceipt},
      {&QwkSetup::use_kludges, 3, true, kQwkReceipt | kQwkKludges},  // lowest bit set
      {&QwkSetup::keep_case, 1, true, kQwkReceipt | kQwkKludges | kQwkMixCase},
      {&QwkSetup::use_kludges, 2, false, kQwkReceipt | kQwkMixCase},  // lowest bit clear
      {&QwkSetup::keep_case, -1, true, kQwkReceipt | kQwkMixCase},
      {&QwkSetup::use_receipt, 0, false, kQwkMixCase},
  };
  int i = 0;
  for (const Step& s : steps) {
    EXPECT_EQ((q.*s.option)(s.value), s.result) << "step " << i;
    EXPECT_EQ(q.bbs(0).options, s.options) << "step " << i;
    ++i;
  }
  // Here -1 reads the limit without changing it. The first call returns the initial -1, while the
  // last returns 0, so 0 is stored as a real value.
  EXPECT_EQ(q.line_limit(-1), -1);
  EXPECT_EQ(q.line_limit(99), 99);
  EXPECT_EQ(q.line_limit(0), 0);
  EXPECT_EQ(q.line_limit(-1), 0);
}

TEST(QwkSetup, Texts) {
  QwkSetup q;
  // Longer than every text field, so each setter has to cut it.
  std::string big(400, 'x');
  EXPECT_EQ(std::string(q.bad_area(big.c_str())), big.substr(0, 80));
  EXPECT_EQ(std::string(q.replylinker_cmd(big.c_str())), big.substr(0, 259));
  EXPECT_EQ(std::string(q.toss_log(big.c_str())), big.substr(0, 259));
  // Room is kept for the closing slash: 258 characters plus the slash make the same 259 that the
  // other long texts may hold.
  EXPECT_EQ(std::string(q.export_dir(big.c_str())), big.substr(0, 258) + "/");
  // Backslashes become slashes, and a slash already at the end is not doubled.
  EXPECT_STREQ(q.export_dir("c:\\qwk\\out\\"), "c:/qwk/out/");
  EXPECT_STREQ(q.import_dir("/in"), "/in/");
  EXPECT_STREQ(q.import_dir(nullptr), "/in/");
  EXPECT_STREQ(q.bad_area("BAD"), "BAD");
  EXPECT_STREQ(q.bad_area(nullptr), "BAD");
}

// ---- cache ------------------------------------------------------------------------

void fill(QwkSetup& q) {
  // Options and the line limit go to the BBS that is current, so the order of calls decides the
  // owner: kludges and the limit of 50 belong to EMPTY, the other two flags to BBS3. The result is
  // three entries with 2, 0 and 1 conferences, and the cache tests compute their offsets from
  // these counts.
  q.bad_area("BAD.AREA");
  q.export_dir("/qwk/out");
  q.import_dir("/qwk/in");
  q.replylinker_cmd("linker -q");
  q.toss_log("toss.log");
  q.map_conference("BBS1", "ECHO.A", "Conf A", 3);
  q.map_conference("BBS1", "ECHO.B", "Conf B", -1);
  q.choose_bbs("EMPTY");
  q.use_kludges(1);
  q.line_limit(50);
  q.map_conference("BBS3", "ECHO.C", "Conf C", 7);
  q.keep_case(1);
  q.use_receipt(1);
}

std::string save(const QwkSetup& q, const std::string& path) {
  yfile f;
  EXPECT_TRUE(f.fopen(path.c_str(), "wb"));
  EXPECT_TRUE(q.save_cache(f));
  // The file is closed before it is read back, so that buffered bytes are included.
  f.fclose();
  return TempDir::read(path);
}

bool load(QwkSetup& q, const std::string& path, int* status = nullptr) {
  yfile f;
  EXPECT_TRUE(f.fopen(path.c_str(), "rb"));
  bool ok = q.load_cache(f);
  // The status tells a file that ended too early from one whose contents are invalid.
  if (status) *status = f.status;
  return ok;
}

int32_t le32_at(const std::string& bytes, size_t at) {
  // The cast to a signed type lets stored bytes of FF FF FF FF compare as -1.
  return static_cast<int32_t>(get_le32(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
}

void expect_empty(QwkSetup& q, const std::string& label) {
  EXPECT_EQ(q.bbs_count(), 0) << label;
  EXPECT_STREQ(q.bad_area(nullptr), "") << label;
  EXPECT_STREQ(q.toss_log(nullptr), "") << label;
  EXPECT_EQ(q.current_bbs(), nullptr) << label;
}

TEST(QwkSetupCache, RoundTripFieldByField) {
  TempDir dir;
  QwkSetup a;
  fill(a);
  std::string bytes = save(a, dir.file("qwk.bin"));
  // The texts take 81 + 4 * 260 = 1121 bytes, followed by a count of 4 bytes, three BBS records of
  // 22 and three conference records of 106, which makes 1509.
  ASSERT_EQ(bytes.size(), 1121u + 4 + 3 * 22 + 3 * 106);
  EXPECT_EQ(bytes.substr(0, 9), std::string("BAD.AREA\0", 9));
  EXPECT_EQ(bytes.substr(81, 10), "/qwk/out/" + std::string(1, '\0'));
  EXPECT_EQ(bytes.substr(1121 - 260, 9), std::string("toss.log\0", 9));
  EXPECT_EQ(le32_at(bytes, 1121), 3);
  // A BBS record holds the id in 9 bytes, the options in 1, then the line limit, an address and
  // the conference count in 4 each. BBS3 is the third record and starts at 1125 + 44 = 1169.
  const size_t bbs3 = 1125 + 2 * 22;
  EXPECT_EQ(bytes.substr(bbs3, 9), std::string("BBS3\0\0\0\0\0", 9));
  EXPECT_EQ(static_cast<uint8_t>(bytes[bbs3 + 9]), kQwkMixCase | kQwkReceipt);
  EXPECT_EQ(le32_at(bytes, bbs3 + 10), -1);
  EXPECT_EQ(le32_at(bytes, bbs3 + 14), 0) << "the array's address is not stored";
  EXPECT_EQ(le32_at(bytes, bbs3 + 18), 1);
  // The second record is EMPTY, and its line limit lies at 1157.
  EXPECT_EQ(le32_at(bytes, 1125 + 22 + 10), 50);
  // Conferences follow after all the BBS records, in BBS order, so Conf B starts at 1125 + 66 +
  // 106 = 1297. Within a record the name takes 21 bytes, the number 4 and the echo id the
  // remaining 81.
  const size_t conf_b = 1125 + 3 * 22 + 106;
  EXPECT_EQ(bytes.substr(conf_b, 7), std::string("Conf B\0", 7));
  EXPECT_EQ(le32_at(bytes, conf_b + 21), -1);
  EXPECT_EQ(bytes.substr(conf_b + 25, 7), std::string("ECHO.B\0", 7));

  QwkSetup b;
  b.map_conference("OLD", "OLD.ECHO", "Old", 1);  // replaced by the load
  ASSERT_TRUE(load(b, dir.file("qwk.bin")));
  EXPECT_EQ(b.current_bbs(), nullptr);
  EXPECT_EQ(b.current_conf(), nullptr);
  EXPECT_STREQ(b.import_dir(nullptr), "/qwk/in/");
  EXPECT_STREQ(b.replylinker_cmd(nullptr), "linker -q");
  ASSERT_EQ(b.bbs_count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_STREQ(b.bbs(i).id, a.bbs(i).id);
    EXPECT_EQ(b.bbs(i).options, a.bbs(i).options);
    EXPECT_EQ(b.bbs(i).line_limit, a.bbs(i).line_limit);
    ASSERT_EQ(b.bbs(i).conferences.count, a.bbs(i).conferences.count);
    for (int32_t j = 0; j < a.bbs(i).conferences.count; ++j) {
      EXPECT_STREQ(b.bbs(i).conferences[j].name, a.bbs(i).conferences[j].name);
      EXPECT_EQ(b.bbs(i).conferences[j].number, a.bbs(i).conferences[j].number);
      EXPECT_STREQ(b.bbs(i).conferences[j].echoid, a.bbs(i).conferences[j].echoid);
    }
  }
  // Saving the loaded setup must give identical bytes, which also covers padding and fields not
  // compared above.
  EXPECT_EQ(save(b, dir.file("again.bin")), bytes);

  // An empty setup: the texts and a count of 0, nothing after it.
  QwkSetup empty;
  std::string none = save(empty, dir.file("empty.bin"));
  EXPECT_EQ(none, std::string(1125, '\0'));
  // The target still holds three entries, so this also shows that loading an empty setup removes
  // them.
  ASSERT_TRUE(load(b, dir.file("empty.bin")));
  expect_empty(b, "empty");
}

TEST(QwkSetupCache, DamagedCacheGivesAnEmptySetup) {
  TempDir dir;
  QwkSetup a;
  fill(a);
  std::string bytes = save(a, dir.file("qwk.bin"));
  // Patches a copy of the good cache, low byte first, so each case has exactly one damaged field.
  auto with_le32 = [&](size_t at, uint32_t v) {
    std::string b = bytes;
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>(v >> (8 * k));
    return b;
  };
  // Offset 1121 is the BBS count, 1125 + 18 the conference count of BBS1, and 1125 + 22 + 18 that
  // of EMPTY, which is really 0. Negative counts are refused as bad form, while huge positive ones
  // fail when the data runs out.
  struct Case {
    std::string label;
    std::string bytes;
    int status;
  } cases[] = {
      {"no bytes", "", platform::kStatusEndOfFile},
      {"negative BBS count", with_le32(1121, 0xFFFFFFFF), kStatusBadForm},
      {"negative conference count", with_le32(1125 + 18, 0x80000000), kStatusBadForm},
      {"BBS count that lies", with_le32(1121, 0x7FFFFFFF), platform::kStatusEndOfFile},
      {"conference count that lies", with_le32(1125 + 22 + 18, 0x7FFFFFFF), platform::kStatusEndOfFile},
  };
  for (const Case& c : cases) {
    QwkSetup q;
    // The setup is filled first, so finding it empty afterwards proves that a failed load discards
    // the old contents too.
    fill(q);
    int status = 0;
    EXPECT_FALSE(load(q, dir.write("bad.bin", c.bytes), &status)) << c.label;
    EXPECT_EQ(status, c.status) << c.label;
    expect_empty(q, c.label);
  }
  // Cut at every length: never taken for a whole setup.
  for (size_t n = 0; n < bytes.size(); ++n) {
    QwkSetup q;
    EXPECT_FALSE(load(q, dir.write("cut.bin", bytes.substr(0, n)))) << n;
    // A cut at 1200, for example, leaves all texts readable, yet none of them may remain once the
    // records turn out to be incomplete.
    expect_empty(q, "cut at " + std::to_string(n));
  }
}

}  // namespace
