// The character-set compiler: translation and escape sources read into
// their records, the records' byte layouts, and the compiled file.

#include "app/compile/charset_compiler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/config/config_globals.h"
#include "app/config/config_lines.h"
#include "app/config/config_reader.h"
#include "app/config/config_source.h"
#include "app/core/run_options.h"
#include "yall/fatal.h"
#include "yall/paths.h"
#include "yall/stream_read.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

namespace {

constexpr size_t kSourceLineSize = 256;  // source lines hold up to 255 characters
// The id, version and level take bytes 0 to 11 and the two names lie between 12 and 45. The 256
// entries of 4 bytes then fill 46 to 1069. The writer and the reader below share these offsets and
// must change together.
constexpr size_t kNamesOffset = 12;
constexpr size_t kEntriesOffset = 46;

int share_mode() { return g_config ? g_config->file_share_mode : platform::kShareDenyNone; }

bool open_source(yfile& file, const char* path) {
  if (!path || !*path || !file.fopen(path, "rb", share_mode())) return false;
  RememberConfigSource(path, 0);
  if (!run_options().quiet) ConfigPrintf("\n* Reading %s", path);
  return true;
}

// The text of a source line, or null for a line without one. The first two
// characters may be an escape, so a comment starts at a ";" from the third
// on.
char* line_text(char* line) {
  if (line[0] == ';' || is_blank_text(line)) return nullptr;
  if (std::strlen(line) > 2)
    if (char* semi = std::strchr(line + 2, ';')) *semi = '\0';
  // Just the right end is trimmed. Leading blanks must stay, because ReadEscapeSource takes the
  // first two characters as the escape by position.
  trim_right_space(line);
  // An indented comment leaves nothing; taken as an entry it would delete a
  // byte and shift every entry after it.
  return is_blank_text(line) ? nullptr : line;
}

char* trimmed(char* text) { return trim_left(trim_right_space(text)); }

bool is_end(const char* line) {
  const char* p = skip_blanks_const(line);
  // Trailing blanks are already gone through line_text, so the terminator must follow the D
  // directly: " end" matches, "ENDE" is an ordinary entry.
  return to_upper_cp437(p[0]) == 'E' && to_upper_cp437(p[1]) == 'N' && to_upper_cp437(p[2]) == 'D' && p[3] == '\0';
}

// A negative number keeps its bit pattern: "-1" is stored as 4294967295, and set_charset_header
// casts the level back to print it as -1. Text without a number gives 0.
uint32_t number(const char* text) { return static_cast<uint32_t>(std::strtoll(text, nullptr, 10)); }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Up to three output bytes from the items of text; returns their count.
// zero_byte: "\0" stores a zero byte (escapes) instead of none (translations).
uint8_t parse_items(const char* p, uint8_t (&out)[3], bool zero_byte) {
  // Items need no blanks between them: "ab" is two items, and "a \x41" gives the bytes 97 and 65.
  uint8_t n = 0;
  for (;;) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return n;
    int value = -1;  // -1: the item stores no byte
    if (*p != '\\') {
      value = static_cast<unsigned char>(*p++);
    } else if (p[1] == 'd') {
      p += 2;
      value = 0;
      // At most three digits belong to the item: "\d0651" is the byte 65 followed by the character
      // "1". A value over 255 keeps its low byte, so "\d300" gives 44.
      for (int i = 0; i < 3 && *p >= '0' && *p <= '9'; ++i) value = value * 10 + (*p++ - '0');
      value &= 0xFF;
    } else if (p[1] == 'x') {
      p += 2;
      value = 0;
      // At most two hex digits are taken: "\x1B3" is the byte 27 and then the character "3".
      // Without any digit the item stores a zero byte.
      for (int i = 0, d; i < 2 && (d = hex_digit(*p)) >= 0; ++i, ++p) value = value * 16 + d;
    } else if (p[1] == '0') {
      p += 2;
      // A translation line holding nothing but "\0" therefore gets the count 0, an entry with no
      // output.
      if (zero_byte) value = 0;
    } else if (p[1] == '\0') {
      // One step reaches the terminator; the two steps of the other escapes would pass it.
      ++p;  // a backslash at the end stands before nothing
    } else {
      value = static_cast<unsigned char>(p[1]);  // "\\" and "\c" alike: the character itself
      p += 2;
    }
    // Items after the third are still parsed but dropped, so the count never exceeds the array.
    if (value >= 0 && n < 3) out[n++] = static_cast<uint8_t>(value);
  }
}

