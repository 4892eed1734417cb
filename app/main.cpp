// The yelvar program.

#include "app/startup.h"

int main(int argc, char** argv) { return YelvarMain(argc, argv); }
