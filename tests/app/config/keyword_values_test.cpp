// The value forms of the keyword handlers.

#include "app/config/keyword_values.h"

#include <gtest/gtest.h>

#include <string>

#include "app/config/config_reader.h"

namespace {

// Runs fn with the value as the reader's current value.
template <typename Fn>
void with_value(const char* text, Fn fn) {
  // The handlers take their value from the reader's state, not from a parameter, and that pointer
  // is to writable text. The copy lives only until this function returns, so fn must not keep the
  // pointer.
  std::string copy(text);
  char* saved = config_reader().current_value;
  config_reader().current_value = copy.data();
  fn();
  // Put back before the copy is destroyed, or the reader would be left with a dangling pointer.
  config_reader().current_value = saved;
}

TEST(KeywordValues, SwitchAndNumber) {
  // Each value is read both ways. An empty value switches on but is the number 0. For "  -17 x"
  // the number skips the blanks and stops at the x, while the switch gives 0 for a negative
  // number.
  struct Case {
    const char* value;
    int32_t sw, number;
  } cases[] = {{"", 1, 0}, {"yes", 1, 0}, {"no", 0, 0}, {"on", 1, 0}, {"2", 2, 2}, {"  -17 x", 0, -17}};
  for (const Case& c : cases)
    with_value(c.value, [&] {
      EXPECT_EQ(CfgSwitchValue(), c.sw) << c.value;
      EXPECT_EQ(CfgNumberValue(), c.number) << c.value;
    });
}

TEST(KeywordValues, BoundedTextAndDirectory) {
  std::string big(2000, 'x');
  char small[9] = "";
  char dir[260] = "";
  with_value(big.c_str(), [&] {
    CfgStoreText(small);
    CfgStoreDirectory(dir);
  });
  // Nine bytes hold eight characters and the terminating zero. In the directory the added slash
  // counts towards the limit: 258 letters and the slash fill 259 of the 260 bytes.
  EXPECT_EQ(std::string(small), std::string(8, 'x'));
  EXPECT_EQ(std::string(dir).size(), 259u);
  EXPECT_EQ(dir[258], '/');
  with_value("fido.echo", [&] { CfgStoreUpperText(small); });
  EXPECT_STREQ(small, "FIDO.ECH");
}

TEST(KeywordValues, PatternsAttributesAndOptionWords) {
  // Each entry holds three characters and the zero, so "cdefg" becomes "cde". The comma with its
  // blank makes one break, not an empty entry, which gives three entries.
  ConfigList<ConfigText<4>> list;
  with_value("ab, cdefg\tz", [&] { CfgAppendPatterns(list); });
  ASSERT_EQ(list.count, 3);
  EXPECT_STREQ(list.items[1].text, "cde");
  list.release();
  msg_attribute_set set{};
  with_value("pvt loc", [&] { CfgStoreAttributes(set); });
  EXPECT_TRUE(set.has(kAttrPvt));
  EXPECT_TRUE(set.has(kAttrLoc));
  // CfgValueIs compares the whole value without regard to case, while CfgValueContains accepts a
  // part of it.
  with_value("Always", [&] {
    EXPECT_TRUE(CfgValueIs("ALWAYS"));
    EXPECT_FALSE(CfgValueIs("ALWAY"));
    EXPECT_TRUE(CfgValueContains("way"));
  });
}

TEST(KeywordValues, OptionTables) {
  // Case is ignored and the first matching row wins, so "ASK" gives 1 and the 9 is not reached.
  // The whole value has to match: a missing letter or a trailing blank is enough to fail.
  static constexpr CfgOption kWords[] = {{"Ask", 1}, {"ask", 9}, {"Append", 2}};
  struct Case {
    const char* value;
    bool found;
    int32_t field;
  } cases[] = {{"", false, -5}, {"ASK", true, 1}, {"append", true, 2}, {"Appen", false, -5}, {"Ask ", false, -5}};
  for (const Case& c : cases)
    with_value(c.value, [&] {
      // A start value that no row holds shows that a failed search leaves the field untouched.
      int32_t field = -5;
      EXPECT_EQ(CfgStoreWholeOption(field, kWords), c.found) << c.value;
      EXPECT_EQ(field, c.field) << c.value;
    });
  // By checksum: the first word decides; an unknown one is a switch.
  static constexpr CfgOption kChecked[] = {{"Hidden", 1}, {"Names", 3}};
  // The last argument is the value stored when the word is a switch that is on: "yes" stores 7,
  // "off" stores 0.
  int32_t field = -5;
  with_value("names and more", [&] { CfgStoreCheckedOption(field, kChecked, 7); });
  EXPECT_EQ(field, 3);
  with_value("yes", [&] { CfgStoreCheckedOption(field, kChecked, 7); });
  EXPECT_EQ(field, 7);
  with_value("off", [&] { CfgStoreCheckedOption(field, kChecked, 7); });
  EXPECT_EQ(field, 0);
}

TEST(KeywordValues, PartsOfTheValue) {
  char small[6] = "";
  // The opening quote is removed before the text is cut to five characters.
  with_value("\"quoted text\"", [&] { CfgStoreUnquotedText(small); });
  EXPECT_STREQ(small, "quote");
  with_value("abcdef", [&] { EXPECT_STREQ(CfgValueCut(3), "abc"); });
  with_value("ab", [&] { EXPECT_STREQ(CfgValueCut(3), "ab"); });
  const char text[] = "0123456789";
  // The end pointer is exclusive, so 2 to 4 gives "23". Ten digits are cut to the five that fit,
  // and an end before the start gives an empty string.
  CfgCopySpan(small, sizeof small, text + 2, text + 4);
  EXPECT_STREQ(small, "23");
  CfgCopySpan(small, sizeof small, text, text + 10);
  EXPECT_STREQ(small, "01234");
  CfgCopySpan(small, sizeof small, text + 4, text + 2);
  EXPECT_STREQ(small, "");
  // Starting at -1 shows that both fields are written. With "5" alone the missing width becomes 0
  // and does not keep the earlier 30.
  int32_t column = -1, width = -1;
  with_value("  12 30 x", [&] { CfgReadTwoNumbers(column, width); });
  EXPECT_EQ(column, 12);
  EXPECT_EQ(width, 30);
  with_value("5", [&] { CfgReadTwoNumbers(column, width); });
  EXPECT_EQ(column, 5);
  EXPECT_EQ(width, 0);
}

// Outside a group block the per-area forms set the field; inside one they
// are covered with the group-capable keywords.
TEST(KeywordValues, PerAreaFormsOutsideABlock) {
  int32_t number = -1;
  with_value("no", [&] { CfgStoreAreaSwitch(kItemQuoteWrap, number); });
  EXPECT_EQ(number, 0);
  // The number is passed in directly, so no current value has to be set.
  CfgStoreAreaNumber(kItemTwitHandling, number, 4);
  EXPECT_EQ(number, 4);
  char text[6] = "";
  with_value("fido.echo", [&] { CfgStoreAreaText(kItemTearline, text); });
  EXPECT_STREQ(text, "fido.");
  // Cuts like the text form, five characters in six bytes, but also turns them into capitals.
  with_value("fido.echo", [&] { CfgStoreAreaEchoid(kItemAreaReply, text); });
  EXPECT_STREQ(text, "FIDO.");
}

}  // namespace
