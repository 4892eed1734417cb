// The system clipboard: the desktop's tools tried in order, then the file.

#include "yall/platform/clipboard.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "yall/platform/oem_text.h"
#include "yall/platform/process.h"

namespace platform {

namespace {

// Both directions walk the same list of desktop tools and stop at the first one that starts; its
// exit code then decides the result. The file is used only when no tool could be started. Text is
// converted at this boundary, so callers handle code page 437 while the tools and the file see
// UTF-8. Callers reach whichever clipboard is installed through a global pointer.
SystemClipboard g_system_clipboard;
Clipboard* g_clipboard = &g_system_clipboard;

struct Tool {
  std::vector<std::string> copy, paste;
};

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// The tools for the displays this session has, Wayland first.
std::vector<Tool> desktop_tools() {
  std::vector<Tool> tools;
  if (env_set("WAYLAND_DISPLAY")) tools.push_back({{"wl-copy"}, {"wl-paste", "--no-newline"}});
  if (env_set("DISPLAY"))
    tools.push_back({{"xclip", "-selection", "clipboard", "-in"}, {"xclip", "-selection", "clipboard", "-out"}});
  return tools;
}

// Drops a CR only when an LF directly follows, so "a\r\nb" becomes "a\nb" while a lone or final CR
// stays.
std::string lf_line_ends(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

bool read_whole_file(const std::string& path, std::string& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  out.clear();
  char buf[4096];
  ssize_t n;
  // Zero means end of file. An interrupted read is repeated; after any other error out may hold
  // part of the file, so callers must go by the result.
  while ((n = ::read(fd, buf, sizeof buf)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

// Written through a fresh file beside it and renamed, so that a reader never
// sees half a text; private to the user, as it may hold private mail.
bool write_whole_file(const std::string& path, const std::string& data) {
  std::string temp = path + ".new";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  // A write may take fewer bytes than asked, so done advances by what was accepted and the loop
  // continues from there.
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // The close comes first in the test so that the descriptor is released even after a short write,
  // and its result counts because some write errors appear only then.
  bool ok = ::close(fd) == 0 && done == data.size();
  if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace

Clipboard& clipboard() { return *g_clipboard; }
void set_clipboard(Clipboard* c) { g_clipboard = c ? c : &g_system_clipboard; }

std::string clipboard_file_path() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return std::string();
  std::string path = home;
  if (path.back() != '/') path += '/';
  return path + ".yelvar-clipboard";
}

bool SystemClipboard::get_text(std::string& out) {
  std::string utf8;
  bool got = false, answered = false;
  for (const Tool& tool : desktop_tools()) {
    int code = processes().run_piped(tool.paste, nullptr, &utf8);
    if (code < 0) continue;  // not installed: try the next way
    answered = true;
    // A tool that ran but failed still counts as an answer, so old text in the file does not stand
    // in for an empty desktop clipboard.
    got = code == 0;
    break;
  }
  if (!answered) {
    std::string path = clipboard_file_path();
    got = !path.empty() && read_whole_file(path, utf8);
  }
  if (!got) return false;
  // Assigned only on success; a failed call leaves the caller's string unchanged.
  out = utf8_to_oem(utf8);
  return true;
}

bool SystemClipboard::set_text(std::string_view text) {
  std::string utf8 = oem_to_utf8(lf_line_ends(text));
  for (const Tool& tool : desktop_tools()) {
    int code = processes().run_piped(tool.copy, &utf8, nullptr);
    if (code >= 0) return code == 0;
  }
  std::string path = clipboard_file_path();
  return !path.empty() && write_whole_file(path, utf8);
}

}  // namespace platform
