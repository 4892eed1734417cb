#pragma once
// The library's in-place text helpers: trimming, skipping and cutting;
// searching, deleting, inserting and replacing; conversions between
// terminated and length-prefixed texts, numbers, the case rules of code page
// 437 and name reordering; and the helpers for mail header texts (character
// classes, quoting, the RFC 2047 encoded-word splitter), the C escape decoder
// and the byte-literal parser of the configuration.
//
// Every function works on zero-terminated single-byte texts in buffers that
// the caller owns; none allocates. Pointers must not be null unless a
// function says so. "Blank" means a character with code 1-32; "white space"
// means space, tab, CR, LF, VT and FF. "Ignoring case" means the ASCII rule
// (A-Z against a-z) throughout; the code-page rule is asked for by name
// (to_upper_cp437 and friends).
//
// Functions that return a position inside the text they were given come in
// a writable and a read-only form (an overload taking and returning const).
//
// Functions that write into a caller's buffer without being told its size
// rely on the caller: "the buffer must hold the result". Those that can grow
// a text (insert_text and the replace family) also have a form with the
// buffer size, which never writes past it; prefer that form wherever the
// buffer's size is known.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

// ---- trimming, skipping, cutting (strutil_trim.cpp) ------------------------

// Removes leading blanks, shifting the rest to the front. Returns text.
char* trim_left(char* text);
// Removes trailing blanks. Returns text.
char* trim_right(char* text);
// Removes trailing white space. Returns text.
char* trim_right_space(char* text);

// The position behind leading blanks.
char* skip_blanks(char* text);
const char* skip_blanks(const char* text);
const char* skip_blanks_const(const char* text);
// The position of the first blank, control character (0-31, 127) or the
// terminator.
char* skip_word(char* text);
const char* skip_word(const char* text);
const char* skip_word_const(const char* text);
// The position behind leading decimal digits.
char* skip_digits(char* text);
const char* skip_digits(const char* text);
// The position behind leading c's.
char* skip_char(char* text, char c);
const char* skip_char(const char* text, char c);
// The position of the first character that is not in set.
char* skip_set(char* text, const char* set);
const char* skip_set(const char* text, const char* set);
// The position of the first c, or of the terminator.
char* find_char_or_end(char* text, char c);
const char* find_char_or_end(const char* text, char c);
// Replaces every from by to up to the first stop character or the end;
// returns the position where it stopped (the stop character or the
// terminator).
char* replace_char_until(char* text, char stop, char from, char to);
// The position of the terminator.
char* end_of_text(char* text);
const char* end_of_text(const char* text);
// Cuts the text at position: when position is the terminator, returns it;
// else writes a terminator there and returns the next position.
char* cut_at(char* position);

// Cuts the text to n characters or pads it with blanks to n (the buffer
// holds n + 1 bytes). Returns text.
char* set_width(char* text, size_t n);
// Moves the text to the end of its own length: its trailing white space
// becomes as many leading blanks ("abc  " gives "  abc"). A text of only
// white space stays as it is. Returns text.
char* right_justify(char* text);
// n times: drops the first character and appends a blank (the length stays).
char* scroll_left(char* text, size_t n);
// n times: drops the last character and puts a blank in front.
char* scroll_right(char* text, size_t n);
// A text longer than n becomes its first (n + 1) / 2 characters and its last
// n / 2, the first of these replaced by "~": n characters in all
// ("abcdefghijkl" to 8 gives "abcd~jkl"). A shorter text is copied. dest may
// be text itself. Returns dest.
char* abbreviate_middle(char* dest, const char* text, size_t n);
// Copies at most n - 1 characters and always terminates; n = 0 gives an
// empty text too (so dest always holds at least one byte). Returns dest.
char* copy_bounded(char* dest, const char* text, size_t n);
// True when the text is empty or holds only white space.
bool is_blank_text(const char* text);

// The size of the static buffers of first_word and last_word.
constexpr size_t kWordBufferSize = 256;
// The first / last word of a text, words being separated by spaces, in a
// static buffer (overwritten by the next call of either). Empty for a text
// without a word; a word longer than 255 characters is cut to its first 255.
char* first_word(const char* text);
char* last_word(const char* text);

// Splits a value into items at any of a set of delimiters, in place, the way
// the C library's strtok does (runs of delimiters count as one, leading and
// trailing ones give no item) but without its hidden global state.
class text_tokenizer {
 public:
  // No set (null) means ", \t": comma, blank and tab.
  explicit text_tokenizer(const char* delimiters = nullptr);
  // The first item of text, or null when it has none. Writes a terminator
  // behind the item; text must stay alive for the following next() calls.
  char* first(char* text);
  // The following item, or null at the end.
  char* next();

 private:
  bool is_delimiter(unsigned char c) const { return (set_[c >> 3] >> (c & 7)) & 1; }
  unsigned char set_[32] = {};
  char* rest_ = nullptr;
};

