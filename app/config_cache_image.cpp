// The record image, the source records and the list entries of the
// configuration cache. One walk over the record (config_fields.h) and one
// per entry type serve both directions: the writer and the reader are two
// visitors with an overload per field type, so a field's stored form is
// defined once.

#include "app/config_cache_image.h"

#include <cstring>
#include <type_traits>

#include "app/config/config_fields.h"
#include "app/keys/key_cache.h"
#include "yall/stream_read.h"
#include "yall/yfile.h"

namespace {

template <class T>
struct is_config_text : std::false_type {};
template <size_t N>
struct is_config_text<ConfigText<N>> : std::true_type {};

// ---- the two visitors ----------------------------------------------------------

class ImageWriter {
 public:
  explicit ImageWriter(yfile& f, const void* zero_text = nullptr) : f_(f), zero_text_(zero_text) {}
  bool ok() const { return ok_; }

  void operator()(int64_t v) {
    (*this)(static_cast<uint32_t>(static_cast<uint64_t>(v)));
    (*this)(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
  }
  void operator()(int32_t v) { ok_ = ok_ && f_.write_long(v); }
  void operator()(uint32_t v) { ok_ = ok_ && f_.write_dword(v); }
  void operator()(uint16_t v) { ok_ = ok_ && f_.write_word(v); }
  void operator()(uint8_t v) { ok_ = ok_ && f_.write_byte(v); }
  void operator()(char v) { ok_ = ok_ && f_.write_char(static_cast<int8_t>(v)); }
  // A text travels as its N bytes, those behind the terminator included, so
  // that an entry reads back byte for byte as it was.
  template <size_t N>
  void operator()(const char (&text)[N]) {
    if (static_cast<const void*>(text) == zero_text_) ok_ = ok_ && f_.write_text("", N - 1);
    else ok_ = ok_ && f_.fwrite(text, 1, N) == N;
  }
  template <class T, size_t N>
  void operator()(const T (&values)[N]) {
    for (const T& v : values) (*this)(v);
  }
  template <class T>
  void operator()(const ConfigList<T>& list) {
    (*this)(uint32_t{0});
    (*this)(list.count);
  }
  void operator()(const ConfigSourceRecord& s) {
    (*this)(s.time);
    (*this)(s.modified_ns);
    (*this)(s.size);
    (*this)(s.path);
    (*this)(s.spare);
  }
  void operator()(const ftn_node_address& a) { ok_ = ok_ && a.write_to(f_); }
  void operator()(const msg_attribute_set& a) { (*this)(a.word); }
  void operator()(const SoundSpec& s) {
    (*this)(s.type);
    (*this)(s.tune);
    (*this)(s.file);
  }
  // Printer codes are bytes, not a text: all 79 travel as they are.
  void operator()(const PrinterCodes& p) {
    (*this)(p.length);
    ok_ = ok_ && f_.fwrite(p.bytes, 1, sizeof p.bytes) == sizeof p.bytes;
  }
  // Where a pointer stood in the stored form.
  void pointer_slot(const void*) { (*this)(uint32_t{0}); }

 private:
  yfile& f_;
  const void* zero_text_;
  bool ok_ = true;
};

class ImageReader {
 public:
  explicit ImageReader(yfile& f) : f_(f) {}
  bool ok() const { return ok_ && f_.status == 0; }

  void operator()(int64_t& v) {
    const uint64_t low = f_.read_dword();
    const uint64_t high = f_.read_dword();
    v = static_cast<int64_t>(low | high << 32);
  }
  void operator()(int32_t& v) { v = f_.read_long(); }
  void operator()(uint32_t& v) { v = f_.read_dword(); }
  void operator()(uint16_t& v) { v = f_.read_word(); }
  void operator()(uint8_t& v) { v = f_.read_byte(); }
  void operator()(char& v) { v = static_cast<char>(f_.read_char()); }
  template <size_t N>
  void operator()(char (&text)[N]) {
    if (f_.fread(text, 1, N) != N) fail_stream_form(f_, platform::kStatusEndOfFile);
    text[N - 1] = 0;
  }
  template <class T, size_t N>
  void operator()(T (&values)[N]) {
    for (T& v : values) (*this)(v);
  }
  template <class T>
  void operator()(ConfigList<T>& list) {
    uint32_t pointer = 0;
    (*this)(pointer);
    list.items = nullptr;
    (*this)(list.count);
    if (list.count < 0) fail();
  }
  void operator()(ConfigSourceRecord& s) {
    (*this)(s.time);
    (*this)(s.modified_ns);
    (*this)(s.size);
    (*this)(s.path);
    (*this)(s.spare);
  }
  void operator()(ftn_node_address& a) { a.read_from(f_); }
  void operator()(msg_attribute_set& a) { (*this)(a.word); }
  void operator()(SoundSpec& s) {
    (*this)(s.type);
    (*this)(s.tune);
    (*this)(s.file);
  }
  void operator()(PrinterCodes& p) {
    (*this)(p.length);
    if (f_.fread(p.bytes, 1, sizeof p.bytes) != sizeof p.bytes) fail_stream_form(f_, platform::kStatusEndOfFile);
  }
  template <class T>
  void pointer_slot(T*& pointer) {
    uint32_t stored = 0;
    (*this)(stored);
    pointer = nullptr;
  }
  void fail() {
    ok_ = false;
    fail_stream_form(f_, kStatusBadForm);
  }

