// The regression run of the SOUP fuzz target, for builds without
// libFuzzer: an AREAS file with every encoding and a hostile prefix, and
// message files in the binary, rnews and mailbox forms, each as it is and
// under a fixed number of deterministic random mutations. Given file names
// instead of a count, it runs those inputs.

#include <string>
#include <vector>

#include "regression_run.h"
#include "support/qwkbuilder.h"

namespace {

std::vector<std::string> Seeds() {
  const std::string m1 = "From: a@example.org\nSubject: one\n\nbody\n";
  const std::string m2 = "From: b@example.org\nSubject: two\n folded\n\nmore\nlines\n";
  return {
      "0001\tEmail\tbn\n0002\tcomp.lang.c\tBn\n0003\tnews.x\tun\n0004\tlist\tum\n../x\tmail\tbn\nshort\tline\n",
      soupfixture::Binary({m1, m2, ""}),
      soupfixture::Rnews({m1, m2}) + "garbage\n",
      "From a@example.org Mon Jan  1 00:00:00 2024\n" + m1 + ">From quoted\nFrom b@example.org x\n" + m2,
      soupfixture::Binary({m1}) + std::string("\x7F\xFF\xFF\xFF", 4),
  };
}

}  // namespace

int main(int argc, char** argv) { return RunFuzzRegression(argc, argv, Seeds(), 2000, 20261228); }
