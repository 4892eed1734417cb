// The value forms of the keyword handlers.

#include "app/config/keyword_values.h"

#include <gtest/gtest.h>

#include <string>

#include "app/config/config_reader.h"

namespace {

// Runs fn with the value as the reader's current value.
template <typename Fn>
void with_value(const char* text, Fn fn) {
  std::string copy(text);
  char* saved = config_reader().current_value;
  config_reader().current_value = copy.data();
  fn();
  config_reader().current_value = saved;
}

TEST(KeywordValues, SwitchAndNumber) {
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
  EXPECT_EQ(std::string(small), std::string(8, 'x'));
  EXPECT_EQ(std::string(dir).size(), 259u);
  EXPECT_EQ(dir[258], '/');
  with_value("fido.echo", [&] { CfgStoreUpperText(small); });
  EXPECT_STREQ(small, "FIDO.ECH");
}

TEST(KeywordValues, PatternsAttributesAndOptionWords) {
  ConfigList<ConfigText<4>> list;
  with_value("ab, cdefg\tz", [&] { CfgAppendPatterns(list); });
  ASSERT_EQ(list.count, 3);
  EXPECT_STREQ(list.items[1].text, "cde");
  list.release();
  msg_attribute_set set{};
  with_value("pvt loc", [&] { CfgStoreAttributes(set); });
  EXPECT_TRUE(set.has(kAttrPvt));
  EXPECT_TRUE(set.has(kAttrLoc));
  with_value("Always", [&] {
    EXPECT_TRUE(CfgValueIs("ALWAYS"));
    EXPECT_FALSE(CfgValueIs("ALWAY"));
    EXPECT_TRUE(CfgValueContains("way"));
  });
}

}  // namespace
