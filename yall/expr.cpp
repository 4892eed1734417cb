// Evaluation by repeated reduction: each pass scans the operator codes from
// the left and applies the first one that binds at least as tightly as its
// right neighbour, then starts over. There is no recursion, so the depth of
// nesting is limited only by memory.

#include "yall/expr.h"

namespace {

bool is_unary(uint8_t code) { return code == kExprNegate || code == kExprNot; }

// Signed 32-bit arithmetic that wraps instead of overflowing.
int32_t wrap(uint32_t v) { return static_cast<int32_t>(v); }

int32_t binary(uint8_t code, int32_t a, int32_t b) {
  uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
  switch (code) {
    case kExprOr: return a != 0 || b != 0;
    case kExprAnd: return a != 0 && b != 0;
    case kExprXor: return (a ^ b) != 0;
    case kExprNotEqual: return a != b;
    case kExprEqual: return a == b;
    case kExprGreaterEqual: return a >= b;
    case kExprGreater: return a > b;
    case kExprLessEqual: return a <= b;
    case kExprLess: return a < b;
    case kExprMinus: return wrap(ua - ub);
    case kExprPlus: return wrap(ua + ub);
    case kExprMultiply: return wrap(ua * ub);
    // INT32_MIN / -1 does not fit: it wraps to INT32_MIN (and leaves 0).
    case kExprModulo:
      if (b == 0 || b == -1) return 0;
      return a % b;
    case kExprDivide:
      if (b == 0) return 0;
      if (b == -1) return wrap(0u - ua);
      return a / b;
    default: return 0;
  }
}

}  // namespace

expr_evaluator::expr_evaluator() = default;
expr_evaluator::~expr_evaluator() = default;

void expr_evaluator::push_operand(int32_t value) { operands_.push_back(value); }
void expr_evaluator::push_operator(uint8_t code) { operators_.push_back(code); }

uint8_t expr_evaluator::pop_operator() {
  if (operators_.empty()) return 0;
  uint8_t code = operators_.back();
  operators_.pop_back();
  return code;
}

int32_t expr_evaluator::pop_operand() {
  if (operands_.empty()) return 0;
  int32_t value = operands_.back();
  operands_.pop_back();
  return value;
}

// Applies operator `op` at operand `pos`; false when the operands it needs
// are not there. A parenthesis is never applied in a balanced layout (a
// matched pair meets and is removed first), so one that comes up is a ")"
// without its "(".
bool expr_evaluator::apply(std::size_t op, std::size_t pos) {
  uint8_t code = operators_[op];
  if (code == kExprOpen || code == kExprClose) return false;
  if (is_unary(code)) {
    if (pos >= operands_.size()) return false;
    int32_t a = operands_[pos];
    operands_[pos] = code == kExprNegate ? wrap(0u - static_cast<uint32_t>(a)) : a == 0;
  } else {
    if (pos + 1 >= operands_.size()) return false;
    operands_[pos] = binary(code, operands_[pos], operands_[pos + 1]);
    operands_.erase(operands_.begin() + static_cast<std::ptrdiff_t>(pos) + 1);
  }
  operators_.erase(operators_.begin() + static_cast<std::ptrdiff_t>(op));
  return true;
}

// One pass: removes an empty "()" pair or applies one code. False when the
// pass can do neither, which only a malformed layout leads to.
bool expr_evaluator::reduce_once() {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < operators_.size(); ++i) {
    uint8_t code = operators_[i];
    bool last = i + 1 == operators_.size();
    uint8_t next = last ? 0 : operators_[i + 1];
    if (code == kExprOpen && next == kExprClose) {
      operators_.erase(operators_.begin() + static_cast<std::ptrdiff_t>(i),
                       operators_.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      return true;
    }
    if (code == kExprOpen) continue;
    // A unary code governs the operand at pos, so stepping past it to a
    // tighter code (another unary one or "(") must not move pos: "-!a" is
    // -(!a), and the operand that "!" needs is the same one.
    if (is_unary(code) && !last && (next == kExprOpen || is_unary(next))) continue;
    if (last || next <= code || next == kExprClose) return apply(i, pos);
    ++pos;
  }
  return false;
}

int32_t expr_evaluator::evaluate() {
  malformed_ = false;
  while (!operators_.empty() && !operands_.empty()) {
    if (!reduce_once()) {
      malformed_ = true;
      break;
    }
  }
  int32_t result = 0;
  if (!operators_.empty() || operands_.empty()) {
    malformed_ = true;
  } else {
    result = operands_.back();
  }
  operators_.clear();
  operands_.clear();
  return result;
}