 private:
  yfile& f_;
  bool ok_ = true;
};

// ---- the walks -------------------------------------------------------------------

template <class IO, class Record>
void transfer_record(IO& io, Record& r) {
#define X(name) io(r.name);
  CONFIG_RECORD_FIELDS(X)
#undef X
}

template <class IO, class E>
void transfer_entry(IO& io, E& e) {
  using T = std::remove_const_t<E>;
  if constexpr (is_config_text<T>::value) {
    io(e.text);
  } else if constexpr (std::is_same_v<T, AddressMacro>) {
    io(e.name);
    io(e.to_name);
    io(e.address);
    io(e.subject);
    io(e.attributes);
  } else if constexpr (std::is_same_v<T, AkaEntry>) {
    io(e.address);
    io(e.domain);
    io(e.aka_number);
  } else if constexpr (std::is_same_v<T, AkaMatchRule>) {
    io(e.pattern);
    io(e.aka);
  } else if constexpr (std::is_same_v<T, EventSoundEntry>) {
    io(e.event);
    io(e.enabled);
    io(e.sound);
  } else if constexpr (std::is_same_v<T, ExternalUtility>) {
    io(e.number);
    io(e.options);
    io(e.command);
  } else if constexpr (std::is_same_v<T, FileAlias>) {
    io(e.name);
    io(e.file);
  } else if constexpr (std::is_same_v<T, FreqRoute>) {
    io(e.from);
    io(e.to);
  } else if constexpr (std::is_same_v<T, MailingListEntry>) {
    io(e.echoid);
    io(e.list_address);
    io(e.list_name);
    io(e.kind);
  } else if constexpr (std::is_same_v<T, PathMapping>) {
    io(e.from);
    io(e.to);
  } else if constexpr (std::is_same_v<T, TemplateEntry>) {
    io(e.file);
    io(e.description);
    io(e.address);
  } else if constexpr (std::is_same_v<T, UserName>) {
    io(e.name);
    io(e.address);
  } else if constexpr (std::is_same_v<T, CharsetTableEntry>) {
    io(e.from);
    io(e.to);
    io.pointer_slot(e.file);
  } else {
    static_assert(sizeof(T) == 0, "an entry type without a stored form");
  }
}

// The stored size of one entry of each list type, for the count checks.
template <class T>
constexpr int kEntrySize = 0;
template <size_t N>
constexpr int kEntrySize<ConfigText<N>> = static_cast<int>(N);
template <>
constexpr int kEntrySize<AddressMacro> = 292;
template <>
constexpr int kEntrySize<AkaEntry> = 51;
template <>
constexpr int kEntrySize<AkaMatchRule> = 16;
template <>
constexpr int kEntrySize<EventSoundEntry> = 271;
template <>
constexpr int kEntrySize<ExternalUtility> = 264;
template <>
constexpr int kEntrySize<FileAlias> = 269;
template <>
constexpr int kEntrySize<FreqRoute> = 16;
template <>
constexpr int kEntrySize<MailingListEntry> = 338;
template <>
constexpr int kEntrySize<PathMapping> = 256;
template <>
constexpr int kEntrySize<TemplateEntry> = 313;
template <>
constexpr int kEntrySize<UserName> = 44;
template <>
constexpr int kEntrySize<CharsetTableEntry> = 38;

// Calls f(list) for each list the cache holds, in cache order (the key
// bindings and macros, which have stored forms of their own, follow).
template <class Record, class F>
void for_each_cached_list(Record& r, F f) {
  f(r.address_macros);
  f(r.aka_list);
  f(r.aka_match_rules);
  f(r.event_sounds);
  f(r.external_utils);
  f(r.file_aliases);
  f(r.archive_exts);
  f(r.freq_routes);
  f(r.gif_names);
  f(r.extra_kludges);
  f(r.mailing_lists);
  f(r.path_map);
  f(r.origins);
  f(r.robot_names);
  f(r.taglines);
  f(r.templates);
  f(r.twit_names);
  f(r.twit_subjects);
  f(r.user_names);
  f(r.charset_tables);
  f(r.escape_tables);
}

// The lists whose effect the cache keeps in the areas instead.
template <class Record, class F>
void for_each_pattern_list(Record& r, F f) {
  f(r.exclude_patterns);
  f(r.include_patterns);
  f(r.email_patterns);
  f(r.news_patterns);
  f(r.pmscan_patterns);
  f(r.pmscan_exclude);
  f(r.pmscan_include);
  f(r.echo_aliases);
  f(r.scan_patterns);
  f(r.scan_exclude);
  f(r.scan_include);
}

bool count_fits(yfile& stream, int32_t count, int entry_size) {
  if (count < 0) return false;
  const int64_t left = StreamBytesLeft(stream);
  return left >= 0 && static_cast<int64_t>(count) * entry_size <= left;
}

// Allocates list.count entries (the count the image gave) and reads them.
template <class T>
bool read_entries(yfile& stream, ConfigList<T>& list) {
  const int32_t count = list.count;
  list.items = nullptr;
  list.count = 0;
  if (count == 0) return true;
  if (!count_fits(stream, count, kEntrySize<T>)) {
    fail_stream_form(stream, kStatusBadForm);
    return false;
  }
  // One spare entry, so that a list is never a zero-byte block.
  list.items = YCALLOC(T, static_cast<size_t>(count) + 1);
  list.count = count;
  ImageReader in(stream);
  for (T& e : list) {
    transfer_entry(in, e);
    if (!in.ok()) return false;
  }
  return true;
}

// Empties every list of the record (arrays freed where there are any,
// counts that had no array simply dropped).
void empty_all_lists(ConfigRecord& r) {
  auto drop = [](auto& list) {
    if (!list.items) list.count = 0;
  };
  for_each_cached_list(r, drop);
  for_each_pattern_list(r, drop);
  drop(r.key_bindings);
  drop(r.key_macros);
  ReleaseConfigLists(r);
}

}  // namespace

int64_t StreamBytesLeft(yfile& stream) {
  const int64_t position = stream.stream ? stream.ftell() : stream.tell();
  const int64_t length = stream.filelength();
  return position < 0 || length < 0 || position > length ? -1 : length - position;
}

bool WriteCacheHeader(yfile& stream, const ConfigRecord& r) {
  ImageWriter out(stream);
  out(r.build_date);
  out(r.build_time);
  out(r.record_size);
  out(r.main_source);
  return out.ok();
}

bool ReadCacheHeader(yfile& stream, ConfigRecord& r) {
  ImageReader in(stream);
  in(r.build_date);
  in(r.build_time);
  in(r.record_size);
  in(r.main_source);
  return in.ok();
}

bool WriteSourceRecord(yfile& stream, const ConfigSourceRecord& source) {
  ImageWriter out(stream);
  out(source);
  return out.ok();
}

bool ReadSourceRecord(yfile& stream, ConfigSourceRecord& source) {
  ImageReader in(stream);
  in(source);
  return in.ok();
}

bool ReadSourceRecords(yfile& stream, ConfigList<ConfigSourceRecord>& list, int32_t count) {
  list.release();
  if (!count_fits(stream, count, kCacheSourceRecordSize)) {
    fail_stream_form(stream, kStatusBadForm);
    return false;
  }
  for (int32_t i = 0; i < count; ++i)
    if (!ReadSourceRecord(stream, list.append())) {
      list.release();
      return false;
    }
  return true;
}

bool WriteRecordImage(yfile& stream, const ConfigRecord& record) {
  ImageWriter out(stream, record.pop3_password);
  transfer_record(out, record);
  return out.ok();
}

bool ReadRecordImage(yfile& stream, ConfigRecord& record) {
  ImageReader in(stream);
  transfer_record(in, record);
  bool ok = in.ok();
  for_each_pattern_list(record, [&](auto& list) {
    if (list.count != 0) ok = false;
  });
  if (!ok) {
    fail_stream_form(stream, kStatusBadForm);
    empty_all_lists(record);
  }
  return ok;
}

bool WriteRecordLists(yfile& stream, const ConfigRecord& record) {
  bool ok = true;
  for_each_cached_list(record, [&](const auto& list) {
    ImageWriter out(stream);
    for (const auto& e : list) transfer_entry(out, e);
    ok = ok && out.ok();
  });
  return ok && WriteKeyBindings(stream, record.key_bindings) && WriteKeyMacros(stream, record.key_macros);
}

bool ReadRecordLists(yfile& stream, ConfigRecord& record) {
  bool ok = true;
  // Each list is read or emptied, so that no count is left without an array.
  for_each_cached_list(record, [&](auto& list) {
    if (ok) ok = read_entries(stream, list);
    else list.count = 0;
  });
  // The key lists' readers release what the list holds: the image gave
  // them a count but no array.
  const int32_t bindings = record.key_bindings.count;
  const int32_t macros = record.key_macros.count;
  record.key_bindings = {};
  record.key_macros = {};
  ok = ok && ReadKeyBindings(stream, record.key_bindings, bindings) &&
       ReadKeyMacros(stream, record.key_macros, macros);
  if (!ok) empty_all_lists(record);
  return ok;
}
