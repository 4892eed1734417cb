// The character-set compiler: translation and escape sources compiled into
// records of the stated sizes, checked byte for byte; the line forms of the
// sources; the compiled file's record order and the cases that write none.

#include "app/compile/charset_compiler.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/config_fixture.h"
#include "app/config/config_source.h"
#include "app/core/run_options.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"

namespace {

using Entry = std::vector<uint8_t>;  // the output bytes of one translation entry

std::string le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i, v >>= 8) s[i] = static_cast<char>(v & 0xFF);
  return s;
}
std::string field(const std::string& text, size_t size) { return text + std::string(size - text.size(), '\0'); }

// A translation record as it must be on disk: identity except the entries
// given (their count and output bytes; bytes of output not stored keep
// what the identity table had there).
std::string translation(uint32_t id, uint32_t version, uint32_t level, const std::string& from, const std::string& to,
                        const std::map<int, Entry>& changes) {
  std::string r = le32(id) + le32(version) + le32(level) + field(from, 17) + field(to, 17);
  for (int i = 0; i < 256; ++i) {
    std::string e = {'\1', static_cast<char>(i), '\0', '\0'};
    auto it = changes.find(i);
    if (it != changes.end()) {
      e[0] = static_cast<char>(it->second.size());
      for (size_t k = 0; k < it->second.size(); ++k) e[1 + k] = static_cast<char>(it->second[k]);
    }
    r += e;
  }
  return r;
}

// An escape record: the name, the entries (five bytes each) in the order
// given, then zero entries.
std::string escapes(const std::string& name, const std::vector<std::string>& entries) {
  std::string r = field(name, 30);
  for (const std::string& e : entries) r += field(e, 5);
  return r + std::string(5 * (256 - entries.size()), '\0');
}

class CharsetCompiler : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    copy_bounded(g_config->charset_dir, (dir_.path() + "/").c_str(), sizeof g_config->charset_dir);
    copy_bounded(g_config->charsets_compiled, "xlat.yew", sizeof g_config->charsets_compiled);
  }
  void add(ConfigList<CharsetTableEntry>& list, const char* file) {
    CharsetTableEntry& e = list.append();
    e.file = file ? YSTRDUP(file) : nullptr;
  }
  // Compiles one translation source and returns its record's bytes.
  std::string compile_translation(const std::string& source) {
    TearDown();
    SetUp();
    write("t.chs", source);
    add(g_config->charset_tables, "t.chs");
    CompileCharsetTables();
    return TempDir::read(dir_.file("xlat.yew"));
  }
  std::string compile_escapes(const std::string& source) {
    TearDown();
    SetUp();
    write("e.esc", source);
    add(g_config->escape_tables, "e.esc");
    CompileCharsetTables();
    return TempDir::read(dir_.file("xlat.yew"));
  }
};

TEST_F(CharsetCompiler, RecordsByteForByte) {
  write("t.chs",
        "; IBM PC to Latin-1\n"
        "2\n1\n0\nIBMPC\nLATIN-1\n"
        "\\d065 \\x42 C\n"
        "\\0\n"
        "END\n");
  write("e.esc", "MNEMONIC\no: \\d246\na: \\d228\nA: \\x8E \\0 x\n");
  add(g_config->charset_tables, "t.chs");
  add(g_config->escape_tables, "e.esc");
  CompileCharsetTables();
  std::string bytes = TempDir::read(dir_.file("xlat.yew"));
  ASSERT_EQ(bytes.size(), kCharsetTableSize + kEscapeTableSize);
  EXPECT_EQ(bytes.substr(0, kCharsetTableSize),
            translation(2, 1, 0, "IBMPC", "LATIN-1", {{128, {'A', 'B', 'C'}}, {129, {}}}));
  EXPECT_EQ(bytes.substr(kCharsetTableSize), escapes("MNEMONIC", {{'A', ':', '\x8E', '\0', 'x'},
                                                                  {'a', ':', '\xE4'},
                                                                  {'o', ':', '\xF6'}}));
  EXPECT_EQ(config_sources().count, 2) << "both sources recorded";
}

