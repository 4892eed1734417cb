#pragma once
// The message-base driver interface. Every message area reaches its base
// through one driver object, an instance of a subclass of ymo_area, one
// subclass per base format (JamArea in ymb3/jam.h, FidoArea in ymb3/fido.h,
// HudsArea and YelvArea in ymb3/board_base.h, and the others as they come),
// each listed by its row in ymb3/drivers.h. Formats whose boards share one
// set of files keep one program-wide state instead of the per-area pool
// (ymb3/shared_base.h).
// This header is the contract of all of them; a driver's own header says
// only what it decides beyond it.
//
// The rules every driver keeps:
//  - Open counting. open() counts; the first open takes a per-area record
//    from the driver's pool of two, opens the files and scans. A third open
//    of one area, and a close of a closed area, are bugs: the report
//    "! Trying to open a <word> msgbase more than twice." (or "! Trying to
//    close an already closed <word> msgbase.") and the fatal exit with the
//    Test kind. Only the last close does the closing work.
//  - The per-area record pool (MsgBasePool): two records per format, taken
//    by the first open (or by a scan of an area that is not open) and given
//    back by the last close (or the end of that scan). At most two areas of
//    one format are open at a time; asking for a third record is the Test
//    fatal exit rather than a write past the pool.
//  - Busy files: a file found in use (status 5) is waited for through
//    LockedFileWait (kind 0, counts 1, 2, ...), once a second, until it opens
//    or the user gives up; after a retried success LockedFileWait(0) removes
//    the notice. Giving up or any other failure is the driver's open report
//    ("! A <word> msgbase file could not be opened.") and the Open fatal exit.
//  - Locking: lock() does nothing unless MsgBaseSettings::locking is set and
//    the lock is not held already; a refused byte-range lock is retried
//    through LockedFileWait (kind 1) and giving up is the lock report and the
//    Lock fatal exit. unlock() releases only a held lock. The reader calls
//    lock/unlock around work on several messages; a writer that finds the
//    lock not held takes it and releases it itself.
//  - Loaders never read more text than MsgBaseSettings::maxtext nor more than
//    the file holds, and never trust a stored length for an allocation.
//    Damage they find in a message record (a length or offset past the end
//    of its file, a subfield past its header's subfields, a header too
//    short or without its signature) goes through report_damage: logged
//    once with the file, the message number, the offset and what was wrong,
//    and the load goes on with what the file holds.
//  - Fatal reports go to the settings' sink line by line, then ErrorExit.
//
// Slots, in order (results marked none are not used by any caller):
//   open, close, suspend (save the last-read state, close the files so that
//   another program may use them), resume, lock, unlock;
//   scan: msgnos gets every message number, ascending; lastread_index and
//     lastread_msgno are set.
//   scan_area: the counts for the area list only: both count fields of
//     msgnos get the message count, no numbers are kept; opens and closes
//     the files itself when the area is not open.
//   scan_area_pm: as scan, and pmlist gets the unread messages addressed to
//     the user (all configured names when flags holds kMsgBaseAllUserNames,
//     else the first); a driver may then clear msgnos (its count mirror,
//     which the area list shows, stays).
//   load_hdr / load_msg: 1 when message msgno exists (the caller has
//     cleared the record and set msgno), 0 otherwise.
//   load_list_hdr: load_hdr for a row of the message list, which shows the
//     names, the subject, the attributes, the times read and the three
//     times: these as load_hdr loads them; a driver may leave the other
//     fields empty (by default it is load_hdr).
//   load_plain_list_row: those fields of message msgno straight into a
//     small row, true only when load_list_hdr would load them the same with
//     all three texts plain (plain_texts), the header read then leaving
//     them as they are and realby and realto empty; false (the default)
//     asks for load_list_hdr, which also reports any damage. in_pass: the
//     row is read right after the one before it, in one pass over a page
//     of rows, so that the moment of that read may serve for this one.
//   save_hdr / save_msg / del_msg: write the header (mode | 1), header and
//     text (mode | 3), or delete (0x41); modes are msg_save_mode bits. The
//     status tells whether the message is stored now; when not, it names
//     the file that failed and why, and the base holds what it held before
//     (or, past the point where the message is stored, a copy that still
//     reads). A driver never reports success for what it did not write.
//   new_msgno: msgno of the next new message.
//   lookup_user: completes a partial name from the base's user file; null
//     for formats without one.
//   renumber: 1 when done, 0 when the format cannot (all but *.MSG).
//   update_timesread: rewrites the stored times-read count under the lock.
//   make_dump_msg: a dump of the stored header and control data as lines;
//     the first goes into *head, the last one made is returned, and the
//     caller appends the message text behind it.
//   set_highwater_mark / reset_highwater_mark: only *.MSG acts on them.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "yall/ftnaddr.h"
#include "yall/strset3.h"
#include "yall/yfile.h"
#include "ymb3/msgattr.h"

