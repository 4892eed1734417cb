// The terminal key decoder: byte sequences to key-event records. Keys are
// described as a PC console reports them: virtual-key code, control-key state
// (Shift, left Alt, left Ctrl, enhanced key) and the character the key types
// in code page 437. The keyboard layer's translation table does the rest.
//
// Sequences understood: ESC + key (Alt); CSI and SS3 cursor, editing and
// function keys with xterm's modifier parameter; the Linux console's F1-F5
// (ESC [ [ A..E); rxvt's Home/End (7~ 8~), Shift arrows (CSI a..d) and Ctrl
// arrows (SS3 a..d); the keypad in application mode (SS3 j..y, M);
// modifyOtherKeys (CSI 27 ; mod ; code ~) and CSI-u (CSI code ; mod u).
// Other complete sequences (terminal replies, unknown keys) are dropped.

#include "yall/platform/terminal_keys.h"

namespace platform {

namespace {

constexpr uint8_t kEsc = 0x1B;
// A CSI or SS3 sequence that runs longer is no key; the cap keeps an endless
// one from piling up while it waits for its final byte.
constexpr size_t kMaxSequence = 256;

// Unicode of the code-page-437 characters 0x80-0xFF.
constexpr uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code-page-437 character of a code point beyond ASCII; 0 when there is
// none. Greek beta and mu are typed for the two glyphs that stand for them.
uint8_t cp437_of(uint32_t cp) {
  if (cp == 0x03B2) return 0xE1;
  if (cp == 0x03BC) return 0xE6;
  for (int i = 0; i < 128; ++i)
    if (kCp437High[i] == cp) return static_cast<uint8_t>(0x80 + i);
  return 0;
}

// xterm's modifier parameter: 1 + bits (1 Shift, 2 Alt, 4 Ctrl). Meta and
// the other bits have no key on a PC keyboard and are ignored.
uint32_t xterm_mods(int param) {
  if (param < 2) return 0;
  const int bits = param - 1;
  uint32_t m = 0;
  if (bits & 1) m |= kShift;
  if (bits & 2) m |= kLeftAlt;
  if (bits & 4) m |= kLeftCtrl;
  return m;
}

bool is_letter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(uint32_t c) { return c >= '0' && c <= '9'; }

// The key of CSI n ~ (vt220 and xterm numbering); 0 when n names none.
uint16_t tilde_key(int n) {
  switch (n) {
    case 1: case 7: return kVkHome;
    case 2: return kVkInsert;
    case 3: return kVkDelete;
    case 4: case 8: return kVkEnd;
    case 5: return kVkPrior;
    case 6: return kVkNext;
    case 11: case 12: case 13: case 14: case 15: return static_cast<uint16_t>(kVkF1 + n - 11);
    case 17: case 18: case 19: case 20: case 21: return static_cast<uint16_t>(kVkF1 + 5 + n - 17);
    case 23: case 24: return static_cast<uint16_t>(kVkF1 + 10 + n - 23);
    default: return 0;
  }
}

bool is_function_key(uint16_t vk) { return vk >= kVkF1 && vk < kVkF1 + 12; }

// The parsed parameters of a CSI sequence. A missing parameter is 0.
struct CsiParams {
  int value[8] = {};
  int sub[8] = {};  // the second field of a parameter given as a:b
  bool private_marker = false;
  bool intermediate = false;
};

}  // namespace

// ---- events ----------------------------------------------------------------------

void TerminalKeyDecoder::emit(uint16_t vk, uint32_t state, uint8_t ch) {
  events_.push_back(KeyEvent{true, vk, state, ch});
}

// A key named by the character it types (a plain byte, the code of
// modifyOtherKeys and CSI-u): the record a PC console gives for it.
void TerminalKeyDecoder::emit_code(uint32_t code, uint32_t mods) {
  const bool ctrl = (mods & kLeftCtrl) != 0;
  switch (code) {
    case 0x0D: emit(kVkReturn, mods, ctrl ? 0x0A : 0x0D); return;
    case 0x09: emit(kVkTab, mods, ctrl ? 0 : 0x09); return;
    case 0x1B: emit(kVkEscape, mods, 0x1B); return;
    case 0x08:
    case 0x7F: emit(kVkBack, mods, ctrl ? 0x7F : 0x08); return;
    case 0x20: emit(kVkSpace, mods, 0x20); return;
    default: break;
  }
  if (code < 0x20) {
    emit_control_byte(static_cast<uint8_t>(code), mods);
    return;
  }
  if (code < 0x7F) {
    const uint8_t c = static_cast<uint8_t>(code);
    if (is_letter(c)) {
      const uint8_t upper = c & 0xDF;
      emit(upper, mods, ctrl ? upper & 0x1F : (mods & kShift) ? upper : c);
    } else if (is_digit(c)) {
      emit(c, mods, ctrl ? (c == '6' ? 0x1E : 0) : c);
    } else if (!ctrl) {
      emit(0, mods, c);
    } else {
      // Ctrl with punctuation types a control character where the PC
      // keyboard has one (Ctrl-@ is Ctrl-2, Ctrl-^ is Ctrl-6); other
      // combinations type nothing and are left out.
      switch (c) {
        case '@': emit('2', mods, 0); break;
        case '^': emit('6', mods, 0x1E); break;
        case '[': emit(0, mods, 0x1B); break;
        case '\\': emit(0, mods, 0x1C); break;
        case ']': emit(0, mods, 0x1D); break;
        case '_':
        case '-': emit(0, mods, 0x1F); break;
        default: break;
      }
    }
    return;
  }
  if (const uint8_t c = cp437_of(code)) emit(0, mods, c);
}

// A control byte typed alone (or after ESC): Ctrl with the key that types it.
void TerminalKeyDecoder::emit_control_byte(uint8_t byte, uint32_t mods) {
  if (byte == backspace_) {
    emit(kVkBack, mods, 0x08);
    return;
  }
  switch (byte) {
    case 0x00: emit('2', mods | kLeftCtrl, 0); return;
    case 0x09: emit(kVkTab, mods, 0x09); return;
    case 0x0D: emit(kVkReturn, mods, 0x0D); return;
    case 0x1B: emit(kVkEscape, mods, 0x1B); return;
    case 0x1C:
    case 0x1D:
    case 0x1F: emit(0, mods | kLeftCtrl, byte); return;
    case 0x1E: emit('6', mods | kLeftCtrl, 0x1E); return;
    // The one of 0x08 and 0x7F that is not the backspace byte.
    case 0x7F: emit(kVkBack, mods | kLeftCtrl, 0x7F); return;
    default: emit(static_cast<uint16_t>('A' + byte - 1), mods | kLeftCtrl, byte); return;
  }
}

// ---- decoding ---------------------------------------------------------------------

// Each decode function looks at the bytes at p and returns how many it used
// (at least 1), or 0 when they may be the start of a longer key and more
// bytes are to come. With final set (the timeout passed) nothing waits:
// an unfinished tail is decided or dropped.

size_t TerminalKeyDecoder::decode(const uint8_t* p, size_t n, bool final) {
  if (p[0] != kEsc) return decode_plain(p, n, final, 0);
  if (n == 1) {
    if (!final) return 0;
    emit(kVkEscape, 0, 0x1B);
    return 1;
  }
  if (p[1] == '[') return decode_csi(p, n, final, 0);
  if (p[1] == 'O') return decode_ss3(p, n, final, 0);
  if (p[1] == kEsc) {
    // ESC ESC [ ... and ESC ESC O ...: some terminals' Alt with a cursor key.
    if (n == 2 && !final) return 0;
    if (n > 2 && (p[2] == '[' || p[2] == 'O')) {
      const size_t used = p[2] == '[' ? decode_csi(p + 1, n - 1, final, kLeftAlt)
                                      : decode_ss3(p + 1, n - 1, final, kLeftAlt);
      return used ? used + 1 : 0;
    }
    emit(kVkEscape, kLeftAlt, 0x1B);
    return 2;
  }
  const size_t used = decode_plain(p + 1, n - 1, final, kLeftAlt);
  return used ? used + 1 : 0;
}

size_t TerminalKeyDecoder::decode_plain(const uint8_t* p, size_t n, bool final, uint32_t mods) {
  const uint8_t b = p[0];
  if (b < 0x20 || b == 0x7F) {
    emit_control_byte(b, mods);
    return 1;
  }
  if (b < 0x80) {
    emit_code(b, mods);
    return 1;
  }
  // UTF-8. A byte that cannot start a character is dropped; so is a broken
  // or overlong sequence and a surrogate.
  const size_t len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  if (len == 0) return 1;
  uint32_t cp = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
  for (size_t k = 1; k < len; ++k) {
    if (k >= n) return final ? n : 0;
    if ((p[k] & 0xC0) != 0x80) return k;
    cp = (cp << 6) | (p[k] & 0x3F);
  }
  const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return len;
  emit_code(cp, mods);
  return len;
}

bool TerminalKeyDecoder::emit_cursor_final(uint8_t final_byte, uint32_t m) {
  switch (final_byte) {
    case 'A': emit(kVkUp, m | kEnhancedKey, 0); break;
    case 'B': emit(kVkDown, m | kEnhancedKey, 0); break;
    case 'C': emit(kVkRight, m | kEnhancedKey, 0); break;
    case 'D': emit(kVkLeft, m | kEnhancedKey, 0); break;
    case 'H': emit(kVkHome, m | kEnhancedKey, 0); break;
    case 'F': emit(kVkEnd, m | kEnhancedKey, 0); break;
    case 'E': emit(kVkClear, m, 0); break;
    case 'P': case 'Q': case 'R': case 'S': emit(static_cast<uint16_t>(kVkF1 + final_byte - 'P'), m, 0); break;
    default: return false;
  }
  return true;
}

size_t TerminalKeyDecoder::decode_csi(const uint8_t* p, size_t n, bool final, uint32_t mods) {
  if (n == 2) {
    if (!final) return 0;
    emit_code('[', mods | kLeftAlt);
    return 2;
  }
  if (p[2] == '[') {
    // The Linux console's F1-F5.
    if (n == 3) return final ? 3 : 0;
    if (p[3] >= 'A' && p[3] <= 'E') emit(static_cast<uint16_t>(kVkF1 + p[3] - 'A'), mods, 0);
    return 4;
  }

  CsiParams c;
  int index = 0;
  int field = 0;
  size_t i = 2;
  uint8_t final_byte = 0;
  for (; i < n; ++i) {
    const uint8_t b = p[i];
    if (i >= kMaxSequence) return i;
    if (b >= '0' && b <= '9') {
      int& v = field == 0 ? c.value[index] : c.sub[index];
      if (field < 2 && v < 100000) v = v * 10 + (b - '0');
    } else if (b == ';') {
      if (index < 7) ++index;
      field = 0;
    } else if (b == ':') {
      ++field;
    } else if (b >= 0x3C && b <= 0x3F) {
      c.private_marker = true;
    } else if (b >= 0x20 && b <= 0x2F) {
      c.intermediate = true;
    } else if (b >= 0x40 && b <= 0x7E) {
      final_byte = b;
      break;
    } else {
      // A byte that cannot be part of the sequence: what came before it is
      // no key; ESC [ alone is Alt-[.
      if (i == 2) {
        emit_code('[', mods | kLeftAlt);
        return 2;
      }
      return i;
    }
  }
  if (!final_byte) return final ? n : 0;
  const size_t used = i + 1;
  // Replies to queries and mode reports are not keys.
  if (c.private_marker || c.intermediate) return used;

  const uint32_t m = mods | xterm_mods(c.value[1]);
  if (emit_cursor_final(final_byte, m)) return used;
  switch (final_byte) {
    case 'Z': emit(kVkTab, m | kShift, 0x09); break;
    // rxvt: Shift with the arrows.
    case 'a': emit(kVkUp, mods | kShift | kEnhancedKey, 0); break;
    case 'b': emit(kVkDown, mods | kShift | kEnhancedKey, 0); break;
    case 'c': emit(kVkRight, mods | kShift | kEnhancedKey, 0); break;
    case 'd': emit(kVkLeft, mods | kShift | kEnhancedKey, 0); break;
    case 'u':
      // CSI code ; mod : event u. Event 3 is a key release.
      if (c.sub[1] != 3 && c.value[0] != 0) emit_code(static_cast<uint32_t>(c.value[0]), m);
      break;
    case '~':
    case '^':
    case '@': {
      if (final_byte == '~' && c.value[0] == 27) {
        // modifyOtherKeys: CSI 27 ; mod ; code ~
        if (c.value[2] != 0) emit_code(static_cast<uint32_t>(c.value[2]), m);
        break;
      }
      const uint16_t vk = tilde_key(c.value[0]);
      if (!vk) break;
      // rxvt's forms: ^ for Ctrl, @ for Ctrl with Shift.
      uint32_t km = m;
      if (final_byte == '^') km |= kLeftCtrl;
      if (final_byte == '@') km |= kLeftCtrl | kShift;
      emit(vk, is_function_key(vk) ? km : km | kEnhancedKey, 0);
      break;
    }
    default: break;
  }
  return used;
}

size_t TerminalKeyDecoder::decode_ss3(const uint8_t* p, size_t n, bool final, uint32_t mods) {
  if (n == 2) {
    if (!final) return 0;
    emit_code('O', mods | kLeftAlt);
    return 2;
  }
  // An optional modifier (ESC O 5 A, ESC O 1 ; 5 A) before the final byte.
  int param[2] = {};
  int index = 0;
  size_t i = 2;
  for (; i < n && ((p[i] >= '0' && p[i] <= '9') || p[i] == ';'); ++i) {
    if (i >= kMaxSequence) return i;
    if (p[i] == ';') {
      index = 1;
    } else if (param[index] < 100000) {
      param[index] = param[index] * 10 + (p[i] - '0');
    }
  }
  if (i == n) return final ? n : 0;
  const uint8_t b = p[i];
  const uint32_t m = mods | xterm_mods(param[index]);
  const bool plain = (m & (kShift | kLeftAlt | kLeftCtrl)) == 0;
  if (emit_cursor_final(b, m)) return i + 1;
  switch (b) {
    // rxvt: Ctrl with the arrows.
    case 'a': emit(kVkUp, m | kLeftCtrl | kEnhancedKey, 0); break;
    case 'b': emit(kVkDown, m | kLeftCtrl | kEnhancedKey, 0); break;
    case 'c': emit(kVkRight, m | kLeftCtrl | kEnhancedKey, 0); break;
    case 'd': emit(kVkLeft, m | kLeftCtrl | kEnhancedKey, 0); break;
    // The keypad in application mode. With a modifier the keys carry no
    // character, so the table's Shift, Ctrl and Alt codes apply.
    case 'M': emit(kVkReturn, m | kEnhancedKey, (m & kLeftCtrl) ? 0x0A : 0x0D); break;
    case 'j': emit(kVkMultiply, m, plain ? '*' : 0); break;
    case 'k': emit(kVkAdd, m, plain ? '+' : 0); break;
    case 'l': emit(kVkSeparator, m, plain ? ',' : 0); break;
    case 'm': emit(kVkSubtract, m, plain ? '-' : 0); break;
    case 'n': emit(kVkDecimal, m, plain ? '.' : 0); break;
    case 'o': emit(kVkDivide, m | kEnhancedKey, plain ? '/' : 0); break;
    case 'X': emit(0, m, '='); break;
    default:
      if (b >= 'p' && b <= 'y') {
        emit(static_cast<uint16_t>(kVkNumpad0 + b - 'p'), m, plain ? static_cast<uint8_t>('0' + b - 'p') : 0);
        break;
      }
      // Not a key: ESC O alone is Alt-O and the byte is read on its own.
      if (i == 2) {
        emit_code('O', mods | kLeftAlt);
        return 2;
      }
      break;
  }
  return i + 1;
}

// ---- the byte stream ----------------------------------------------------------------

void TerminalKeyDecoder::run(bool final) {
  while (!pending_.empty()) {
    const size_t used = decode(reinterpret_cast<const uint8_t*>(pending_.data()), pending_.size(), final);
    if (used == 0) break;
    pending_.erase(0, used < pending_.size() ? used : pending_.size());
  }
}

void TerminalKeyDecoder::feed(const void* bytes, size_t count, uint64_t now_ms) {
  // A tail that has waited long enough is decided before new bytes can
  // join it.
  expire(now_ms);
  if (count == 0) return;
  pending_.append(static_cast<const char*>(bytes), count);
  last_byte_ms_ = now_ms;
  run(false);
}

void TerminalKeyDecoder::expire(uint64_t now_ms) {
  if (pending_.empty() || waited_since_last_byte(now_ms) < kEscapeTimeoutMs) return;
  run(true);
}

int64_t TerminalKeyDecoder::expires_in(uint64_t now_ms) const {
  if (pending_.empty()) return -1;
  const uint64_t waited = waited_since_last_byte(now_ms);
  return waited >= kEscapeTimeoutMs ? 0 : static_cast<int64_t>(kEscapeTimeoutMs - waited);
}

bool TerminalKeyDecoder::peek(KeyEvent& out) const {
  if (events_.empty()) return false;
  out = events_.front();
  return true;
}

bool TerminalKeyDecoder::take(KeyEvent& out) {
  if (events_.empty()) return false;
  out = events_.front();
  events_.pop_front();
  return true;
}

void TerminalKeyDecoder::clear() {
  pending_.clear();
  events_.clear();
}

}  // namespace platform
