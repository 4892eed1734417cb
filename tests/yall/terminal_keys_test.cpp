// The terminal key decoder, end to end: the bytes xterm and its kin send for
// a key, decoded and read through the keyboard layer, give the PC key codes.
// Then the decoder's timing (the lone Esc, sequences split across reads).

#include "yall/platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "yall/keyboard.h"
#include "yall/platform/clock.h"

namespace {

using platform::KeyEvent;
using platform::TerminalKeyDecoder;
using Keys = std::vector<KeyCode>;

// Being std::string objects, the two introducers can be joined with `+` to a literal, a char or a
// C string, as in `kCsi + "1;5A"` or `kCsi + k.final_byte`. With plain literals the first would
// not compile and the second would be pointer arithmetic.
const std::string kCsi = "\x1b[";
const std::string kSs3 = "\x1bO";

// The keys the keyboard layer reads from the events decoded from bytes, all
// fed at once and the timeout passed.
Keys keys_of(const std::string& bytes, uint8_t backspace = 0x7F) {
  // A fresh decoder for each call keeps an unfinished sequence in one row from joining the bytes
  // of the next.
  TerminalKeyDecoder decoder;
  // The choice has to be made before feeding, because complete sequences are decoded as they are
  // fed.
  decoder.set_backspace_byte(backspace);
  decoder.feed(bytes.data(), bytes.size(), 1000);
  // Expiry counts from the time of the feed, and the exact limit is enough: a lone Esc fed at 1000
  // becomes a key here. Without this step the rows that end in a bare Esc, "ESC [" or "ESC O"
  // would yield no key.
  decoder.expire(1000 + TerminalKeyDecoder::kEscapeTimeoutMs);
  platform::ScriptedKeySource source;
  KeyEvent e;
  while (decoder.take(e)) source.push(e);
  // The keyboard layer reads through a global pointer, which now refers to a local object. It must
  // be reset before this function returns, or later reads would go through a dangling pointer.
  platform::set_key_source(&source);
  Keys out;
  // A peek of 0 while events are pending means an event without a key code, such as Ctrl-1.
  // Skipping the read leaves that row's list empty, and the loop ends only because such a peek
  // also removes the event.
  while (source.pending())
    if (KbdPeekKey() != 0) out.push_back(KbdReadKey(0));
  platform::set_key_source(nullptr);
  return out;
}

// Makes the bytes readable in failure messages, so that ESC [ A shows as \x1B[A. The loop variable
// is unsigned because a signed 0xC3 would be negative and print as FFFFFFC3.
std::string printable(const std::string& bytes) {
  std::string s;
  for (unsigned char c : bytes) {
    char hex[8];
    if (c < 0x20 || c >= 0x7F) {
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s += hex;
    } else {
      s += static_cast<char>(c);
    }
  }
  return s;
}

// An empty key list expects the bytes to give no key at all. The byte string stops at the first
// NUL when built from a literal, so the NUL row has to use the count constructor.
struct Row {
  const char* label;
  std::string bytes;
  Keys keys;
};

// A mismatch does not stop the loop, so one run shows every failing row with its label and bytes.
void expect_rows(const std::vector<Row>& rows, uint8_t backspace = 0x7F) {
  for (const Row& r : rows) EXPECT_EQ(keys_of(r.bytes, backspace), r.keys) << r.label << ": " << printable(r.bytes);
}

// xterm's modifier parameters.
const char* const kModShift = "2";
// The parameter is 1 plus a sum of bits: Shift 1, Alt 2, Ctrl 4. Alt is therefore 3 and Ctrl 5,
// and combinations add up: Ctrl-Shift is 6 and Ctrl-Alt 7.
const char* const kModAlt = "3";
const char* const kModCtrl = "5";

// Scan codes of the letters a-z on a US layout.
const uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// ---- plain terminals ---------------------------------------------------------------

TEST(TerminalKeys, PlainBytes) {
  // A key code has the scan code in its high byte and the character in its low byte: 'a' is scan
  // 0x1E and character 0x61, giving 0x1E61. Digits are expected with a zero high byte, so '5' is
  // 0x0035. The scan code is what separates Backspace (0x0E08) from Ctrl-H (0x2308), which share
  // character 8.
  expect_rows({
      {"nothing", "", {}},
      {"lone Esc after its timeout", "\x1b", {0x011B}},
      {"letter", "a", {0x1E61}},
      {"capital", "A", {0x1E41}},
      {"digit", "5", {0x0035}},
      {"space", " ", {0x3920}},
      {"punctuation", "!^~", {0x0221, 0x075E, 0x297E}},
      {"Enter", "\r", {0x1C0D}},
      {"Tab", "\t", {0x0F09}},
      {"Backspace", "\x7f", {0x0E08}},
      {"Ctrl-H", "\x08", {0x2308}},
      {"Ctrl-J", "\n", {0x240A}},
      {"Ctrl-@ (Ctrl-Space, Ctrl-2)", std::string(1, '\0'), {0x0300}},
      {"Ctrl-\\", "\x1c", {0x2B1C}},
      {"Ctrl-]", "\x1d", {0x1B1D}},
      {"Ctrl-^ (Ctrl-6)", "\x1e", {0x071E}},
      {"Ctrl-_", "\x1f", {0x0C1F}},
      {"Shift-Tab", kCsi + "Z", {0x0F00}},
      {"several keys", "ab\r", {0x1E61, 0x3062, 0x1C0D}},
  });
}

TEST(TerminalKeys, CtrlLetters) {
  // The control bytes 1 to 26 stand for a to z, hence index b - 1 in the scan table. Byte 3 is
  // 'c', scan 0x2E, giving 0x2E03. Byte 27 is Esc and stays out of the range.
  for (int b = 1; b <= 26; ++b) {
    const char letter = static_cast<char>('a' + b - 1);
    KeyCode expected = static_cast<KeyCode>(kLetterScan[b - 1] << 8 | b);
    // A plain terminal sends the same byte for both keys, so the decoder has to settle on one.
    // Only the reported forms, tested further down, give Ctrl-I (0x1709) and Ctrl-M (0x320D) codes
    // of their own.
    if (b == 9) expected = 0x0F09;   // Ctrl-I is Tab
    if (b == 13) expected = 0x1C0D;  // Ctrl-M is Enter
    EXPECT_EQ(keys_of(std::string(1, static_cast<char>(b))), Keys{expected}) << "Ctrl-" << letter;
  }
}

TEST(TerminalKeys, AltKeysAreEscPrefixed) {
  for (int i = 0; i < 26; ++i) {
    // Alt codes have no character, so the low byte is zero, and the capital gives the same code as
    // the small letter: both ESC x and ESC X are 0x2D00.
    const KeyCode expected = static_cast<KeyCode>(kLetterScan[i] << 8);
    EXPECT_EQ(keys_of(std::string("\x1b") + static_cast<char>('a' + i)), Keys{expected}) << "Alt-" << char('a' + i);
    EXPECT_EQ(keys_of(std::string("\x1b") + static_cast<char>('A' + i)), Keys{expected}) << "Alt-" << char('A' + i);
  }
  // Indexed by digit, while the codes follow the keyboard row: 1 to 9 run from 0x7800 to 0x8000
  // and 0 comes last with 0x8100. That puts the highest code first.
  const KeyCode alt_digits[10] = {0x8100, 0x7800, 0x7900, 0x7A00, 0x7B00, 0x7C00, 0x7D00, 0x7E00, 0x7F00, 0x8000};
  for (int d = 0; d < 10; ++d)
    EXPECT_EQ(keys_of(std::string("\x1b") + static_cast<char>('0' + d)), Keys{alt_digits[d]}) << "Alt-" << d;
  // ESC [ and ESC O are both Alt keys and introducers of longer sequences. They count as Alt keys
  // when the timeout passes or when the next byte cannot continue the sequence. In that case the
  // next byte is decoded as well: ESC [ 0x01 gives Alt-[ and then Ctrl-A.
  expect_rows({
      {"Alt-X", "\x1bx", {0x2D00}},
      {"Alt-Enter", "\x1b\r", {0xA600}},
      {"Alt-Tab", "\x1b\t", {0xA500}},
      {"Alt-Backspace", "\x1b\x7f", {0x0E00}},
      {"Alt-Esc", "\x1b\x1b", {0x0100}},
      {"Alt-Ctrl-A", "\x1b\x01", {0x1E00}},
      {"Alt with punctuation types it", "\x1b,", {0x332C}},
      {"Alt-[ alone", "\x1b[", {0x1A5B}},
      {"Alt-O alone", "\x1bO", {0x1800}},
      {"Alt-Up as ESC ESC CSI", "\x1b\x1b[A", {0x9800}},
      {"Alt-F1 as ESC ESC SS3", "\x1b\x1bOP", {0x6800}},
      {"Alt-[ then a control byte", "\x1b[\x01", {0x1A5B, 0x1E01}},
      {"Alt-O then a byte that ends no SS3", "\x1bO\r", {0x1800, 0x1C0D}},
  });
}

// The cursor and editing keys: {name, CSI/SS3 final or the number before ~,
// plain, Shift, Ctrl, Alt}.
struct NavKey {
  const char* name;
  // When this is set the test writes the parameter 1 itself and does not read `number`.
  char final_byte;  // 0: a ~ key
  int number;
  // The order is plain, Shift, Ctrl, Alt and must match the `mods` array of the test. It is not
  // the numeric order of the modifier parameters, where Alt (3) comes before Ctrl (5).
  KeyCode codes[4];
};
// Home and End appear twice because terminals send them either with a final letter or as a ~
// number; both spellings must give the same codes. The Shift column repeats the plain one
// throughout.
const NavKey kNavKeys[] = {
    {"Up", 'A', 1, {0x4800, 0x4800, 0x8D00, 0x9800}},
    {"Down", 'B', 1, {0x5000, 0x5000, 0x9100, 0xA000}},
    {"Right", 'C', 1, {0x4D00, 0x4D00, 0x7400, 0x9D00}},
    {"Left", 'D', 1, {0x4B00, 0x4B00, 0x7300, 0x9B00}},
    {"Home", 'H', 1, {0x4700, 0x4700, 0x7700, 0x9700}},
    {"End", 'F', 1, {0x4F00, 0x4F00, 0x7500, 0x9F00}},
    {"Home~", 0, 1, {0x4700, 0x4700, 0x7700, 0x9700}},
    {"Insert", 0, 2, {0x5200, 0x5200, 0x9200, 0xA200}},
    {"Delete", 0, 3, {0x5300, 0x5300, 0x9300, 0xA300}},
    {"End~", 0, 4, {0x4F00, 0x4F00, 0x7500, 0x9F00}},
    {"PgUp", 0, 5, {0x4900, 0x4900, 0x8400, 0x9900}},
    {"PgDn", 0, 6, {0x5100, 0x5100, 0x7600, 0xA100}},
};

TEST(TerminalKeys, CursorAndEditingKeysWithModifiers) {
  // Parallel to the columns of `codes`. The null entry means no modifier and is tested before each
  // use, since appending a null C string to a std::string is undefined.
  const char* const mods[4] = {nullptr, kModShift, kModCtrl, kModAlt};
  for (const NavKey& k : kNavKeys) {
    for (int m = 0; m < 4; ++m) {
      std::vector<std::string> forms;
      if (k.final_byte) {
        if (!mods[m]) {
          // An unmodified key has two spellings, CSI for the normal cursor mode and SS3 for the
          // application mode, and both are tried.
          forms.push_back(kCsi + k.final_byte);
          forms.push_back(kSs3 + k.final_byte);
        } else {
          // The 1 only fills the first parameter so that the modifier can be the second: Ctrl-Up
          // is ESC [ 1 ; 5 A and gives 0x8D00.
          forms.push_back(kCsi + "1;" + mods[m] + k.final_byte);
        }
      } else {
        const std::string n = std::to_string(k.number);
        // Here the first parameter names the key, so Ctrl-PgUp is ESC [ 5 ; 5 ~ and gives 0x8400:
        // the first 5 is the key, the second the modifier.
        forms.push_back(mods[m] ? kCsi + n + ";" + mods[m] + "~" : kCsi + n + "~");
      }
      for (const std::string& bytes : forms)
        EXPECT_EQ(keys_of(bytes), Keys{k.codes[m]}) << k.name << " mod " << m << ": " << printable(bytes);
    }
  }
  // With several modifiers one column wins: Alt over Ctrl, and Ctrl over Shift. The rxvt rows
  // carry the modifier in the final byte instead of a parameter: a small letter for Shift after
  // CSI and for Ctrl after SS3, and ^ in place of ~ for Ctrl.
  expect_rows({
      {"Ctrl-Shift takes the Ctrl code", kCsi + "1;6D", {0x7300}},
      {"Ctrl-Alt takes the Alt code", kCsi + "1;7A", {0x9800}},
      {"rxvt Home", kCsi + "7~", {0x4700}},
      {"rxvt End", kCsi + "8~", {0x4F00}},
      {"rxvt Shift-Up", kCsi + "a", {0x4800}},
      {"rxvt Ctrl-Left", kSs3 + "d", {0x7300}},
      {"rxvt Ctrl-PgUp", kCsi + "5^", {0x8400}},
      {"Begin (keypad 5) has no code", kCsi + "E", {}},
      {"old SS3 modifier", kSs3 + "5A", {0x8D00}},
  });
}

TEST(TerminalKeys, FunctionKeys) {
  // F1-F10 in four blocks of ten; F11 and F12 apart.
  KeyCode codes[12][4];
  // Plain codes start at 0x3B. The Shift, Ctrl and Alt blocks start at 0x54, 0x5E and 0x68, each
  // ten after the last. Ctrl-F3 (n = 2) is therefore 0x5E + 2, or 0x6000.
  for (int n = 0; n < 10; ++n) {
    codes[n][0] = static_cast<KeyCode>((0x3B + n) << 8);
    codes[n][1] = static_cast<KeyCode>((0x54 + n) << 8);
    codes[n][2] = static_cast<KeyCode>((0x5E + n) << 8);
    codes[n][3] = static_cast<KeyCode>((0x68 + n) << 8);
  }
  // F11 and F12 alternate, so each modifier moves the scan code by two: F11 goes 0x85, 0x87, 0x89,
  // 0x8B and F12 takes the values between.
  const KeyCode f11[4] = {0x8500, 0x8700, 0x8900, 0x8B00};
  const KeyCode f12[4] = {0x8600, 0x8800, 0x8A00, 0x8C00};
  for (int m = 0; m < 4; ++m) {
    codes[10][m] = f11[m];
    codes[11][m] = f12[m];
  }
  // The numbers have gaps at 16 and 22, so they are listed rather than computed from n.
  const int tilde_numbers[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  const char* const mods[4] = {nullptr, kModShift, kModCtrl, kModAlt};
  for (int n = 0; n < 12; ++n) {
    for (int m = 0; m < 4; ++m) {
      std::vector<std::string> forms;
      const std::string number = std::to_string(tilde_numbers[n]);
      forms.push_back(mods[m] ? kCsi + number + ";" + mods[m] + "~" : kCsi + number + "~");
      // F1 to F4 also have the finals P, Q, R and S. Unmodified they come after SS3, modified as a
      // CSI sequence: Shift-F1 is ESC [ 1 ; 2 P and gives 0x5400.
      if (n < 4) {
        const char final_byte = static_cast<char>('P' + n);
        forms.push_back(mods[m] ? kCsi + "1;" + mods[m] + final_byte : kSs3 + final_byte);
      }
      for (const std::string& bytes : forms)
        EXPECT_EQ(keys_of(bytes), Keys{codes[n][m]}) << "F" << n + 1 << " mod " << m << ": " << printable(bytes);
    }
  }
  // The console puts a second [ before its letter. The decoder must take that letter as part of
  // the sequence even when it names no key: in the last row Z disappears and only b is typed.
  expect_rows({
      {"Linux console F1", kCsi + "[A", {0x3B00}},
      {"Linux console F5", kCsi + "[E", {0x3F00}},
      {"Linux console, no such key", kCsi + "[Zb", {0x3062}},
  });
}

// ---- modifyOtherKeys and CSI-u ----------------------------------------------------------

TEST(TerminalKeys, KeysOnlyReportedKeysTellApart) {
  // Two spellings carry the same report: CSI 27 ; modifier ; code ~ and CSI code ; modifier u.
  // Ctrl-Enter is code 13 with modifier 5 in both. Colons add subfields: after the modifier comes
  // the event type, where 3 is a release and gives no key, and after the code come alternate
  // codes, which do not change the result. Codes above ASCII go through code page 437, so 233
  // becomes 0x82, while 8364 has no counterpart and is dropped.
  expect_rows({
      {"Ctrl-Enter", kCsi + "27;5;13~", {0x1C0A}},
      {"Ctrl-Enter CSI-u", kCsi + "13;5u", {0x1C0A}},
      {"Shift-Enter", kCsi + "27;2;13~", {0x1C0D}},
      {"Alt-Enter", kCsi + "27;3;13~", {0xA600}},
      {"Ctrl-Backspace", kCsi + "27;5;127~", {0x0E7F}},
      {"Ctrl-Backspace as 8", kCsi + "27;5;8~", {0x0E7F}},
      {"Ctrl-Backspace CSI-u", kCsi + "127;5u", {0x0E7F}},
      {"Backspace CSI-u", kCsi + "127u", {0x0E08}},
      {"Ctrl-Tab", kCsi + "27;5;9~", {0x9400}},
      {"Ctrl-Tab CSI-u", kCsi + "9;5u", {0x9400}},
      {"Shift-Tab", kCsi + "27;2;9~", {0x0F00}},
      {"Shift-Tab CSI-u", kCsi + "9;2u", {0x0F00}},
      {"Esc CSI-u", kCsi + "27u", {0x011B}},
      {"Enter CSI-u", kCsi + "13u", {0x1C0D}},
      {"Ctrl-Space", kCsi + "27;5;32~", {0x3920}},
      {"Ctrl-2", kCsi + "27;5;50~", {0x0300}},
      {"Ctrl-2 CSI-u", kCsi + "50;5u", {0x0300}},
      {"Ctrl-6", kCsi + "27;5;54~", {0x071E}},
      {"Ctrl-1 has no code", kCsi + "27;5;49~", {}},
      {"Ctrl-I", kCsi + "27;5;105~", {0x1709}},
      {"Ctrl-M", kCsi + "27;5;109~", {0x320D}},
      {"Ctrl-H", kCsi + "27;5;104~", {0x2308}},
      {"Ctrl-J", kCsi + "27;5;106~", {0x240A}},
      {"Ctrl-Shift-A", kCsi + "27;6;65~", {0x1E01}},
      {"Alt-x", kCsi + "27;3;120~", {0x2D00}},
      {"Alt-x CSI-u", kCsi + "120;3u", {0x2D00}},
      {"Ctrl-[", kCsi + "27;5;91~", {0x011B}},
      {"Ctrl-\\", kCsi + "92;5u", {0x2B1C}},
      {"Ctrl-@", kCsi + "64;5u", {0x0300}},
      {"Ctrl with punctuation types nothing", kCsi + "44;5u", {}},
      {"Shift-a CSI-u", kCsi + "97;2u", {0x1E41}},
      {"a key release is no key", kCsi + "13;5:3u", {}},
      {"a key press with its event type", kCsi + "13;5:1u", {0x1C0A}},
      {"alternate keys are ignored", kCsi + "97:65;6u", {0x1E01}},
      {"CSI-u code beyond ASCII", kCsi + "233u", {0x0082}},
      {"CSI-u code without CP437 twin", kCsi + "8364u", {}},
  });
  for (int i = 0; i < 26; ++i) {
    const int code = 'a' + i;
    // Unlike the raw control bytes, the reports need no exception for i and m: index 8 gives
    // 0x1709, not Tab.
    const KeyCode ctrl = static_cast<KeyCode>(kLetterScan[i] << 8 | (i + 1));
    const KeyCode alt = static_cast<KeyCode>(kLetterScan[i] << 8);
    const std::string n = std::to_string(code);
    EXPECT_EQ(keys_of(kCsi + "27;5;" + n + "~"), Keys{ctrl}) << "modifyOtherKeys Ctrl-" << char(code);
    EXPECT_EQ(keys_of(kCsi + n + ";5u"), Keys{ctrl}) << "CSI-u Ctrl-" << char(code);
    EXPECT_EQ(keys_of(kCsi + "27;3;" + n + "~"), Keys{alt}) << "modifyOtherKeys Alt-" << char(code);
  }
}

// ---- the keypad in application mode ------------------------------------------------------

TEST(TerminalKeys, ApplicationKeypad) {
  // Each keypad final is the character plus 0x40: 'j' (0x6A) stands for '*' (0x2A), 'p' (0x70) for
  // '0' and 'M' (0x4D) for carriage return. A digit before the final is the modifier. With Shift,
  // 5 still types its digit while 7 becomes Home; Ctrl with 8 gives the code of Ctrl-Up.
  expect_rows({
      {"keypad Enter", kSs3 + "M", {0x1C0D}},
      {"Ctrl keypad Enter", kSs3 + "5M", {0x1C0A}},
      {"keypad digits", kSs3 + "p" + kSs3 + "q" + kSs3 + "y", {0x0030, 0x0031, 0x0039}},
      {"keypad operators", kSs3 + "j" + kSs3 + "k" + kSs3 + "m" + kSs3 + "n" + kSs3 + "o",
       {0x092A, 0x0D2B, 0x0C2D, 0x342E, 0x352F}},
      {"Shift keypad 5", kSs3 + "2u", {0x0035}},
      {"Shift keypad 7", kSs3 + "2w", {0x4700}},
      {"Ctrl keypad 8", kSs3 + "5x", {0x8D00}},
      {"Ctrl keypad *", kSs3 + "5j", {0x9600}},
      {"Alt keypad +", kSs3 + "3k", {0x4E00}},
  });
}

// ---- UTF-8 --------------------------------------------------------------------------------

TEST(TerminalKeys, Utf8BecomesCodePage437) {
  // The character is decoded to Unicode first and then looked up in code page 437: C3 A9 is U+00E9
  // and gives 0x82, with no scan code. Malformed rows end in 'a' to show that decoding recovers at
  // the next good byte; C0 80 in particular must not pass as NUL, which would be Ctrl-@. The split
  // literals are needed because a hex escape would otherwise take the 'a' as another digit.
  expect_rows({
      {"e acute", "\xc3\xa9", {0x0082}},
      {"u umlaut", "\xc3\xbc", {0x0081}},
      {"light shade", "\xe2\x96\x91", {0x00B0}},
      {"no-break space", "\xc2\xa0", {0x00FF}},
      {"Greek beta", "\xce\xb2", {0x00E1}},
      {"euro sign has no CP437 twin", "\xe2\x82\xac", {}},
      {"four-byte character", "\xf0\x9f\x98\x80", {}},
      {"Alt with e acute", "\x1b\xc3\xa9", {0x0082}},
      {"stray continuation byte", "\x80" "a", {0x1E61}},
      {"overlong form", "\xc0\x80" "a", {0x1E61}},
      {"surrogate", "\xed\xa0\x80" "a", {0x1E61}},
      {"broken sequence", "\xc3" "a", {0x1E61}},
      {"unfinished at the end", "a\xe2\x96", {0x1E61}},
  });
}

// ---- sequences that are no keys --------------------------------------------------------------

TEST(TerminalKeys, OtherSequencesAreDropped) {
  // A letter after a sequence shows that the whole sequence was consumed and nothing after it.
  // Once a parameter has arrived, an interrupted or expired sequence is dropped, unlike the bare
  // ESC [ above, which becomes Alt-[. The interrupting byte itself still counts: ESC [ 1 2 CR
  // gives Enter. An overlong sequence is swallowed up to its final, so its digits are not typed.
  expect_rows({
      {"device attributes reply", kCsi + "?1;2c" + "a", {0x1E61}},
      {"paste brackets", kCsi + "200~" + "b" + kCsi + "201~", {0x3062}},
      {"unknown ~ key", kCsi + "99~" + "a", {0x1E61}},
      {"unknown final", kCsi + "1;5X" + "a", {0x1E61}},
      {"intermediate byte", kCsi + "1 q" + "a", {0x1E61}},
      {"a control byte inside", kCsi + "12\ra", {0x1C0D, 0x1E61}},
      {"unfinished at the timeout", kCsi + "1;5", {}},
      {"too long", kCsi + std::string(40, '1') + "~a", {0x1E61}},
  });
}

TEST(TerminalKeys, TheBackspaceByteOfTheTerminal) {
  // The setting swaps the two bytes: 0x08 no longer means Ctrl-H, and 0x7F gives the code that
  // otherwise needs a Ctrl-Backspace report.
  expect_rows(
      {
          {"0x08 is Backspace", "\x08", {0x0E08}},
          {"0x7F is then Ctrl-Backspace", "\x7f", {0x0E7F}},
          {"Alt-Backspace", "\x1b\x08", {0x0E00}},
      },
      0x08);
}

// ---- timing ----------------------------------------------------------------------------------

TEST(TerminalKeyDecoder, ALoneEscWaitsForItsTimeout) {
  TerminalKeyDecoder d;
  // With nothing waiting the answer is -1, which keeps it apart from 0, a wait that is already
  // over.
  EXPECT_EQ(d.expires_in(5000), -1);
  d.feed("\x1b", 1, 5000);
  EXPECT_EQ(d.ready(), 0u);
  EXPECT_TRUE(d.has_unfinished());
  // The timeout is written as a number here, so changing the decoder's constant fails this test.
  EXPECT_EQ(d.expires_in(5000), 30);
  EXPECT_EQ(d.expires_in(5029), 1);
  // Past the deadline the remaining time stays at 0 and does not turn negative.
  EXPECT_EQ(d.expires_in(5031), 0);
  // One millisecond early must change nothing; the key appears at exactly 30 ms.
  d.expire(5029);
  EXPECT_EQ(d.ready(), 0u);
  d.expire(5030);
  KeyEvent e;
  ASSERT_TRUE(d.take(e));
  EXPECT_EQ(e.virtual_key, platform::kVkEscape);
  EXPECT_EQ(e.character, 0x1B);
  EXPECT_EQ(e.control_state, 0u);
  EXPECT_FALSE(d.has_unfinished());
}

TEST(TerminalKeyDecoder, BytesWithinTheTimeoutJoinTheSequence) {
  struct Case {
    const char* label;
    std::string first, second;
    // Milliseconds between the two feeds.
    uint64_t gap;
    std::vector<uint16_t> vks;
  };
  // The limit is exclusive: 29 ms still joins and 30 ms does not. The virtual key of a letter is
  // its capital, and a character from UTF-8 has virtual key 0.
  const Case cases[] = {
      {"ESC then x in time: Alt-X", "\x1b", "x", 29, {'X'}},
      {"ESC then x too late: Esc, x", "\x1b", "x", 30, {platform::kVkEscape, 'X'}},
      {"a split CSI", "\x1b[1;5", "A", 20, {platform::kVkUp}},
      {"a split UTF-8 character", "\xc3", "\xa9", 10, {0}},
  };
  for (const Case& c : cases) {
    TerminalKeyDecoder d;
    d.feed(c.first.data(), c.first.size(), 100);
    // This test does not call expire(), so the feed itself has to settle an Esc that is overdue
    // before it looks at the new bytes.
    d.feed(c.second.data(), c.second.size(), 100 + c.gap);
    std::vector<uint16_t> vks;
    KeyEvent e;
    while (d.take(e)) vks.push_back(e.virtual_key);
    EXPECT_EQ(vks, c.vks) << c.label;
    EXPECT_FALSE(d.has_unfinished()) << c.label;
  }
}

TEST(TerminalKeyDecoder, EventsCarryTheConsoleState) {
  TerminalKeyDecoder d;
  // All three sequences are complete in themselves, so their events are ready without any time
  // passing.
  const std::string bytes = kCsi + "1;5A" + "\x1bx" + kSs3 + "M";
  d.feed(bytes.data(), bytes.size(), 0);
  KeyEvent e;
  ASSERT_TRUE(d.take(e));
  EXPECT_EQ(e.virtual_key, platform::kVkUp);
  // The whole state is compared, so a stray flag fails too. Arrows carry the enhanced flag, Alt-X
  // below does not, and the keypad's Enter does.
  EXPECT_EQ(e.control_state, platform::kLeftCtrl | platform::kEnhancedKey);
  EXPECT_EQ(e.character, 0);
  ASSERT_TRUE(d.take(e));
  EXPECT_EQ(e.virtual_key, 'X');
  EXPECT_EQ(e.control_state, platform::kLeftAlt);
  EXPECT_EQ(e.character, 'x');
  // Peeking must leave the event queued, which the count of 1 and the take after it confirm.
  ASSERT_TRUE(d.peek(e));
  EXPECT_EQ(d.ready(), 1u);
  ASSERT_TRUE(d.take(e));
  EXPECT_EQ(e.virtual_key, platform::kVkReturn);
  EXPECT_EQ(e.control_state, platform::kEnhancedKey);
  EXPECT_FALSE(d.take(e));
  // clear() has to forget a waiting Esc too, or it would attach itself to the next byte.
  d.feed("\x1b", 1, 0);
  d.clear();
  EXPECT_FALSE(d.has_unfinished());
}

}  // namespace
