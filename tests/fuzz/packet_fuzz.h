#pragma once
// What the QWK and SOUP packet fuzz targets share: the input as an open
// stream (in memory), and the check that aborts on a broken promise.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace packetfuzz {

// A read-only stream over the bytes; null for an empty input, which
// fmemopen cannot give (the targets skip it).
inline FILE* open_bytes(const uint8_t* data, size_t size) {
  return size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
}

inline void check(bool ok, const char* target, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s fuzz: %s\n", target, what);
  std::abort();
}

}  // namespace packetfuzz
