// The line writer of the hand-over modes and of the write command; see
// write_lines.h.

#include "app/output/write_lines.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/editor_settings.h"
#include "app/config/switch_keywords.h"
#include "app/lang/language_strings.h"
#include "app/output/print_header.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/platform/printer.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr int kOpenFailureShownMs = 10000;

// Whether a line is written in the mode; lines without text never are.
bool line_written(int32_t mode, const MsgLine& line) {
  if (!line.text) return false;
  if (mode == kWriteUtility && (line.type & (LineTearline | LineOrigin | LineHidden | LineKludge))) return false;
  return true;
}

bool is_blank(const char* text) {
  for (; *text; ++text)
    if (*text != ' ' && *text != '\t') return false;
  return true;
}

// The editor hand-over carries the hard-return mark after every line that
// ends a paragraph while the keep-returns switch is on: LoadTextBody then
// joins only the lines that were wrapped, and strips the mark again.
// Without it every line would come back as part of one paragraph.
const char* hard_return_mark(int32_t mode) {
  if (mode != kWriteEditor || !g_editor_settings || !(g_editor_settings->options & kEditKeepReturns)) return "";
  return g_editor_settings->text(g_editor_settings->hard_return_mark);
}

void show_open_failure(const char* name) {
  char text[kPathBufSize + 32];
  std::snprintf(text, sizeof text, LangText(LangId::COULDNTOPEN), name);
  ShowWaitWindow(text);
  ReadKeyTimeout(kOpenFailureShownMs);
  ShowWaitWindow(nullptr);
}

// The whole buffer, short writes continued.
bool write_all(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const long n = platform::write_file(fd, data.data() + done, data.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A line of the file-or-printer mode: 0x01 as "@", every other byte below
// 0x20 as "."; ESC kept in a file.
std::string masked(const char* text, bool printing) {
  std::string out = text;
  for (char& ch : out) {
    const unsigned char byte = static_cast<unsigned char>(ch);
    if (byte >= 0x20 || (byte == 0x1B && !printing)) continue;
    ch = byte == 0x01 ? '@' : '.';
  }
  return out;
}

bool form_feeds() { return !g_config || g_config->switch_bytes[kSwitchPrintPageFeed]; }
int page_length() { return g_config && g_config->print_page_lines > 0 ? g_config->print_page_lines : 60; }

}  // namespace

WriterState& writer_state() {
  static WriterState state;
  return state;
}

bool WriteMsgLines(int32_t mode, const char* name, MsgRecord& msg) {
  YTRACK("WriteMsgLines");
  if (mode != kWriteEditor && mode != kWriteUtility && mode != kWriteFile) return false;
  WriterState& state = writer_state();
  constexpr int kTruncate = platform::kOpenWrite | platform::kOpenCreate | platform::kOpenTruncate | platform::kOpenText;
  if (mode != kWriteFile || !state.open_flags) state.open_flags = kTruncate;

  const bool printing = mode == kWriteFile && name && std::strcmp(name, kPrinterMarker) == 0;
  char path[kPathBufSize];
  copy_bounded(path, printing ? "PRN" : (name ? name : ""), sizeof path);
  int fd = printing ? state.handle : -1;
  // A file named like the printer ("PRN", "LPT1") is the printer device;
  // without one set nothing opens and the failure is shown.
  const bool expanded = !printing && path[0] && expand_env(path, sizeof path) >= 0;
  if (expanded && platform::is_printer_name(path)) copy_bounded(path, platform::printer_path(path).c_str(), sizeof path);
  if (expanded && path[0]) {
    const int share = g_config ? g_config->file_share_mode : platform::kShareDenyNone;
    // The external editor's file is made anew for the user alone, as the
    // internal editor's is: a draft may be private netmail.
    if (mode == kWriteEditor) platform::remove_path(path);
    fd = platform::open_file(path, state.open_flags, share,
                             mode == kWriteEditor ? platform::kPermPrivate : platform::kPermRead | platform::kPermWrite);
  }
  if (fd < 0) {
    show_open_failure(printing ? "PRN" : (name ? name : ""));
    return false;
  }

  const bool out_mode = mode == kWriteFile;
  const char* end = out_mode ? "\r\n" : "\n";
  const char* mark = hard_return_mark(mode);
  std::string text;
  if (out_mode && state.header) text += FormatPrintHeader(state.area, msg, state.header_width);
  int counted = 6;  // the header's lines, counted also when it is left out
  for (int32_t i = 0; msg.visible && i < msg.visible_count && msg.visible[i]; ++i) {
    const MsgLine& line = *msg.visible[i];
    if (!line_written(mode, line)) continue;
    if (out_mode) {
      text += masked(line.text, printing);
    } else {
      text += line.text;
      // A blank line ends its paragraph anyway (and a lone mark would
      // switch the loader's verbatim mode).
      if ((line.type & LineHardEnd) && !is_blank(line.text)) text += mark;
    }
    text += end;
    if (printing && ++counted % page_length() == 0 && form_feeds()) text += '\f';
  }
  if (out_mode) text += end;
  if (printing && form_feeds()) text += '\f';
  const bool written = write_all(fd, text);
  const bool closed = printing || platform::close_file(fd) == 0;
  if (!written || !closed) {
    YLOG("! Could not write %s: %s", path, platform::status_text(platform::last_status()));
    return false;
  }
  return true;
}
