// The terminal's backspace byte from its terminfo entry. Kept apart because
// <term.h> defines a macro for every terminfo capability name.

// Our header comes first: the terminfo headers' macros would break it.
#include "yall/platform/terminal_keys.h"

#include <curses.h>
#include <term.h>

namespace platform {

uint8_t terminfo_backspace_byte() {
  // The entry is loaded into a terminal record of its own; the one the
  // screen may already use is put back afterwards.
  TERMINAL* previous = cur_term;
  int status = 0;
  uint8_t byte = 0x7F;
  if (setupterm(nullptr, 1, &status) == OK) {
    const char* kbs = tigetstr(const_cast<char*>("kbs"));
    if (kbs && kbs != reinterpret_cast<char*>(-1) && kbs[0] && !kbs[1]) byte = static_cast<uint8_t>(kbs[0]);
  }
  TERMINAL* mine = set_curterm(previous);
  if (mine && mine != previous) del_curterm(mine);
  return byte;
}

}  // namespace platform
