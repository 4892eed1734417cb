// The regression run of the packet-import fuzz target, for builds without
// libFuzzer: a QWK packet (control file and messages of a mapped and an
// unmapped conference, an Internet message among them) and SOUP packets
// (AREAS with every encoding and a hostile prefix, and message files in
// the three forms), each as it is and under a fixed number of
// deterministic random mutations. Given file names instead of a count, it
// runs those inputs.

#include <string>
#include <vector>

#include "regression_run.h"
#include "support/qwkbuilder.h"

namespace {

// Kind byte, the first file's length (little-endian), both files.
std::string Input(bool qwk, const std::string& first, const std::string& second) {
  std::string out(1, qwk ? '\1' : '\0');
  out += static_cast<char>(first.size() & 0xFF);
  out += static_cast<char>(first.size() >> 8);
  return out + first + second;
}

std::vector<std::string> Seeds() {
  qwkfixture::Message a;
  a.text = "Hello\nWorld\n";
  qwkfixture::Message b;
  b.conference = 7;
  b.text = "From: x@example.org\nMessage-ID: <a@b>\nReferences: <c@d>, <e@f>\n\nbody\n";
  const std::string control = qwkfixture::ControlDat("TESTBBS", {{0, "Main"}, {7, "Other"}});
  const std::string mail = "From: a@example.org\nTo: b@example.org\nSubject: one\nMessage-ID: <1@x>\n\nbody\n";
  return {
      Input(true, control, qwkfixture::MessagesDat({a, b, a})),
      Input(true, qwkfixture::ControlDat("../x", {{0, "Main"}}), qwkfixture::MessagesDat({a})),
      Input(false, "0000001\tEmail\tbn\n", soupfixture::Binary({mail, mail})),
      Input(false, "0000001\tcomp.lang.c\tun\n", soupfixture::Rnews({mail}) + "junk\n"),
      Input(false, "0000001\tnews.unknown\tmn\n../0000001\tx\tBn\n",
            "From a@b Mon Jan  1 00:00:00 2024\n" + mail + "From c@d x\n" + mail),
  };
}

}  // namespace

int main(int argc, char** argv) { return RunFuzzRegression(argc, argv, Seeds(), 500, 20261228); }
