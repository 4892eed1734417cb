#pragma once
// Finding a peer program (crashmail, python3) that a test runs.

#include <string>

// The path of a program found on PATH, "" when there is none.
std::string FindOnPath(const std::string& name);