TEST_F(CharsetCompiler, TranslationSources) {
  const std::string head = "2\n1\n0\nIBMPC\nLATIN-1\n";
  std::string many;
  for (int i = 0; i < 300; ++i) many += "x\n";
  std::map<int, Entry> all_x;
  for (int i = 0; i < 256; ++i) all_x[i] = {'x'};
  struct Case {
    const char* label;
    std::string source;
    std::string record;
  } cases[] = {
      {"header only: identity", head, translation(2, 1, 0, "IBMPC", "LATIN-1", {})},
      {"empty source: zero header, identity", "", translation(0, 0, 0, "", "", {})},
      {"level 0, id 2: bytes 128-255 only", head + "a\nb\n",
       translation(2, 1, 0, "IBMPC", "LATIN-1", {{128, {'a'}}, {129, {'b'}}})},
      {"level 1: from byte 0, level on the to name", "2\n1\n1\nIBMPC\nLATIN-1\na\n",
       translation(2, 1, 1, "IBMPC", "LATIN-1 1", {{0, {'a'}}})},
      {"id above 65535: from byte 0", "70000\n1\n2\nIBMPC\nLATIN-1\na\n",
       translation(70000, 1, 2, "IBMPC", "LATIN-1 2", {{0, {'a'}}})},
      {"names trimmed and cut", "1\n1\n0\n  IBM PC  \nA-NAME-LONGER-THAN-SIXTEEN\n",
       translation(1, 1, 0, "IBM PC", "A-NAME-LONGER-TH", {})},
      {"level suffix cut with the name", "1\n1\n3\nX\nSIXTEEN-CHARS-AB\n", translation(1, 1, 3, "X", "SIXTEEN-CHARS-AB", {})},
      {"comments and blank lines skipped", "; c\n2\n\n1 ; version\n0\n  \t\nIBMPC\nLATIN-1\n   ; indented\na ; b\n",
       translation(2, 1, 0, "IBMPC", "LATIN-1", {{128, {'a'}}})},
      {"CR LF lines", "2\r\n1\r\n0\r\nIBMPC\r\nLATIN-1\r\na\r\n\\x41\r\n",
       translation(2, 1, 0, "IBMPC", "LATIN-1", {{128, {'a'}}, {129, {'A'}}})},
      {"END in any case stops; later lines change nothing", head + "a\n  end\nb\n",
       translation(2, 1, 0, "IBMPC", "LATIN-1", {{128, {'a'}}})},
      {"stops at byte 255", "2\n1\n1\nIBMPC\nLATIN-1\n" + many, translation(2, 1, 1, "IBMPC", "LATIN-1 1", all_x)},
      {"item forms", head + "\\\\ \\q \\,\n\\d300\\x4\\xg\n\\0 A\nABCD\n\\\n",
       translation(2, 1, 0, "IBMPC", "LATIN-1",
                   {{128, {'\\', 'q', ','}}, {129, {44, 4, 0}}, {130, {'A'}}, {131, {'A', 'B', 'C'}}, {132, {}}})},
  };
  for (const Case& c : cases) EXPECT_EQ(compile_translation(c.source), c.record) << c.label;
}

TEST_F(CharsetCompiler, EscapeSources) {
  std::string many = "I51\n";
  for (int i = 0; i < 300; ++i) many += std::string{static_cast<char>('A' + i / 26 % 26), static_cast<char>('a' + i % 26)} + "\n";
  std::vector<std::string> first256;
  for (int i = 0; i < 256; ++i) first256.push_back({static_cast<char>('A' + i / 26 % 26), static_cast<char>('a' + i % 26)});
  struct Case {
    const char* label;
    std::string source;
    std::string record;
  } cases[] = {
      {"empty source", "", escapes("", {})},
      {"name only, trimmed", "  Composed  \n", escapes("Composed", {})},
      {"sorted by all five bytes", "S\nab\\d2\nab\\d1\naa\n", escapes("S", {{'a', 'a'}, {'a', 'b', 1}, {'a', 'b', 2}})},
      {"\\0 stores a zero byte", "S\nxy \\0 \\0 z\n", escapes("S", {{'x', 'y', 0, 0, 'z'}})},
      {"a semicolon as second escape character", "S\n:; \\d1 ; comment\n", escapes("S", {{':', ';', 1}})},
      {"one-character line", "S\nq\n", escapes("S", {{'q'}})},
      {"END stops", "S\nab\nEnd\ncd\n", escapes("S", {{'a', 'b'}})},
      {"at most 256 entries", many, escapes("I51", first256)},
  };
  for (const Case& c : cases) EXPECT_EQ(compile_escapes(c.source), c.record) << c.label;
}

