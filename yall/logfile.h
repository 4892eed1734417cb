#pragma once
// The program's activity log: a text file opened for appending, each line
// stamped with the time in one of five styles and led by its class
// character ("!" error, ":" detail, "+" information or advice, "-" trace,
// "*" event). A header block precedes the first line after the log was
// opened. From the first "!" line on the log keeps copies of the lines, so
// that the application can repeat them on the console when it ends.

#include <cstdarg>

#include "yall/yfile.h"

enum log_style : int { kLogFD = 0, kLogMAX = 1, kLogBINK = 2, kLogQBBS = 3, kLogDB = 4 };

class log_file {
 public:
  static constexpr int kKeptLines = 10;
  static constexpr int kKeptWidth = 79;

  log_file() = default;
  ~log_file();
  log_file(const log_file&) = delete;
  log_file& operator=(const log_file&) = delete;

  // Opens name for appending with the share mode; returns 0 or the error
  // status, which is also kept as the open status.
  int open(const char* name, const char* title, const char* id, int style, int buffer_size, int share_mode);
  // Starts a new header block; style -1 and null texts keep what was set.
  void set_identity(const char* title, const char* id, int style);
  void write_line(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void vwrite_line(const char* format, va_list args);
  void start_capture();
  void close();

  int style() const { return style_; }
  void set_style(int style) { style_ = style; }
  int open_status() const { return open_status_; }
  bool is_open() const { return file_.isopen(); }
  // Lines seen since keeping started (-1 while not keeping) and the kept ones.
  int kept_count() const { return kept_index_; }
  const char* kept_line(int i) const { return kept_[i]; }

 private:
  yfile file_;
  int buffer_size_ = 0;
  int style_ = 0;
  const char* title_ = nullptr;
  const char* id_ = nullptr;
  int line_count_ = 0;
  int open_status_ = 0;
  char kept_[kKeptLines][kKeptWidth] = {};
  int kept_index_ = -1;
};

// The one program log.
extern log_file yelvar_log;
#define YLOG(...) yelvar_log.write_line(__VA_ARGS__)
