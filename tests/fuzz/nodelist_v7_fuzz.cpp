// The fuzz target of the Version 7 nodelist reader. Files in order:
// NODEX.NDX, SYSOP.NDX, NODEX.DAT, NODEX.DTP (see nodelist_fuzz.h).

#include "nodelist_fuzz.h"
#include "support/nodelist_builder.h"
#include "yall/nodelist_version7.h"

// Splits the input into four files, writes them out and walks the reader over them, skipping
// inputs under 6 bytes. The seeds must be joined in the order of the writes, or a part would land
// under another file's name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = nodelistfuzz::Split(data, size, 4);
  if (parts.empty()) return 0;
  const nodelistfuzz::World& w = nodelistfuzz::world();
  w.write("NODEX.NDX", parts[0]);
  w.write("SYSOP.NDX", parts[1]);
  w.write("NODEX.DAT", parts[2]);
  w.write("NODEX.DTP", parts[3]);
  ftn_version7_nodelist_index r;
  r.index_path = w.dir().c_str();
  nodelistfuzz::Walk(r);
  return 0;
}

std::vector<std::string> NodelistFuzzSeeds() {
  using nodelistfixture::V7Node;
  std::vector<V7Node> nodes;
  for (uint16_t i = 1; i <= 12; ++i) {
    V7Node n;
    n.address = {1, static_cast<uint16_t>(2 + i / 5), i, 0};
    // Nodes 4, 8 and 12 share the name that Walk searches for first, so that search faces
    // duplicates.
    n.sysop = i % 4 ? "Op Number" + std::to_string(i) : "Ann Example";
    n.system = "System";
    n.location = "Town";
    n.phone = "1-555";
    // Fits 16 bits up to i = 15 (0xFFFF); the last node here, 12, gives 0xCCCC.
    n.node_flags = static_cast<uint16_t>(i * 0x1111);
    n.is_point = i == 7;
    if (i % 3 == 0) n.dtp_line = "Hub," + std::to_string(i) + ",S,L,O,P,9600,CM";
    nodes.push_back(n);
  }
  std::vector<std::string> seeds;
  for (int max_keys : {0, 2}) {
    const nodelistfixture::V7Files f = nodelistfixture::BuildV7(nodes, max_keys);
    seeds.push_back(nodelistfuzz::Join({f.ndx, f.sdx, f.dat, f.dtp}));
  }
  return seeds;
}
