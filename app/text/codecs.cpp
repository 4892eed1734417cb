// The base64 and quoted-printable text codecs and the uuencode line
// encoder. Both decoders write at most one byte per input character behind
// the read position, which is what lets a caller size the output by the
// input and decode in place.

#include "app/text/codecs.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> make_base64_values() {
  std::array<int8_t, 256> values{};
  for (int8_t& v : values) v = kInvalid;
  for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<int8_t>(i);
  return values;
}
constexpr std::array<int8_t, 256> kBase64Values = make_base64_values();

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

char* base64_engine::decode(char* out, const char* in) const {
  uint32_t bits = 0;
  int pending = 0;
  for (; *in; ++in) {
    int8_t v = kBase64Values[static_cast<unsigned char>(*in)];
    if (v == kInvalid) break;
    bits = (bits << 6 | static_cast<uint32_t>(v)) & 0xFFF;  // never more than 12 bits pending
    pending += 6;
    if (pending >= 8) {
      pending -= 8;
      *out++ = static_cast<char>(bits >> pending);
    }
  }
  *out = 0;
  return out;
}

char* base64_engine::encode(char* out, const void* data, size_t count) const {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (; count >= 3; count -= 3, p += 3) {
    *out++ = kBase64Alphabet[p[0] >> 2];
    *out++ = kBase64Alphabet[(p[0] & 0x03) << 4 | p[1] >> 4];
    *out++ = kBase64Alphabet[(p[1] & 0x0F) << 2 | p[2] >> 6];
    *out++ = kBase64Alphabet[p[2] & 0x3F];
  }
  if (count) {
    unsigned second = count == 2 ? p[1] : 0;
    *out++ = kBase64Alphabet[p[0] >> 2];
    *out++ = kBase64Alphabet[(p[0] & 0x03) << 4 | second >> 4];
    *out++ = count == 2 ? kBase64Alphabet[(second & 0x0F) << 2] : '=';
    *out++ = '=';
  }
  *out = 0;
  return out;
}

char* uuencode_line(char* out, const void* data, size_t count) {
  if (count > kUuLineBytes) count = kUuLineBytes;
  auto uu = [](unsigned v) { return v ? static_cast<char>(v + 32) : '`'; };
  unsigned char chunk[kUuLineBytes] = {};
  if (count) std::memcpy(chunk, data, count);
  *out++ = uu(static_cast<unsigned>(count));
  for (size_t i = 0; i < count; i += 3) {
    *out++ = uu(chunk[i] >> 2);
    *out++ = uu((chunk[i] & 0x03) << 4 | chunk[i + 1] >> 4);
    *out++ = uu((chunk[i + 1] & 0x0F) << 2 | chunk[i + 2] >> 6);
    *out++ = uu(chunk[i + 2] & 0x3F);
  }
  *out = 0;
  return out;
}

char* quoted_printable_engine::decode(char* out, const char* in) const {
  while (*in) {
    // The second digit is looked at only when the first is one, so a "="
    // at the end never reads past the terminator.
    int high = in[0] == '=' ? hex_value(in[1]) : -1;
    int low = high >= 0 ? hex_value(in[2]) : -1;
    if (low >= 0) {
      *out++ = static_cast<char>(high << 4 | low);
      in += 3;
    } else {
      *out++ = *in++;
    }
  }
  *out = 0;
  return out;
}
