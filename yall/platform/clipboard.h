#pragma once
// The desktop's text clipboard, in the program's character set (code page
// 437). On Wayland (WAYLAND_DISPLAY set) it is reached through wl-copy and
// wl-paste, on X (DISPLAY set) through "xclip -selection clipboard"; where
// neither tool can be started (no display, tool not installed) the clipboard
// is the file "~/.yelvar-clipboard". What goes out is UTF-8 with LF line
// ends, as other programs on the desktop expect; what comes in is turned
// back into code page 437.
//
// Tests install a FakeClipboard, or run the system one over FakeProcesses.

#include <string>
#include <string_view>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The clipboard's text; false when it holds none or cannot be read.
  virtual bool get_text(std::string& out) = 0;
  // Replaces the clipboard's contents by the text; false on failure.
  virtual bool set_text(std::string_view text) = 0;
};

// The installed clipboard; the system one until another is installed. Not owned.
Clipboard& clipboard();
void set_clipboard(Clipboard* c);

// "$HOME/.yelvar-clipboard"; empty when HOME is not set.
std::string clipboard_file_path();

class SystemClipboard : public Clipboard {
 public:
  bool get_text(std::string& out) override;
  bool set_text(std::string_view text) override;
};

class FakeClipboard : public Clipboard {
 public:
  bool has_text = false;
  std::string text;
  bool fail = false;  // both directions fail
  int reads = 0, writes = 0;

  bool get_text(std::string& out) override {
    ++reads;
    if (fail || !has_text) return false;
    out = text;
    return true;
  }
  bool set_text(std::string_view t) override {
    ++writes;
    if (fail) return false;
    text = t;
    has_text = true;
    return true;
  }
};

}  // namespace platform
