// The QWK setup: its BBS and conference entries, the iteration over them,
// the option accessors and the cache form.

#include "app/qwk/qwk_setup.h"

#include <strings.h>

#include <vector>

#include "yall/paths.h"
#include "yall/stream_read.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

// Holds a list of BBS entries, each owning its own list of conferences, and tracks what is
// selected purely by index. Choosing, finding or iterating sets current_bbs_, and the option
// accessors act on that entry. The selected conference is the pair conf_bbs_ and current_conf_,
// which does not follow a later change of BBS, so a caller stepping through BBS entries calls
// rewind_conf on each before reading its conferences. The cache functions write and read the whole
// setup in one fixed order.
QwkSetup::~QwkSetup() { clear(); }

// The inner lists go first, because the entries that lead to them are gone once bbs_ is released.
// The text fields are not touched here.
void QwkSetup::clear() {
  for (QwkBbs& b : bbs_) b.conferences.release();
  bbs_.release();
  current_bbs_ = bbs_pos_ = -1;
  conf_bbs_ = current_conf_ = conf_pos_ = -1;
}

// The range check turns -1, or a position past the end, into null, so callers test only the
// pointer.
QwkBbs* QwkSetup::current() const {
  return current_bbs_ >= 0 && current_bbs_ < bbs_.count ? &bbs_[current_bbs_] : nullptr;
}

const QwkBbs* QwkSetup::current_bbs() const { return current(); }

// Looks in conf_bbs_ rather than current_bbs_, which is why a conference stays selected after
// choose_bbs has moved to another BBS.
const QwkConference* QwkSetup::current_conf() const {
  if (conf_bbs_ < 0 || conf_bbs_ >= bbs_.count) return nullptr;
  const ConfigList<QwkConference>& confs = bbs_[conf_bbs_].conferences;
  return current_conf_ >= 0 && current_conf_ < confs.count ? &confs[current_conf_] : nullptr;
}

// ---- entries --------------------------------------------------------------------

void QwkSetup::choose_bbs(const char* id) {
  // The id is cut exactly as stored ids are before comparing. "LONGBBSNAME" becomes "LONGBBSN" and
  // so finds the entry it created earlier instead of appending a second one.
  char wanted[sizeof(QwkBbs{}.id)];
  copy_bounded(wanted, id ? id : "", sizeof wanted);
  for (int32_t i = 0; i < bbs_.count; ++i)
    if (strcasecmp(bbs_[i].id, wanted) == 0) {
      current_bbs_ = i;
      return;
    }
  QwkBbs& b = bbs_.append();
  copy_bounded(b.id, wanted, sizeof b.id);
  b.line_limit = -1;
  current_bbs_ = bbs_.count - 1;
}

QwkConference* QwkSetup::map_conference(const char* bbs, const char* echoid, const char* name, int32_t number) {
  choose_bbs(bbs);
  // Appends without looking for an equal name or number, so duplicates can exist; the find
  // functions then return the earliest.
  QwkConference& c = bbs_[current_bbs_].conferences.append();
  copy_bounded(c.name, name ? name : "", sizeof c.name);
  copy_bounded(c.echoid, echoid ? echoid : "", sizeof c.echoid);
  c.number = number;
  conf_bbs_ = current_bbs_;
  current_conf_ = bbs_[current_bbs_].conferences.count - 1;
  return &c;
}

// A hit also rewinds the conferences, so advance_conf can follow directly. A miss clears conf_bbs_
// as well, which makes advance_conf return 0. bbs_pos_ is left alone either way, so a running BBS
// iteration keeps its place.
bool QwkSetup::find_bbs(const char* id) {
  char wanted[sizeof(QwkBbs{}.id)];
  copy_bounded(wanted, id ? id : "", sizeof wanted);
  for (int32_t i = 0; i < bbs_.count; ++i)
    if (strcasecmp(bbs_[i].id, wanted) == 0) {
      current_bbs_ = i;
      rewind_conf();
      return true;
    }
  current_bbs_ = -1;
  conf_bbs_ = current_conf_ = -1;
  return false;
}

namespace {

// Returns the index of the first match in the order of appending, or -1 when there is no BBS or no
// match. The callers store that result directly as current_conf_.
template <typename Match>
int32_t find_conference(const QwkBbs* b, Match match) {
  if (!b) return -1;
  for (int32_t i = 0; i < b->conferences.count; ++i)
    if (match(b->conferences[i])) return i;
  return -1;
}

}  // namespace

bool QwkSetup::find_conf_by_name(const char* name) {
  const char* wanted = name ? name : "";
  current_conf_ = find_conference(current(), [&](const QwkConference& c) { return strcasecmp(c.name, wanted) == 0; });
  // Both halves of the selection change together: a failed search must not leave conf_bbs_
  // pointing at a BBS without a selected conference.
  conf_bbs_ = current_conf_ >= 0 ? current_bbs_ : -1;
  return current_conf_ >= 0;
}

