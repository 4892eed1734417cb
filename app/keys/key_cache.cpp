// Writing and reading the stored form of the key bindings and macros.

#include "app/keys/key_cache.h"

#include "yall/stream_read.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"

namespace {

// The bytes left in the stream after its position, or -1 when unknown.
int64_t bytes_left(yfile& stream) {
  // A failed call that gives a negative position or length makes the result -1, so it is never
  // mistaken for a real distance.
  const int64_t position = stream.stream ? stream.ftell() : stream.tell();
  const int64_t length = stream.filelength();
  return position < 0 || length < 0 ? -1 : length - position;
}

// Checks a count against the stream before anything is allocated for it.
bool count_fits(yfile& stream, int32_t count, int record_size) {
  if (count < 0) {
    fail_stream_form(stream, kStatusBadForm);
    return false;
  }
  const int64_t left = bytes_left(stream);
  if (left < 0) return false;
  // The product is formed in 64 bits because a large int32_t count times 262 would overflow an
  // int. With 24 bytes left, 3 bindings of 8 bytes fit and 4 (32 bytes) are refused.
  if (static_cast<int64_t>(count) * record_size > left) {
    fail_stream_form(stream, kStatusBadForm);
    return false;
  }
  return true;
}

// record_size must equal the bytes that read_one takes from the stream, since the fit check relies
// on it.
template <class T, class ReadOne>
bool read_list(yfile& stream, ConfigList<T>& list, int32_t count, int record_size, ReadOne read_one) {
  // Releasing first means that each refusal below leaves an empty list, not the old one.
  list.release();
  if (!count_fits(stream, count, record_size)) return false;
  if (count == 0) return true;
  list.items = YCALLOC(T, static_cast<size_t>(count));
  // The count is set before the loop because the iteration over the list depends on it.
  list.count = count;
  for (T& item : list) {
    read_one(item);
    // One test per record is enough: a record cut short in its middle is discarded along with all
    // those before it.
    if (stream.status != 0) {
      list.release();
      return false;
    }
  }
  return true;
}

}  // namespace

bool WriteKeyBindings(yfile& stream, const ConfigList<KeyBinding>& list) {
  for (const KeyBinding& b : list)
    if (!stream.write_word(b.key) || !stream.write_word(b.command) || !stream.write_dword(b.mode)) return false;
  return true;
}

bool WriteKeyMacros(yfile& stream, const ConfigList<KeyMacro>& list) {
  // The whole key array is written, used or not, so each record has the same size: 4 + 2 + 128 * 2
  // = 262 bytes.
  for (const KeyMacro& m : list) {
    if (!stream.write_dword(m.mode) || !stream.write_word(m.key)) return false;
    for (uint16_t key : m.keys)
      if (!stream.write_word(key)) return false;
  }
  return true;
}

bool ReadKeyBindings(yfile& stream, ConfigList<KeyBinding>& list, int32_t count) {
  // The fields must be read in the order WriteKeyBindings writes them: 2 + 2 + 4 = 8 bytes.
  return read_list(stream, list, count, kKeyBindingRecordSize, [&](KeyBinding& b) {
    b.key = stream.read_word();
    b.command = stream.read_word();
    b.mode = stream.read_dword();
  });
}

bool ReadKeyMacros(yfile& stream, ConfigList<KeyMacro>& list, int32_t count) {
  return read_list(stream, list, count, kKeyMacroRecordSize, [&](KeyMacro& m) {
    m.mode = stream.read_dword();
    m.key = stream.read_word();
    for (uint16_t& key : m.keys) key = stream.read_word();
  });
}