// index is the position of the line among the five header lines. The level must be stored before
// the "to" name, which is built from it.
void set_charset_header(CharsetTable& table, int index, char* line) {
  switch (index) {
    case 0: table.id = number(line); break;
    case 1: table.version = number(line); break;
    case 2: table.level = number(line); break;
    case 3: copy_bounded(table.from, trimmed(line), sizeof table.from); break;
    case 4: {
      // Room for a line of 255 characters, a blank, a number of up to 11 characters and the
      // terminator. "ABC" with level 2 becomes "ABC 2", which is then cut to the size of the
      // field.
      char to[kSourceLineSize + 16];
      if (table.level != 0) std::snprintf(to, sizeof to, "%s %d", trimmed(line), static_cast<int32_t>(table.level));
      else copy_bounded(to, trimmed(line), sizeof to);
      copy_bounded(table.to, to, sizeof table.to);
      break;
    }
  }
}

// The five bytes by which escape entries are ordered.
int compare_escapes(const EscapeEntry& a, const EscapeEntry& b) {
  uint8_t x[5], y[5];
  std::memcpy(x, a.escape, 2);
  std::memcpy(x + 2, a.output, 3);
  std::memcpy(y, b.escape, 2);
  std::memcpy(y + 2, b.output, 3);
  // memcmp compares unsigned bytes, so characters above 127 sort after ASCII ones. Including the
  // output gives equal escapes a fixed order, which std::sort alone does not promise.
  return std::memcmp(x, y, 5);
}

void put_name(uint8_t* dest, const char* name, size_t size) {
  // Clearing the field first leaves zeros behind a short name and keeps the last byte as
  // terminator, since at most size - 1 characters are copied.
  std::memset(dest, 0, size);
  const void* end = std::memchr(name, 0, size - 1);
  std::memcpy(dest, name, end ? static_cast<size_t>(static_cast<const char*>(end) - name) : size - 1);
}
void get_name(char* dest, const uint8_t* source, size_t size) {
  std::memcpy(dest, source, size);
  // The bytes come from a file and may hold no terminator, so one is forced.
  dest[size - 1] = '\0';
}

// The source path of an entry, completed against CHARSETTEXTDIR.
const char* source_path(char (&path)[kPathBufSize], const CharsetTableEntry& entry) {
  // Null for an entry without a file or a path that does not fit; open_source treats null as a
  // source that cannot be opened.
  if (!entry.file || !join_path(path, g_config->charset_dir, entry.file, sizeof path)) return nullptr;
  return path;
}

}  // namespace

// Each byte first translates to itself with count 1, so bytes that a source does not mention pass
// through unchanged.
void InitCharsetTable(CharsetTable& table) {
  std::memset(&table, 0, sizeof table);
  for (int i = 0; i < 256; ++i) table.entries[i] = {1, {static_cast<uint8_t>(i), 0, 0}};
}

bool ReadCharsetSource(const char* path, CharsetTable& table) {
  // The reset comes before the open, so after a false return the table is still a complete
  // identity table. CompileCharsetTables relies on this.
  InitCharsetTable(table);
  yfile file;
  if (!open_source(file, path)) return false;
  ConfigLineReader lines(file, kSourceLineSize);
  int header = 0;
  int position = 256;
  while (char* raw = lines.next()) {
    char* line = line_text(raw);
    if (!line) continue;
    if (header < 5) {
      // The index is passed before it is incremented, so the test below sees 3 right after the
      // level line, when the id and level are both known. An ordinary table then starts at byte
      // 128 and leaves 0 to 127 as they are.
      set_charset_header(table, header++, line);
      // Only the upper half is redefined unless the table says otherwise.
      if (header == 3) position = table.level == 1 || table.id > 65535 ? 0 : 128;
      continue;
    }
    // Position 256 is past the last entry. A source that ends sooner leaves the remaining bytes
    // translating to themselves.
    if (position >= 256 || is_end(line)) break;
    CharsetEntry& entry = table.entries[position++];
    // The count tells how many output bytes are valid. With count 0 the first one still holds the
    // identity byte and must not be used.
    entry.count = parse_items(line, entry.output, false);
  }
  file.fclose();
  return true;
}

bool ReadEscapeSource(const char* path, EscapeTable& table) {
  // The zeros mark unused entries: EscapeEntryCount stops at the first entry whose escape begins
  // with a zero byte.
  std::memset(&table, 0, sizeof table);
  yfile file;
  if (!open_source(file, path)) return false;
  ConfigLineReader lines(file, kSourceLineSize);
  bool named = false;
  int count = 0;
  while (char* raw = lines.next()) {
    char* line = line_text(raw);
    if (!line) continue;
    if (!named) {
      copy_bounded(table.name, trimmed(line), sizeof table.name);
      named = true;
      continue;
    }
    if (count >= kEscapeEntries || is_end(line)) break;
    EscapeEntry& entry = table.entries[count++];
    entry.escape[0] = line[0];
    entry.escape[1] = line[1];
    // A line of one character has its terminator at line[1], so the output is read from there and
    // not from beyond it. For "'e\x82" the escape is "'e" and the output 130.
    parse_items(line[1] ? line + 2 : line + 1, entry.output, true);
  }
  file.fclose();
  // Just the filled entries are sorted. The zeroed ones would otherwise move to the front and
  // EscapeEntryCount would return 0.
  std::sort(table.entries, table.entries + count,
            [](const EscapeEntry& a, const EscapeEntry& b) { return compare_escapes(a, b) < 0; });
  return true;
}