bool QwkSetup::find_conf_by_number(int32_t number) {
  current_conf_ = find_conference(current(), [&](const QwkConference& c) { return c.number == number; });
  conf_bbs_ = current_conf_ >= 0 ? current_bbs_ : -1;
  return current_conf_ >= 0;
}

void QwkSetup::set_all_conf_numbers(int32_t number) {
  if (QwkBbs* b = current())
    for (QwkConference& c : b->conferences) c.number = number;
}

const char* QwkSetup::current_bbs_id() const {
  const QwkBbs* b = current();
  return b ? b->id : "";
}

int32_t QwkSetup::conf_number(int32_t value) {
  const QwkConference* c = current_conf();
  if (!c) return -1;
  QwkConference& own = bbs_[conf_bbs_].conferences[current_conf_];
  // The "leave it" value is -2 because -1 is a real number here, meaning not known yet.
  // conf_number(-1) therefore stores -1, and a returned -1 can mean either an unknown number or no
  // current conference.
  if (value != -2) own.number = value;
  return own.number;
}

// ---- iteration ------------------------------------------------------------------

int QwkSetup::rewind_bbs() {
  bbs_pos_ = 0;
  current_bbs_ = bbs_.count > 0 ? 0 : -1;
  return bbs_.count > 0;
}

// Steps from bbs_pos_, not from current_bbs_, so a choose or find inside the loop does not derail
// it. With two entries, rewind gives position 0, the first call 1, and the next fails the test 2 <
// 2 and parks the position at the count, so further calls keep returning 0.
int QwkSetup::advance_bbs() {
  if (bbs_pos_ >= 0 && bbs_pos_ + 1 < bbs_.count) {
    current_bbs_ = ++bbs_pos_;
    return 1;
  }
  bbs_pos_ = bbs_.count;
  current_bbs_ = -1;
  return 0;
}

// Ties the conference iteration to the BBS that is current now; advance_conf stays with that BBS
// even if another is chosen meanwhile.
int QwkSetup::rewind_conf() {
  const QwkBbs* b = current();
  conf_bbs_ = b ? current_bbs_ : -1;
  conf_pos_ = 0;
  current_conf_ = b && b->conferences.count > 0 ? 0 : -1;
  return current_conf_ == 0;
}

int QwkSetup::advance_conf() {
  if (conf_bbs_ >= 0 && conf_bbs_ < bbs_.count && conf_pos_ >= 0 && conf_pos_ + 1 < bbs_[conf_bbs_].conferences.count) {
    current_conf_ = ++conf_pos_;
    return 1;
  }
  current_conf_ = -1;
  return 0;
}

const char* QwkSetup::conf_echoid() const {
  const QwkConference* c = current_conf();
  return c ? c->echoid : "";
}

// ---- options --------------------------------------------------------------------

namespace {

bool option_bit(QwkBbs* b, uint8_t bit, int32_t value) {
  if (!b) return false;
  // Only the lowest bit counts: 3 sets the option, 2 clears it. -1 is tested first because its
  // lowest bit is also set, yet it means read only.
  if (value != -1) b->options = static_cast<uint8_t>((value & 1) ? (b->options | bit) : (b->options & ~bit));
  return (b->options & bit) != 0;
}

}  // namespace

bool QwkSetup::use_kludges(int32_t value) { return option_bit(current(), kQwkKludges, value); }
bool QwkSetup::keep_case(int32_t value) { return option_bit(current(), kQwkMixCase, value); }
bool QwkSetup::use_receipt(int32_t value) { return option_bit(current(), kQwkReceipt, value); }

// A result of 0 means no BBS is current, while -1 is the stored value for no limit.
int32_t QwkSetup::line_limit(int32_t value) {
  QwkBbs* b = current();
  if (!b) return 0;
  if (value != -1) b->line_limit = value;
  return b->line_limit;
}

// ---- texts ----------------------------------------------------------------------

const char* QwkSetup::bad_area(const char* text) {
  // Null only reads; an empty text is stored and so clears the field. The returned pointer is the
  // member buffer itself, so later changes show through it.
  if (text) copy_bounded(bad_area_, text, sizeof bad_area_);
  return bad_area_;
}

const char* QwkSetup::export_dir(const char* path) {
  if (path) set_dir_path(export_dir_, path);
  return export_dir_;
}

const char* QwkSetup::import_dir(const char* path) {
  if (path) set_dir_path(import_dir_, path);
  return import_dir_;
}

const char* QwkSetup::replylinker_cmd(const char* text) {
  if (text) copy_bounded(replylinker_, text, sizeof replylinker_);
  return replylinker_;
}

