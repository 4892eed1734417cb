// Writing and reading the compiled language file.

#include "app/lang/language_compiled.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/lang/language_strings.h"
#include "yall/logfile.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"

namespace {

// The attribute lets the compiler check the arguments against the format, which is parameter 3,
// with the values starting at parameter 4. It stands on a separate declaration because GCC does
// not accept it in this place on a function definition.
void set_detail(char* detail, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
void set_detail(char* detail, size_t size, const char* format, ...) {
  // Lets a caller that does not want the reason pass null, without a test at each place that
  // reports one.
  if (!detail || size == 0) return;
  va_list args;
  va_start(args, format);
  // vsnprintf cuts a message that is too long and still ends it with a NUL, so detail is a valid
  // string afterwards.
  std::vsnprintf(detail, size, format, args);
  va_end(args);
}

}  // namespace

// Nothing is copied or changed: the texts are usable as C strings because their NUL bytes are
// already in the buffer, and they live as long as bytes does. After a false return, the texts
// found before the failure are set and the others are not, so the array must not be used.
bool SplitCompiledLanguage(const char* bytes, size_t length, const char* texts[kLanguageSlots], char* detail,
                           size_t size) {
  size_t offset = 0;
  for (int i = 0; i < kLanguageSlots; ++i) {
    // The search is limited to the bytes that are left, so the buffer needs no NUL of its own
    // behind the end. With nothing left, memchr is skipped and the text counts as missing; a
    // length of 0 therefore fails at text 1.
    const void* nul = offset < length ? std::memchr(bytes + offset, 0, length - offset) : nullptr;
    if (!nul) {
      set_detail(detail, size, "it ends at offset %zu inside text %d of %d", length, i + 1, kLanguageSlots);
      return false;
    }
    texts[i] = bytes + offset;
    // Continues behind the NUL. If the first text is "Sun", its NUL is at offset 3 and the next
    // text starts at 4. An empty text is just its NUL, so it moves the offset by 1 and still fills
    // its place in texts.
    offset = static_cast<size_t>(static_cast<const char*>(nul) - bytes) + 1;
  }
  // A NUL is found below length at the latest, so offset can reach length but not pass it, and the
  // subtraction in the message cannot wrap around.
  if (offset != length) {
    set_detail(detail, size, "%zu bytes follow the last of its %d texts at offset %zu", length - offset,
               kLanguageSlots, offset);
    return false;
  }
  return true;
}

// The result tells the caller which case it has: only a refused file is logged here, while a
// missing or unreadable one returns kCannotOpen without a log line.
CompiledLanguageStatus ReadCompiledLanguage(const char* path, int share_mode) {
  // Without InitLanguageTable there are no slots to store into, so the file is not even opened.
  const LanguageEntry* entries = LanguageEntries();
  if (!entries) return CompiledLanguageStatus::kCannotOpen;
  yfile f;
  if (!f.fopen(path, "rb", share_mode)) return CompiledLanguageStatus::kCannotOpen;
  int64_t length = f.filelength();
  if (length < 0) return CompiledLanguageStatus::kCannotOpen;
  // Checked before anything is allocated, so a large foreign file costs no memory, and the
  // conversion to size_t below cannot lose a part of the length. The limit is 395 * 1024 = 404480
  // bytes.
  if (length > kMaxCompiledLanguageSize) {
    YLOG("! %s is no compiled language file: %" PRId64 " bytes, more than the %" PRId64 " it can hold.", path,
         length, kMaxCompiledLanguageSize);
    return CompiledLanguageStatus::kMalformed;
  }

  size_t n = static_cast<size_t>(length);
  // The extra byte keeps the request above zero for an empty file. It is not part of the contents,
  // and the split is given n without it.
  char* bytes = YMALLOC(char, n + 1);
  // The value for a short read: when fread brings fewer than n bytes, neither branch below changes
  // it.
  CompiledLanguageStatus status = CompiledLanguageStatus::kCannotOpen;
  if (f.fread(bytes, 1, n) == n) {
    // These point into bytes, so the buffer must not be freed before the loop below has copied the
    // texts.
    const char* texts[kLanguageSlots];
    char detail[128];
    // The whole file is split before the first slot is touched. A file that turns out to be cut
    // short at its last text thus leaves no mix of old and new texts behind.
    if (SplitCompiledLanguage(bytes, n, texts, detail, sizeof detail)) {
      // The file has no identifiers; text i belongs to entry i solely because
      // WriteCompiledLanguage walks the entries in the same checksum order. The texts are stored
      // as they are, without the quote stripping of SetLanguageString, so quotes in the file stay
      // part of the text.
      for (int i = 0; i < kLanguageSlots; ++i)
        StoreSlotText(entries[i].slot, texts[i], static_cast<uint32_t>(std::strlen(texts[i])));
      status = CompiledLanguageStatus::kLoaded;
    } else {
      YLOG("! %s is no compiled language file: %s.", path, detail);
      status = CompiledLanguageStatus::kMalformed;
    }
  }
  // Reached after a success, a refused file and a short read alike, so the buffer has one place
  // where it is freed. The slots have their own copies by then.
  YFREE(bytes);
  return status;
}

bool WriteCompiledLanguage(const char* path, int share_mode) {
  const LanguageEntry* entries = LanguageEntries();
  if (!entries) return false;
  yfile f;
  // Opening with "wb" empties an existing file at once, so the previous compiled file is gone even
  // if a write fails later.
  if (!f.fopen(path, "wb", share_mode)) return false;
  bool ok = true;
  // Entry order, not slot order: the reader pairs texts with entries by position alone.
  for (int i = 0; i < kLanguageSlots && ok; ++i) {
    // An empty slot must still produce a text, because one missing text would shift those behind
    // it and leave the file one short.
    const char* text = *entries[i].slot ? *entries[i].slot : entries[i].default_text;
    // Counts the NUL as well, since it is the separator the reader looks for: "Sun" takes 4 bytes
    // and an empty text takes 1.
    size_t n = std::strlen(text) + 1;
    ok = f.fwrite(text, 1, n) == n;
  }
  // fclose stands on the left so that it runs even after a failed write. Its result counts too,
  // since buffered data may reach the disk only at this point and a full disk would show up here.
  return f.fclose() == 0 && ok;
}
