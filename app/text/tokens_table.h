#pragma once
// The table of @-tokens, shared by the expansion (tokens.cpp) and the table
// of values (tokens_values.cpp). Not for use outside the token code.

#include <cstddef>
#include <cstdint>
#include <string>

class Area;
struct AreaContext;
struct MsgRecord;

// What the values of one expansion are taken from.
struct TokenScope {
  int32_t mode;
  const MsgRecord& message;
  const MsgRecord& source;
  uint32_t area_id;
  const Area& current;
  const AreaContext& context;  // the current area's, or an empty one
};

struct TokenRow {
  const char* name;  // with its "@"
  std::string (*value)(const TokenScope& scope);
};

// The rows in the order in which they are tried.
const TokenRow* TokenRows(size_t* count);
