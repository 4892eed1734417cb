// Values far longer than their fields for every text keyword from ADDRESS
// to the editor keywords: each copy stops at its field (or list entry, or
// group item), and the rest of the record stays as it was. Such values
// reach the handlers from other programs' configurations and the names
// file, which have no line limit of their own.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "app/config/editor_settings.h"
#include "app/config/group_block.h"
#include "app/config/keywords_address.h"
#include "support/config_fixture.h"
#include "yall/checksum.h"
#include "yall/groupset.h"

namespace {

// These tests hand values straight to the keyword handlers, so a 2000-character value arrives
// whole instead of being shaped by the reader first. A value is judged by where its copy ends and
// by whether its neighbours kept their contents.
class LongValuesAE : public ConfigTest {
 protected:
  // One keyword line with value, as the reader hands it over.
  static void dispatch(const char* keyword, std::string value) {
    // The value is taken by copy, so the handler gets a writable buffer and the caller's string
    // stays usable for the next line. A result of 1 means that the keyword was found. A failed
    // assertion leaves this helper but not the test that called it.
    ASSERT_EQ(DispatchKeyword(keyword_crc(keyword), keyword[0], value.data()), 1) << keyword;
  }
};

// It has no blank, comma or quote, so it counts as one word wherever a handler splits its value.
const std::string kLong(2000, 'x');

TEST_F(LongValuesAE, RecordTextFields) {
  struct Case {
    const char* keyword;
    // A function rather than a pointer, so the address is taken from the record in force after the
    // SetUp in the loop, not from the one present when the table was built.
    std::function<char*()> field;
    // The size includes the terminator: a field of 260 must hold 259 characters.
    size_t size;
  } cases[] = {
      {"AREAREADERPATH", [] { return g_config->reader_extra_dir; }, 260},
      {"AREAPATH", [] { return g_config->area_dir; }, 260},
      {"ATTACHEDFILESDIR", [] { return g_config->attach_dir; }, 260},
      {"RANDOMTEXTPATH", [] { return g_config->random_text_dir; }, 260},
      {"RECEIPTTEXTFILE", [] { return g_config->confirm_file; }, 260},
      {"AREACOLUMNLAYOUT", [] { return g_config->arealist_format; }, 80},
      {"AREAORDERSPEC", [] { return g_config->arealist_sort; }, 20},
      {"ORDERAFTERSCAN", [] { return g_config->scan_sort; }, 20},
      {"OPENINGAREA", [] { return g_config->start_area; }, 81},
      {"COPYTARGETAREA", [] { return g_config->copy_area_target; }, 81},
      {"AREAFREQ", [] { return g_config->filerequest_area; }, 81},
      {"AREAREPLY", [] { return g_config->reply_area; }, 81},
      {"AREACOPY", [] { return g_config->copy_area; }, 81},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // The snapshot must be taken before the dispatch, as it is what the record is compared with
    // afterwards.
    auto before = std::make_unique<ConfigRecord>(*g_config);
    dispatch(c.keyword, kLong);
    char* field = c.field();
    EXPECT_EQ(std::strlen(field), c.size - 1) << c.keyword;
    // Everything but the field itself is as it was.
    size_t offset = static_cast<size_t>(field - reinterpret_cast<char*>(g_config));
    // Copying the new field into the snapshot cancels the one expected change. A write that ran
    // even one byte past the field then shows up as a difference in its neighbour.
    std::memcpy(reinterpret_cast<char*>(before.get()) + offset, field, c.size);
    EXPECT_STREQ(FirstConfigDifference(*before, *g_config), nullptr) << c.keyword;
  }
}

TEST_F(LongValuesAE, ListEntries) {
  const char* pattern_keywords[] = {"AREAEXCLUDE",      "AREAINCLUDE",       "EMAILAREAPATTERNS", "NEWSAREAPATTERNS",
                                    "AREASCAN",         "STARTSCANSKIP",     "STARTSCANADD",      "PERSONALSCANAREAS",
                                    "PERSONALSCANSKIP", "PERSONALSCANADD"};
  // The order must match pattern_keywords, since one index picks both the keyword and its list.
  ConfigList<EchoPattern>* lists[] = {&g_config->exclude_patterns, &g_config->include_patterns,
                                      &g_config->email_patterns,   &g_config->news_patterns,
                                      &g_config->scan_patterns,    &g_config->scan_exclude,
                                      &g_config->scan_include,     &g_config->pmscan_patterns,
                                      &g_config->pmscan_exclude,   &g_config->pmscan_include};
  for (size_t i = 0; i < std::size(lists); ++i) {
    // The short second word shows that the tail of the cut word is dropped and does not become an
    // entry of its own.
    dispatch(pattern_keywords[i], kLong + " short");
    ASSERT_EQ(lists[i]->count, 2) << pattern_keywords[i];
    EXPECT_EQ(std::strlen((*lists[i])[0].text), 80u) << pattern_keywords[i];
    EXPECT_STREQ((*lists[i])[1].text, "short") << pattern_keywords[i];
  }

  dispatch("AREAALIAS", kLong + " " + kLong);
  ASSERT_EQ(g_config->echo_aliases.count, 1);
  EXPECT_EQ(std::strlen(g_config->echo_aliases[0].from), 80u);
  EXPECT_EQ(std::strlen(g_config->echo_aliases[0].to), 80u);

  // The attribute word stands behind 2000 other characters, so it is found only if that part is
  // searched to its end. The next line gives an unquoted subject, and the third macro stops after
  // the second name.
  dispatch("HEADERSHORTCUT", kLong + "," + kLong + "," + kLong + ",\"" + kLong + "\"," + kLong + "pvt");
  dispatch("HEADERSHORTCUT", "a,b,1:1/1," + kLong);
  AddAddressMacro((kLong + "," + kLong).c_str());
  ASSERT_EQ(g_config->address_macros.count, 3);
  const AddressMacro* m = g_config->address_macros.items;
  EXPECT_EQ(std::strlen(m[0].name), 19u);
  EXPECT_EQ(std::strlen(m[0].to_name), 127u);
  EXPECT_EQ(std::strlen(m[0].subject), 127u);
  EXPECT_TRUE(m[0].attributes.has(kAttrPvt));
  EXPECT_EQ(std::strlen(m[1].subject), 127u);
  EXPECT_EQ(std::strlen(m[2].to_name), 127u);

  dispatch("ADDRESS", "2:2/2@" + kLong + "," + kLong);
  CfgAddress(("3:3/3@" + kLong).c_str());
  CfgAddress(kLong.c_str());
  dispatch("AKA", "4:" + std::string(2000, '9'));
  // Only the two entries with a long domain are examined. The last two calls need only return
  // without harm to these, so the count is a lower bound.
  ASSERT_GE(g_config->aka_list.count, 2);
  EXPECT_EQ(std::strlen(g_config->aka_list[0].domain), 40u);
  EXPECT_EQ(std::strlen(g_config->aka_list[1].domain), 40u);

  dispatch("OWNADDRESSRULE", "1:" + kLong + " 2:" + kLong);
  EXPECT_EQ(g_config->aka_match_rules.count, 1);
  std::string many;
  for (int i = 0; i < 500; ++i) many += "NET ";
  dispatch("KINDRANKING", many);
  // The rank is the position of the word in the line, and the last of the 500 repeats wins.
  EXPECT_EQ(g_config->area_type_rank[kRankNet], 500);
  dispatch("FOREIGNECHOIDSTYLE", kLong + "SHORT");
  EXPECT_EQ(g_config->auto_echoid_mode, 1);
}

TEST_F(LongValuesAE, EditorSettings) {
  // These texts live in a string bag and have no fixed size, so they are expected back at full
  // length, unlike the record fields.
  EditorSettings& e = *g_editor_settings;
  dispatch("EDITOR", kLong);
  dispatch("EDITFILE", kLong + "f");
  dispatch("EDITHARDMARK", "'" + kLong + "'");
  dispatch("EDITSPELLCHECK", kLong + "s");
  dispatch("EDITCOMMENT", kLong + " " + kLong);
  // The number has 20 digits, more than 64 signed bits can hold. Just the text beside it is
  // checked below.
  dispatch("EDITORSAVEACTION", "12345678901234567890 " + kLong);
  dispatch("EDITORRETURNMARK", "#" + kLong);
  dispatch("EDITORMENUMASK", kLong + " NEW");
  EXPECT_EQ(std::string(e.text(e.editor_command)), kLong);
  EXPECT_EQ(std::string(e.text(e.editor_file)), kLong + "f");
  EXPECT_EQ(std::string(e.text(e.hard_return_mark)), kLong);
  EXPECT_EQ(std::string(e.text(e.spell_checker)), kLong + "s");
  EXPECT_EQ(std::string(e.comment_triggers.EntryAt(1)), kLong);
  EXPECT_EQ(std::string(e.save_utils.EntryAt(1)), kLong);
  EXPECT_EQ(e.return_mark_char, '#');
  // The long word is no menu kind and sets the mask to 0; NEW then adds 1.
  EXPECT_EQ(e.menu_mask, 1u);
  // The head around them is as it was.
  EXPECT_EQ(e.options, 0xDB);
  EXPECT_EQ(e.blank_mark_char, ' ');
  EXPECT_EQ(e.line_width, 80u);
}

TEST_F(LongValuesAE, GroupTextItems) {
  dispatch("GROUP", "G");
  dispatch("COPYTARGETAREA", kLong);
  dispatch("AREAFREQ", kLong);
  dispatch("AREAREPLY", kLong);
  dispatch("ATTRIBUTES", kLong);
  dispatch("ENDOFGROUP", "");
  // The items are checked by index, so the expected sizes follow the order of the dispatches
  // above.
  GroupSettings& g = *g_group_settings;
  ASSERT_EQ(g.item_count(), 4);
  // Texts keep their terminator: the echo ids fill an 81-byte field, the
  // attribute words at most 255 characters.
  int32_t expected[] = {81, 81, 81, 256};
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(g.item(i).size, expected[i]) << i;
  // Inside the block the value became an item, so the field of the record is still empty.
  EXPECT_STREQ(g_config->copy_area_target, "");
}

}  // namespace
