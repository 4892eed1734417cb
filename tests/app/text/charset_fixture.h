#pragma once
// Character sets for the text engine's tests: a fresh configuration whose
// CHARSETPAIR and ESCAPESETPAIR entries name sources written into the
// temporary home directory, compiled by the configuration's charset
// compiler into the compiled charset file, from which the tests load
// translations and escape tables as start-up and the parser do.
//
// The LATIN-1 source maps the accented letters of ISO 8859-1 to code page
// 437 (e-acute 0xE9 to 0x82, u-umlaut 0xFC to 0x81, ...), the copyright
// sign to "(c)", deletes 0x80 and maps the soft CR 0x8D to "?", so that its
// forced identity shows; every other upper byte becomes "?".

#include <string>

#include "app/config/config_fixture.h"
#include "app/text/charset.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"

class CharsetTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    copy_bounded(g_config->charset_dir, (dir_.path() + "/").c_str(), sizeof g_config->charset_dir);
    copy_bounded(g_config->charsets_compiled, "xlat.yew", sizeof g_config->charsets_compiled);
  }
  void TearDown() override {
    FreeCharsetTables();
    ConfigTest::TearDown();
  }

  // A translation pair or an escape set with its source.
  void add_pair(const char* from, const char* to, const std::string& file, const std::string& source) {
    add(g_config->charset_tables, from, to, file, source);
  }
  void add_escapes(const char* name, const std::string& file, const std::string& source) {
    add(g_config->escape_tables, name, "IBMPC", file, source);
  }
  // Compiles the sources and loads the escape tables, as start-up does.
  void compile() {
    CompileCharsetTables();
    LoadSpecialCharsets();
  }
  std::string compiled_path() const { return dir_.file("xlat.yew"); }

  // The usual set: LATIN-1 to IBMPC at level 2 and the three escape sets.
  void standard_charsets() {
    add_pair("LATIN-1", "IBMPC", "latin1.chs", Latin1Source());
    add_escapes("COMPOSED", "composed.esc", "Composed\ne' \\x82\nu\" \\x81\nc, \\x87\no\" o e\n");
    add_escapes("I51", "i51.esc", "I51\nBe \\x82\nHu \\x81\n");
    add_escapes("MNEMONIC", "mnemonic.esc", "MNEMONIC\ne' \\x82\nss \\xE1\n");
    compile();
  }

  static std::string Latin1Source() {
    std::string s = "1\n1\n2\nLATIN-1\nIBMPC\n";
    for (int c = 128; c < 256; ++c) {
      std::string item = "?";
      switch (c) {
        case 0x80: item = "\\0"; break;
        case 0xA9: item = "( c )"; break;
        case 0xC4: item = "\\x8E"; break;
        case 0xD6: item = "\\x99"; break;
        case 0xDC: item = "\\x9A"; break;
        case 0xDF: item = "\\xE1"; break;
        case 0xE0: item = "\\x85"; break;
        case 0xE4: item = "\\x84"; break;
        case 0xE7: item = "\\x87"; break;
        case 0xE8: item = "\\x8A"; break;
        case 0xE9: item = "\\x82"; break;
        case 0xF6: item = "\\x94"; break;
        case 0xFC: item = "\\x81"; break;
      }
      s += item + "\n";
    }
    return s;
  }

 private:
  void add(ConfigList<CharsetTableEntry>& list, const char* from, const char* to, const std::string& file,
           const std::string& source) {
    write(file, source);
    CharsetTableEntry& e = list.append();
    copy_bounded(e.from, from, sizeof e.from);
    copy_bounded(e.to, to, sizeof e.to);
    e.file = YSTRDUP(file.c_str());
  }
};
