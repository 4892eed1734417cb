// Taking a waiting key without waiting.

#include "app/ui/waiting_key.h"

KeyCode ReadWaitingKey() {
  if (KeyPending() == 0) return 0;
  ++KeyHandlersSuspended;
  const KeyCode key = ReadKey(0);
  --KeyHandlersSuspended;
  return key;
}
