// The benchmarks' second corpus, as a real tosser writes it: packets of
// echomail written here (tests/support/pktwriter.h), tossed once by Debian's
// crashmail into the areas the figures read, so that they run on a tosser's
// bytes (its subfields, its shorter texts) as well as on mkbench's own:
//  - echo/: the 1,000 JAM echo areas of mkbench's sizes (area_sizes);
//  - big/bigjam: a JAM area of 100,000 messages, tossed with their reply
//    thread as REPLY control lines (crashmail links no replies with its
//    linking off, and its linking corrupts headers: the thread figure finds
//    no thread there);
//  - big/million: a JAM area of 1,000,000 one-line messages;
//  - bigmsg/: a *.MSG area of 100,000 messages (crashmail numbers them from
//    2.msg);
//  - no Squish area: crashmail writes none.
// The last-read records, the configuration and the nodelist index are then
// made as mkbench makes them for its corpus.
//
// The areas are tossed by six crashmail runs side by side, each with its own
// tree (toss/<set>/: inbound, outbound, temporary directories, prefs, log)
// and its own area set; dupe checking is off, so that no message can go to
// BAD. The counts are checked in the bases themselves (crashmail's exit
// code says nothing of a packet it renamed .bad), and the corpus is given up
// when one differs.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_config.h"
#include "bench/mkbench_parts.h"
#include "support/jambuilder.h"
#include "support/pktwriter.h"
#include "yall/platform/files.h"

namespace mkbench {

namespace {

constexpr const char* kAka = "2:5020/9999";
constexpr const char* kUplink = "2:5020/1";
constexpr uint32_t kPacketMessages = 10000;
constexpr int kEchoSets = 3;
// crashmail cuts the paths it is given at 80 characters.
constexpr size_t kLongestPath = 80;

const char* const kEditors[] = {"GoldED+/LNX 1.1.5", "hpt 1.9.0-cur", "Sqed/32 1.15", "Msged/LNX 6.3",
                                "FleetStreet 1.27"};
constexpr uint32_t kEditorCount = sizeof kEditors / sizeof kEditors[0];

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The packet message's 20-byte date, "DD Mon YY  HH:MM:SS", of a UTC time.
std::string fts_date(uint32_t time) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = time;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char date[24];
  std::snprintf(date, sizeof date, "%02d %s %02d  %02d:%02d:%02d", tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year % 100,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return date;
}

// SEEN-BY values as a tosser wraps them: net/node, then nodes of the same
// net alone, each line at most about 70 wide.
std::vector<std::string> seen_by(Random& r, uint32_t node) {
  std::vector<uint32_t> nodes{1, node};
  for (int i = 0, n = 3 + r.below(25); i < n; ++i) nodes.push_back(2 + r.below(900));
  std::sort(nodes.begin(), nodes.end());
  nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
  std::vector<std::string> lines;
  std::string line;
  for (uint32_t n : nodes) {
    if (line.size() > 60) {
      lines.push_back(line);
      line.clear();
    }
    line += line.empty() ? "5020/" + std::to_string(n) : " " + std::to_string(n);
  }
  lines.push_back(line);
  return lines;
}

// An echomail message of a tosser's kind: AREA line, the control lines an
// editor and the tossers on its way write, tearline, origin, SEEN-BY and
// PATH; its text goes before the tearline. reply is the MSGID it answers
// ("" for none).
pktfixture::PacketMessage echo_message(Random& r, const std::string& tag, uint32_t serial, uint32_t time,
                                       const std::string& reply) {
  pktfixture::PacketMessage m;
  const uint32_t node = 2 + r.below(400);
  m.orig = {2, 5020, static_cast<uint16_t>(node), 0};
  m.dest = {2, 5020, 9999, 0};
  m.date = fts_date(time);
  m.from = kNames[r.below(kNameCount)];
  m.to = r.below(40) == 0 ? bench::kUser : (r.below(2) ? "All" : kNames[r.below(kNameCount)]);
  m.subject = (reply.empty() ? "" : "Re: ") + words(r, 2 + r.below(4));
  m.area = tag;
  const char* editor = kEditors[r.below(kEditorCount)];
  m.kludges.push_back("MSGID: " + msgid(node, serial));
  if (!reply.empty()) m.kludges.push_back("REPLY: " + reply);
  m.kludges.push_back(std::string("PID: ") + editor);
  if (r.below(2)) m.kludges.push_back("CHRS: CP866 2");
  m.kludges.push_back("TZUTC: 0300");
  m.body = std::string("--- ") + editor + "\r * Origin: " + words(r, 3) + " (" + node_address(node) + ")\r";
  m.seen_by = seen_by(r, node);
  m.path.push_back("5020/" + std::to_string(node) + " 1");
  return m;
}

// A short text of the echo areas: one to four lines, now and then a quote.
std::string short_body(Random& r) {
  std::string body;
  if (r.below(3) == 0) body += paragraph(r, 1 + r.below(2), " AB> ") + "\r";
  return body + paragraph(r, 1 + r.below(4), "");
}

// A text of the big JAM area: greeting, quotes, a few paragraphs, regards;
// shorter than mkbench's.
std::string big_body(Random& r, const std::string& to) {
  std::string body = "Hello " + to.substr(0, to.find(' ')) + "!\r\r";
  for (int block = 0, blocks = 1 + r.below(3); block < blocks; ++block) {
    if (r.below(2)) body += paragraph(r, 1 + r.below(3), " XY> ") + "\r";
    body += paragraph(r, 2 + r.below(5), "") + "\r";
  }
  return body + "Bye\r\r";
}

// One area a crashmail run tosses into and the messages it must hold after.
struct TossArea {
  std::string tag, format, path;  // format "JAM" (path without extension) or "MSG" (a directory)
  uint32_t messages = 0;
};

// One crashmail run: its tree, its areas and the packets it tosses.
class TossSet {
 public:
  explicit TossSet(const std::string& root) : root_(root) {
    for (const char* d : {"", "/in", "/out", "/pkt", "/tmp", "/create", "/bad", "/netmail"})
      platform::make_directory(root_ + d);
  }

