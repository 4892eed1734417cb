// Writing the compiled help file's index records, and the soundness check
// the compiler runs before it trusts an existing file.

#include "app/compile/help_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/yfile.h"

namespace {

constexpr char kIndexLine[] = "*I\r\n";
constexpr char kHeadEnd[] = "\r\n\r\n";

bool read_bytes_equal(yfile& file, const char* expected, size_t n) {
  char got[8] = {};
  return n <= sizeof got && file.fread(got, 1, n) == n && std::memcmp(got, expected, n) == 0;
}

}  // namespace

bool WriteHelpIndexRecord(yfile& file, const HelpIndexRecord& record) {
  char title[kHelpTitleSize] = {};
  copy_bounded(title, record.title, sizeof title);
  return file.write_word(record.category) && file.fwrite(title, 1, sizeof title) == sizeof title &&
         file.write_long(record.offset);
}

bool HelpFileIsSound(const char* path) {
  yfile file;
  if (!file.fopen(path, "rb", platform::kShareDenyNone)) return false;
  if (file.fseek(0, SEEK_END) != 0) return false;
  int64_t length = file.ftell();
  if (length < HelpHeadSize(0) || file.fseek(0, SEEK_SET) != 0) return false;
  if (!read_bytes_equal(file, kIndexLine, 4)) return false;

  // Only as many records as the file can hold are read, so a missing end
  // record cannot lead the check past the file.
  int64_t room = (length - 8) / kHelpIndexRecordSize;
  std::vector<int32_t> offsets;
  bool ended = false;
  for (int64_t i = 0; i < room && !ended; ++i) {
    HelpIndexRecord record;
    bool terminated = false;
    if (!ReadHelpIndexRecord(file, record, &terminated) || !terminated) return false;
    if (record.offset == kHelpEndOffset) ended = true;
    else offsets.push_back(record.offset);
  }
  if (!ended || !read_bytes_equal(file, kHeadEnd, 4)) return false;

  int64_t head = HelpHeadSize(static_cast<int64_t>(offsets.size()));
  for (int32_t offset : offsets) {
    if (offset < head || offset > length) return false;
    // A topic's text starts behind its "*B " line, so at a line start (or
    // at the end of a file whose last line is that "*B " line).
    if (offset < length) {
      if (file.fseek(offset - 1, SEEK_SET) != 0 || file.fgetc() != '\n') return false;
    }
  }
  return true;
}
