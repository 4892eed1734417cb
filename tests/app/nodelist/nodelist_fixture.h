#pragma once
// The fixture of the nodelist lookup and browser tests: the header form's
// fixture (25 x 80 screen, scripted keys, a net area with own address
// 2:5020/100 and its context, a message) with a Version 7 nodelist index
// built in a temporary directory and configured. A snapshot action bound to
// F2 looks at the screen while the browser waits for keys.

#include <string>
#include <vector>

#include "app/compose/header_form_fixture.h"
#include "app/keys/key_file.h"
#include "app/keys/key_table.h"
#include "app/nodelist/nodelist_lookup.h"
#include "support/nodelist_builder.h"
#include "support/tempdir.h"

namespace nodelist_test {

inline nodelistfixture::V7Node Node(nodelistfixture::Address a, const std::string& sysop,
                                    const std::string& system = "A System") {
  nodelistfixture::V7Node n;
  n.address = a;
  n.sysop = sysop;
  n.system = system;
  n.location = "Moscow";
  n.phone = "7-495-" + std::to_string(a.node);
  n.baud = 32;
  n.dtp_line = "," + std::to_string(a.node) + "," + system + ",Moscow," + sysop + ",7-495-" + std::to_string(a.node) +
               ",9600,CM,XA";
  for (char& c : n.dtp_line)
    if (c == ' ') c = '_';
  return n;
}

// The nodes every test starts with: three of net 2:5020 with distinct
// names, two sharing one name, and one of zone 1.
inline std::vector<nodelistfixture::V7Node> DefaultNodes() {
  return {Node({2, 5020, 1, 0}, "Ann Example", "Ann's Station"), Node({2, 5020, 2, 0}, "Bob Other"),
          Node({2, 5020, 3, 0}, "Eve Equal"),   Node({2, 5020, 4, 0}, "Eve Equal"),
          Node({2, 5020, 200, 0}, "Zed Last"),  Node({1, 10, 5, 0}, "Ida Zone One")};
}

class NodelistTest : public header_test::HeaderTest {
 protected:
  void SetUp() override {
    HeaderTest::SetUp();
    FeedDefaultConfigLines();
    LoadDefaultKeys();
    SortKeyBindings();
    WriteV7(DefaultNodes());
    LastNodelistResult() = ftn_nodelist_record{};
    ForgetNodeIndexList();
  }
  void TearDown() override {
    ui_test::snapshot_action() = nullptr;
    HeaderTest::TearDown();
  }
  void WriteV7(const std::vector<nodelistfixture::V7Node>& nodes) {
    const nodelistfixture::V7Files f = nodelistfixture::BuildV7(nodes);
    dir_.write("NODEX.NDX", f.ndx);
    dir_.write("SYSOP.NDX", f.sdx);
    dir_.write("NODEX.DAT", f.dat);
    dir_.write("NODEX.DTP", f.dtp);
    copy_bounded(g_config->v7_nodelist_dir, dir_.path().c_str(), sizeof g_config->v7_nodelist_dir);
  }

  struct Result {
    std::string name;
    std::string address;
    bool browsed = false;  // a screen or a wait read keys
    int keys_read = 0;
  };
  // Looks text up with the keys queued, then a sentinel key and Esc, which
  // end a browser that opens against the test's expectation.
  Result lookup(const char* text, const char* keys = "", int top_row = 0) {
    keys_script(keys);
    StuffKey(kSentinel);
    StuffKey(kKeyEsc);
    const int queued = queue_length();
    char name[kHeaderNameSize];
    copy_bounded(name, text, sizeof name);
    ftn_node_address address;
    address.set_all(7);
    LookupNodelist(*msg_, address, name, top_row, "Select Destination Node", area_.get());
    Result r{name, printed(address), queue_length() < queued, queued - queue_length()};
    ClearStuffedKeys();
    return r;
  }
  static int queue_length() {
    int n = 0;
    for (const StuffedKeyNode* k = keyboard_state.queue; k; k = k->next) ++n;
    return n;
  }
  static void snapshot(std::function<void()> f) { ui_test::snapshot_action() = std::move(f); }
  static std::string screen_row(int r) { return platform::screen().row_text(r); }

  static constexpr KeyCode kSentinel = 0x2E00 | 'z';
  TempDir dir_;
};

}  // namespace nodelist_test
