// Start-up and shut-down of the program.

#include "app/startup.h"

int YelvarMain(int, char**) { return 0; }