class log_file;
class YTag;
class YUser;
struct MsgRecord;
struct MsgListHeader;
struct MsgLine;

// Mode bits of save_hdr, save_msg and del_msg.
enum msg_save_mode : uint32_t {
  kSaveHeader = 0x01,
  kSaveText = 0x02,
  kSaveNew = 0x10,      // take the next number, append to msgnos
  kSaveChanged = 0x20,  // a changed message, or a header rewritten to record reading or links
  kSaveDelete = 0x40,
  kSaveApplication = 0x8000,  // the application's own bit, passed through
};

// Format bits of an area (ymo_area::format).
enum msgbase_format : uint32_t {
  kFormatHudson = 0x0001,
  kFormatYelvbase = 0x0002,
  kFormatJam = 0x0004,
  kFormatSquish = 0x0008,
  kFormatOpus = 0x0010,  // *.MSG, Opus header variant
  kFormatFts = 0x0020,   // *.MSG, FTS-0001 variant
  kFormatEzycom = 0x0040,
  kFormatPcb = 0x0080,
  kFormatWCat = 0x0100,
  kFormatXbbs = 0x0200,
  kFormatSeparator = 0x8000,
};

// Type bits of an area (ymo_area::type).
enum area_type : uint32_t {
  kAreaNet = 0x01,
  kAreaEmail = 0x02,
  kAreaEcho = 0x04,
  kAreaNews = 0x08,
  kAreaLocal = 0x10,
};

// The program-wide settings of all drivers, set once at start-up before any
// driver starts.
struct MsgBaseSettings {
  log_file* sink;      // report lines; null: the program log
  int32_t verbose;     // write the verbose scan lines
  int32_t locking;     // byte-range locks work and are wanted
  char** usernames;    // the configured user names, the main user first
  int32_t usercount;
  int32_t sharemode;   // share mode of every open
  int32_t softcr;      // 0x8D is text (else skipped at line starts when splitting)
  int32_t flags;       // kMsgBaseAllUserNames: personal mail for every name
  int32_t maxtext;     // the most bytes of text a loader reads
};
constexpr int32_t kMsgBaseAllUserNames = 2;
extern MsgBaseSettings msgbase_settings;

// A line to the settings' sink.
void msgbase_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The main user name, "" when none is configured.
const char* msgbase_main_user();
// The number of user names that personal-mail scans compare.
int msgbase_pm_name_count();

// What the drivers show while they work: the text on the status line
// (renumbering progress and the like).
void ShowDriverProgress(const char* text);

// What a save, change or delete did: stored, or the file that failed and
// the reason ("No space left on device", "the base header is damaged").
struct [[nodiscard]] MsgSaveStatus {
  bool stored = true;
  std::string file;
  std::string reason;

  explicit operator bool() const { return stored; }
  static MsgSaveStatus ok() { return {}; }
  static MsgSaveStatus failed(std::string file, std::string reason) {
    return {false, std::move(file), std::move(reason)};
  }
};
// A failed write of file f: its reason is the system's text of f's status.
MsgSaveStatus msgbase_write_failed(const yfile& f, const std::string& file);

class ymo_area {
 public:
  // The area-definition head.
  uint32_t number = 0;
  uint32_t group = 0;
  uint32_t origin_index = 0;
  uint32_t board = 0;
  uint32_t type = 0;    // area_type bits
  uint32_t format = 0;  // msgbase_format bit
  ftn_node_address aka;
  msg_attribute_set attributes{};  // defaults for new messages
  uint8_t scan_flags = 0;

