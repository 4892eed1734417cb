// Key lookup per key set, the screens' command read and the help key.

#include "app/ui/key_lookup.h"

#include "app/ui/idle_work.h"
#include "app/keys/key_table.h"

// Keys are read in a loop that hands idle keys to IdleTick; other keys are translated through the
// key set, except a resize, which goes straight back. The F1 handler is run from the keyboard's
// handler list.
KeyCode KeyToCommand(KeyCode key, uint32_t key_set) {
  if (key >= kFirstBoundCommand) return key;
  const KeyCode lowered = KeyToLower(key);
  const CommandId command = FindKeyCommand(lowered, KeySliceOf(key_set));
  return command ? command : lowered;
}

KeyCode ReadCommandKey(uint32_t key_set, KeyCode timeout_command, bool follows_resize) {
  for (;;) {
    const KeyCode key = ReadKey(follows_resize ? 1 | kReadResize : 1);
    if (key == kKeyResize) return key;
    if (key != kKeyIdleTick) return KeyToCommand(key, key_set);
    IdleTick(timeout_command);
  }
}

void RunKeyCallback(KeyFunction function) { RunKeyHandler(function); }

void RunBoundHelpKey() {
  for (const KeyHandlerNode* node = keyboard_state.handlers; node; node = node->next)
    if (node->key == kKeyF1) {
      // The first F1 entry wins, and node is not used again once its handler has run.
      RunKeyCallback(node->function);
      return;
    }
}
