// The fuzz target of the user-list nodelist reader: the input is the list.

#include "nodelist_fuzz.h"
#include "support/nodelist_builder.h"
#include "yall/nodelist_userlist.h"

// Writes the whole input, unsplit, as one list file and walks the reader over it; index_path names
// that file here, not its directory.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const nodelistfuzz::World& w = nodelistfuzz::world();
  w.write("NODELIST.USR", std::string(reinterpret_cast<const char*>(data), size));
  const std::string path = w.dir() + "NODELIST.USR";
  ftn_fidouser_nodelist_index r;
  r.index_path = path.c_str();
  nodelistfuzz::Walk(r);
  return 0;
}

std::vector<std::string> NodelistFuzzSeeds() {
  std::string list;
  // The repeated name puts two equal keys side by side for searches and steps.
  for (const char* name : {"Example, Ann", "Other, Bob", "Same, Sam", "Same, Sam", "Zed, Cy"})
    list += nodelistfixture::UserListLine(name, "2:5020/1.4");
  return {list, std::string(62, 'x') + list.substr(0, 100)};
}