TEST_F(CharsetCompiler, MissingSourcesKeepTheRecordsAligned) {
  run_options().quiet = 0;
  write("b.chs", "9\n1\n0\nB-SET\nB2\n");
  add(g_config->charset_tables, "missing.chs");
  add(g_config->charset_tables, "b.chs");
  add(g_config->charset_tables, nullptr);
  add(g_config->escape_tables, "missing.esc");
  CompileCharsetTables();
  std::string bytes = TempDir::read(dir_.file("xlat.yew"));
  ASSERT_EQ(bytes.size(), 3 * kCharsetTableSize + kEscapeTableSize);
  EXPECT_EQ(bytes.substr(0, kCharsetTableSize), translation(0, 0, 0, "", "", {}));
  EXPECT_EQ(bytes.substr(kCharsetTableSize, kCharsetTableSize), translation(9, 1, 0, "B-SET", "B2", {}));
  EXPECT_EQ(bytes.substr(2 * kCharsetTableSize, kCharsetTableSize), translation(0, 0, 0, "", "", {}));
  EXPECT_EQ(bytes.substr(3 * kCharsetTableSize), escapes("", {}));
  EXPECT_EQ(config_sources().count, 1);
  EXPECT_NE(output().find("\n* Reading " + dir_.file("b.chs")), std::string::npos) << output();
  EXPECT_EQ(output().find("missing"), std::string::npos) << "no message for a missing source";
  EXPECT_STREQ(g_config->charsets_compiled, dir_.file("xlat.yew").c_str()) << "completed against the home directory";
}

TEST_F(CharsetCompiler, NothingWritten) {
  CompileCharsetTables();
  EXPECT_FALSE(file_exists(dir_.file("xlat.yew").c_str())) << "no pairs: no file";
  copy_bounded(g_config->charsets_compiled, (dir_.path() + "/nodir/xlat.yew").c_str(), sizeof g_config->charsets_compiled);
  add(g_config->charset_tables, "t.chs");
  CompileCharsetTables();
  EXPECT_FALSE(file_exists(g_config->charsets_compiled));
}

TEST_F(CharsetCompiler, RecordsReadBack) {
  write("t.chs", "2\n1\n2\nIBMPC\nLATIN-1\n\\d065 \\x42 C\n");
  write("e.esc", "MNEMONIC\nb: \\d1\na: \\d2\n");
  add(g_config->charset_tables, "t.chs");
  add(g_config->escape_tables, "e.esc");
  CompileCharsetTables();
  yfile f;
  ASSERT_TRUE(f.fopen(g_config->charsets_compiled, "rb"));
  CharsetTable t;
  ASSERT_TRUE(ReadCharsetTable(f, t));
  EXPECT_EQ(t.id, 2u);
  EXPECT_EQ(t.level, 2u);
  EXPECT_STREQ(t.to, "LATIN-1 2");
  EXPECT_EQ(t.entries[128].count, 3);
  EXPECT_EQ(t.entries[128].output[2], 'C');
  EXPECT_EQ(t.entries[7].output[0], 7);
  EscapeTable e;
  ASSERT_TRUE(ReadEscapeTable(f, e));
  EXPECT_STREQ(e.name, "MNEMONIC");
  EXPECT_EQ(EscapeEntryCount(e), 2);
  EXPECT_EQ(e.entries[0].escape[0], 'a');
  EXPECT_FALSE(ReadEscapeTable(f, e)) << "nothing behind the last record";

  // A cut file gives no record, and names are terminated whatever the bytes.
  std::string cut = TempDir::read(g_config->charsets_compiled).substr(0, 1000);
  std::string junk(kCharsetTableSize, 'Z');
  yfile g;
  ASSERT_TRUE(g.fopen(dir_.write("cut.yew", cut).c_str(), "rb"));
  EXPECT_FALSE(ReadCharsetTable(g, t));
  ASSERT_TRUE(g.fopen(dir_.write("junk.yew", junk).c_str(), "rb"));
  ASSERT_TRUE(ReadCharsetTable(g, t));
  EXPECT_EQ(std::string(t.from), std::string(16, 'Z'));
}

}  // namespace