// ---- searching, deleting, inserting, replacing (strutil_search.cpp) --------
// An empty needle is found at the start of any text, but deleting or
// replacing an empty text does nothing (and gives null), so that the
// replace loops always end.

// The first position where needle occurs in text, or null.
char* find_text(const char* needle, char* text);
const char* find_text(const char* needle, const char* text);
char* find_nocase(const char* needle, char* text);
const char* find_nocase(const char* needle, const char* text);
// The first position where wildcard_compare_n over the pattern's length
// gives 0, or null. An empty pattern matches at the start.
char* find_wildcard(const char* pattern, char* text);
const char* find_wildcard(const char* pattern, const char* text);
// Compares at most n characters ignoring case; "?" in the pattern matches any
// character (but not the end of the text), "*" ends the comparison as equal.
// -1 when the pattern's character sorts first, 1 when the text's does, 0 when
// equal.
int wildcard_compare_n(const char* pattern, const char* text, size_t n);

// Remove the first occurrence of needle; the text, or null when none.
char* delete_first(const char* needle, char* text);
char* delete_first_nocase(const char* needle, char* text);
// Removes every occurrence ignoring case (the search goes on where the last
// one was removed); the text, or null when none.
char* delete_all_nocase(const char* needle, char* text);

// Inserts insert at position, a position of text (its terminator included).
// Returns text; null when position is not in text, or with bufsize when the
// result would not fit in bufsize bytes (text is then unchanged).
char* insert_text(const char* insert, char* text, char* position);
char* insert_text(const char* insert, char* text, char* position, size_t bufsize);

// Replace the first occurrence of find by replace; the text, or null when
// none. With bufsize: also null, text unchanged, when the result would not
// fit in bufsize bytes.
char* replace_first(char* text, const char* find, const char* replace);
char* replace_first(char* text, const char* find, const char* replace, size_t bufsize);
char* replace_first_nocase(char* text, const char* find, const char* replace);
char* replace_first_nocase(char* text, const char* find, const char* replace, size_t bufsize);
// Replace every occurrence; the search goes on behind each inserted
// replacement, so a replacement that holds the searched text is not replaced
// again ("aaa", "a" by "ba" gives "bababa"). The text, or null when nothing
// was replaced. With bufsize: all or nothing; when the whole result would not
// fit in bufsize bytes nothing is replaced and the result is null.
char* replace_all(char* text, const char* find, const char* replace);
char* replace_all(char* text, const char* find, const char* replace, size_t bufsize);
char* replace_all_nocase(char* text, const char* find, const char* replace);
char* replace_all_nocase(char* text, const char* find, const char* replace, size_t bufsize);
// Replaces every from by to; returns the count. A from of 0 replaces nothing.
size_t replace_char(char* text, char from, char to);

// When the text begins with a double or single quote and ends with one (the
// two need not match), removes both; a text of one quote becomes empty.
// Returns text.
char* strip_quotes(char* text);

// ---- conversions (strutil_convert.cpp) -------------------------------------

// A length-prefixed text (first byte = length) becomes a terminated text in
// place (the buffer holds length + 1 bytes already). Returns text.
char* pascal_to_c(char* text);
// The same with at most n characters.
char* pascal_to_c_max(char* text, size_t n);
// The same into dest (dest holds min(length, n) + 1 bytes).
char* copy_pascal_to_c(char* dest, const char* source, size_t n);
inline char* copy_pascal_to_c(char* dest, const unsigned char* source, size_t n) {
  return copy_pascal_to_c(dest, reinterpret_cast<const char*>(source), n);
}
// A terminated text becomes length-prefixed in place: the length byte is the
// length modulo 256, and that many characters follow (a 300-character text
// gives 44 and its first 44 characters). No terminator is added.
char* c_to_pascal(char* text);
// The same into dest (dest holds 1 + length modulo 256 bytes).
char* copy_c_to_pascal(char* dest, const char* text);
inline unsigned char* copy_c_to_pascal(unsigned char* dest, const char* text) {
  copy_c_to_pascal(reinterpret_cast<char*>(dest), text);
  return dest;
}

// Room for any number with dots: 20 digits, 6 dots and the terminator.
constexpr size_t kNumberTextSize = 27;
// Decimal digits with "." between groups of three from the right
// ("1.234.567"). The second form uses a static buffer. Both return the text.
char* format_number_with_dots(char* dest, uint64_t n);
char* number_with_dots(uint64_t n);
// Plain decimal digits.
char* format_number(char* dest, uint64_t n);

// The first character and every character behind a blank, ",", "-", ".",
// "/" or "_" become upper case, every other letter lower case (ASCII rule).
char* capitalize_words(char* text);

