// TranslateText: a text through a translation table, with the escapes of
// the I51 and mnemonic conventions, quoted-printable escapes and composed
// characters resolved on the way.

#include "app/text/charset.h"

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The output side: never past the room, never a zero byte.
class Output {
 public:
  Output(char* out, size_t size) : start_(out), at_(out), room_(size - 1) {}
  void put(uint8_t c) {
    if (!c || !room_) return;
    *at_++ = static_cast<char>(c);
    --room_;
  }
  void put_results(const uint8_t* results, int count) {
    for (int i = 0; i < count && i < 3; ++i) put(results[i]);
  }
  // An escape entry's results end at their first zero.
  void put_escape(const EscapeEntry& entry) {
    for (int i = 0; i < 3 && entry.output[i]; ++i) put(entry.output[i]);
  }
  // A composed character takes the place of the base character before it.
  void replace_last(const EscapeEntry& entry) {
    if (at_ > start_) {
      --at_;
      ++room_;
    }
    put_escape(entry);
  }
  char* finish() {
    *at_ = 0;
    return at_;
  }

 private:
  char* start_;
  char* at_;
  size_t room_;  // characters that still fit before the terminator
};

}  // namespace

char* TranslateTextBounded(char* out, size_t size, const char* in, uint32_t level, const CharsetTable* table,
                           int qp, int i51) {
  if (size == 0) return out;
  Output o(out, size);
  if (!table) {
    for (const char* p = in; *p; ++p) o.put(static_cast<uint8_t>(*p));
    return o.finish();
  }
  const bool apply = (level & 3) != 0;
  const char* p = in;
  while (*p) {
    const char c = *p;
    if (c == 0x02 || c == 0x1D) {
      const EscapeSet set = c == 0x02 ? kEscapeI51 : kEscapeMnemonic;
      const bool enabled = (c == 0x1D || i51) && translation_state().escapes[set];
      if (!enabled || !p[1]) {
        ++p;  // only the escape character goes
        continue;
      }
      const EscapeEntry* entry = p[2] ? LookupEscape(set, p[1], p[2]) : nullptr;
      if (entry) {
        o.put_escape(*entry);
        p += 3;
      } else {
        p += 2;  // the second key character is translated as usual
      }
      continue;
    }
    uint8_t value = static_cast<uint8_t>(c);
    if (c == '=' && qp && hex_value(p[1]) >= 0 && hex_value(p[2]) >= 0) {
      value = static_cast<uint8_t>(hex_value(p[1]) * 16 + hex_value(p[2]));
      p += 3;
    } else if (value == kSoftCr) {
      if (translation_state().escapes[kEscapeComposed] && IsSoftCr(c) && p > in && !IsSpaceChar(p[-1]) && p[1] &&
          !IsSpaceChar(p[1])) {
        if (const EscapeEntry* entry = LookupEscape(kEscapeComposed, p[-1], p[1])) {
          o.replace_last(*entry);
          p += 2;
          continue;
        }
      }
      o.put(value);
      ++p;
      continue;
    } else {
      ++p;
    }
    if (apply)
      o.put_results(table->entries[value].output, table->entries[value].count);
    else
      o.put(value);
  }
  return o.finish();
}

char* TranslateText(char* out, const char* in, uint32_t level, const CharsetTable* table, int qp, int i51) {
  return TranslateTextBounded(out, static_cast<size_t>(-1), in, level, table, qp, i51);
}
