#pragma once
// The reader's main loop on the cell grid over two small JAM echo areas
// (ECHO.ONE with three messages, a separator, ECHO.TWO with two): key
// scripts, what each F2 saw on the screen, the status texts and the bells.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "app/keys/command_ids.h"
#include "app/reader/position.h"
#include "app/reader/reader_fixture.h"
#include "app/reader/reader_loop.h"
#include "app/reader/reader_commands.h"
#include "app/reader/reader_dispatch.h"
#include "app/reader/viewer.h"
#include "app/config/area_definitions.h"
#include "app/core/run_options.h"
#include "app/scan/current_area.h"
#include "app/text/kludges.h"
#include "app/text/message_io.h"
#include "app/screens/arealist_fixture.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/sounds.h"
#include "support/config_fixture.h"
#include "support/keyboard_fixture.h"
#include "yall/strutil.h"
#include "ymb3/jam_layout.h"
#include "ymb3/msgrecord.h"

namespace reader_loop_test {

using arealist_test::ArealistTest;
using arealist_test::snapshot_action;

constexpr KeyCode kF2 = 0x3C00;
constexpr KeyCode kCtrlQ = 0x1011;

// Counts the bells of the sounds (a terminal rings them).
class RingCounter : public platform::Presenter {
 public:
  bool is_terminal() const override { return true; }
  void bell() override { ++bells; }
  int bells = 0;
};

struct Letter {
  const char* from;
  const char* subject;
  const char* text;
  uint32_t reply_to = 0, reply_first = 0;
};

// What one F2 saw.
struct Seen {
  std::string echoid;
  std::string subject;  // header row 4
  std::string body;     // the body rows, joined by "|"
  uint32_t position = 0;
  int32_t one_unread = 0;  // ECHO.ONE's unread count as of its last refresh
};

class ReaderLoopTest : public ReaderGroundTest {
 protected:
  void SetUp() override {
    ReaderGroundTest::SetUp();
    base("one", {{"Anna", "First", "Hello\rAB> one\rAB> two\rAB> three\rBye\r"},
                 {"Bert", "Second", "Two\r"},
                 {"Carl", "Third", "Three\r"}});
    base("two", {{"Dora", "Other first", "Other\r"}, {"Emil", "Other second", "Other two\r"}});
    snapshot_action() = [this] { seen_.push_back(look()); };
  }

  void base(const std::string& name, const std::vector<Letter>& letters) {
    jamfixture::Base b;
    uint32_t serial = 1;
    for (const Letter& l : letters) {
      jamfixture::Message m;
      m.attribute = kJamTypeEcho;
      m.subfields = {{kJamOAddress, "2:5020/1"}, {kJamSenderName, l.from}, {kJamReceiverName, "All"},
                     {kJamSubject, l.subject}, {kJamMsgId, "2:5020/1 " + std::to_string(serial++)}};
      m.text = l.text;
      m.reply_to = l.reply_to;
      m.reply_1st = l.reply_first;
      b.add(m);
    }
    b.write(home() + "jam/" + name);
  }

  // Console keys that come after the start-up scan (which queues the keys
  // typed while it runs): F2 as 0, Ctrl-Q as 'Q', others as given.
  void console(std::initializer_list<int> keys) {
    const uint64_t later = clock_.monotonic_ms() + 1000;
    for (int k : keys) {
      if (k == 0) keys_.push_at(later, 0x71, 0);
      else if (k == 'Q') keys_.push_at(later, 'Q', 0x11, platform::kLeftCtrl);
      else keys_.push_at(later, static_cast<uint16_t>(k), 0);
    }
  }

  void setup(const std::string& extra = "") {
    // In the order of the definitions, before and after scans.
    configure("AREASCAN *\nAREAORDERSPEC O\nORDERAFTERSCAN O\n"
              "AREADEF ECHO.ONE \"Echo one\" 0 ECHO JAM " + home() + "jam/one\n"
              "AREASEP SEP1 \"--- more ---\" 0 ECHO\n"
              "AREADEF ECHO.TWO \"Echo two\" 0 ECHO JAM " + home() + "jam/two\n" + extra);
    for (const auto& [event, tune] : {std::pair{kEventSayBiBi, "SayBiBi"}, std::pair{kEventEndOfMsgs, "TheEnd"}}) {
      EventSoundEntry& e = g_config->event_sounds.append();
      e.event = event;
      e.enabled = 1;
      ParseSoundSpec(e.sound, tune);
    }
    platform::set_presenter(&bells_);
    // What start-up's cache writing does for the AREASCAN patterns.
    for (uint32_t i = 0; i < g_area_catalog->count; ++i) g_area_catalog->areas[i]->driver->scan_flags |= kScanFlagAreaScan;
  }

  static Seen look() {
    Seen s;
    if (Area* a = CurrentArea()) {
      s.echoid = a->echoid();
      s.position = a->driver->lastread_index;
    }
    if (Area* one = AreaByEcho("ECHO.ONE")) s.one_unread = one->last_unread;
    s.subject = row(4);
    for (int r = 6; r < 24; ++r) {
      std::string text = row(r);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (!text.empty()) s.body += (s.body.empty() ? "" : "|") + text;
    }
    return s;
  }

  // Keys: printable characters typed, and codes as they are.
  static void keys(std::initializer_list<KeyCode> codes) {
    for (KeyCode k : codes) StuffKey(k);
  }
  static void type(const char* text) {
    for (const char* p = text; *p; ++p) StuffKey(key(*p));
  }
  static KeyCode key(char c) { return keyboard_test::typed_key(c); }

  // Runs the reader over the queued keys; the status texts it set are kept.
  void run() {
    ReaderLoop();
    statuses_ = services_.statuses;
  }
  bool status_seen(const std::string& text) const {
    for (const std::string& s : statuses_)
      if (s == text) return true;
    return false;
  }
  static bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

  RingCounter bells_;
  std::vector<Seen> seen_;
  std::vector<std::string> statuses_;
};

}  // namespace reader_loop_test