// Case rules of code page 437: ASCII letters by the ASCII rule; of codes
// 0x80-0xFF only the pairs (lower -> upper) 81-9A, 82-90, 84-8E, 86-8F,
// 87-80, 91-92, 94-99, 9B-9D and A4-A5; every other code stays.
namespace detail {
struct cp437_case_tables {
  unsigned char upper[256];
  unsigned char lower[256];
};
constexpr cp437_case_tables build_cp437_case() {
  cp437_case_tables t{};
  for (unsigned c = 0; c < 256; ++c) t.upper[c] = t.lower[c] = static_cast<unsigned char>(c);
  for (unsigned c = 'a'; c <= 'z'; ++c) {
    t.upper[c] = static_cast<unsigned char>(c - 32);
    t.lower[c - 32] = static_cast<unsigned char>(c);
  }
  const unsigned char pairs[][2] = {{0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E}, {0x86, 0x8F}, {0x87, 0x80},
                                    {0x91, 0x92}, {0x94, 0x99}, {0x9B, 0x9D}, {0xA4, 0xA5}};
  for (const auto& pair : pairs) {
    t.upper[pair[0]] = pair[1];
    t.lower[pair[1]] = pair[0];
  }
  return t;
}
inline constexpr cp437_case_tables kCp437Case = build_cp437_case();
}  // namespace detail
constexpr char to_upper_cp437(char c) {
  return static_cast<char>(detail::kCp437Case.upper[static_cast<unsigned char>(c)]);
}
constexpr char to_lower_cp437(char c) {
  return static_cast<char>(detail::kCp437Case.lower[static_cast<unsigned char>(c)]);
}
// An ASCII capital or one of 80, 8E, 8F, 90, 92, 99, 9A, 9D, A5.
constexpr bool is_upper_cp437(char c) { return to_lower_cp437(c) != c; }
// The whole text upper / lower case by those rules. Return text.
char* strupr_cp437(char* text);
char* strlwr_cp437(char* text);

// Trailing blanks cut, then split at the last blank: "John Q Public" becomes
// "Public, John Q". A name without a blank is copied. dest holds the name's
// length + 2 bytes and may be name itself. Returns dest.
char* name_to_last_first(char* dest, const char* name);
// Split at the first ",": the part behind it (leading blanks skipped), a
// blank, the part before it: "Public, John Q" becomes "John Q Public". A name
// without a comma is copied. dest may be name itself. Returns dest.
char* name_to_first_last(char* dest, const char* name);

// Each character that differs from the key's character at the same place
// (the key repeating) is replaced by the exclusive-or of the two; equal ones
// stay, so no zero byte arises and a second call restores the text. An empty
// key changes nothing. Returns text.
char* xor_scramble(char* text, const char* key);
// In a null-ended list of texts: 1 + the index of the first entry equal to
// text ignoring case; 0 when none is, for no list (null) or an empty text.
int index_in_list(const char* const* list, const char* text);
// qsort comparators; a and b point to (const char*) entries.
int compare_texts(const void* a, const void* b);
int compare_texts_nocase(const void* a, const void* b);

