#pragma once
// Area definitions: the one door through which every message area enters
// the area list. An AreaDefinition is filled (by the AREA, AREADEF and
// AREASEP lines of the configuration, by the first-run installation, and
// by the readers of other programs' configurations through AREAFILE) and
// handed to AddAreaDefinition, which completes it (automatic echo id,
// alias, include and exclude patterns, e-mail and news typing, default
// address), checks the board or path that its format needs, merges it
// with an area already defined under the same echo id or base, and has
// the list (an AreaDefinitionTarget, which the area catalog implements)
// make or replace the area, whose driver it then fills.
//
// AREADESC changes areas already defined, AREARANGELIST adds the area
// list's range entries, and AREAFILE with the word ECHOLIST reads an echo
// list (descriptions by echo id). The other AREAFILE words belong to the
// readers of other programs' configurations, reached through the dispatch
// hook below.
//
// Nothing here reports a bad definition: one that fails a check is dropped
// without a message (with the verbose switch its trace line still shows).
// A format whose driver this build does not have is dropped with the
// factory's log line.

#include <cstdint>

#include "app/config/area_definition_target.h"
#include "yall/ftnaddr.h"
#include "ymb3/msgattr.h"

// Bits of AreaDefinition::scan_flags: the echo id matches a pattern of
// that keyword's list (derived when the configuration cache is written).
enum area_scan_flag : uint8_t {
  kScanFlagAreaScan = 0x01,      // AREASCAN
  kScanFlagScanSkip = 0x02,      // STARTSCANSKIP
  kScanFlagScanAdd = 0x04,       // STARTSCANADD
  kScanFlagPersonal = 0x08,      // PERSONALSCANAREAS
  kScanFlagPersonalSkip = 0x10,  // PERSONALSCANSKIP
  kScanFlagPersonalAdd = 0x20,   // PERSONALSCANADD
};

// Group values: an upper-case letter's code, or kGroupNumbered + n for the
// group written "#n"; 0 for none.
constexpr uint32_t kGroupNumbered = 0x8000;

// One definition, on the caller's stack; it allocates nothing. The head
// (number to scan_flags) becomes the driver's definition head, echoid,
// desc and path its three texts.
struct AreaDefinition {
  uint32_t number = 0;        // set by AddAreaDefinition
  uint32_t group = 0;
  uint32_t origin_index = 0;  // into the configuration's origin list
  uint32_t board = 0;         // board or conference of the board-numbered formats
  uint32_t type = 0;          // area_type bits (e-mail 0x03, news 0x0C)
  uint32_t format = 0;        // one msgbase_format bit
  ftn_node_address aka;
  msg_attribute_set attributes{};
  uint8_t scan_flags = 0;     // area_scan_flag bits
  char echoid[81] = {};
  char desc[45] = {};
  char path[260] = {};        // base or directory; the board as text for Hudson, Yelvbase, Ezycom
  char origin[64] = {};       // an origin text handed over by another program's reader

  // Every field zero or empty.
  void reset() { *this = AreaDefinition{}; }
  // Bounded copies (80 and 44 characters).
  void set_echoid(const char* text);
  void set_desc(const char* text);
  // As set_echoid, but stores an empty echo id unless FOREIGNECHOIDSTYLE is
  // VERBOSE, so that an automatic one is made: the readers of other
  // programs' configurations give their echo ids through it.
  void set_foreign_echoid(const char* text);
  // Bounded copy (259 characters), then one pair of surrounding quotes removed.
  void set_path(const char* text);
  // The origin index of a text: a blank text keeps the index; else the first
  // origin equal to it (case kept); else the text is added to the origin
  // list and the index is the new entry's (an origin that is not added,
  // as inside a group block, keeps the index). Returns the index.
  uint32_t set_origin(const char* text);
  // Keeps at most 63 characters of text as the origin text and sets the
  // origin index from it (set_origin). Returns the stored text.
  const char* set_origin_text(const char* text);
};

// The run-wide counters of the definitions: the area number of the next
// accepted definition, the numbers of the next automatic net, echo and local
// echo ids, and whether the first net area was seen.
struct AreaDefinitionCounters {
  uint32_t area_number = 0;
  uint32_t net_id = 1;
  uint32_t echo_id = 1;
  uint32_t local_id = 1;
  bool net_area_seen = false;
};
AreaDefinitionCounters& area_definition_counters();
// Back to the start values (a new run; tests).
void ResetAreaDefinitionCounters();

