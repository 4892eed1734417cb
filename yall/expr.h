#pragma once
// An evaluator of integer expressions that the caller lays out in infix
// order: operand values in one sequence, operator codes in the other, with
// "(" and unary codes before the operand they govern and ")" after it. There
// is no parser; the message search pushes the 0/1 results of its items
// joined by "or" and "and".
//
// The code is also the precedence: a higher code binds tighter and no two
// codes share a level, so a - b + c is a - (b + c) and a / b * c is
// a / (b * c); equal codes apply left first.

#include <cstddef>
#include <cstdint>
#include <vector>

enum expr_code : uint8_t {
  kExprOr = 1,
  kExprAnd = 2,
  kExprXor = 3,         // (a XOR b) != 0
  kExprNotEqual = 4,
  kExprEqual = 5,
  kExprGreaterEqual = 6,
  kExprGreater = 7,
  kExprLessEqual = 8,
  kExprLess = 9,
  kExprMinus = 10,
  kExprPlus = 11,
  kExprModulo = 12,
  kExprDivide = 13,
  kExprMultiply = 14,
  kExprNegate = 15,     // unary minus
  kExprNot = 16,        // unary: 1 when the operand is 0
  kExprClose = 17,
  kExprOpen = 18,
};

class expr_evaluator {
 public:
  expr_evaluator();
  ~expr_evaluator();
  expr_evaluator(const expr_evaluator&) = delete;
  expr_evaluator& operator=(const expr_evaluator&) = delete;

  void push_operand(int32_t value);
  void push_operator(uint8_t code);
  // Take the last element off; 0 when the sequence is empty.
  uint8_t pop_operator();
  int32_t pop_operand();

  // The value of the expression; both sequences are consumed (empty after).
  // Arithmetic wraps at 32 bits; a division or remainder by 0 gives 0; codes
  // outside the table give 0 when applied. A layout that cannot be evaluated
  // (an operator without its operands, a "(" or ")" without its partner, no
  // operand at all) gives 0 and sets malformed().
  int32_t evaluate();
  // Whether the last evaluate() met a layout it could not evaluate.
  bool malformed() const { return malformed_; }

 private:
  bool reduce_once();
  bool apply(std::size_t op, std::size_t pos);

  std::vector<uint8_t> operators_;
  std::vector<int32_t> operands_;
  bool malformed_ = false;
};
