// The editor's side of the edit loop: the stamp that tells whether the
// external editor changed its file, and the line convention of the
// internal editor (a line ends in "\n" where it ends hard, else in a
// blank) put on before it runs and taken off after it.

#include <cstring>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/edit_loop_internal.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/text/charset.h"
#include "app/text/tokens_text.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A line's text is a tracked block with 10 bytes to spare.
void set_text(MsgLine& line, const std::string& text) {
  char* copy = YMALLOC(char, text.size() + 11);
  std::memcpy(copy, text.c_str(), text.size() + 1);
  FreeLineText(line);
  line.text = copy;
}

// The line's text without trailing white space, and suffix behind it.
void retext(MsgLine& line, const char* suffix) {
  const char* text = line.text ? line.text : "";
  size_t length = std::strlen(text);
  while (length > 0 && is_white(text[length - 1])) --length;
  set_text(line, std::string(text, length) + suffix);
}

bool internet_area(const Area& area) { return area.driver && (area.driver->type & (kAreaEmail | kAreaNews)); }

bool starts(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool tearline(const std::string& line) { return starts(line, "---") && (line.size() == 3 || line[3] == ' '); }
bool tagline(const std::string& line) { return starts(line, "...") || starts(line, "___"); }
bool trailing_control(const std::string& line) { return starts(line, "SEEN-BY:") || starts(line, "\x01"); }

}  // namespace

void LiftLinesBelowOrigin(MsgRecord& msg) {
  if (!msg.txt) return;
  std::vector<std::string> lines;
  std::string text(msg.txt);
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\r', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  size_t origin = lines.size();
  for (size_t i = lines.size(); i-- > 0;)
    if (starts(lines[i], " * Origin: ")) {
      origin = i;
      break;
    }
  if (origin == lines.size()) return;
  std::vector<std::string> lifted, below;
  for (size_t i = origin + 1; i < lines.size(); ++i) (trailing_control(lines[i]) ? below : lifted).push_back(lines[i]);
  // Blank lines at the end of what the editor added go (they would stand
  // between the text and the trailer).
  while (!lifted.empty() && is_blank_text(lifted.back().c_str())) lifted.pop_back();
  if (lifted.empty() && origin + 1 + below.size() == lines.size()) return;

  size_t trailer = origin;
  if (trailer > 0 && tearline(lines[trailer - 1])) --trailer;
  if (trailer > 0 && tagline(lines[trailer - 1])) --trailer;
  std::string out;
  auto put = [&out](const std::string& line) { out += line + '\r'; };
  for (size_t i = 0; i < trailer; ++i) put(lines[i]);
  for (const std::string& line : lifted) put(line);
  for (size_t i = trailer; i <= origin; ++i) put(lines[i]);
  for (const std::string& line : below) put(line);
  ReplaceRawText(msg, out.c_str(), out.size(), kTextSpare);
}

EditorFileStamp TakeEditorFileStamp(const char* path) {
  EditorFileStamp stamp;
  platform::FileStatus status;
  if (platform::stat_path(path, status) != 0) return stamp;
  stamp.exists = true;
  stamp.modify_time = status.modify_time;
  stamp.modify_nsec = status.modify_nsec;
  stamp.size = status.size;
  const int fd = platform::open_file(path, platform::kOpenRead | platform::kOpenBinary, platform::kShareDenyNone,
                                     platform::kPermRead);
  if (fd < 0) return stamp;
  char buffer[8192];
  long n;
  while ((n = platform::read_file(fd, buffer, sizeof buffer)) > 0) stamp.bytes.append(buffer, static_cast<size_t>(n));
  platform::close_file(fd);
  return stamp;
}

bool SameEditorFile(const EditorFileStamp& a, const EditorFileStamp& b) {
  return a.exists == b.exists && a.modify_time == b.modify_time && a.modify_nsec == b.modify_nsec &&
         a.size == b.size && a.bytes == b.bytes;
}

void PrepareLinesForEditor(const Area& area, MsgRecord& msg) {
  const AreaContext* ctx = area.context;
  const bool keep_hidden = ctx && ctx->view_hidden;
  const bool keep_kludges = ctx && ctx->view_kludges;
  MsgLine* line = msg.lines;
  while (line) {
    MsgLine* next = line->next;
    if (((line->type & LineHidden) && !keep_hidden) || ((line->type & LineKludge) && !keep_kludges)) {
      if (msg.lines == line) msg.lines = next;
      RemoveLine(line);
    } else {
      retext(*line, (line->type & LineHardEnd) ? "\n" : " ");
    }
    line = next;
  }
  // The removed lines must not stay in the visible-line array.
  if (msg.visible) checked_free(msg.visible);
  msg.visible = nullptr;
  msg.visible_count = 0;
}

void TakeLinesFromEditor(const Area& area, MsgRecord& msg) {
  const bool internet = internet_area(area);
  for (MsgLine* line = msg.lines; line; line = line->next) {
    if (!line->text || !line->text[0]) continue;
    const bool hard = std::strchr(line->text, '\n') || (line->next && (line->next->type & LineQuote));
    if (hard)
      line->type |= LineHardEnd;
    else
      line->type &= ~static_cast<uint32_t>(LineHardEnd);
    retext(*line, "");
    if (internet && std::strcmp(line->text, "--") == 0) {  // the signature separator
      set_text(*line, "-- ");
      line->type |= LineHardEnd;
    }
  }
  LoadCharsetPair("N/A", "N/A");
  std::string charset = std::string(g_config->local_charset) + " 2";
  copy_bounded(msg.charset, charset.c_str(), sizeof msg.charset);
  msg.charset_level = 2;
  LinesToRawText(msg, area);
}
