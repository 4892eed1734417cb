/*
 * Writes a 208-line setup text in which a value's line number tells its meaning, then a conference
 * file and a user file.
 */
#include "support/pcboard_setup.h"

#include <string>

void WritePcboardSetup(const TempDir& dir) {
  std::string dat;
  for (int line = 1; line <= 208; ++line) {
    if (line == 29) dat += dir.file("USERS");
    if (line == 31) dat += dir.file("CNAMES");
    if (line == 180) dat += dir.file("USERS.INF");
    if (line == 208) dat += "1";
    dat += "\r\n";
  }
  dir.write("PCBOARD.DAT", dat);
  // The explicit length 2 keeps the zero byte, at which a plain C string would end.
  std::string conferences("\x40\0", 2);
  conferences += std::string(8 * 64, '\0');
  dir.write("CNAMES.@@@", conferences);
  dir.write("USERS", std::string(4 * 400, ' '));
}
