#pragma once
// Keys for the reader's batches over marked messages, which look for a
// waiting Esc between messages.
//  - QuietKeys: nothing waits while the script is empty (a read then
//    answers Esc, counted), so a batch runs to its end unless the test puts
//    an Esc in the script.
//  - ShownAnswers: the answers to the questions a batch asks about single
//    messages, typed one by one as the batch shows each message (the
//    header view's redraw), so that no answer waits in the script between
//    messages, where the look for Esc would take it.

#include <string>

#include "app/ui/menu_hooks.h"
#include "yall/platform/console.h"

class QuietKeys : public platform::KeySource {
 public:
  explicit QuietKeys(platform::ScriptedKeySource& script) : script_(script) {}
  bool peek(platform::KeyEvent& out) override { return script_.peek(out); }
  bool take(platform::KeyEvent& out) override {
    if (script_.take(out)) return true;
    out = platform::KeyEvent{true, 0x1B, 0, 0x1B};
    ++dry_reads;
    return true;
  }
  bool wait(int) override { return true; }
  int dry_reads = 0;

 private:
  platform::ScriptedKeySource& script_;
};

class ShownAnswers {
 public:
  // Installs the header view's redraw hook for its lifetime.
  explicit ShownAnswers(platform::ScriptedKeySource& script) : script_(script) {
    current_ = this;
    menu_hooks.redraw_header = on_shown;
  }
  ~ShownAnswers() {
    menu_hooks.redraw_header = nullptr;
    current_ = nullptr;
  }
  ShownAnswers(const ShownAnswers&) = delete;
  ShownAnswers& operator=(const ShownAnswers&) = delete;

  // One character per message shown.
  void set(const char* answers) { answers_ = answers; }

 private:
  static void on_shown(MsgRecord&) {
    if (!current_ || current_->answers_.empty()) return;
    current_->script_.push(0, static_cast<uint8_t>(current_->answers_[0]), 0);
    current_->answers_.erase(0, 1);
  }
  static inline ShownAnswers* current_ = nullptr;
  platform::ScriptedKeySource& script_;
  std::string answers_;
};