  void add_area(const TossArea& a) { areas_.push_back(a); }
  const std::vector<TossArea>& areas() const { return areas_; }
  std::string bad() const { return root_ + "/bad/"; }

  void add(pktfixture::PacketMessage m) {
    pending_.push_back(std::move(m));
    if (pending_.size() == kPacketMessages) flush();
  }

  // Writes the messages added since the last packet as a packet of the
  // inbound, named as crashmail tosses it.
  void flush() {
    if (pending_.empty()) return;
    pktfixture::PacketHeader h;
    h.orig = {2, 5020, 1, 0};
    h.dest = {2, 5020, 9999, 0};
    char name[32];
    std::snprintf(name, sizeof name, "/in/%08X.pkt", ++packets_);
    jamfixture::write_file(root_ + name, pktfixture::BuildPacket(h, pending_));
    pending_.clear();
  }

  // Writes the prefs and tosses the inbound; crashmail's output goes to
  // its tree's output.txt. False when the program could not be run.
  bool toss() {
    flush();
    write_prefs();
    platform::remove_path(prefs() + ".busy");
    const std::string command = "env TZ=UTC crashmail SETTINGS " + quoted(prefs()) + " TOSS >" +
                                quoted(root_ + "/output.txt") + " 2>&1";
    return std::system(command.c_str()) == 0;
  }

 private:
  std::string prefs() const { return root_ + "/crashmail.prefs"; }

  void write_prefs() const {
    std::string p = "SYSOP \"Bench Sysop\"\n";
    p += "LOGFILE " + quoted(root_ + "/crashmail.log") + "\nLOGLEVEL 2\n";
    p += "DUPEFILE " + quoted(root_ + "/dupes") + " 1000\nDUPEMODE IGNORE\n";
    p += "INBOUND " + quoted(root_ + "/in") + "\nOUTBOUND " + quoted(root_ + "/out") + "\n";
    p += "PACKETDIR " + quoted(root_ + "/pkt") + "\nTEMPDIR " + quoted(root_ + "/tmp") + "\n";
    p += "CREATEPKTDIR " + quoted(root_ + "/create") + "\nSTATSFILE " + quoted(root_ + "/stats") + "\n";
    p += "IMPORTSEENBY\nJAM_MAXOPEN 20\n";
    p += std::string("AKA ") + kAka + "\nNODE " + kUplink + " \"\" \"\"\n";
    p += std::string("NETMAIL \"NETMAIL\" ") + kAka + " MSG " + quoted(root_ + "/netmail") + "\n";
    p += std::string("AREA \"BAD\" ") + kAka + " MSG " + quoted(bad()) + "\n";
    for (const TossArea& a : areas_)
      p += "AREA " + quoted(a.tag) + " " + kAka + " " + a.format + " " + quoted(a.path) + "\nEXPORT %" + kUplink +
           "\n";
    jamfixture::write_file(prefs(), p);
  }

