// The AKA rules as tables: the match level, the zone gate, and the AKA
// chosen for a destination by the rules, by the best level and by the
// current address.

#include "app/config/aka_match.h"

#include <gtest/gtest.h>

#include "app/config/config_globals.h"

namespace {

ftn_node_address addr(const char* text) {
  ftn_node_address a;
  a.set(text);
  return a;
}

// The level counts how far two addresses agree from the left: 0 for different zones, 1 for the
// zone, 2 for zone and net, 3 when only the point differs, 4 for all four parts. A star agrees
// with anything, and so does zone 0 in the pattern: 0:5020/100 against 1:5020/100.1 gives 3.
TEST(AkaMatchTest, MatchLevels) {
  struct Row {
    const char* pattern;
    const char* address;
    int level;
  };
  const Row rows[] = {
      {"2:5020/100", "1:5020/100", 0}, {"0:5020/100", "1:5020/100.1", 3}, {"*:5020/100", "1:5020/100", 4},
      {"2:5020/100", "2:5021/100", 1}, {"2:*/100", "2:5021/100", 4},      {"2:5020/100", "2:5020/101", 2},
      {"2:5020/100", "2:5020/100.7", 3}, {"2:5020/100.*", "2:5020/100.7", 4}, {"2:5020/100", "2:5020/100", 4},
  };
  for (const Row& r : rows) EXPECT_EQ(AddressMatchLevel(addr(r.pattern), addr(r.address)), r.level) << r.pattern;
}

// The first number serves as both zone and net and the second as the node, so 2 and 1 give 2:2/1.
TEST(AkaMatchTest, ZoneGate) {
  ftn_node_address gate;
  MakeZoneGateAddress(gate, 2, 1);
  EXPECT_EQ(gate.compare(addr("2:2/1")), 0);
}

class BestAkaTest : public ::testing::Test {
 protected:
  void SetUp() override { SetupGlobals(); }
  void TearDown() override { ReleaseGlobals(); }
  // An entry whose point_net equals the net of its address is a point-net AKA; the default 0 makes
  // an ordinary one.
  static void aka(const char* text, uint16_t point_net = 0) {
    AkaEntry& e = g_config->aka_list.append();
    e.address = addr(text);
    e.aka_number = point_net;
  }
  static void rule(const char* pattern, const char* aka_text) {
    AkaMatchRule& r = g_config->aka_match_rules.append();
    r.pattern = addr(pattern);
    r.aka = addr(aka_text);
  }
};

// With an empty list the result is -1 and the caller's address stays as it was.
TEST_F(BestAkaTest, NoAkaLeavesTheAddress) {
  ftn_node_address a = addr("2:1/1");
  EXPECT_EQ(MatchBestAka(a, addr("1:2/3")), -1);
  EXPECT_EQ(a.compare(addr("2:1/1")), 0);
}

TEST_F(BestAkaTest, TheChoice) {
  aka("2:2468/9909");
  aka("1:1/1");
  aka("2:5020/1");
  aka("2:5020/100.5", 5020);  // its net is its point net
  struct Row {
    const char* label;
    bool with_rule;
    const char* current;
    const char* destination;
    int chosen;
  };
  // The number chosen is an index into the four AKAs above. For 2:5020/100 they reach levels 1, 0
  // and 2, so index 2 wins. For 2:5020/100.5 the last AKA would reach 4, but it is passed over
  // unless it is already the current address. In the last row the rule for zone 3 names 3:9/9,
  // which is not in the list, and no AKA agrees with the destination, so the current one stays.
  const Row rows[] = {
      {"the best level wins", false, "2:2468/9909", "2:5020/100", 2},
      {"another zone", false, "2:2468/9909", "1:105/1", 1},
      {"the current address agrees as far", false, "2:2468/9909", "2:2468/1", 0},
      {"a current address that is no AKA is replaced", false, "2:2468/5", "2:2468/1", 0},
      {"a point-net AKA is no candidate", false, "1:1/1", "2:5020/100.5", 2},
      {"but stays as the current address", false, "2:5020/100.5", "2:5020/100.5", 3},
      {"a rule decides first", true, "2:2468/9909", "2:5020/100", 2},
      {"a rule whose AKA is not configured is passed", true, "2:2468/9909", "3:1/1", 0},
  };
  for (const Row& r : rows) {
    // Rules live in the configuration, so each row starts by dropping those of the row before.
    g_config->aka_match_rules.release();
    if (r.with_rule) {
      rule("3:*/*", "3:9/9");
      rule("2:5020/*", "2:5020/1");
    }
    ftn_node_address a = addr(r.current);
    EXPECT_EQ(MatchBestAka(a, addr(r.destination)), r.chosen) << r.label;
    // The address passed in is overwritten with the chosen AKA, not just reported by index.
    EXPECT_EQ(a.compare(g_config->aka_list[r.chosen].address), 0) << r.label;
  }
}

TEST_F(BestAkaTest, TheSpecExampleKeepsTheMainAddressAndARuleChoosesItsAka) {
  aka("2:2468/9909");
  aka("1:1/1");
  ftn_node_address a = addr("2:2468/9909");
  // 2:2468/9909 shares the zone with the destination and 1:1/1 shares nothing, so the current
  // address stays.
  EXPECT_EQ(MatchBestAka(a, addr("2:5020/100")), 0);
  aka("2:5020/1");
  rule("2:5020/*", "2:5020/1");
  EXPECT_EQ(MatchBestAka(a, addr("2:5020/100")), 2);
  EXPECT_EQ(a.compare(addr("2:5020/1")), 0);
}

}  // namespace
