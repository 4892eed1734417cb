// The python3 reference run.

#include "support/python_ref.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/path_lookup.h"
#include "yall/platform/process.h"

namespace {

// The loop variable is unsigned so that a byte such as 0xE1 prints as "e1" and is not
// sign-extended, which would overflow the two digits.
std::string ToHex(const std::string& bytes) {
  std::string hex;
  char two[3];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x", c);
    hex += two;
  }
  return hex;
}

bool FromHex(const std::string& hex, std::string& bytes) {
  if (hex.size() % 2) return false;
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    char* end = nullptr;
    std::string two = hex.substr(i, 2);
    long v = std::strtol(two.c_str(), &end, 16);
    // strtol stops at the first character that is no hex digit; anything but the closing zero
    // there means the pair was not fully read.
    if (*end) return false;
    bytes += static_cast<char>(v);
  }
  return true;
}

}  // namespace

std::string PythonProgram() { return FindOnPath("python3"); }

// The body is placed behind four blanks on the line after the def, so further lines must bring
// their own indentation. It must not print, since stdout carries the answers. An empty input still
// sends an empty line and gets one back, which keeps the counts equal.
bool RunPython(const std::string& body, const std::vector<std::string>& inputs, std::vector<std::string>& outputs,
               std::string* error) {
  const std::string script =
      "import sys, base64, binascii, quopri, email.header\n"
      "def f(b):\n"
      "    " + body + "\n"
      "for line in sys.stdin:\n"
      "    sys.stdout.write(f(bytes.fromhex(line.strip())).hex() + '\\n')\n";
  std::string input, output;
  for (const std::string& in : inputs) input += ToHex(in) + "\n";
  int rc = platform::processes().run_piped({PythonProgram(), "-c", script}, &input, &output);
  outputs.clear();
  std::stringstream lines(output);
  std::string line, bytes;
  while (std::getline(lines, line)) {
    // Stopping at a line that is not hex leaves the count short, so the comparison below reports
    // the failure.
    if (!FromHex(line, bytes)) break;
    outputs.push_back(bytes);
  }
  if (rc == 0 && outputs.size() == inputs.size()) return true;
  if (error) *error = "python3 exit " + std::to_string(rc) + ", " + std::to_string(outputs.size()) + " of " +
                      std::to_string(inputs.size()) + " values";
  return false;
}
