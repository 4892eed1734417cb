#pragma once
// Start-up and shut-down of the program.

int YelvarMain(int argc, char** argv);
