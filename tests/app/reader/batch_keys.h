#pragma once
// Keys for the reader's batches over marked messages, which look for a
// waiting Esc between messages: nothing waits while the script is empty (a
// read then answers Esc, counted), so a batch runs to its end unless the
// test puts an Esc in the script.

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
