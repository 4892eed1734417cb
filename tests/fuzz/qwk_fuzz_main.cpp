// The regression run of the QWK fuzz target, for builds without libFuzzer:
// a few packets built from the format's layout (a control file, message
// files with several conferences, an empty text, a lying block count),
// each as it is and under a fixed number of deterministic random
// mutations. Given file names instead of a count, it runs those inputs.

#include <string>
#include <vector>

#include "regression_run.h"
#include "support/qwkbuilder.h"

namespace {

std::vector<std::string> Seeds() {
  using qwkfixture::Message;
  Message a;
  a.text = "Hello\nWorld\n";
  Message b;
  b.conference = 7;
  b.status = '*';
  b.text = std::string(300, 'x') + "\n";
  Message empty;
  Message liar;
  liar.blocks = 999999;
  liar.text = "short\n";
  return {
      qwkfixture::ControlDat("TESTBBS", {{0, "Main"}, {7, "Other"}}),
      qwkfixture::ControlDat("../evil", {{1, "x"}}, 2000000000),
      qwkfixture::MessagesDat({a, b, empty}),
      qwkfixture::MessagesDat({a, liar, b}),
  };
}

}  // namespace

int main(int argc, char** argv) { return RunFuzzRegression(argc, argv, Seeds(), 2000, 20261228); }
