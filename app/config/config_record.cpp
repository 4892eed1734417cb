// The built-in defaults of the configuration record, the release of its
// lists and the comparison of two records.

#include "app/config/config_record.h"

#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "app/config/config_fields.h"
#include "app/core/run_options.h"
#include "yall/strutil.h"

namespace {

// Gives a configuration record its start values, frees the memory its lists own, and finds the
// first field in which two records differ. Release and comparison both expand CONFIG_RECORD_FIELDS
// and let overload resolution pick the right action for the type of each field, so a field missing
// from that list is neither released nor compared. The defaults are instead assigned field by
// field, with texts cut to the size of their field.
template <size_t N>
void set_text(char (&field)[N], const char* text) {
  copy_bounded(field, text, N);
}

// The characters that may stand around a style-code mark: blank, the
// punctuation below, and line feed, carriage return and tab.
constexpr char kStyleCodePunct[] = " !?\"$%&()+,.:;<=>@[\\]^`{|}~\n\r\t";
// sizeof counts the terminating zero, hence the minus 1: 27 printable characters, the blank
// included, and three control characters make 30.
static_assert(sizeof kStyleCodePunct - 1 == 30);

}  // namespace

// Assigns only the fields named here and leaves the others, lists included, as they are. The
// record must therefore arrive zero-filled, with empty lists, as SetupGlobals passes it.
void StoreConfigDefaults(ConfigRecord& r, bool monochrome) {
  // The cache stamp: this build's date and time in the compiler's forms,
  // "Mmm dd yyyy" and "hh:mm:ss".
  set_text(r.build_date, __DATE__);
  set_text(r.build_time, __TIME__);
  r.record_size = kConfigRecordSize;

  set_text(r.main_file, "yelvar.cfg");
  set_text(r.cache_file, "yelvar.yew");
  set_text(r.help_source.path, "yelvhelp.cfg");
  set_text(r.help_compiled, "yelvhelp.yew");
  set_text(r.keys_source.path, "yelvkeys.cfg");
  set_text(r.language_source.path, "yelvlang.cfg");
  set_text(r.language_compiled, "yelvlang.yew");
  set_text(r.groups_source.path, "yelvrand.cfg");
  set_text(r.groups_compiled, "yelvrand.yew");
  set_text(r.charsets_compiled, "yelvxlat.yew");

  // Margins to colours.
  r.spare_margin = 75;
  r.quote_margin_copy = 70;
  r.addressbook_add = 1;
  r.group_by_area_group = 1;
  set_text(r.arealist_format, "AM D CPUN E G ");
  set_text(r.arealist_sort, "FYTUE");
  r.arealist_count_new = 1;
  r.readonly_mode = 1;
  set_text(r.scan_sort, "XZBE");
  r.area_type_rank[kRankNet] = 1;
  r.area_type_rank[kRankEmail] = 2;
  r.area_type_rank[kRankEcho] = 3;
  r.area_type_rank[kRankNews] = 4;
  r.area_type_rank[kRankLocal] = 5;
  // attr_email and attr_news are not in this group and keep the value they came with.
  for (msg_attribute_set* a : {&r.attr_attach, &r.attr_cc, &r.attr_receipt, &r.attr_echo, &r.attr_filerequest,
                               &r.attr_local, &r.attr_net})
    a->set(kAttrLoc);
  r.bsetting_number = 5;
  r.beep_personal = 1;
  r.cc_list_mode = 3;
  // The copy takes its length from the record's field, so the built-in table must be at least that
  // large for either display kind.
  std::memcpy(r.colours, BuiltinColourTable(monochrome), sizeof r.colours);

  // Confirmation to import.
  set_text(r.confirm_file, "yelvar.cfm");
  r.confirm_receipt_mode = 2;
  r.crosspost_mode = 3;
  r.ctlinfo_echo = 7;  // tearline, origin and tagline
  r.ctlinfo_local = 4;
  r.ctlinfo_net = 5;
  r.disp_area_number = 1;
  r.disp_attach_size = 2;
  r.hdr_date_pos = -20;
  r.hdr_date_len = 20;
  r.hdr_name_pos = 8;
  r.hdr_name_len = 36;
  r.hdr_node_pos = 44;
  r.hdr_node_len = 16;
  r.disp_msg_size = 1;
  r.tab_size = 4;
  r.spawn_parameter = 0x8000;
  r.extutil_options = 0xAF;
  set_text(r.msg_lastread_name, "lastread");
  r.msg_default_format = 0x10;
  r.freq_flags = 2;
  r.stylecode_hide = 1;
  r.hudson_size_limit = 16000000;
  set_text(r.import_begin, "=== Cut ===");

  // Internet to printing.
  set_text(r.inv_origin_find, " * Origin: ");
  set_text(r.inv_origin_put, " + Origin: ");
  set_text(r.inv_seenby_find, "SEEN-BY");
  set_text(r.inv_seenby_put, "SEEN+BY");
  set_text(r.inv_tearline_find, "---");
  set_text(r.inv_tearline_put, "-+-");
  r.keyboard_poll = 1;
  set_text(r.log_path, "yelvar.log");
  r.marked_or_current = -1;
  r.msglist_date = 1;
  r.msglist_fast = 1;
  set_text(r.names_file, "names.fd");
  r.swap_mode = 1;
  set_text(r.printer_device, "PRN");
  r.print_page_lines = 60;
  r.print_margin = 80;

  // Quoting to Squish.
  r.quotebuf_mode = 1;
  r.quote_margin = 70;
  set_text(r.quote_string, " FL> ");
  r.quote_wrap = 1;
  r.blanker_seconds = 180;
  r.blanker_show = 1;
  for (int32_t& p : r.palette) p = -1;
  // Read once, here: a later change of the run option does not reach the record.
  r.file_share_mode = run_options().startup_share_mode;
  r.internet_margin = 76;
  r.squish_free_mode = 1;
  r.squish_scan = 2;

  // Status line to zone gate.
  set_text(r.stylecode_punct, kStyleCodePunct);
  r.tagline_char = '.';
  r.tagline_support = 1;
  set_text(r.tearline_text, "@longpid @version");
  r.twit_mode = 2;
  r.use_intl = 1;
  set_text(r.userlist_file, "yelvar.lst");
  r.view_quotes = 1;
  set_text(r.whoto_name, "All");
  set_text(r.local_charset, "IBMPC");
  r.zonegate = 2;
  StoreSwitchDefaults(r.switch_bytes);
}