// The origin index for text, starting from current (the rule of
// AreaDefinition::set_origin, also for AREADESC on an area's driver).
uint32_t OriginIndexFor(const char* text, uint32_t current);

// Completes def and adds it to list, merges it with an area of the list, or
// drops it. def is left completed as it was added.
void AddAreaDefinition(AreaDefinitionTarget& list, AreaDefinition& def);
// AddAreaDefinition on the program's list: the entry of other programs'
// configuration readers.
void SubmitAreaDefinition(AreaDefinition& def);

// ---- the configuration lines (area_definitions_lines.cpp) -------------------
// Each takes the text behind its keyword and may change it in place.

// AREA, the old form: echo id, description (one word or quoted), a word
// whose first letter gives the format and whose letters N, L and E give the
// type, the path or board, and optionally attribute words and an AKA
// index. "-FILE " in front makes it an AREAFILE line. A line with fewer
// than four fields, or whose quoted description is not closed, is dropped.
void ReadAreaLine(AreaDefinitionTarget& list, char* text);
// AREADEF: echo id, description, group, type, format, path or board,
// address, attributes, origin.
void ReadAreaDef(AreaDefinitionTarget& list, char* text);
// AREASEP: echo id, description, group, type of a separator line.
void ReadAreaSep(AreaDefinitionTarget& list, char* text);
// AREADESC: echo id of a defined area, its new description, then group,
// address, attributes and origin, each kept by "-" and all of them by the
// line's end.
void ReadAreaDesc(AreaDefinitionTarget& list, char* text);

// The parsers behind the three definition lines: def is reset and filled
// from the text (changed in place); false for a line that gives no
// definition. The origin of an AREADEF line joins the origin list here.
bool ParseAreaLine(char* text, AreaDefinition& def);
bool ParseAreaDef(char* text, AreaDefinition& def);
bool ParseAreaSep(char* text, AreaDefinition& def);

// The handlers of the keyword rows, on the program's list.
void CfgArea();
void CfgAreaDef();
void CfgAreaSep();
void CfgAreaDesc();
// AREARANGELIST: the first word and the rest of the line, one pair of the
// area list's range entries (AreaDefinitionTarget::add_range_entry).
void CfgAreaRangeList();

// ---- area files and echo lists (area_definitions_files.cpp) -----------------

// AREAFILE: the program word, then options and file names. ECHOLIST reads
// an echo list; every other word goes to the dispatch hook. When the line
// added areas and its options hold "-S" (else "/S") at the start of a
// word, the added areas are sorted by the sort order behind it (one "="
// skipped).
void ReadAreaFile(AreaDefinitionTarget& list, char* text);
// The readers of other programs' configurations: key is the keyword
// checksum of the program word, rest the text behind it (the readers may
// cut it in place). The hook fills the readers' context from the
// configuration before it runs the reader and copies back what the reader
// may change. Null (the start value) makes the other words add nothing.
using AreaFileDispatch = void (*)(uint16_t key, char* rest);
void SetAreaFileDispatch(AreaFileDispatch dispatch);
// ReadAreaFile on the program's list: what the configuration reader does
// with an AREAFILE line. Nothing without a list.
void ReadAreaFileOfProgramList(char* value);

// Whether a word of an AREAFILE or echo-list line is an option: it starts
// with "-", or with "/" and holds no further "/" or "\" (so that a path of
// this system, which starts with "/", is a file name).
bool IsAreaFileOption(const char* word);

// The echo list: text is options and a file name (the last word that is
// not an option). Each line "ECHOID description" gives the first area of
// that echo id its description (44 characters); lines whose first word
// does not start with a letter or digit, and echo ids not defined, are
// passed over. A missing name or a file that cannot be opened does
// nothing. Unless quiet, "Reading" is shown; the file is recorded as a
// configuration source unless the options hold "/NOCHK" or "-NOCHK".
void LoadEchoListFile(AreaDefinitionTarget& list, char* text);
void LoadEchoList(char* text);
