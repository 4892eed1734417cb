#include "yall/platform/priority.h"

#include <sys/resource.h>

#include <cerrno>

namespace platform {

void raise_priority() {
  errno = 0;
  const int nice = ::getpriority(PRIO_PROCESS, 0);
  if (nice == -1 && errno != 0) return;
  // The refusal (EACCES, EPERM) is ignored.
  (void)::setpriority(PRIO_PROCESS, 0, nice - 1);
}

}  // namespace platform