// ---- releasing the lists ---------------------------------------------------

namespace {

// Called with every field of the record. The ConfigList overload is the more specialised template
// and wins for lists; all other fields fall to the empty overload.
struct ListReleaser {
  template <class T>
  void operator()(ConfigList<T>& list) {
    // Only these entries own memory outside the list's array, so their file copies must be freed
    // while the array still exists. A copy freed earlier has to be null here.
    if constexpr (std::is_same_v<T, CharsetTableEntry>)
      for (CharsetTableEntry& e : list)
        if (e.file) {
          YFREE(e.file);
          e.file = nullptr;
        }
    list.release();
  }
  template <class T>
  void operator()(T&) {}
};

}  // namespace

void ReleaseConfigLists(ConfigRecord& record) {
  ListReleaser release;
#define X(name) release(record.name);
  CONFIG_RECORD_FIELDS(X)
#undef X
}

// ---- comparison -----------------------------------------------------------

namespace {

// The scalar overloads stand before the array template because its element calls find only those
// declared ahead of it.
bool same(int32_t a, int32_t b) { return a == b; }
bool same(uint32_t a, uint32_t b) { return a == b; }
bool same(uint16_t a, uint16_t b) { return a == b; }
bool same(uint8_t a, uint8_t b) { return a == b; }
bool same(char a, char b) { return a == b; }
// Text counts up to its terminator only, so bytes left behind a shorter text make no difference; N
// bounds the comparison when there is no terminator.
template <size_t N>
bool same(const char (&a)[N], const char (&b)[N]) {
  return std::strncmp(a, b, N) == 0;
}
template <class T, size_t N>
bool same(const T (&a)[N], const T (&b)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}
bool same(const ftn_node_address& a, const ftn_node_address& b) {
  return a.zone == b.zone && a.net == b.net && a.node == b.node && a.point == b.point;
}
bool same(const msg_attribute_set& a, const msg_attribute_set& b) { return AttrEqual(a, b); }
bool same(const ConfigSourceRecord& a, const ConfigSourceRecord& b) {
  return a.time == b.time && a.modified_ns == b.modified_ns && a.size == b.size && same(a.path, b.path) &&
         a.spare == b.spare;
}
// The types are equal by the time tune is looked at, so it counts only when both are kSoundTune;
// the file name counts for every type.
bool same(const SoundSpec& a, const SoundSpec& b) {
  return a.type == b.type && (a.type != kSoundTune || a.tune == b.tune) && same(a.file, b.file);
}
// Only the bytes in use count. length can hold up to 255, so the cap keeps a value such as 200
// from reading beyond the 79 bytes.
bool same(const PrinterCodes& a, const PrinterCodes& b) {
  return a.length == b.length && std::memcmp(a.bytes, b.bytes, a.length < 79 ? a.length : 79) == 0;
}
// Equal pointers cover two nulls as well as a shared copy; otherwise both must be set and hold the
// same path. One null against a path is a difference.
bool same(const CharsetTableEntry& a, const CharsetTableEntry& b) {
  return same(a.from, b.from) && same(a.to, b.to) &&
         (a.file == b.file || (a.file && b.file && std::strcmp(a.file, b.file) == 0));
}
// Entries start zero-filled and are filled through bounded copies, so two
// entries made from the same line hold the same bytes.
template <class T>
bool same_entry(const T& a, const T& b) {
  // Each record has its own copy of the file path, so a byte comparison would see different
  // pointers for equal paths.
  if constexpr (std::is_same_v<T, CharsetTableEntry>) return same(a, b);
  else return std::memcmp(&a, &b, sizeof(T)) == 0;
}
// Order matters: the same entries in another order are a difference. The count test also keeps the
// index within both lists.
template <class T>
bool same(const ConfigList<T>& a, const ConfigList<T>& b) {
  if (a.count != b.count) return false;
  for (int32_t i = 0; i < a.count; ++i)
    if (!same_entry(a[i], b[i])) return false;
  return true;
}

}  // namespace

// Returns the field's name as a string literal, which the caller must not free, or null when all
// fields match. The search follows the order of the field list: records that differ only in
// tab_size, 4 against 8, give "tab_size", while differing build dates are reported before anything
// else.
const char* FirstConfigDifference(const ConfigRecord& a, const ConfigRecord& b) {
#define X(name) \
  if (!same(a.name, b.name)) return #name;
  CONFIG_RECORD_FIELDS(X)
#undef X
  return nullptr;
}
