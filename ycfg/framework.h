#pragma once
// What every reader of another mail program's configuration shares: the
// readers' context, the dispatch from the program word of an AREAFILE line
// to its reader, and the helpers that carry the rules all readers follow
// (option text and words of the argument text, the program's directory,
// opening and announcing a file, filling an empty directory setting).
//
// A reader is a function of the context and the argument text (the rest
// of the AREAFILE line behind the program word, which it may cut in place).
// It turns every message area it finds into an AreaDefinition and hands it
// to SubmitAreaDefinition; it never writes to the other program's files,
// and no failure of a reader ends the program: a file that cannot be opened
// adds nothing, a version it does not know prints the reader's line.
//
// Adding the reader of a program family: its functions go in a file pair
// of its own (ycfg/<family>.h/.cpp) and its program words become rows of
// the table in dispatch.cpp. Binary records are read through ForeignBlock
// (ycfg/foreign_block.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/config/area_definitions.h"
#include "app/config/echo_area_list.h"
#include "yall/ftnaddr.h"
#include "ycfg/foreign_block.h"
#include "ymb3/msgattr.h"

struct ConfigRecord;
class yfile;

// The origin text that an AREAS.BBS-style list hands to its areas (63
// characters, the width of an area's origin).
constexpr size_t kForeignOriginSize = 64;

// The readers' context: one for the run. The settings are refreshed from
// the configuration before every reader runs (load_settings); the base
// directory and the echo-area list are not, they last across AREAFILE lines.
struct AreaFileReader {
  // Prefix of relative paths of AREAS.BBS-style lists; empty except while
  // a reader whose lists hold paths relative to its own directory runs.
  char base_dir[260] = {};
  // The run's echo-area list (owned by the area definitions).
  EchoAreaList& echo_areas;
  uint32_t quiet = 1;             // no "Reading" lines
  int share_mode = 0;             // FILESHARING: for every file the readers open
  int msg_format = 0;             // FIDOMSGTYPE: 0x10 Opus or 0x20 FTS-1 style, for *.MSG areas of unknown style
  int ra2_userbase = 0;           // RAUSERBASE2, in and out
  int squish_user_number = 0;     // SQUISHUSERINDEX, in and out
  ftn_node_address primary_aka;   // first address of the configuration; zero without one
  msg_attribute_set net_attributes{};    // DEFAULTFLAGSNET
  msg_attribute_set echo_attributes{};   // DEFAULTFLAGSECHO
  msg_attribute_set news_attributes{};   // DEFAULTFLAGSNEWSGROUP
  msg_attribute_set email_attributes{};  // DEFAULTFLAGSEMAIL
  msg_attribute_set local_attributes{};  // DEFAULTFLAGSLOCAL
  // Text fields of the configuration record that a reader may fill; each
  // only while it is empty (fill_directory). Null until load_settings.
  char* area_path = nullptr;          // AREAPATH
  // The home directory (GLOBALPATH): where a relative list name is found
  // while AREAPATH is empty, whatever the current directory is.
  const char* home_dir = nullptr;
  char* reader_path = nullptr;        // AREAREADERPATH
  char* jam_path = nullptr;           // JAMPATH
  char* squish_user_dir = nullptr;    // SQUISHUSERFILEDIR
  char* hudson_path = nullptr;        // HUDSONPATH
  char* yelvbase_path = nullptr;      // YELVBASEPATH
  char* pcboard_path = nullptr;       // PCBOARDPATH
  char* ezycom_msg_path = nullptr;    // EZYCOMMSGPATH
  char* ezycom_user_path = nullptr;   // EZYCOMUSERPATH
  char* lastread_name = nullptr;      // MSGLASTREADNAME
  // When set (tests), every definition a reader submits is also copied
  // here as the reader made it, before the area list completes it.
  std::vector<AreaDefinition>* observed = nullptr;

  // On the run's echo-area list, or on another (tests).
  AreaFileReader();
  explicit AreaFileReader(EchoAreaList& list) : echo_areas(list) {}
  AreaFileReader(const AreaFileReader&) = delete;
  AreaFileReader& operator=(const AreaFileReader&) = delete;

  // Everything but the base directory and the echo-area list from the
  // configuration and the run's quiet switch.
  void load_settings(ConfigRecord& config, int32_t run_quiet);
  // The two settings a reader may change, back into the configuration.
  void store_settings(ConfigRecord& config) const;

