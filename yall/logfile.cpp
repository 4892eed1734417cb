// The program log: header blocks and line stamps in the five styles, and the
// lines kept from the first error on.

#include "yall/logfile.h"

#include <cstdio>
#include <cstring>

#include "yall/datetime.h"
#include "yall/strutil.h"

// A line takes one path: the style is chosen, a header is written if the line is the first, the
// text is formatted and stamped, and the result goes to the file and to the kept lines. These two
// outputs are independent, so lines are kept even with no file open. Title and id are held as
// pointers, so the caller's strings must outlive their use here.
log_file yelvar_log;

namespace {

struct StyleFormat {
  const char* header_date;
  const char* line_time;
};
// Indexed by the style number, so the rows must stand in the order of log_style.
const StyleFormat kStyles[] = {
    {"%a %d %b %y", "%H:%M:%S"},          // FD
    {"%d %b %H:%M:%S", "%d %b %H:%M:%S"},  // MAX
    {"%d-%b %H:%M:%S", "%d-%b %H:%M:%S"},  // BINK
    {"%d-%b-%y %H:%M", "%d-%b-%y %H:%M"},  // QBBS
    {"%m/%d/%y %H:%M", "%m/%d/%y %H:%M"},  // DB
};

}  // namespace

log_file::~log_file() { close(); }

// The new file is opened in a local object first, so a failed open leaves the previous log open
// and in use, with only the open status changed.
int log_file::open(const char* name, const char* title, const char* id, int style, int buffer_size, int share_mode) {
  yfile f;
  f.fopen(name, "at", share_mode);
  if (!f.ok()) {
    open_status_ = f.status;
    return open_status_;
  }
  close();
  file_.set_stream(f.stream);
  // The stream now belongs to file_; clearing both fields keeps f from referring to it as well.
  f.stream = nullptr;
  f.handle = -1;
  open_status_ = 0;
  buffer_size_ = buffer_size;
  if (buffer_size == 0)
    file_.setvbuf(nullptr, _IONBF, 0);
  else
    file_.setvbuf(nullptr, _IOFBF, static_cast<size_t>(buffer_size));
  set_identity(title, id, style);
  return open_status_;
}

void log_file::set_identity(const char* title, const char* id, int style) {
  line_count_ = 0;
  if (style != -1) style_ = style;
  if (title) title_ = title;
  // The title stands in only while no id is set. Once taken over, it stays the id even if a later
  // call changes the title.
  if (id)
    id_ = id;
  else if (!id_)
    id_ = title_;
}

void log_file::start_capture() {
  if (kept_index_ == -1) kept_index_ = 0;
}

void log_file::close() {
  if (file_.isopen()) file_.fclose();
}

void log_file::write_line(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  vwrite_line(format, ap);
  va_end(ap);
}

void log_file::vwrite_line(const char* format, va_list args) {
  // The style indexes kStyles, so a number outside 0-4 falls back to kLogFD.
  int style = style_ >= 0 && style_ <= kLogDB ? style_ : kLogFD;
  ytm now = seconds_to_tm(current_seconds(nullptr));
  const char* title = title_ ? title_ : "";
  const char* id = id_ ? id_ : "";

  // Lines are counted with no file open too; open() resets the count through set_identity, so a
  // newly opened file still gets its header.
  if (++line_count_ == 1) {
    char date[20];
    format_time(date, sizeof date, kStyles[style].header_date, now);
    char header[400];
    switch (style) {
      case kLogFD: std::snprintf(header, sizeof header, "\n----------  %s, %s\n", date, title); break;
      // %4.4s makes the id exactly four columns wide: "AB" is padded on the left, "ABCDEF" is cut
      // to "ABCD".
      case kLogMAX: std::snprintf(header, sizeof header, "\n+ %s %4.4s Begin, %s\n", date, id, title); break;
      case kLogBINK: std::snprintf(header, sizeof header, "\n> %s %4.4s %s\n", date, id, title); break;
      case kLogQBBS:
        std::snprintf(header, sizeof header, "\n%s  **************************************************\n%s  %s\n", date,
                      date, title);
        break;
      default: std::snprintf(header, sizeof header, "\n%s  %s\n", date, title); break;
    }
    if (file_.isopen()) file_.fputs(header);
  }

  // Formatted whole: a line often names a file, and a path cut short in
  // the log names another file or none.
  const std::string text = vformat(format, args);
  // Done before the line is stored, so the error that starts the keeping is itself kept.
  if (text[0] == '!') start_capture();

  char stamp[20];
  format_time(stamp, style == kLogFD ? 10 : sizeof stamp, kStyles[style].line_time, now);
  // The first character is the class and the second a separator that is dropped: "! No file" gives
  // '!' and "No file". The last two styles do not print the class.
  char cls = text[0] ? text[0] : ' ';
  const char* rest = text.size() >= 2 ? text.c_str() + 2 : "";
  char lead[40];
  switch (style) {
    case kLogFD: std::snprintf(lead, sizeof lead, "%c %s  ", cls, stamp); break;
    case kLogMAX:
    case kLogBINK: std::snprintf(lead, sizeof lead, "%c %s %4.4s ", cls, stamp, id); break;
    default: std::snprintf(lead, sizeof lead, "%s  ", stamp); break;
  }
  const std::string line = std::string(lead) + rest;

  if (file_.isopen()) {
    file_.fputs(line.c_str());
    file_.fputs("\n");
  }
  if (kept_index_ >= 0) {
    if (kept_index_ < kKeptLines) {
      copy_bounded(kept_[kept_index_], line.c_str(), kKeptWidth);
    }
    // Counts on past the array: after twelve lines the count is 12 but only indexes 0-9 hold text,
    // so a reader must stop at kKeptLines.
    ++kept_index_;
  }
}