  std::string root_;
  std::vector<TossArea> areas_;
  std::vector<pktfixture::PacketMessage> pending_;
  unsigned packets_ = 0;
};

uint32_t get32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

// The messages of a JAM base, counted by walking its header file (the
// base header, then each message header of 76 bytes and its subfields),
// not by the base header's count, which crashmail leaves wrong; deleted
// ones are left out. replies counts the headers with a reply-to link.
uint32_t count_jam(const std::string& base, uint32_t& replies) {
  const std::string jhr = jamfixture::read_file(base + ".jhr");
  uint32_t count = 0;
  replies = 0;
  for (size_t at = 1024; at + 76 <= jhr.size(); at += 76 + get32(jhr, at + 8)) {
    if (jhr.compare(at, 4, std::string("JAM\0", 4)) != 0) break;
    if (get32(jhr, at + 52) & 0x80000000u) continue;
    ++count;
    if (get32(jhr, at + 24)) ++replies;
  }
  return count;
}

// The messages of a *.MSG directory: its files named <number>.msg.
uint32_t count_msg(const std::string& dir) {
  uint32_t count = 0;
  for (const std::string& name : platform::list_directory(dir)) {
    const size_t dot = name.find('.');
    if (dot == 0 || dot == std::string::npos || name.substr(dot) != ".msg") continue;
    if (name.find_first_not_of("0123456789") == dot) ++count;
  }
  return count;
}

// Checks every area of the set against what was tossed into it; false,
// with a message for each that differs.
bool check_counts(const TossSet& set) {
  bool whole = true;
  for (const TossArea& a : set.areas()) {
    uint32_t replies = 0;
    const uint32_t found = a.format == "JAM" ? count_jam(a.path, replies) : count_msg(a.path);
    if (found != a.messages) {
      std::fprintf(stderr, "mkbench: crashmail tossed %u of the %u messages of %s into %s\n", found, a.messages,
                   a.tag.c_str(), a.path.c_str());
      whole = false;
    }
  }
  if (count_msg(set.bad())) {
    std::fprintf(stderr, "mkbench: crashmail put %u messages into %s\n", count_msg(set.bad()), set.bad().c_str());
    whole = false;
  }
  return whole;
}

// The echo areas whose index is set modulo kEchoSets.
void fill_echo_set(TossSet& set, const std::string& home, int which, const std::vector<uint32_t>& sizes) {
  uint32_t serial = 1;
  for (int a = 0; a < kAreas; ++a) {
    const uint32_t n = sizes[a];
    if (a % kEchoSets == which) {
      const TossArea area{echo_area_tag(a), "JAM", home + "echo/" + echo_area_file(a), n};
      set.add_area(area);
      Random r(77000 + a);
      uint32_t time = kBaseTime - n * 600;
      for (uint32_t i = 0; i < n; ++i, time += 600) {
        pktfixture::PacketMessage m = echo_message(r, area.tag, serial + i, time, "");
        m.body.insert(0, short_body(r));
        set.add(std::move(m));
      }
    }
    serial += n;
  }
}

// The big JAM area; the thread's messages answer by REPLY lines.
void fill_big_jam(TossSet& set, const std::string& home) {
  set.add_area({"BIG.JAM", "JAM", home + "big/bigjam", kBigMessages});
  Random r(3999);
  std::vector<std::string> thread_ids;
  uint32_t time = kBaseTime - kBigMessages * 300;
  for (uint32_t number = 1; number <= kBigMessages; ++number, time += 300) {
    const bool in_thread = number >= kThreadFirst && number < kThreadFirst + kThreadSize;
    const uint32_t k = number - kThreadFirst;
    const std::string reply = in_thread && k > 0 ? thread_ids[(k - 1) / 3] : "";
    pktfixture::PacketMessage m = echo_message(r, "BIG.JAM", number, time, reply);
    m.body.insert(0, big_body(r, m.to));
    if (in_thread) thread_ids.push_back(m.kludges.front().substr(7));
    set.add(std::move(m));
  }
}

void fill_million(TossSet& set, const std::string& home) {
  set.add_area({"MILLION.JAM", "JAM", home + "big/million", kMillionMessages});
  Random r(4000000);
  uint32_t time = kBaseTime - kMillionMessages * 30;
  for (uint32_t number = 1; number <= kMillionMessages; ++number, time += 30) {
    pktfixture::PacketMessage m = echo_message(r, "MILLION.JAM", number, time, "");
    m.body.insert(0, words(r, 6) + "\r");
    set.add(std::move(m));
  }
}

void fill_big_msg(TossSet& set, const std::string& home) {
  set.add_area({"BIG.MSG", "MSG", home + "bigmsg", kBigMessages});
  Random r(4024);
  uint32_t time = kBaseTime - kBigMessages * 300;
  for (uint32_t number = 1; number <= kBigMessages; ++number, time += 300) {
    pktfixture::PacketMessage m = echo_message(r, "BIG.MSG", number, time, "");
    m.body.insert(0, paragraph(r, 3 + r.below(6), ""));
    set.add(std::move(m));
  }
}

// The last-read records and the configuration, as mkbench writes them.
void finish_tosser_home(const std::string& home, const std::vector<uint32_t>& sizes) {
  std::vector<bench::EchoArea> areas;
  for (int a = 0; a < kAreas; ++a) {
    const std::string path = home + "echo/" + echo_area_file(a);
    jamfixture::Base records;
    add_echo_lastreads(records, sizes[a]);
    jamfixture::write_file(path + ".jlr", records.jlr());
    areas.push_back({echo_area_tag(a), path});
  }
  for (const auto& [name, messages] : {std::pair<const char*, uint32_t>{"big/bigjam", kBigMessages},
                                       {"big/million", kMillionMessages}}) {
    jamfixture::Base records;
    add_user_lastread(records, messages);
    jamfixture::write_file(home + name + ".jlr", records.jlr());
  }
  write_msg_lastread(home + "bigmsg/");
  finish_home(home, areas);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

bool write_tosser_corpus(const std::string& home) {
  if (home.size() + std::string("toss/0/crashmail.prefs.busy").size() > kLongestPath) {
    std::fprintf(stderr, "mkbench: %s is too long a path for crashmail (it cuts paths at %zu characters)\n",
                 home.c_str(), kLongestPath);
    return false;
  }
  if (std::system("command -v crashmail >/dev/null") != 0) {
    std::fprintf(stderr, "mkbench: crashmail is not installed (Debian package crashmail)\n");
    return false;
  }
  const auto start = std::chrono::steady_clock::now();
  platform::make_directory(home + "toss");
  const std::vector<uint32_t> sizes = area_sizes();
  std::vector<TossSet> sets;
  for (int i = 0; i < kEchoSets + 3; ++i) sets.emplace_back(home + "toss/" + std::to_string(i));
  std::vector<std::thread> runs;
  std::vector<char> ran(sets.size(), 0);
  for (size_t i = 0; i < sets.size(); ++i) {
    runs.emplace_back([&, i] {
      TossSet& set = sets[i];
      const int which = static_cast<int>(i);
      if (which < kEchoSets)
        fill_echo_set(set, home, which, sizes);
      else if (which == kEchoSets)
        fill_big_jam(set, home);
      else if (which == kEchoSets + 1)
        fill_million(set, home);
      else
        fill_big_msg(set, home);
      ran[i] = set.toss();
    });
  }
  for (std::thread& t : runs) t.join();
  bool whole = true;
  for (size_t i = 0; i < sets.size(); ++i) {
    if (!ran[i]) std::fprintf(stderr, "mkbench: crashmail failed in %stoss/%zu (see output.txt)\n", home.c_str(), i);
    whole = check_counts(sets[i]) && ran[i] && whole;
  }
  if (!whole) return false;
  uint32_t replies = 0;
  count_jam(home + "big/bigjam", replies);
  std::printf("mkbench: crashmail tossed %d echo areas, the big JAM, million and *.MSG areas (%.1f s); "
              "%u reply links in the big JAM area\n",
              kAreas, seconds_since(start), replies);
  finish_tosser_home(home, sizes);
  jamfixture::write_file(home + ".yelvar-bench", "made by mkbench --tosser\n");
  std::printf("mkbench: %s ready (%.1f s)\n", home.c_str(), seconds_since(start));
  return true;
}

}  // namespace mkbench
