#pragma once
// The program's scheduling priority (the -P option).

namespace platform {

// Raises the process's priority one step above normal. A system that
// refuses (raising it needs privileges on Linux) leaves it as it was.
void raise_priority();

}  // namespace platform
