// The start-up language: the line syntax, compiling the source into the
// compiled file, reading the compiled file back, refusing an unsound one,
// and the report of obsolete or unknown identifiers.

#include "app/config/language_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/config/config_source.h"
#include "app/lang/language_compiled.h"
#include "app/lang/language_fixture.h"
#include "support/logcapture.h"
#include "yall/checksum.h"
#include "yall/paths.h"
#include "yall/strutil.h"

namespace {

// ---- line syntax -----------------------------------------------------------

struct LineCase {
  const char* label;
  const char* line;
  const char* identifier;  // null: the line is skipped
  const char* text;
};

TEST(LanguageLine, Syntax) {
  const LineCase cases[] = {
      {"empty", "", nullptr, nullptr},
      {"blanks only", "  \t \r\n", nullptr, nullptr},
      {"comment", "; comment", nullptr, nullptr},
      {"digit first", "1ST text", nullptr, nullptr},
      {"high byte first", "\x8E" "BC text", nullptr, nullptr},
      {"identifier alone", "EMPTYTEXT", "EMPTYTEXT", ""},
      {"identifier and blanks", "EMPTYTEXT   \r\n", "EMPTYTEXT", ""},
      {"quoted text keeps its quotes here", "IMPORTTITLE \" Import \"", "IMPORTTITLE", "\" Import \""},
      {"unquoted text is trimmed", "  IMPORTTITLE  Import  \r\n", "IMPORTTITLE", "Import"},
      {"tab separates", "\tIMPORTTITLE\tImport", "IMPORTTITLE", "Import"},
      {"line feed", "SHELLBANNER Line one\\nLine two", "SHELLBANNER", "Line one\nLine two"},
      {"carriage return and quote", "X a\\rb\\\"c\\\"", "X", "a\rb\"c\""},
      {"line feed first, then the others", "X \\\\n \\\\r", "X", "\\\n \\\r"},
      {"blanks inside stay", "X a  b", "X", "a  b"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.label);
    char buf[256];
    copy_bounded(buf, c.line, sizeof buf);
    LanguageLine out{};
    bool parsed = ParseLanguageLine(buf, out);
    ASSERT_EQ(parsed, c.identifier != nullptr);
    if (!parsed) continue;
    EXPECT_STREQ(out.identifier, c.identifier);
    EXPECT_STREQ(out.text, c.text);
    EXPECT_EQ(out.checksum, strcrc16(c.identifier, true, 0));
  }
  char lower[] = "importTitle x";
  LanguageLine out{};
  ASSERT_TRUE(ParseLanguageLine(lower, out));
  EXPECT_EQ(out.checksum, keyword_crc("IMPORTTITLE")) << "the identifier is upper-cased for its checksum";
}

// ---- compiling and reading back --------------------------------------------

class ReadLanguageTest : public LanguageTest {
 protected:
  // The compiled file the current slots make: their texts in the order of
  // the sorted entries, each with its NUL.
  static std::string expected_compiled() {
    std::string out;
    const LanguageEntry* entries = LanguageEntries();
    for (int i = 0; i < kLanguageSlots; ++i) {
      out += *entries[i].slot;
      out += '\0';
    }
    return out;
  }
  static std::vector<std::string> all_texts() {
    std::vector<std::string> out;
    for (int i = 0; i < kLanguageSlots; ++i) out.emplace_back(LanguageSlot(i) ? LanguageSlot(i) : "<empty>");
    return out;
  }
  // A fresh table, as at the next start.
  static void restart() { InitLanguageTable(); }

