// A save, change or delete that the driver could not store. The log gets
// the area, the file and the reason; a message the user wrote is shown as
// not saved, and its text goes into the editor file under the recovery
// marker, so that the next edit offers it again and nothing typed is lost.

#include <cstring>
#include <string>

#include "app/area/area.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "yall/fatal.h"
#include "yall/keyboard.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/yfile.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// How long the notice stays when no key ends it.
constexpr int kNoticeMs = 10000;

// The lines a retry needs: the text the user wrote, without the control
// lines and the trailer that the next save adds again.
bool typed_line(const MsgLine& line) {
  return line.kind == 0 && !(line.type & (LineTearline | LineOrigin | LineHidden | LineKludge));
}

void append_line_text(std::string& out, const char* text) {
  size_t n = std::strlen(text);
  while (n && (text[n - 1] == '\n' || text[n - 1] == '\r')) --n;
  out.append(text, n);
}

// The typed lines as the editor file keeps them: CR LF after each hard
// line, the lines of a wrapped paragraph run together.
std::string typed_text(const MsgLine* lines) {
  std::string out;
  for (const MsgLine* line = lines; line; line = line->next) {
    if (!typed_line(*line)) continue;
    const char* text = line->text ? line->text : "";
    append_line_text(out, text);
    if ((line->type & LineWrapped) && line->next && typed_line(*line->next)) {
      const char* next = line->next->text ? line->next->text : "";
      if (*text && text[std::strlen(text) - 1] != ' ' && *next != ' ') out += ' ';
      continue;
    }
    out += "\r\n";
  }
  return out;
}

// The raw text's lines when the message has no lines: CR or LF ends, the
// control lines left out.
std::string raw_typed_text(const char* text) {
  std::string out;
  while (*text) {
    const size_t n = std::strcspn(text, "\r\n");
    if (text[0] != '\001') {
      out.append(text, n);
      out += "\r\n";
    }
    text += n;
    if (*text == '\r' && text[1] == '\n') ++text;
    if (*text) ++text;
  }
  return out;
}

}  // namespace

void LogSaveFailure(const Area& area, const MsgSaveStatus& status, SaveAction action) {
  YLOG("! A message could not be %s in %s.", action == SaveAction::kDelete ? "deleted" : "saved",
       area.driver ? area.driver->echoid() : "");
  YLOG(": %s: %s.", status.file.c_str(), status.reason.c_str());
}

void ReportSaveFailure(const Area& area, const MsgSaveStatus& status, SaveAction action) {
  LogSaveFailure(area, status, action);
  const char* slash = std::strrchr(status.file.c_str(), '/');
  const std::string notice = std::string(action == SaveAction::kDelete ? " NOT deleted: " : " NOT saved: ") +
                             (slash ? slash + 1 : status.file.c_str()) + ": " + status.reason + " ";
  ShowWaitWindow(notice.c_str());
  ReadKeyTimeout(kNoticeMs);
  ShowWaitWindow(nullptr);
}

bool KeepTextForRetry(const MsgRecord& msg) {
  if (!g_config || !g_editor_settings) return false;
  char path[kPathBufSize];
  if (!add_path_copy(path, g_config->home_dir, g_editor_settings->text(g_editor_settings->editor_file), sizeof path))
    return false;
  // Made anew for the user alone, as the editor's own file is.
  remove_file(path);
  yfile f(path, platform::kOpenWrite | platform::kOpenCreate | platform::kOpenTruncate | platform::kOpenBinary,
          g_config->file_share_mode, platform::kPermPrivate);
  if (!f.isopen()) {
    YLOG("! The unsaved message could not be kept in %s.", path);
    return false;
  }
  std::string text = msg.lines ? typed_text(msg.lines) : msg.txt ? raw_typed_text(msg.txt) : std::string();
  // The blank lines before the trailer are not the user's.
  while (text.size() >= 4 && text.compare(text.size() - 4, 4, "\r\n\r\n") == 0) text.resize(text.size() - 2);
  text.insert(0, std::string(kEditorMarker) + "\r\n");
  f.write(text.data(), text.size());
  const bool written = f.close() == 0;
  if (written) YLOG("+ The text is kept in %s for the next edit.", path);
  return written;
}
