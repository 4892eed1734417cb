/*
 * Drives an expression evaluator with token lists and compares both its value and its malformed
 * flag. The helper turns text tokens into operand and operator pushes in reading order and then
 * evaluates, and the table loop gives a fresh evaluator to each row. The later tests keep one
 * evaluator across several calls to check what evaluating and popping leave behind. The flag is
 * read after evaluation, since it tells about the expression just consumed.
 */
#include "yall/expr.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// An expression written as tokens: a number is an operand, "#n" an operator
// code, in the order the caller pushes them.
struct Case {
  const char* label;
  std::vector<std::string> tokens;
  int32_t expected;
  // Needed beside the value because 0 is ambiguous: the unknown code and the divisions by zero
  // also give 0, yet count as well formed.
  bool malformed;
};

// A leading '#' alone selects the operator path, so "-4" is an operand and "#14" pushes code 14.
// Operands are read as 64-bit numbers before they are narrowed to 32 bits.
int32_t run(expr_evaluator& e, const std::vector<std::string>& tokens) {
  for (const std::string& t : tokens) {
    if (t[0] == '#')
      e.push_operator(static_cast<uint8_t>(std::stoi(t.substr(1))));
    else
      e.push_operand(static_cast<int32_t>(std::stoll(t)));
  }
  return e.evaluate();
}

// Rows with three operands fix the precedence: 10 - 3 + 2 must give 10 - (3 + 2) = 5, where plain
// left-to-right order would give 9. With two minus codes, (10 - 3) - 2 = 5 shows left-first order,
// as right-first would give 10 - (3 - 2) = 9.
const Case kCases[] = {
    {"nothing pushed", {}, 0, true},
    {"one operand", {"7"}, 7, false},
    {"or", {"0", "#1", "1"}, 1, false},
    {"and", {"0", "#2", "1"}, 0, false},
    {"and binds tighter than or", {"1", "#1", "0", "#2", "1"}, 1, false},
    {"xor", {"6", "#3", "6"}, 0, false},
    {"not equal", {"2", "#4", "3"}, 1, false},
    {"equal", {"3", "#5", "3"}, 1, false},
    {"greater or equal", {"3", "#6", "3"}, 1, false},
    {"greater", {"3", "#7", "3"}, 0, false},
    {"less or equal", {"4", "#8", "3"}, 0, false},
    {"less", {"-4", "#9", "3"}, 1, false},
    {"parentheses", {"2", "#14", "#18", "3", "#11", "4", "#17"}, 14, false},
    {"minus then plus is a - (b + c)", {"10", "#10", "3", "#11", "2"}, 5, false},
    {"equal codes apply left first", {"10", "#10", "3", "#10", "2"}, 5, false},
    {"divide then multiply is a / (b * c)", {"24", "#13", "3", "#14", "2"}, 4, false},
    {"not-equal then equal is a != (b == c)", {"1", "#4", "2", "#5", "3"}, 1, false},
    {"multiply then minus", {"4", "#14", "3", "#10", "2"}, 10, false},
    {"remainder", {"-7", "#12", "3"}, -1, false},
    {"not", {"#16", "0"}, 1, false},
    {"negate", {"#15", "5"}, -5, false},
    {"negate a product", {"#15", "2", "#14", "3"}, -6, false},
    {"negate a right operand", {"2", "#10", "#15", "3"}, 5, false},
    {"negate a group", {"#15", "#18", "2", "#11", "3", "#17"}, -5, false},
    {"not of a negation", {"#16", "#15", "0"}, 1, false},
    {"negation of a not", {"#15", "#16", "0"}, -1, false},
    {"empty parentheses vanish", {"#18", "#17", "4"}, 4, false},
    {"nested groups", {"#18", "#18", "1", "#1", "0", "#17", "#2", "#18", "2", "#17", "#17"}, 1, false},
    {"unknown code gives 0", {"5", "#40", "6"}, 0, false},
    // Left open by the operator table: what the edges of 32-bit arithmetic give.
    {"divide by zero", {"5", "#13", "0"}, 0, false},
    {"remainder by zero", {"5", "#12", "0"}, 0, false},
    {"minimum divided by -1 wraps", {"-2147483648", "#13", "-1"}, INT32_MIN, false},
    {"minimum remainder -1", {"-2147483648", "#12", "-1"}, 0, false},
    {"sum wraps", {"2147483647", "#11", "1"}, INT32_MIN, false},
    {"product wraps", {"65536", "#14", "65536"}, 0, false},
    {"negated minimum wraps", {"#15", "-2147483648"}, INT32_MIN, false},
    // Layouts that cannot be evaluated.
    {"operator without operands", {"#11"}, 0, true},
    {"binary code missing its right operand", {"1", "#11"}, 0, true},
    {"unclosed parenthesis", {"#18", "1", "#11", "2"}, 0, true},
    {"trailing parenthesis", {"1", "#11", "2", "#18"}, 0, true},
    {"closing parenthesis without opening", {"1", "#17", "2"}, 0, true},
    {"operands without operators", {"1", "2"}, 2, false},
};

}  // namespace

TEST(ExprEvaluator, Cases) {
  for (const Case& c : kCases) {
    expr_evaluator e;
    EXPECT_EQ(run(e, c.tokens), c.expected) << c.label;
    EXPECT_EQ(e.malformed(), c.malformed) << c.label;
  }
}

// The sequences are consumed: a second expression starts from nothing,
// also after a malformed one.
TEST(ExprEvaluator, ReusedAfterEvaluate) {
  expr_evaluator e;
  EXPECT_EQ(run(e, {"#18", "1"}), 0);
  EXPECT_TRUE(e.malformed());
  EXPECT_EQ(run(e, {"2", "#14", "3"}), 6);
  EXPECT_FALSE(e.malformed());
  // Both pops on the emptied sequences give 0, so nothing of 2 * 3 is left to leak into a later
  // expression.
  EXPECT_EQ(e.pop_operand(), 0);
  EXPECT_EQ(e.pop_operator(), 0);
}

TEST(ExprEvaluator, PopTakesTheLast) {
  expr_evaluator e;
  e.push_operand(1);
  e.push_operator(kExprOr);
  e.push_operand(0);
  e.push_operator(kExprAnd);
  EXPECT_EQ(e.pop_operator(), kExprAnd);
  EXPECT_EQ(e.pop_operand(), 0);
  // The pops left 1 and the or code, so the new 5 completes "1 or 5", which gives 1.
  e.push_operand(5);
  EXPECT_EQ(e.evaluate(), 1);
}

// Nesting costs no stack: a few thousand levels evaluate like one.
TEST(ExprEvaluator, DeepNesting) {
  const int depth = 3000;
  expr_evaluator e;
  for (int i = 0; i < depth; ++i) {
    e.push_operand(1);
    e.push_operator(kExprPlus);
    e.push_operator(kExprOpen);
  }
  e.push_operand(1);
  for (int i = 0; i < depth; ++i) e.push_operator(kExprClose);
  // The value is 1 + (1 + (... + 1)): 3000 ones in front of the parentheses and the innermost one
  // make 3001.
  EXPECT_EQ(e.evaluate(), depth + 1);
  EXPECT_FALSE(e.malformed());
}