const char* QwkSetup::toss_log(const char* text) {
  if (text) copy_bounded(toss_log_, text, sizeof toss_log_);
  return toss_log_;
}

// ---- cache ----------------------------------------------------------------------

bool QwkSetup::save_cache(yfile& s) const {
  bool ok = s.write_text(bad_area_, sizeof bad_area_ - 1) && s.write_text(export_dir_, sizeof export_dir_ - 1) &&
            s.write_text(import_dir_, sizeof import_dir_ - 1) && s.write_text(replylinker_, sizeof replylinker_ - 1) &&
            s.write_text(toss_log_, sizeof toss_log_ - 1) && s.write_long(bbs_.count);
  // All entries with their conference counts come before any conference, and load_cache depends on
  // that order. The zero word fills four bytes that read_bbs reads and drops.
  for (const QwkBbs& b : bbs_) {
    if (!ok) break;
    ok = s.write_text(b.id, sizeof b.id - 1) && s.write_byte(b.options) && s.write_long(b.line_limit) &&
         s.write_dword(0) && s.write_long(b.conferences.count);
  }
  for (const QwkBbs& b : bbs_)
    for (const QwkConference& c : b.conferences) {
      // This break leaves only the inner loop, but ok stays false, so nothing more is written for
      // the remaining BBS entries.
      if (!ok) break;
      ok = s.write_text(c.name, sizeof c.name - 1) && s.write_long(c.number) && s.write_text(c.echoid, sizeof c.echoid - 1);
    }
  return ok;
}

namespace {

// Each read is checked on its own: a stream's status tells only of its last call.
bool read_long(yfile& s, int32_t& v) {
  v = s.read_long();
  return s.status == 0;
}

// A negative count has to be refused here: the loops in load_cache would simply not run for -1 and
// the damaged stream would pass as an empty list.
bool read_count(yfile& s, int32_t& n) {
  if (!read_long(s, n)) return false;
  if (n >= 0) return true;
  fail_stream_form(s, kStatusBadForm);
  return false;
}

bool read_bbs(yfile& s, QwkBbs& b, int32_t& conf_count) {
  if (!s.read_text(b.id, sizeof b.id - 1)) return false;
  b.options = s.read_byte();
  // read_byte returns the byte itself, so its failure shows only in the status, which must be
  // tested before the next read replaces it.
  if (s.status != 0) return false;
  int32_t address_word;
  return read_long(s, b.line_limit) && read_long(s, address_word) && read_count(s, conf_count);
}

bool read_conference(yfile& s, QwkConference& c) {
  return s.read_text(c.name, sizeof c.name - 1) && read_long(s, c.number) && s.read_text(c.echoid, sizeof c.echoid - 1);
}

}  // namespace

bool QwkSetup::load_cache(yfile& s) {
  clear();
  int32_t count = 0;
  bool ok = s.read_text(bad_area_, sizeof bad_area_ - 1) && s.read_text(export_dir_, sizeof export_dir_ - 1) &&
            s.read_text(import_dir_, sizeof import_dir_ - 1) && s.read_text(replylinker_, sizeof replylinker_ - 1) &&
            s.read_text(toss_log_, sizeof toss_log_ - 1) && read_count(s, count);
  // The conference counts travel with the BBS entries, the conferences after
  // all of them; an entry is appended only once it was read whole.
  std::vector<int32_t> conf_counts;
  // Entries grow one at a time as they are read, so memory follows the data and not the count. A
  // count of a million with 44 bytes left yields two 22-byte entries, then a failed read ends the
  // loop.
  for (int32_t i = 0; ok && i < count; ++i) {
    QwkBbs b{};
    int32_t n = 0;
    ok = read_bbs(s, b, n);
    if (!ok) break;
    // The entry is copied while its conference list is still empty; the conferences are appended
    // to the stored entry below.
    bbs_.append() = b;
    conf_counts.push_back(n);
  }
  // conf_counts runs parallel to bbs_. Counts of 2, 0 and 3 hand the first two conferences to
  // entry 0 and the next three to entry 2.
  for (int32_t i = 0; ok && i < bbs_.count; ++i)
    for (int32_t j = 0; ok && j < conf_counts[static_cast<size_t>(i)]; ++j) {
      QwkConference c{};
      ok = read_conference(s, c);
      if (ok) bbs_[i].conferences.append() = c;
    }
  if (!ok) {
    // clear() leaves the texts alone, so those already read are emptied separately; otherwise a
    // failed load would keep half of the stream's settings.
    clear();
    bad_area_[0] = export_dir_[0] = import_dir_[0] = replylinker_[0] = toss_log_[0] = '\0';
  }
  return ok;
}
