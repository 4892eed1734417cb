// The regression run of the codecs fuzz target, for builds without
// libFuzzer: a few texts (uuencoded files with and without a "table" block,
// encoded words, escapes), each as it is and then under a fixed number of
// deterministic random mutations, run through the target. A crash, a
// sanitizer report, a broken promise or a leak fails the run. Given file
// names instead of a count, it runs those inputs (crashes found by the
// libFuzzer binary).

#include <cstdint>
#include <string>
#include <vector>

#include "regression_run.h"

namespace {

std::vector<std::string> Seeds() {
  std::string table = "table\n`!\"#$%&'()*+,-./0123456789:;<=>?\n@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_\n";
  std::string body =
      "M2&]W(&YO=R!B<F]W;B!C;W<N(%1H92!Q=6EC:R!B<F]W;B!F;W@@:G5M<\',@\n"
      "2;W9E<B!T:&4@;&%Z>2!D;V<N\n"
      "`\n"
      "end\n";
  return {
      "Hello\nbegin 644 seed.txt\n" + body,
      table + "begin 600 ../up/seed.bin\r\n" + body,
      "begin 644 short\n#86)C\nend",
      "SWYgeW91IGNhbiByZWFkIHRoaXMgeW8=",
      "Keld_J=F8rn_Simonsen =C3=A9 =4 =",
  };
}

}  // namespace

int main(int argc, char** argv) { return RunFuzzRegression(argc, argv, Seeds(), 2000, 20240106); }
