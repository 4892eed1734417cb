#pragma once
// What the parts of the message text parser share: the settings of the
// area being parsed, the state of one parse, and the steps that live in
// files of their own (character-set declarations, the RFC header block,
// the hex-dump view).

#include <cstddef>
#include <cstdint>

#include "app/text/quote_rules.h"
#include "yall/ftnaddr.h"

class Area;
struct MsgLine;
struct MsgRecord;

// The area's settings that the parser reads: from its context while the
// area is open, else the configuration's defaults (and, for a null area,
// no type, no format, no hex view and no own address).
struct ParseAreaSettings {
  uint32_t type = 0;    // area_type bits
  uint32_t format = 0;  // msgbase_format bit
  bool hex = false;     // the hex-dump view
  char import_charset[17] = {};
  bool rfc_headers_plain = false;  // RFC header lines without 0x01 are recognised
  bool reprefix_quotes = true;     // a wrapped quote's continuation gets the prefix again
  bool store_tagline = true;
  int view_hidden = 0;
  int view_kludges = 0;
  int view_quotes = 1;
  ftn_node_address aka;
};
ParseAreaSettings GetParseAreaSettings(const Area* area);

// The local character set ("IBMPC" without a configuration).
const char* LocalCharset();

// The state of one BuildLineList call; nothing survives the call.
struct ParseState {
  Area* area = nullptr;
  MsgRecord* msg = nullptr;
  ParseAreaSettings settings;
  int width = 0;
  bool raw = false;
  bool reflow = false;
  bool qp = false;
  uint32_t level = 0;  // the current translation level
  char prefix[kQuotePrefixMax + 1] = {};
  int prefix_length = 0;
  bool quote_paragraph = false;
  bool kludge_paragraph = false;  // the paragraph is a control line
  int wrap_count = 0;
  bool reprefix_pending = false;
  unsigned char previous_start[2] = {0xFF, 0xFF};  // of the previous finished line
  bool iso_seen = false;
  bool header_done = false;
  // The text declared itself UTF-8 (CHRS, CHARSET, a MIME charset): every
  // well-formed sequence becomes its local character ("?" where the code
  // page has none); the stored text keeps its bytes.
  bool utf8 = false;
};


// Loads the pair from name to the local set; a non-zero level becomes the
// current and the message's level and name the message's character-set
// name. False when no table was found.
bool LoadDeclaredCharset(ParseState& state, const char* name);

// The character-set declaration of a raw 0x01 line (text behind the 0x01,
// up to its CR or LF): I51, CHRS, CHARSET and the four header forms.
void Apply01Declaration(ParseState& state, const char* text);
// For a text parsed again (not raw), which declarations no longer change:
// a CHRS or CHARSET line still tells whether 0x8D is a letter.
void NoteSoftCrOfDeclaration(const char* text);
// The declaration of an RFC header line of the given name: Content-Type,
// Content-Transfer-Encoding, X-Charset, X-Char-Esc; value ends at CR, LF
// or the terminator.
void ApplyHeaderDeclaration(ParseState& state, const char* name, size_t name_length, const char* value);

// Examines the RFC header block from the first line of the list down to
// the first empty line.
void ExamineHeaderBlock(ParseState& state);

// MarkLineRoles without its reset of the own-message marker: a parse
// resets it before the RFC header block, whose X-Mailreader or
// X-Newsreader may set it.
void MarkParsedLineRoles(Area* area, MsgRecord& msg, int raw);

// The hex-dump view: the driver's header dump and the text as hex lines.
void BuildHexDumpLines(ParseState& state);