  YStrSet3 names;           // echo id, description, path (base name or directory)
  YTag* msgnos = nullptr;   // lent by the Area: the message numbers, ascending
  YTag* pmlist = nullptr;   // lent by the Area: personal mail
  uint32_t lastread_index = 0;  // 1-based position in msgnos of the last-read message; 0 none
  uint32_t lastread_msgno = 0;  // the number lastread_index designates
  int32_t open_count = 0;
  // Set before the first open by a caller that only looks at the base (a
  // dump): its files are opened for reading and none is created, and
  // nothing is written, not even the last-read record on close. The JAM,
  // *.MSG, Squish and WildCat! drivers honour it (the board formats take
  // the same setting through their initialisation).
  bool read_only = false;

  // word is the format's name in the reports ("JAM", "Squish", "*.MSG");
  // board_numbered formats name the board instead of the path in them.
  explicit ymo_area(const char* word, bool board_numbered = false);
  virtual ~ymo_area();
  ymo_area(const ymo_area&) = delete;
  ymo_area& operator=(const ymo_area&) = delete;

  virtual void open() = 0;
  virtual void close() = 0;
  virtual void suspend() = 0;
  virtual void resume() = 0;
  virtual void lock() = 0;
  virtual void unlock() = 0;
  virtual void scan() = 0;
  virtual void scan_area() = 0;
  virtual void scan_area_pm() = 0;
  virtual int load_hdr(MsgRecord& msg) = 0;
  virtual int load_msg(MsgRecord& msg) = 0;
  virtual int load_list_hdr(MsgRecord& msg) { return load_hdr(msg); }
  virtual bool load_plain_list_row(uint32_t, MsgListHeader&, bool) { return false; }
  virtual MsgSaveStatus save_hdr(uint32_t mode, MsgRecord& msg) = 0;
  virtual MsgSaveStatus save_msg(uint32_t mode, MsgRecord& msg) = 0;
  virtual MsgSaveStatus del_msg(MsgRecord& msg) = 0;
  virtual void new_msgno(MsgRecord& msg) = 0;
  virtual char* lookup_user(char* name) = 0;
  virtual int renumber() = 0;
  virtual void update_timesread(MsgRecord& msg) = 0;
  virtual MsgLine* make_dump_msg(MsgLine** head, MsgRecord& msg) = 0;
  // A caller about to read many whole messages one after another (a
  // search through the area) switches this on around the reads: the driver
  // may then read texts ahead as it does for runs of header loads, with the
  // same freshness rules. Off by default; switching it off drops what was
  // read ahead.
  virtual void read_many(bool on) { (void)on; }
  virtual void set_highwater_mark() {}
  virtual void reset_highwater_mark() {}

  const char* echoid() const { return names.First(); }
  const char* description() const { return names.Second(); }
  const char* path() const { return names.Third(); }
  const char* base_word() const { return word_; }

  // What a load of message msgno found damaged in its record during the run
  // (the finding of report_damage), or nullptr: the viewer shows it, so
  // that a message shown with blank names or an empty text says why.
  const char* damage_found(uint32_t msgno) const;

 protected:
  // The counting halves of open and close. count_open returns true on the
  // first open; a third open is the Test fatal exit (false is returned
  // should the exit return). close_is_last is the Test fatal exit for a
  // closed area and otherwise true when the closing work is due; the caller
  // does it and then calls close_done, which lowers the count.
  bool count_open();
  bool close_is_last();
  void close_done() { if (open_count > 0) --open_count; }
  // The same two reports for a driver that also counts the opens of all
  // its areas together (the boards of one shared base).
  void report_third_open();
  void report_closed_close();

  // The fatal reports of the interface, with this driver's word.
  void report_open_error(const char* file);
  void report_lock_error(const char* shown_file);

  // Damage in a message record: "! A damaged <word> message: <file>,
  // message <n>, offset <o>: <what>." in the log, once per file, message,
  // offset and finding for the run (a message list loads a header again
  // and again).
  void report_damage(const std::string& file, uint32_t msgno, uint64_t offset, const char* what) const;
  // Keeps the finding for damage_found (report_damage does it; a driver
  // with a report of its own calls it).
  void note_damage(uint32_t msgno, const char* what) const;

 private:
  void report_count_error(const char* head, const char* info);

  const char* word_;
  bool board_numbered_;
  // The findings by message number, bounded as the log's are.
  mutable std::map<uint32_t, std::string> damage_;
};

