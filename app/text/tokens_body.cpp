// A text file loaded as a message body. An external editor and the import
// of a file give lines that are either paragraphs broken at the screen
// width or lines meant to stay as they are; the hard-return mark (when the
// editor writes it) tells the two apart, and some lines (control lines,
// quotes, rules, origin, carbon-copy and SEEN-BY lines) always stay whole.

#include <strings.h>

#include <cstring>
#include <string>

#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/text/quote_rules.h"
#include "app/text/tokens_text.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr size_t kBodySpare = 512;
constexpr int kMaxTabWidth = 8;

// A whole line, however long, with its line feed when it has one; CR LF
// comes back as LF.
bool read_line(yfile& file, std::string& line) {
  line.clear();
  char chunk[4096];
  while (file.fgets(chunk, sizeof chunk)) {
    line += chunk;
    if (!line.empty() && line.back() == '\n') break;
  }
  if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n') line.erase(line.size() - 2, 1);
  return !line.empty();
}

void expand_first_tab(std::string& line) {
  const size_t tab = line.find('\t');
  if (tab == std::string::npos) return;
  int width = g_config ? g_config->tab_size : 4;
  if (width > kMaxTabWidth) width = kMaxTabWidth;
  if (width < 0) width = 0;
  line.replace(tab, 1, static_cast<size_t>(width), ' ');
}

bool starts_nocase(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

// Lines that end hard whatever the mark says.
bool always_hard(const std::string& body) {
  if (!body.empty() && body[0] == '\x01') return true;
  if (IsQuoteLine(body.c_str())) return true;
  if (body.size() >= 3 && body[0] == body[1] && body[1] == body[2]) return true;
  if (body.compare(0, 11, " * Origin: ") == 0) return true;
  const char* text = skip_blanks(body.c_str());
  if (strncasecmp(text, "CC:", 3) == 0 || strncasecmp(text, "XC:", 3) == 0) return true;
  return starts_nocase(body, "SEEN-BY: ");
}

bool only_blanks(const std::string& line) {
  for (char c : line)
    if (c != ' ' && c != '\n') return false;
  return true;
}

}  // namespace

void LoadTextBody(MsgRecord& message, const char* file_name) {
  yfile file;
  if (!file_name || !file.fopen(file_name, "rt", g_config ? g_config->file_share_mode : platform::kShareDenyNone))
    return;
  const size_t length = static_cast<size_t>(stream_length(file.stream));

  std::string marker;
  if (g_editor_settings && (g_editor_settings->options & kEditKeepReturns))
    marker = g_editor_settings->text(g_editor_settings->hard_return_mark);
  marker += '\n';

  std::string out;
  bool verbatim = false;
  bool soft = false;  // the last line written runs on into the next one
  bool soft_blank = false;
  std::string line;
  while (read_line(file, line)) {
    expand_first_tab(line);
    const bool is_marker = line == marker;
    if (is_marker || only_blanks(line)) {
      if (is_marker) verbatim = !verbatim;
      if (soft) out += '\r';
      out += '\r';
      soft = false;
      continue;
    }
    const bool marked = line.size() >= marker.size() && line.compare(line.size() - marker.size(), marker.size(), marker) == 0;
    std::string body = line;
    if (marked)
      body.erase(body.size() - marker.size());
    else if (body.back() == '\n')
      body.pop_back();
    const bool hard = verbatim || always_hard(body);
    if (soft) {
      if (hard)
        out += '\r';
      else if (!soft_blank)
        out += ' ';
    }
    out += body;
    soft = !(hard || marked);
    if (soft)
      soft_blank = !body.empty() && body.back() == ' ';
    else
      out += '\r';
  }
  if (out.empty() || out.back() != '\r') out += '\r';
  const size_t room = out.size() > length ? out.size() : length;
  ReplaceRawText(message, out.c_str(), out.size(), room - out.size() + kBodySpare);
}
