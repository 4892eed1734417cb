// The fuzz target of the FrontDoor nodelist reader. Files in order:
// NODELIST.FDX, USERLIST.FDX, FDNODE.FDA, NODELIST.001 (see nodelist_fuzz.h).

#include "nodelist_fuzz.h"
#include "support/nodelist_builder.h"
#include "yall/nodelist_frontdoor.h"

// Splits the input into four files, writes them to the shared directory and walks the reader over
// them; an input under 6 bytes cannot hold the three lengths and is skipped. The seeds below are
// joined in the order of the writes, so each part lands under its own name again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = nodelistfuzz::Split(data, size, 4);
  if (parts.empty()) return 0;
  const nodelistfuzz::World& w = nodelistfuzz::world();
  w.write("NODELIST.FDX", parts[0]);
  w.write("USERLIST.FDX", parts[1]);
  w.write("FDNODE.FDA", parts[2]);
  w.write("NODELIST.001", parts[3]);
  ftn_frontdoor_nodelist_index r;
  r.index_path = w.dir().c_str();
  nodelistfuzz::Walk(r);
  return 0;
}

std::vector<std::string> NodelistFuzzSeeds() {
  nodelistfixture::RawNodelist raw;
  std::vector<nodelistfixture::FdKey> keys;
  std::string fda;
  for (uint16_t i = 1; i <= 14; ++i) {
    // Taken before the add, so it is the index of the line about to be added.
    const size_t line = raw.offsets.size();
    raw.add(",," + std::to_string(i) + ",System,Town,Op_" + std::to_string(i) + ",1-555,9600,CM");
    char name[16];
    ftn_frontdoor_nodelist_index::name_key(("Op " + std::to_string(i)).c_str(), name);
    // True for nodes 4, 8 and 12, which get a record in fda; the others point into the raw list
    // text.
    const bool in_database = i % 4 == 0;
    keys.push_back({{1, static_cast<uint16_t>(2 + i / 6), i, 0}, name,
                    in_database ? 1u << 24 : static_cast<uint32_t>(raw.details_offset(line)), static_cast<uint8_t>(i % 10)});
    if (in_database)
      fda += nodelistfixture::FdaBytes({0, 4, {1, static_cast<uint16_t>(2 + i / 6), i, 0}, 0xFFFFFFFF, 7, "S", "P", "L", "O"});
  }
  std::vector<std::string> seeds;
  for (int max_keys : {32, 2})
    seeds.push_back(nodelistfuzz::Join({nodelistfixture::BuildFdAddressIndex(keys, "001", max_keys),
                                        nodelistfixture::BuildFdNameIndex(keys, max_keys), fda, raw.text}));
  return seeds;
}