// Opening a base file: flags as for yfile::open, the configured share mode
// (or the one given). A file in use (status 5), or with kRetryAnyFailure any
// failure, is waited for through LockedFileWait(count, 0, path) while it
// answers 1. True when open; false (with f.status telling why) when it
// failed otherwise or the user gave up: the caller reports.
enum msgbase_retry_rule { kRetryWhenBusy, kRetryAnyFailure };
constexpr int kMsgBaseConfiguredShare = -1;
bool msgbase_open_retry(yfile& f, const char* path, int flags, msgbase_retry_rule rule,
                        int share = kMsgBaseConfiguredShare);
// Taking a byte-range lock, retried through LockedFileWait(count, 1,
// shown_path) while it answers 1. True when held; false when the user gave
// up: the caller reports.
bool msgbase_lock_retry(yfile& f, int64_t offset, int64_t length, const char* shown_path);

// The user lookup at start-up in a base's user file, opened by the caller as
// its format opens it (file is its name, for the report): the main user's
// record number, found exactly whatever the case, or appended when absent
// with the lines "* User "%s" not found in %s." and "* Now added with user
// number %u."; 0 when it is absent and cannot be added. The file is lent to
// the user object for the call only.
int32_t msgbase_main_user_number(YUser& user, yfile& f, const char* file);
// Completes a partial or wildcard name in place (kUserNameSize bytes) from
// an open user file; true when a user matched.
bool msgbase_complete_user_name(YUser& user, yfile& f, char* name);

// The Test fatal exit of a broken pool (every record in use).
void msgbase_pool_exhausted(const char* word);
void msgbase_pool_not_started(const char* word);

// The per-area records of a driver: two, allocated at the driver's start-up
// and freed at its shut-down; taken and given back in stack order by the
// application's use, but any free record will do.
template <class T>
class MsgBasePool {
 public:
  static constexpr int kSize = 2;
  bool started() const { return records_ != nullptr; }
  void start() {
    if (!records_) records_ = new T[kSize];
  }
  void stop() {
    delete[] records_;
    records_ = nullptr;
    used_[0] = used_[1] = false;
  }
  // A free record, reset to T's initial state; the Test fatal exit (and
  // null) when the driver was not started or both are in use.
  T* take(const char* word) {
    if (!records_) {
      msgbase_pool_not_started(word);
      return nullptr;
    }
    for (int i = 0; i < kSize; ++i)
      if (!used_[i]) {
        used_[i] = true;
        records_[i] = T();
        return &records_[i];
      }
    msgbase_pool_exhausted(word);
    return nullptr;
  }
  void give_back(T* rec) {
    for (int i = 0; records_ && i < kSize; ++i)
      if (rec == &records_[i]) used_[i] = false;
  }
  int in_use() const { return used_[0] + used_[1]; }

 private:
  T* records_ = nullptr;
  bool used_[kSize] = {false, false};
};

// The driver whose every slot does nothing: the loaders, lookup_user,
// renumber and make_dump_msg give 0, and the writers report that nothing
// can be stored. The AdeptXBBS format and the separator
// lines of the area list are such drivers.
class EmptyArea : public ymo_area {
 public:
  explicit EmptyArea(const char* word) : ymo_area(word) {}
  void open() override {}
  void close() override {}
  void suspend() override {}
  void resume() override {}
  void lock() override {}
  void unlock() override {}
  void scan() override {}
  void scan_area() override {}
  void scan_area_pm() override {}
  int load_hdr(MsgRecord&) override { return 0; }
  int load_msg(MsgRecord&) override { return 0; }
  // Nothing can be stored: a save reports that rather than pretending.
  MsgSaveStatus save_hdr(uint32_t, MsgRecord&) override { return cannot_store(); }
  MsgSaveStatus save_msg(uint32_t, MsgRecord&) override { return cannot_store(); }
  MsgSaveStatus del_msg(MsgRecord&) override { return cannot_store(); }
  void new_msgno(MsgRecord&) override {}
  char* lookup_user(char*) override { return nullptr; }
  int renumber() override { return 0; }
  void update_timesread(MsgRecord&) override {}
  MsgLine* make_dump_msg(MsgLine**, MsgRecord&) override { return nullptr; }

 private:
  MsgSaveStatus cannot_store() const;
};

class XbbsArea : public EmptyArea {
 public:
  XbbsArea() : EmptyArea("AdeptXBBS") {}

  // The two pointers of a file-based driver, always null here.
  void* area_record = nullptr;
  void* driver_settings = nullptr;
};

class SepArea : public EmptyArea {
 public:
  SepArea() : EmptyArea("separator") {}
};

void XbbsExit();
