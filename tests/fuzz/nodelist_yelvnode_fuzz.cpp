// The fuzz target of the Yelvnode nodelist reader. Files in order:
// yelvnode.yxn, yelvnode.yxa, yelvnode.yxl, NODELIST.001 (see
// nodelist_fuzz.h); the list file's paths are bare names, so that only
// files of the fuzz directory are opened.

#include "nodelist_fuzz.h"
#include "support/nodelist_builder.h"
#include "yall/nodelist_yelvnode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> parts = nodelistfuzz::Split(data, size, 4);
  if (parts.empty()) return 0;
  const nodelistfuzz::World& w = nodelistfuzz::world();
  for (char& c : parts[2])
    if (c == '/' || c == '\\') c = '_';
  w.write("yelvnode.yxn", parts[0]);
  w.write("yelvnode.yxa", parts[1]);
  w.write("yelvnode.yxl", parts[2]);
  w.write("NODELIST.001", parts[3]);
  ftn_yelvar_nodelist_index r;
  r.index_path = w.dir().c_str();
  nodelistfuzz::Walk(r);
  return 0;
}

std::vector<std::string> NodelistFuzzSeeds() {
  nodelistfixture::RawNodelist raw;
  std::vector<nodelistfixture::YelvRecord> records;
  for (uint16_t i = 1; i <= 10; ++i) {
    const size_t at = raw.add("Hub," + std::to_string(i) + ",System,Town,Op_" + std::to_string(i) + ",1-555,9600,CM");
    records.push_back({static_cast<uint8_t>(i % 3 == 0 ? 255 : i % 3 - 1), static_cast<uint32_t>(at),
                       {1, 2, i, 0}, "Op" + std::to_string(i) + ", Name"});
  }
  const nodelistfixture::YelvFiles f = nodelistfixture::BuildYelvnode(records);
  return {nodelistfuzz::Join({f.yxn, f.yxa, "NODELIST.001 1234\r\nMISSING.002 5\r\n", raw.text})};
}