int EscapeEntryCount(const EscapeTable& table) {
  int n = 0;
  while (n < kEscapeEntries && table.entries[n].escape[0] != '\0') ++n;
  return n;
}

bool WriteCharsetTable(yfile& file, const CharsetTable& table) {
  uint8_t bytes[kCharsetTableSize];
  // The record is laid out byte by byte, so the padding and byte order of the machine do not reach
  // the file.
  put_le32(bytes + 0, table.id);
  put_le32(bytes + 4, table.version);
  put_le32(bytes + 8, table.level);
  put_name(bytes + kNamesOffset, table.from, kCharsetNameSize);
  put_name(bytes + kNamesOffset + kCharsetNameSize, table.to, kCharsetNameSize);
  for (int i = 0; i < 256; ++i) {
    uint8_t* e = bytes + kEntriesOffset + 4 * i;
    e[0] = table.entries[i].count;
    std::memcpy(e + 1, table.entries[i].output, 3);
  }
  return file.fwrite(bytes, 1, sizeof bytes) == sizeof bytes;
}

bool ReadCharsetTable(yfile& file, CharsetTable& table) {
  uint8_t bytes[kCharsetTableSize];
  // The whole record is read before any field is set, so a short read leaves the table untouched.
  if (file.fread(bytes, 1, sizeof bytes) != sizeof bytes) return false;
  table.id = get_le32(bytes + 0);
  table.version = get_le32(bytes + 4);
  table.level = get_le32(bytes + 8);
  get_name(table.from, bytes + kNamesOffset, kCharsetNameSize);
  get_name(table.to, bytes + kNamesOffset + kCharsetNameSize, kCharsetNameSize);
  for (int i = 0; i < 256; ++i) {
    const uint8_t* e = bytes + kEntriesOffset + 4 * i;
    table.entries[i].count = e[0];
    std::memcpy(table.entries[i].output, e + 1, 3);
  }
  return true;
}

bool WriteEscapeTable(yfile& file, const EscapeTable& table) {
  uint8_t bytes[kEscapeTableSize];
  put_name(bytes, table.name, kEscapeNameSize);
  for (int i = 0; i < kEscapeEntries; ++i) {
    // Each entry takes 5 bytes: two of escape, then three of output. No count is stored; unused
    // entries are written as zeros.
    uint8_t* e = bytes + kEscapeNameSize + 5 * i;
    std::memcpy(e, table.entries[i].escape, 2);
    std::memcpy(e + 2, table.entries[i].output, 3);
  }
  return file.fwrite(bytes, 1, sizeof bytes) == sizeof bytes;
}

bool ReadEscapeTable(yfile& file, EscapeTable& table) {
  uint8_t bytes[kEscapeTableSize];
  if (file.fread(bytes, 1, sizeof bytes) != sizeof bytes) return false;
  get_name(table.name, bytes, kEscapeNameSize);
  for (int i = 0; i < kEscapeEntries; ++i) {
    const uint8_t* e = bytes + kEscapeNameSize + 5 * i;
    std::memcpy(table.entries[i].escape, e, 2);
    std::memcpy(table.entries[i].output, e + 2, 3);
  }
  return true;
}

void CompileCharsetTables() {
  YTRACK("CompileCharsetTables");
  // g_config must be set before this is called; unlike share_mode, it is used here without a test.
  ConfigRecord& config = *g_config;
  if (config.charset_tables.empty() && config.escape_tables.empty()) return;
  join_path(config.charsets_compiled, config.home_dir, config.charsets_compiled, sizeof config.charsets_compiled);
  yfile out;
  if (!out.fopen(config.charsets_compiled, "wb", share_mode())) return;

  char path[kPathBufSize];
  for (const CharsetTableEntry& entry : config.charset_tables) {
    CharsetTable table;
    // The result is not needed: a source that cannot be read still writes its identity table, so
    // each configured entry keeps its place in the file.
    ReadCharsetSource(source_path(path, entry), table);
    WriteCharsetTable(out, table);
  }
  // The escape records follow all translation records. No count or tag is written between them, so
  // a reader has to know how many of each to expect.
  for (const CharsetTableEntry& entry : config.escape_tables) {
    EscapeTable table;
    // An unreadable source yields a record of zeros here, which counts as an escape table without
    // entries.
    ReadEscapeSource(source_path(path, entry), table);
    WriteEscapeTable(out, table);
  }
  out.fclose();
}
