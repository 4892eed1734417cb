#pragma once
// Helpers for tables of in-place text operations.

#include <cstring>
#include <string>

// An in-place operation on a copy of input in a roomy buffer.
template <typename Fn>
std::string in_place(const std::string& input, Fn fn) {
  char buf[1024] = {};
  std::memcpy(buf, input.data(), input.size());
  fn(buf);
  return buf;
}

struct TextCase {
  const char* label;
  const char* input;
  const char* expected;
};