  // A relative path (no drive letter and no leading separator) becomes base
  // directory + path, in place; size is the room of the buffer. An empty
  // base directory, or a result that would not fit, leaves it as it is.
  void prefix_base_dir(char* path, size_t size) const;

  // Opens name for reading with the share mode ("rt" or "rb") and a stream
  // buffer of 8192 bytes. False, and nothing said, when it cannot be
  // opened. Otherwise "* Reading" and the name are shown (unless quiet, or
  // announce is false for a file its reader does not announce), and the
  // file is recorded as a configuration source unless options hold
  // "/NOCHK" or "-NOCHK".
  bool open(yfile& file, const char* name, const char* mode, const char* options, bool announce = true) const;
  // The directory setting (a 260-byte field, null allowed) takes path after
  // the path mapping, with its separator, when it is empty; true when it did.
  bool fill_directory(char* setting, const char* path) const;

  // A binary file whole, opened as open() does ("rb"). False, and nothing
  // said, when it cannot be opened; false with a counted error line naming
  // it when it is larger than any configuration of another program can be.
  bool read_file(ForeignBlock& block, const char* name, const char* options, bool announce = true) const;

  // Hands def to the area list (SubmitAreaDefinition).
  void submit(AreaDefinition& def) const;
};

// The largest binary file the readers take in whole (a tosser's area file
// of some thousands of areas is well below it).
constexpr size_t kForeignFileLimit = 16u << 20;

// Every record of size bytes of the binary file name, behind a header of
// header bytes, to each(record) as a ForeignBytes view. False when the file
// cannot be opened (nothing said); false with the counted line, and no
// record handed on, when the header or the last record is cut short.
template <typename Each>
bool ForEachForeignRecord(const AreaFileReader& context, const char* name, const char* options, size_t header,
                          size_t size, Each each);

// One counted error line for a binary file whose structure does not hold
// (cut short, a count or size that reaches past its end): the file, what
// is wrong and where. The reader then adds nothing from that file.
void ForeignFileDamaged(const char* name, const char* what, size_t offset);

// The path of an area as another program wrote it, on def: "\" becomes
// the separator of this system (no path mapping); a *.MSG directory (the
// format is set first) ends in a separator, as the echo-area list writes
// them, so that folders and list entries of one directory compare equal.
void SetForeignPath(AreaDefinition& def, const char* text);

// The area's type and the context's default attributes of that kind (net,
// e-mail, local, else echo).
void SetForeignKind(const AreaFileReader& context, AreaDefinition& def, uint32_t type);

// A fixed setup block of another program: the file whole, refused with the
// counted line naming it when it is shorter than the block its layout
// reads. False (nothing said) when it cannot be opened.
bool ReadForeignSetup(const AreaFileReader& context, ForeignBlock& block, const char* name, const char* options,
                      size_t size, bool announce = true);

// An address given behind an area option ("-p2:280/5"): the fields the
// text names, over those of base for the ones it leaves out (the point,
// or zone and net of a bare node number).
ftn_node_address ParseAkaOver(const ftn_node_address& base, const char* text);

// The run's context (the hook's; tests make their own).
AreaFileReader& area_file_reader();

// ---- the argument text -------------------------------------------------------

// A reader's argument text: the whole text kept as the option text, then
// cut in place into words at blanks and control characters. Options start
// with "-", or with "/" when no further separator follows (IsAreaFileOption:
// a path of this system starts with "/" too).
struct ReaderArguments {
  std::string options;
  std::vector<char*> words;

  explicit ReaderArguments(char* text);
  static bool is_option(const char* word);
  // The first word that is not an option, or null.
  char* first_plain() const;
  // The first option whose letter (behind "-" or "/") is letter, any case,
  // or null.
  char* option(char letter) const;
};

// ---- other programs' directories -----------------------------------------------

