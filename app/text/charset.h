#pragma once
// Character-set translation. Messages arrive in many character sets and are
// shown and stored in the local one. The configuration compiles every
// CHARSETPAIR (a "from" set to a "to" set) into one 256-entry translation
// table and every ESCAPESETPAIR into an escape table, all in the compiled
// charset file (app/compile/charset_compiler.h gives its layout). This file
// keeps the program's current translation table, chosen for a pair of
// names by LoadCharsetPair, and the three escape tables that start-up loads
// once (LoadSpecialCharsets), and translates texts through them.
//
// Escapes resolved on the way:
//   0x02 a b   I51: the pair (a, b) looked up in the I51 table;
//   0x1D a b   mnemonic: the pair looked up in the MNEMONIC table;
//   b 0x8D a   a composed character: base b, the soft CR 0x8D and accent a,
//              the pair (b, a) looked up in the Composed table;
//   =HH        quoted-printable, when asked for.
// 0x8D is a soft CR unless the configuration's switch that makes it an
// ordinary character is on (SoftCrIsText).
//
// The text parser applies the same rules itself while it splits a message
// into lines, with the state and the lookups below; everything else that
// translates a text calls TranslateText.

#include <cstddef>
#include <cstdint>

#include "app/compile/charset_compiler.h"

// The three escape tables, by their names among the ESCAPESETPAIR entries
// (compared without case).
enum EscapeSet : int {
  kEscapeComposed,  // "Composed"
  kEscapeI51,       // "I51"
  kEscapeMnemonic,  // "MNEMONIC"
  kEscapeSetCount
};

// The character 0x8D, a soft CR while SoftCrIsText() is false.
constexpr unsigned char kSoftCr = 0x8D;

struct TranslationState {
  CharsetTable* table = nullptr;          // the current translation table (tracked), or none
  const CharsetEntry* entries = nullptr;  // its 256 entries; null without a table
  EscapeTable* escapes[kEscapeSetCount] = {};  // each loaded (tracked) or null for the whole run
  int escape_counts[kEscapeSetCount] = {};     // entries in use (EscapeEntryCount)
};
const TranslationState& translation_state();

// Whether 0x8D is an ordinary character: the configuration declares it so
// (off, and so a soft CR, without a configuration), or the text being
// parsed is in a character set where it is a letter (SetSoftCrLetter).
bool SoftCrIsText();
// Whether 0x8D is a letter in the named character set (a CHRS name, the
// level after a blank left off): the Cyrillic code pages, where it is "Н".
// Read as a soft CR it would vanish from every word that has it.
bool SoftCrIsLetterIn(const char* charset);
// Makes 0x8D an ordinary character while on (the text parser, for a
// message in such a set); returns the value it replaces.
bool SetSoftCrLetter(bool on);
// c is 0x8D and 0x8D is a soft CR.
bool IsSoftCr(char c);
// Blank, tab, CR, LF, vertical tab or form feed.
bool IsSpaceChar(char c);

// The entry of an escape table whose two key characters are a and b, found
// by a linear search over the table's entries in order; null when the
// table is not loaded or has no such entry. The entry's results are its up
// to three output bytes before the first zero.
const EscapeEntry* LookupEscape(EscapeSet set, char a, char b);

// Makes the table of the first configured CHARSETPAIR whose from-name occurs
// in import_name and whose to-name occurs in export_name (both without
// case, so a declaration "LATIN-1 2" fits a pair named "LATIN-1") the
// current table and returns its level. The current table is always
// discarded first: 0 and no current table when no pair fits, when the
// compiled file cannot be opened for any fitting pair, or when the fitting
// pair's record cannot be read whole. While 0x8D is a soft CR the loaded
// table maps 0x8D to itself, whatever its source said.
uint32_t LoadCharsetPair(const char* import_name, const char* export_name);
// Start-up: loads the Composed, I51 and MNEMONIC tables from the records of
// the ESCAPESETPAIR entries so named (the first of each name counts). A
// table whose record cannot be read stays absent. Loading again replaces
// the tables.
void LoadSpecialCharsets();
// Frees the current table and the escape tables (exit, and tests).
void FreeCharsetTables();

// Writes the translation of the zero-terminated text in into out and
// returns the position of the terminator written. table is the table to use
// (callers pass translation_state().table); level decides whether its
// entries apply (a level with bit 0 or bit 1 set); qp non-zero resolves
// quoted-printable escapes; i51 non-zero resolves I51 escapes. Without a
// table the text is copied unchanged. out needs room for 3 * strlen(in) + 1
// bytes. A zero byte is never written into the text (a "=00" escape or a
// table entry giving 0 writes nothing), and 0x8D is never translated by the
// table: it is either part of a composed character or copied as it is.
char* TranslateText(char* out, const char* in, uint32_t level, const CharsetTable* table, int qp, int i51);
// The same into out of size bytes (size at least 1): the translation is cut
// where the next result character would not leave room for the terminator.
char* TranslateTextBounded(char* out, size_t size, const char* in, uint32_t level, const CharsetTable* table,
                           int qp, int i51);

// True for a CHRS or CHARSET value, a MIME charset or an export setting
// that names UTF-8 ("UTF-8 4", "utf-8", "\"UTF-8\""). No table expresses
// UTF-8: the text engine decodes it on reading and encodes it on saving.
bool NamesUtf8(const char* value);