// The size of format_static's buffer; longer results are cut.
constexpr size_t kFormatStaticSize = 256;
// printf into a static buffer (overwritten by the next call).
char* format_static(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- header texts, escapes, byte literals, pictures (strutil_header.cpp) ---

// Classes of characters in mail header texts. Codes 128-255 have none.
enum : uint32_t {
  kHdrAscii = 0x01,           // codes 0-127
  kHdrLetter = 0x02,          // A-Z, a-z
  kHdrControl = 0x04,         // 0-31 and 127
  kHdrSpace = 0x08,           // linear white space: space, tab
  kHdrEscaped = 0x10,         // escaped by a backslash in a quoted text:
                              // the twelve RFC 822 specials ()<>@,;:\"[] and "."
  kHdrWordEnd = 0x20,         // ends a word: code 0, space, tab, specials, "."
  kHdrTokenSpecial = 0x40,    // RFC 2045 token specials: specials and / = ?
  kHdrEncodedSpecial = 0x80,  // RFC 2047 encoded-word specials: specials, ".", / = ?
};
namespace detail {
struct header_class_table {
  uint32_t bits[256];
};
constexpr header_class_table build_header_classes() {
  header_class_table t{};
  const char specials[] = "()<>@,;:\\\"[]";
  for (unsigned c = 0; c < 128; ++c) t.bits[c] |= kHdrAscii;
  for (unsigned c = 'A'; c <= 'Z'; ++c) t.bits[c] |= kHdrLetter;
  for (unsigned c = 'a'; c <= 'z'; ++c) t.bits[c] |= kHdrLetter;
  for (unsigned c = 0; c < 32; ++c) t.bits[c] |= kHdrControl;
  t.bits[127] |= kHdrControl;
  t.bits[static_cast<unsigned char>(' ')] |= kHdrSpace | kHdrWordEnd;
  t.bits[static_cast<unsigned char>('\t')] |= kHdrSpace | kHdrWordEnd;
  t.bits[0] |= kHdrWordEnd;
  for (const char* p = specials; *p; ++p)
    t.bits[static_cast<unsigned char>(*p)] |= kHdrEscaped | kHdrWordEnd | kHdrTokenSpecial | kHdrEncodedSpecial;
  t.bits[static_cast<unsigned char>('.')] |= kHdrEscaped | kHdrWordEnd | kHdrEncodedSpecial;
  for (const char* p = "/=?"; *p; ++p) t.bits[static_cast<unsigned char>(*p)] |= kHdrTokenSpecial | kHdrEncodedSpecial;
  return t;
}
// Built by the compiler, so it is ready before any code runs.
inline constexpr header_class_table kHeaderClasses = build_header_classes();
}  // namespace detail

// The class bits of a character.
constexpr uint32_t header_class(char c) { return detail::kHeaderClasses.bits[static_cast<unsigned char>(c)]; }
constexpr bool has_header_class(char c, uint32_t bits) { return (header_class(c) & bits) != 0; }

// The position behind linear white space.
char* skip_header_space(char* text);
const char* skip_header_space(const char* text);
// The position behind characters that end a word (never behind the
// terminator).
char* skip_delimiters(char* text);
const char* skip_delimiters(const char* text);
// The position of the first character that ends a word (the terminator at
// the latest).
char* skip_to_delimiter(char* text);
const char* skip_to_delimiter(const char* text);
// Called with the position behind an opening double quote: the position
// behind the closing one, a backslash taking the next character as it is; the
// terminator when the quote is not closed.
char* skip_quoted_string(char* text);
const char* skip_quoted_string(const char* text);
// The position of the last character that is not linear white space; null
// when the text has none.
char* last_nonblank(char* text);
const char* last_nonblank(const char* text);
// True when the text is empty or holds only linear white space.
bool is_header_blank(const char* text);
// Writes text with a backslash before each kHdrEscaped character. When dest
// already begins with a double quote (dest must hold a terminated text), the
// result goes behind that quote and a closing quote is added. Returns dest.
// With dest_size: never writes more than dest_size bytes; what does not fit
// is left out whole (no lone backslash), the closing quote is kept.
char* quote_header_text(char* dest, const char* text);
char* quote_header_text(char* dest, const char* text, size_t dest_size);
// Drops an opening double quote and the last character when the text begins
// with one, and removes each escaping backslash. dest may be text itself.
// Returns dest.
char* unquote_header_text(char* dest, const char* text);

// The longest encoded word ("=?" to "?=" inclusive); each output of
// split_encoded_word holds kEncodedWordMax + 1 bytes.
constexpr size_t kEncodedWordMax = 75;
// When text begins with an RFC 2047 encoded word =?charset?encoding?text?=
// of at most 75 characters (charset and encoding non-empty and free of
// kHdrEncodedSpecial characters, text non-empty), copies its three parts and
// returns the position behind it; else null. The outputs are emptied first.
const char* split_encoded_word(const char* text, char* charset, char* encoding, char* encoded);
char* split_encoded_word(char* text, char* charset, char* encoding, char* encoded);

// Decodes C escapes in place: \" \' \? \\ \a \b \f \n \r \t \v; "\x" and hex
// digits (all of them, modulo 256), "\x" alone as "x"; a backslash and octal
// digits (all of them, modulo 256); a backslash and any other character, or
// at the end, vanish. Returns text.
char* decode_c_escapes(char* text);

// Parses a byte literal into a length-prefixed byte string in dest (length
// byte, then at most max bytes, max at most 255; dest holds max + 1 bytes).
// Parts: "..." or '...' (the characters up to the matching quote or the end),
// "#" and a decimal number (one byte, modulo 256), "$" and hex digit pairs
// (one byte per pair, a lone last digit being one byte too); anything between
// parts is ignored, a "#" without digits included. "\"AT\"#13$0A0B" gives 5 bytes 41 54 0D 0A 0B. Bytes
// beyond max are dropped. Returns dest.
char* parse_byte_literal(char* dest, const char* text, size_t max = 255);

// Whether an input field with picture code accepts character c: 1 accepted,
// 0 refused, -1 unknown code. Codes: % digits and blank; * printable (blank
// and codes 128-255 included); 9 digits + - .; # digits; A L M U letters and
// blank; D digits - /; F anything but * ? ; , = + < > | / [ ] " ; H hex
// digits; P X letters, digits and blank; T digits, blank ( ) -; ? anything;
// W anything but ; , = + < > | / [ ] " ; Y one of Y N y n.
int picture_char_ok(char c, char code);

// The whole formatted text, however long.
std::string vformat(const char* format, va_list args);