// The environment variables in which other programs name their
// directories, each list in the order its reader tries them. Values may be
// DOS paths; the drive letter is mapped when the file is reached.
namespace program_env {
inline constexpr const char* kDutchie[] = {"DUTCHIE", nullptr};
inline constexpr const char* kSquish[] = {"SQUISH", nullptr};
inline constexpr const char* kTimed[] = {"TIMED", nullptr};
inline constexpr const char* kTerminate[] = {"TMAIL", nullptr};
inline constexpr const char* kFrontDoor[] = {"FD", nullptr};  // FrontDoor and TosScan
inline constexpr const char* kInterMail[] = {"IM", nullptr};
inline constexpr const char* kDBridge[] = {"DBRIDGE", "DB", nullptr};
inline constexpr const char* kFastEcho[] = {"FASTECHO", nullptr};
inline constexpr const char* kFMail[] = {"FMAIL", nullptr};
inline constexpr const char* kIMail[] = {"IMAIL", nullptr};
inline constexpr const char* kWaterGate[] = {"WTRGATE", nullptr};
inline constexpr const char* kLora[] = {"LORA", "LORABBS", nullptr};
inline constexpr const char* kWMail[] = {"WMAIL", nullptr};
inline constexpr const char* kXMail[] = {"XM", nullptr};
inline constexpr const char* kGEcho[] = {"GE", nullptr};  // cut at its first blank by the reader
inline constexpr const char* kOpus[] = {"OPUS", nullptr};
inline constexpr const char* kFidoPcb[] = {"FIDOPCB", nullptr};
inline constexpr const char* kQFront[] = {"QFRONT", nullptr};
inline constexpr const char* kRaEcho[] = {"RAECHO", nullptr};
inline constexpr const char* kEzycom[] = {"EZY", nullptr};
inline constexpr const char* kPcboard[] = {"PCBOARD", nullptr};
inline constexpr const char* kQuickBbs[] = {"QUICKBBS", "QBBS", nullptr};
inline constexpr const char* kSuperBbs[] = {"SUPERBBS", "SBBS", nullptr};
inline constexpr const char* kRemoteAccess[] = {"RA", nullptr};
inline constexpr const char* kProBoard[] = {"PB", nullptr};
// Not directories, read by their readers' own rules: POPCMDLINE (Portal's
// command line), MAXIMUS (a file path), TASK (Ezycom's task number).
}  // namespace program_env

// The value of the first of variables (null-terminated list) that is set
// and not empty, or null.
const char* ProgramEnvironment(const char* const* variables);
// The arguments of a reader whose "-C" option names its configuration
// file: the text behind "-C" (and behind one separator character) replaces
// file; every plain word replaces dir (with a separator); without one, the
// first set variable is the directory.
void ConfigFileArguments(const ReaderArguments& args, char separator, std::string& file, char (&dir)[260],
                         const char* const* variables);
// A program's directory by the common rule, into dest: the word (the first
// plain argument word) with a separator; else the first set variable with
// a separator; else fallback as it stands (null: empty). Returns dest.
char* ProgramDirectory(char (&dest)[260], const char* word, const char* const* variables, const char* fallback);

// ---- dispatch ------------------------------------------------------------------

using ForeignReader = void (*)(AreaFileReader& context, char* arguments);

struct ForeignReaderRow {
  const char* word;      // a spelling of the program word; null for a key known only by its checksum
  uint16_t key;          // keyword checksum of the upper-cased word
  ForeignReader reader;
};

// The rows, in the order of the table (one per accepted key).
const ForeignReaderRow* ForeignReaderRows(size_t* count);
// The row of key, or null.
const ForeignReaderRow* FindForeignReader(uint16_t key);

// Runs the reader of key on arguments; true when one ran. An unknown key
// does nothing and says nothing.
bool DispatchAreaFile(AreaFileReader& context, uint16_t key, char* arguments);

// The hook of the AREAFILE lines: the run's context refreshed from the
// configuration, the dispatch, the changed settings copied back.
void ReadForeignAreaFile(uint16_t key, char* arguments);
// Installs that hook in the area definitions (the program's main does it
// before the start-up).
void InstallForeignReaders();

// ---- templates -----------------------------------------------------------------

template <typename Each>
bool ForEachForeignRecord(const AreaFileReader& context, const char* name, const char* options, size_t header,
                          size_t size, Each each) {
  ForeignBlock file;
  if (!context.read_file(file, name, options)) return false;
  if (file.size() < header) {
    ForeignFileDamaged(name, "the header is cut short", file.size());
    return false;
  }
  if (const size_t rest = (file.size() - header) % size) {
    ForeignFileDamaged(name, "the last record is cut short", file.size() - rest);
    return false;
  }
  for (size_t at = header; at < file.size(); at += size) each(file.slice(at, size));
  return true;
}
