// Every keyword from the event sounds to the keyboard keywords that copies
// text into a fixed field, given a 2,000-character value: the text is cut
// to the field and no other field of the record changes. The values are
// handed to the dispatcher directly, because the reader delivers a long
// line in pieces of at most 1,023 characters.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "app/config/config_source.h"
#include "support/config_fixture.h"

namespace {

// Feeds overlong values to the keyword dispatcher and checks the configuration record byte by
// byte. A table pairs each keyword with the fields it may write, described by offset and size, so
// one loop can handle members of different types. After a dispatch, those fields are put back in a
// copy of the record, and whatever still differs is a stray write. The two later tests look inside
// lists and derived names, which the table treats as plain blocks of bytes.
struct Field {
  size_t offset;
  size_t size;
  bool text;
};
#define TEXT(name) Field{offsetof(ConfigRecord, name), sizeof(ConfigRecord::name), true}
// For lists and addresses, where a string length means nothing: the bytes may change, but their
// content is not measured here.
#define FIELD(name) Field{offsetof(ConfigRecord, name), sizeof(ConfigRecord::name), false}

struct Case {
  const char* keyword;
  const char* value;  // each "%" stands for 2,000 characters
  // The fields this keyword may change. A written field missing from this list is reported as a
  // difference.
  std::vector<Field> fields;
};

std::string expand(const char* pattern) {
  std::string out;
  // "%.cfg" becomes 2,004 characters: 2,000 times x, then the extension.
  for (const char* p = pattern; *p; ++p) out += *p == '%' ? std::string(2000, 'x') : std::string(1, *p);
  return out;
}

using LongValuesEK = ConfigTest;

TEST_F(LongValuesEK, LeaveTheRecordIntact) {
  const Case cases[] = {
      {"EZYCOMMSGPATH", "%", {TEXT(ezycom_msgbase_dir)}},
      {"EZYCOMUSERPATH", "%", {TEXT(ezycom_userbase_dir)}},
      {"MSGLASTREADNAME", "%", {TEXT(msg_lastread_name)}},
      {"NODEUSERINDEXFILE", "%", {TEXT(fidouser_file)}},
      {"FILEEXTRA", "%", {TEXT(fextra_text)}},
      {"PICTUREDIR", "%", {TEXT(gif_dir)}},
      {"YELVBASEPATH", "%", {TEXT(yelvbase_dir)}},
      {"YELVBASEUSERPATH", "%", {TEXT(yelvbase_user_dir)}},
      {"GLOBALPATH", "%", {TEXT(home_dir)}},
      {"HUDSONPATH", "%", {TEXT(hudson_dir)}},
      {"HUDSONUSERPATH", "%", {TEXT(hudson_user_dir)}},
      {"RECEIVEDFILESDIR", "%", {TEXT(inbound_dir)}},
      {"JAMPATH", "%", {TEXT(jam_dir)}},
      {"IMPORTHEADLINE", "\"%\"", {TEXT(import_begin)}},
      {"IMPORTTAILLINE", "%", {TEXT(import_end)}},
      {"IMPORTDEFAULTFILE", "%", {TEXT(import_file)}},
      {"OWNINTERNETADDRESS", "%", {TEXT(internet_address)}},
      {"MESSAGEIDDOMAIN", "%", {TEXT(msgid_domain)}},
      {"MAILGATEWAY", "%, 2:2/2", {TEXT(gate_name), FIELD(gate_address)}},
      {"SERVERNAMES", "NNTP %", {TEXT(nntp_server)}},
      {"SERVERNAMES", "SMTP %", {TEXT(smtp_server)}},
      {"SERVERNAMES", "POP3 % % %", {TEXT(pop3_host), TEXT(pop3_user), TEXT(pop3_password)}},
      {"DEFUSESTRINGS", "ORIGIN % %", {TEXT(inv_origin_find), TEXT(inv_origin_put)}},
      {"DEFUSESTRINGS", "TEARLINE % %", {TEXT(inv_tearline_find), TEXT(inv_tearline_put)}},
      {"DEFUSESTRINGS", "SEENBY % %", {TEXT(inv_seenby_find), TEXT(inv_seenby_put)}},
      {"STARTUPKEYS", "%", {TEXT(keyboard_stack)}},
      {"YELVHELP", "%.cfg", {TEXT(help_source.path), TEXT(help_compiled)}},
      {"YELVKEYS", "%", {TEXT(keys_source.path)}},
      {"YELVLANG", "%", {TEXT(language_source.path), TEXT(language_compiled)}},
      {"YELVRAND", "%", {TEXT(groups_source.path), TEXT(groups_compiled)}},
      {"YELVXLAT", "%.x", {TEXT(charsets_compiled)}},
      {"SOUNDFOREVENT", "Event PLAY %.wav", {FIELD(event_sounds)}},
      {"EXTERNALTOOL", "1 -pause %", {FIELD(external_utils)}},
      {"FILESHORTNAME", "% %", {FIELD(file_aliases)}},
      {"GIF", "%", {FIELD(gif_names)}},
      {"FREQARCHIVES", "%", {FIELD(archive_exts)}},
  };
  for (const Case& c : cases) {
    // gtest calls SetUp once per test, so it is repeated here to keep one case's values out of the
    // next.
    SetUp();
    ConfigRecord before = *g_config;
    std::string value = expand(c.value);
    ASSERT_EQ(DispatchKeyword(keyword_crc(c.keyword), c.keyword[0], value.data()), 1) << c.keyword;
    ConfigRecord after = *g_config;
    auto* bytes = reinterpret_cast<char*>(&after);
    for (const Field& f : c.fields) {
      if (f.text) {
        // The text has to fill the field up to its terminator. A missing terminator gives f.size
        // and a text cut too short gives less, so both fail.
        EXPECT_EQ(strnlen(bytes + f.offset, f.size), f.size - 1) << c.keyword << " " << c.value;
      }
      // Putting the old bytes back hides the permitted change, which leaves the comparison below
      // to find writes outside the listed fields.
      std::memcpy(bytes + f.offset, reinterpret_cast<const char*>(&before) + f.offset, f.size);
    }
    EXPECT_EQ(FirstConfigDifference(before, after), nullptr) << c.keyword << " " << c.value;
  }
}

TEST_F(LongValuesEK, ListEntriesAreCutToTheirFields) {
  std::string value = expand("Event PLAY %.wav");
  DispatchKeyword(keyword_crc("SOUNDFOREVENT"), 'S', value.data());
  // SetUp is not repeated between the blocks of this test. Each keyword appends to a list of its
  // own, so the counts are still 1.
  ASSERT_EQ(g_config->event_sounds.count, 1);
  EXPECT_EQ(std::strlen(g_config->event_sounds[0].sound.file), 259u);

  value = expand("1 %");
  DispatchKeyword(keyword_crc("EXTERNALTOOL"), 'E', value.data());
  ASSERT_EQ(g_config->external_utils.count, 1);
  EXPECT_EQ(std::strlen(g_config->external_utils[0].command), 255u);

  value = expand("% %");
  DispatchKeyword(keyword_crc("FILESHORTNAME"), 'F', value.data());
  ASSERT_EQ(g_config->file_aliases.count, 1);
  EXPECT_EQ(std::strlen(g_config->file_aliases[0].name), 8u);
  EXPECT_EQ(std::strlen(g_config->file_aliases[0].file), 259u);

  value = expand("%");
  DispatchKeyword(keyword_crc("GIF"), 'G', value.data());
  ASSERT_EQ(g_config->gif_names.count, 1);
  EXPECT_EQ(std::strlen(g_config->gif_names[0].text), 8u);

  value = expand("%");
  DispatchKeyword(keyword_crc("FILEWATCH"), 'F', value.data());
  // The new file is looked up as the last source, so the check does not depend on how many sources
  // were there before.
  EXPECT_EQ(std::strlen(config_sources()[config_sources().count - 1].path), 259u);
}

TEST_F(LongValuesEK, CompiledNamesKeepTheirExtension) {
  std::string value = expand("%.cfg");
  DispatchKeyword(keyword_crc("YELVHELP"), 'Y', value.data());
  std::string compiled = g_config->help_compiled;
  EXPECT_EQ(compiled.size(), 259u);
  // 255 characters of the name plus the four of ".yew" make 259: the name is shortened, not the
  // extension.
  EXPECT_EQ(compiled.substr(255), ".yew");

  char fill[] = "ab";
  DispatchKeyword(keyword_crc("STARTUPKEYS"), 'S', fill);
  value = expand("%");
  DispatchKeyword(keyword_crc("STARTUPKEYS"), 'S', value.data());
  // Two characters are already stored, so 77 of the 2,000 are added and the text ends at 79.
  EXPECT_EQ(std::string(g_config->keyboard_stack), "ab" + std::string(77, 'x')) << "what still fits is appended";
}

}  // namespace