  static constexpr const char* kTenLines =
      "; The German texts\n"
      "SUN So\n"
      "monday Montag\n"
      "IMPORTTITLE \" Einlesen \"\n"
      "IMPORTMENU  Einlesen \n"
      "SHELLBANNER Line one\\nLine two\n"
      "\n"
      "1ST not a line\n"
      "EMPTYTEXT\n"
      "OUTOFMEMORY Kein Speicher!\n"
      "JANUARY Januar\n"
      "DEC Dez\n"
      "CCOF \"CC: %s von %u:%u/%u.%u\"\n";
};

TEST_F(ReadLanguageTest, SourceReplacesTextsByIdentifier) {
  write("yelvlang.cfg", kTenLines);
  EXPECT_EQ(ReadLanguage(0), 1);
  EXPECT_EQ(slot(LangId::SUN), "So");
  EXPECT_EQ(slot(LangId::MONDAY), "Montag");
  EXPECT_EQ(slot(LangId::IMPORTTITLE), " Einlesen ");
  EXPECT_EQ(slot(LangId::IMPORTMENU), "Einlesen");
  EXPECT_EQ(slot(LangId::SHELLBANNER), "Line one\nLine two");
  EXPECT_EQ(slot(LangId::EMPTYTEXT), "");
  EXPECT_EQ(slot(LangId::OUTOFMEMORY), "Kein Speicher!");
  EXPECT_EQ(slot(LangId::CCOF), "CC: %s von %u:%u/%u.%u");
  // The other 385 texts are their defaults.
  int defaults = 0;
  for (int i = 0; i < kLanguageSlots; ++i)
    if (std::strcmp(LanguageSlot(i), kLanguageRows[i].text) == 0) ++defaults;
  EXPECT_EQ(defaults, 385 + 1) << "EMPTYTEXT was set to its own default";
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(output(), "");

  // The compiled file holds all 395 texts.
  std::string compiled = TempDir::read(compiled_path());
  EXPECT_EQ(compiled, expected_compiled());
  size_t total = 0;
  for (int i = 0; i < kLanguageSlots; ++i) total += std::strlen(LanguageSlot(i));
  EXPECT_EQ(compiled.size(), total + 395);

  // The source is recorded, with its time as the stamp for the next start.
  ASSERT_EQ(config_sources().count, 1);
  EXPECT_EQ(config_sources()[0].path, source_path());
  EXPECT_EQ(g_config->language_source.time, file_time(source_path().c_str()));
  EXPECT_NE(g_config->language_source.time, 0u);
}

TEST_F(ReadLanguageTest, CompiledFileReadBackEqual) {
  write("yelvlang.cfg", kTenLines);
  ASSERT_EQ(ReadLanguage(0), 1);
  std::vector<std::string> compiled = all_texts();
  std::string bytes = TempDir::read(compiled_path());

  restart();
  EXPECT_EQ(ReadLanguage(0), 0) << "the stamp still matches the source";
  EXPECT_EQ(all_texts(), compiled);
  EXPECT_EQ(TempDir::read(compiled_path()), bytes) << "not written again";
  EXPECT_EQ(config_sources().count, 1) << "the source was not read again";
}

TEST_F(ReadLanguageTest, CompiledFileIsWhatStartUpUsesWhileTheSourceIsUnchanged) {
  write("yelvlang.cfg", "SUN So\n");
  ASSERT_EQ(ReadLanguage(0), 1);
  // Another sound compiled file: its texts win over the source's.
  std::string other;
  for (int i = 0; i < kLanguageSlots; ++i) other += "T" + std::to_string(i) + '\0';
  write("yelvlang.yew", other);
  restart();
  EXPECT_EQ(ReadLanguage(0), 0);
  const LanguageEntry* entries = LanguageEntries();
  for (int i = 0; i < kLanguageSlots; ++i) ASSERT_EQ(*entries[i].slot, "T" + std::to_string(i)) << i;
}

TEST_F(ReadLanguageTest, CompiledAgainWhenForcedOrTheSourceChanged) {
  write("yelvlang.cfg", "SUN So\n");
  ASSERT_EQ(ReadLanguage(0), 1);

  write("yelvlang.cfg", "SUN Dom\n");
  restart();
  EXPECT_EQ(ReadLanguage(1), 1) << "-F";
  EXPECT_EQ(slot(LangId::SUN), "Dom");

  write("yelvlang.cfg", "SUN Zo\n");
  g_config->language_source.time -= 2;  // the stamp of an older source
  restart();
  EXPECT_EQ(ReadLanguage(0), 1);
  EXPECT_EQ(slot(LangId::SUN), "Zo");
  EXPECT_EQ(TempDir::read(compiled_path()), expected_compiled());
}

// A bare name is taken in the home directory; a name with a directory part
// is taken as it is.
TEST_F(ReadLanguageTest, FileNamesResolvedAgainstTheHomeDirectory) {
  write("deutsch.lng", "SUN So\n");
  make_dir(dir_.file("lang").c_str());
  copy_bounded(g_config->language_source.path, "deutsch.lng", sizeof g_config->language_source.path);
  copy_bounded(g_config->language_compiled, dir_.file("lang/deutsch.yew").c_str(),
               sizeof g_config->language_compiled);
  run_options().quiet = 0;
  EXPECT_EQ(ReadLanguage(0), 1);
  EXPECT_EQ(slot(LangId::SUN), "So");
  EXPECT_EQ(output(), "\n* Reading " + dir_.file("deutsch.lng"));
  EXPECT_TRUE(file_exists(dir_.file("lang/deutsch.yew").c_str()));
}

TEST_F(ReadLanguageTest, WithoutSourceTheDefaultsAreCompiled) {
  EXPECT_EQ(ReadLanguage(0), 1) << "no compiled file either";
  for (int i = 0; i < kLanguageSlots; ++i) ASSERT_STREQ(LanguageSlot(i), kLanguageRows[i].text) << i;
  EXPECT_EQ(TempDir::read(compiled_path()), expected_compiled());
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(g_config->language_source.time, 0u);

  restart();
  EXPECT_EQ(ReadLanguage(0), 0) << "the defaults come from the compiled file now";
  EXPECT_STREQ(LanguageSlot(0), "Sun");
}

TEST_F(ReadLanguageTest, CompiledFileThatCannotBeCreated) {
  write("yelvlang.cfg", "SUN So\n");
  copy_bounded(g_config->language_compiled, "missing/dir/yelvlang.yew", sizeof g_config->language_compiled);
  EXPECT_EQ(ReadLanguage(0), 1);
  EXPECT_EQ(slot(LangId::SUN), "So");
  EXPECT_EQ(slot(LangId::MON), "Mon");
  EXPECT_EQ(errors(), 0u);
}

// A compiled file that does not split into exactly 395 texts is refused
// whole: the source is compiled instead and the file written sound again.
TEST_F(ReadLanguageTest, UnsoundCompiledFileFallsBackToTheSource) {
  write("yelvlang.cfg", kTenLines);
  ASSERT_EQ(ReadLanguage(0), 1);
  const std::string sound = TempDir::read(compiled_path());
  const std::vector<std::string> texts = all_texts();
  struct Case {
    const char* label;
    std::string bytes;
    const char* logged;
  };
  std::string texts_396 = sound + std::string("extra") + '\0';
  const Case cases[] = {
      {"empty", "", "it ends at offset 0 inside text 1 of 395"},
      {"cut before the last NUL", sound.substr(0, sound.size() - 1), "inside text 395 of 395"},
      {"cut in the middle", sound.substr(0, sound.size() / 2), "inside text"},
      {"one byte more", sound + "x", "1 bytes follow the last of its 395 texts"},
      {"a text more", texts_396, "6 bytes follow the last of its 395 texts"},
      {"larger than any compiled file", std::string(kMaxCompiledLanguageSize + 1, '\0'), "more than the"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    write("yelvlang.yew", c.bytes);
    restart();
    LogCapture log;
    EXPECT_EQ(ReadLanguage(0), 1);
    EXPECT_EQ(all_texts(), texts);
    EXPECT_EQ(TempDir::read(compiled_path()), sound);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("! " + compiled_path() + " is no compiled language file: ", 0), 0u)
        << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.lines()[0];
  }
}

TEST_F(ReadLanguageTest, UnsoundCompiledFileLeavesTheTableAlone) {
  SetLanguageString(keyword_crc("SUN"), "So");
  write("yelvlang.yew", std::string(10, '\0'));
  LogCapture log;
  EXPECT_EQ(ReadCompiledLanguage(compiled_path().c_str(), 0), CompiledLanguageStatus::kMalformed);
  EXPECT_EQ(slot(LangId::SUN), "So");
  EXPECT_EQ(slot(LangId::MON), "<empty>");
  EXPECT_EQ(ReadCompiledLanguage(dir_.file("none.yew").c_str(), 0), CompiledLanguageStatus::kCannotOpen);
}

// ---- obsolete or unknown identifiers ---------------------------------------

TEST_F(ReadLanguageTest, UnknownIdentifierReportedOnlyWithoutOlderKeywords) {
  write("yelvlang.cfg", "SUN So\n; comment\nOLDTEXT Weg\nMON Mo\n");
  EXPECT_EQ(ReadLanguage(0), 1);
  EXPECT_EQ(output(), "") << "older keywords allowed: skipped silently";
  EXPECT_EQ(errors(), 0u);
  EXPECT_EQ(bell_.bells, 0);
  EXPECT_EQ(slot(LangId::MON), "Mo") << "reading goes on";

  run_options().old_keywords = 0;  // -D
  restart();
  EXPECT_EQ(ReadLanguage(1), 1);
  EXPECT_EQ(output(), "\n* yelvlang.cfg line 3: \"OLDTEXT\" is obsolete or unknown.");
  EXPECT_EQ(errors(), 1u);
  EXPECT_EQ(bell_.bells, 1);
  EXPECT_EQ(slot(LangId::MON), "Mo");

  run_options().mute = 1;
  output().clear();
  restart();
  ReadLanguage(1);
  EXPECT_EQ(output(), "\n* yelvlang.cfg line 3: \"OLDTEXT\" is obsolete or unknown.");
  EXPECT_EQ(errors(), 2u);
  EXPECT_EQ(bell_.bells, 1) << "muted";
}

}  // namespace
