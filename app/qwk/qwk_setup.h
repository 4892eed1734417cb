#pragma once
// The QWK setup: what the configuration says about exchanging mail with
// bulletin-board systems in the QWK offline format. The directories, the
// bad-message area, the reply-linker command and the toss log, and per BBS
// its option bits, its line limit and the conference maps that tie the
// BBS's conferences to areas of this program.
//
// One instance for the run (g_qwk_setup, created with the configuration
// record). The QWK keywords fill it through the operations below; the
// configuration cache stores it with save_cache and reads it back with
// load_cache; the import and export walk it with the rewind/advance pairs.
//
// The current BBS and the current conference are kept as positions, not as
// pointers, so that appending entries (which moves the arrays) never leaves
// a stale one behind. A conference stays current with its own BBS even when
// another BBS is chosen.
//
// Cache form (integers little-endian): the five texts at their full widths
// (81 + 260 + 260 + 260 + 260 = 1121 bytes); the BBS count (signed 32-bit);
// the BBS entries, 22 bytes each (id 9, options 1, line limit 4, a zero word
// where the conference array's address stood, conference count 4); then,
// BBS by BBS, its conferences, 106 bytes each (name 21, number 4, echo id 81).

#include <cstdint>

#include "app/core/config_list.h"

class yfile;

// One conference map.
struct QwkConference {
  char name[21];    // as the BBS names it, compared ignoring case
  int32_t number;   // -1 while not known yet
  char echoid[81];  // the area of this program
};

// Option bits of a BBS entry.
enum : uint8_t {
  kQwkKludges = 0x01,  // write control lines into replies
  kQwkMixCase = 0x02,  // keep the case of names in replies
  kQwkReceipt = 0x04,  // receipt requests
};

// One BBS.
struct QwkBbs {
  char id[9];  // at most 8 characters, compared ignoring case
  uint8_t options;
  int32_t line_limit;  // -1 none
  ConfigList<QwkConference> conferences;
};

class QwkSetup {
 public:
  // No BBS entries, no current BBS or conference, every text empty.
  QwkSetup() = default;
  // Frees each BBS entry's conferences, then the BBS array.
  ~QwkSetup();
  QwkSetup(const QwkSetup&) = delete;
  QwkSetup& operator=(const QwkSetup&) = delete;

  // Makes the entry with that id (case ignored; the id is cut to 8
  // characters) current, appending a new one (options clear, line limit -1,
  // no conferences) when there is none.
  void choose_bbs(const char* id);
  // Chooses or creates the BBS as choose_bbs does, appends a conference
  // (name cut to 20 characters, echo id to 80) with the number and makes it
  // the current conference. The result stays valid until the next
  // conference of that BBS is appended.
  QwkConference* map_conference(const char* bbs, const char* echoid, const char* name, int32_t number);

  // The entry with that id (ignoring case) becomes current, with its first
  // conference as the current conference: true. Otherwise false, and no
  // BBS and no conference is current.
  bool find_bbs(const char* id);
  // The current BBS's conference of that name (ignoring case) or number
  // becomes current: true; otherwise none is: false.
  bool find_conf_by_name(const char* name);
  bool find_conf_by_number(int32_t number);
  // Every conference of the current BBS gets the number.
  void set_all_conf_numbers(int32_t number);
  // The current BBS's id, or an empty text.
  const char* current_bbs_id() const;
  // Sets the current conference's number unless value is -2; returns it
  // (-1 when no conference is current).
  int32_t conf_number(int32_t value);

  // The first BBS entry becomes current: 1; 0 when there is none.
  int rewind_bbs();
  // The next one becomes current: 1; past the last none is current: 0.
  int advance_bbs();
  // The same over the current BBS entry's conferences (0 without one).
  int rewind_conf();
  int advance_conf();
  // The current conference's echo id, or an empty text.
  const char* conf_echoid() const;

  // The current BBS entry's option bit (false when none is current); a value
  // other than -1 first sets the bit to the value's lowest bit.
  bool use_kludges(int32_t value);
  bool keep_case(int32_t value);
  bool use_receipt(int32_t value);
  // Likewise for the line limit (0 when no BBS is current).
  int32_t line_limit(int32_t value);

  // Each returns its field; a text (not null) is stored first: bad_area cut
  // to 80 characters, the directories with set_dir_path (separator appended,
  // 259 characters at most), the command and the log cut to 259.
  const char* bad_area(const char* text);
  const char* export_dir(const char* path);
  const char* import_dir(const char* path);
  const char* replylinker_cmd(const char* text);
  const char* toss_log(const char* text);

  // Writes the setup in its cache form; false when a write failed.
  bool save_cache(yfile& stream) const;
  // Replaces the setup with what save_cache wrote, leaving no BBS or
  // conference current. A stream that ends early or holds a negative count
  // gives false with the stream's status set, and an empty setup; a count
  // that lies runs into the end of the stream, not into one huge block.
  bool load_cache(yfile& stream);

  // Read access for the closing steps of the configuration and for tests.
  int32_t bbs_count() const { return bbs_.count; }
  const QwkBbs& bbs(int32_t i) const { return bbs_[i]; }
  // Null when none is current.
  const QwkBbs* current_bbs() const;
  const QwkConference* current_conf() const;

 private:
  QwkBbs* current() const;
  void clear();

  char bad_area_[81] = "";
  char export_dir_[260] = "";
  char import_dir_[260] = "";
  char replylinker_[260] = "";
  char toss_log_[260] = "";
  ConfigList<QwkBbs> bbs_;
  int32_t current_bbs_ = -1;  // index into bbs_, -1 none
  int32_t bbs_pos_ = -1;      // iteration position
  int32_t conf_bbs_ = -1;     // the BBS whose conference is current
  int32_t current_conf_ = -1; // index into that BBS's conferences, -1 none
  int32_t conf_pos_ = -1;     // iteration position
};
