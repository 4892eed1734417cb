// The yelvar program.

#include "app/startup.h"
#include "ycfg/framework.h"

// Installs the foreign readers before YelvarMain runs, and returns its result as the exit code.
int main(int argc, char** argv) {
  InstallForeignReaders();
  return YelvarMain(argc, argv);
}
