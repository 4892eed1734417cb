// Makes the benchmarks' data, the same bytes on every run, with the tests'
// byte-level builders (tests/support/jambuilder.h, fidobuilder.h,
// squishbuilder.h):
//  - echo/e0000 ... echo/e0999: 1,000 JAM echo areas of 1,000,000 messages
//    in all, unevenly spread (four of 50,000, a median near 350), each with
//    a last-read record of the configured user at about 90% of the area;
//  - echo10k/e0000 ... echo10k/e9999: 10,000 such areas of the same
//    1,000,000 messages, and yelvar10k.cfg, their configuration;
//  - big/bigjam: one JAM echo area of 100,000 messages of a few kilobytes of
//    text each (control lines in subfields, quotes, tearline, origin,
//    SEEN-BY and PATH); messages 50,001 to 51,000 form one reply thread;
//  - big/million: one JAM echo area of 1,000,000 short messages, for the
//    message list (which must not cost more in a bigger area);
//  - bigmsg/: one *.MSG area of 100,000 messages (1.msg ... 100000.msg);
//  - big/bigsq: one Squish echo area of 100,000 messages of the *.MSG
//    area's kind, their control lines in the frames' control information;
//  - nodelist/: a Version 7 nodelist index of 50,000 nodes (bench_nodelist.h);
//  - yelvar.cfg: the main configuration (bench_config.h) of the 1,000
//    areas, and misc/, the directory its keywords name;
//  - bigmsg.cfg: a configuration of the *.MSG area alone.
//
//   mkbench DIRECTORY
//   mkbench --tosser DIRECTORY    the same figures' data as Debian's crashmail
//                                 tosses it (mkbench_tosser.cpp)
// The directory must be missing or empty; it is created.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_config.h"
#include "bench/bench_nodelist.h"
#include "bench/mkbench_parts.h"
#include "support/fidobuilder.h"
#include "support/nodelist_builder.h"
#include "support/jambuilder.h"
#include "support/squishbuilder.h"
#include "yall/platform/files.h"

namespace mkbench {

constexpr uint32_t kAreaMessages = 1000000;
constexpr int kLargeAreas = 4;
constexpr uint32_t kLargeAreaMessages = 50000;

const char* const kWords[] = {
    "the",    "mail",    "node",     "point",   "echo",    "area",    "message", "tosser",  "modem",  "poll",
    "system", "boss",    "nodelist", "routing", "packet",  "bundle",  "session", "mailer",  "hub",    "zone",
    "net",    "sysop",   "reader",   "editor",  "reply",   "quote",   "thread",  "subject", "origin", "tearline",
    "and",    "to",      "of",       "in",      "is",      "that",    "with",    "for",     "on",     "it",
    "this",   "was",     "but",      "not",     "we",      "they",    "have",    "from",    "at",     "one",
    "linux",  "kernel",  "binkp",    "squish",  "jam",     "config",  "script",  "backup",  "disk",   "weather"};
const char* const kNames[] = {"Anna Berg",   "Mark Olsen", "Peter Lund", "Olga Ivanova", "John Smith",
                              "Maria Rossi", "Sven Dahl",  "Ivan Petrov", "Karin Holm",  "Tom Baker"};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];
const int kNameCount = sizeof kNames / sizeof kNames[0];

std::string words(Random& r, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += kWords[r.below(kWordCount)];
  }
  return s;
}

// A paragraph of lines about 60 to 72 wide, each ended by CR.
std::string paragraph(Random& r, int lines, const std::string& prefix) {
  std::string out;
  for (int l = 0; l < lines; ++l) {
    std::string line = prefix;
    const size_t width = 60 + r.below(12);
    while (line.size() < width) {
      if (line.size() > prefix.size()) line += ' ';
      line += kWords[r.below(kWordCount)];
    }
    out += line + '\r';
  }
  return out;
}

std::string node_address(uint32_t node) { return "2:5020/" + std::to_string(node); }

std::string msgid(uint32_t node, uint32_t serial) {
  char id[16];
  std::snprintf(id, sizeof id, "%08x", serial);
  return node_address(node) + " " + id;
}

// The sizes of the 1,000 areas: four large ones, the rest spread
// exponentially around a median of about 350 and scaled so that all of
// them hold one million messages.
std::vector<uint32_t> area_sizes(int areas, uint32_t messages) {
  const int rest = areas - kLargeAreas;
  const uint32_t rest_total = messages - kLargeAreas * kLargeAreaMessages;
  std::vector<double> raw(rest);
  double sum = 0;
  for (int i = 0; i < rest; ++i) {
    raw[i] = 350.0 * std::exp(4.84 * ((i + 0.5) / rest - 0.5));
    sum += raw[i];
  }
  std::vector<uint32_t> sizes;
  uint32_t given = 0;
  for (int i = 0; i < rest; ++i) {
    uint32_t n = static_cast<uint32_t>(raw[i] * rest_total / sum);
    if (n < 1) n = 1;
    sizes.push_back(n);
    given += n;
  }
  sizes.back() += rest_total - given;  // the rounding goes to the largest
  // The large areas stand among the others, not at one end of the list.
  std::vector<uint32_t> out;
  Random r(7);
  for (int i = 0, large = 0; i < rest; ++i) {
    if (large < kLargeAreas && i % (rest / kLargeAreas) == 100) {
      out.push_back(kLargeAreaMessages);
      ++large;
    }
    out.push_back(sizes[(i * 389) % rest]);  // 389 is prime to 996 and 9,996: a fixed shuffle
  }
  while (static_cast<int>(out.size()) < areas) out.push_back(kLargeAreaMessages);
  return out;
}

std::vector<uint32_t> area_sizes() { return area_sizes(kAreas, kAreaMessages); }

std::string echo_area_file(int index) {
  char name[16];
  std::snprintf(name, sizeof name, "e%04d", index);
  return name;
}

std::string echo_area_tag(int index) {
  char echo[24];
  std::snprintf(echo, sizeof echo, "ECHO.%04d", index);
  return echo;
}

void add_echo_lastreads(jamfixture::Base& base, uint32_t messages) {
  const uint32_t lastread = (messages * 9 + 9) / 10;  // about 90%
  const uint32_t crc = jamfixture::crc_lower(bench::kUser);
  base.add_lastread(jamfixture::crc_lower("Someone Else"), 1, messages, messages);
  base.add_lastread(crc, crc, lastread, lastread);
}

void add_user_lastread(jamfixture::Base& base, uint32_t messages) {
  const uint32_t crc = jamfixture::crc_lower(bench::kUser);
  base.add_lastread(crc, crc, messages * 9 / 10, messages * 9 / 10);
}

// The *.MSG area's last-read file is a 16-bit number.
void write_msg_lastread(const std::string& dir) {
  const uint32_t lastread = 60000;
  jamfixture::write_file(dir + "lastread",
                         std::string{static_cast<char>(lastread & 0xFF), static_cast<char>(lastread >> 8)});
}

}  // namespace mkbench

using namespace mkbench;

namespace {

// A short message of the 1,000 areas; one in 40 is to the user.
jamfixture::Message small_message(Random& r, uint32_t serial, uint32_t time) {
  jamfixture::Message m;
  const uint32_t node = 1 + r.below(400);
  const std::string to = r.below(40) == 0 ? bench::kUser : (r.below(2) ? "All" : kNames[r.below(kNameCount)]);
  m.subfields = {{0, node_address(node)},
                 {2, kNames[r.below(kNameCount)]},
                 {3, to},
                 {6, words(r, 2 + r.below(4))},
                 {4, msgid(node, serial)}};
  m.date_written = time;
  m.date_processed = time + 3600;
  m.attribute = 0x00000002u;  // in transit: tossed echomail
  m.text = paragraph(r, 1 + r.below(3), "");
  return m;
}

// A message of the big JAM area: control lines, a greeting, quotes of the
// message it answers, text, tearline, origin, SEEN-BY and PATH.
jamfixture::Message big_message(Random& r, uint32_t serial, uint32_t time) {
  jamfixture::Message m;
  const uint32_t node = 1 + r.below(400);
  const char* from = kNames[r.below(kNameCount)];
  const char* to = r.below(20) == 0 ? bench::kUser : kNames[r.below(kNameCount)];
  m.subfields = {{0, node_address(node)}, {2, from}, {3, to}, {6, "Re: " + words(r, 2 + r.below(5))},
                 {4, msgid(node, serial)}};
  if (serial > 1) m.subfields.push_back({5, msgid(1 + r.below(400), serial - 1 - r.below(serial - 1 < 50 ? serial - 1 : 50))});
  m.subfields.push_back({7, "BenchEdit 1.0"});
  m.subfields.push_back({2000, "TZUTC: 0100"});
  m.subfields.push_back({2000, "CHRS: CP866 2"});
  std::string seenby = "5020/1";
  for (int i = 0, n = 8 + r.below(30); i < n; ++i) seenby += " " + std::to_string(100 + r.below(900));
  m.subfields.push_back({2001, seenby});
  m.subfields.push_back({2002, "5020/1 " + std::to_string(node)});
  m.date_written = time;
  m.date_processed = time + 1800;
  m.attribute = 0x00000002u;

  std::string text = "Hello " + std::string(to).substr(0, std::string(to).find(' ')) + "!\r\r";
  const std::string initials = std::string(1, from[0]) + static_cast<char>(from[std::string(from).find(' ') + 1]);
  for (int block = 0, blocks = 2 + r.below(4); block < blocks; ++block) {
    if (r.below(2)) text += paragraph(r, 1 + r.below(4), " " + initials + "> ") + "\r";
    text += paragraph(r, 2 + r.below(8), "") + "\r";
  }
  text += "Best regards, " + std::string(from) + "\r\r";
  text += "--- BenchEdit 1.0\r";
  text += " * Origin: " + words(r, 3) + " (" + node_address(node) + ")\r";
  m.text = text;
  return m;
}

bool write_jam_areas(const std::string& home, std::vector<bench::EchoArea>& areas, const char* dir = "echo/",
                     int count = kAreas) {
  const std::vector<uint32_t> sizes = area_sizes(count, kAreaMessages);
  Random r(20240601);
  uint32_t serial = 1;
  for (int a = 0; a < count; ++a) {
    const std::string name = echo_area_file(a), echo = echo_area_tag(a);
    jamfixture::Base base;
    const uint32_t n = sizes[a];
    uint32_t time = kBaseTime - n * 600;
    for (uint32_t i = 0; i < n; ++i, time += 600) base.add(small_message(r, serial++, time));
    add_echo_lastreads(base, n);
    const std::string path = home + dir + name;
    base.write(path);
    areas.push_back({echo, path});
  }
  return true;
}

// The reply thread of the big JAM area (kThreadFirst, kThreadSize), linked
// as a tosser links them (reply-to, first reply, next reply).
void link_thread(jamfixture::Message& m, uint32_t number) {
  if (number < kThreadFirst || number >= kThreadFirst + kThreadSize) return;
  const uint32_t k = number - kThreadFirst;
  auto in_thread = [](uint32_t i) { return i < kThreadSize; };
  if (k > 0) m.reply_to = kThreadFirst + (k - 1) / 3;
  if (in_thread(3 * k + 1)) m.reply_1st = kThreadFirst + 3 * k + 1;
  if (k > 0 && (k - 1) % 3 != 2 && in_thread(k + 1)) m.reply_next = number + 1;
}

void write_big_jam(const std::string& home) {
  jamfixture::Base base;
  Random r(1999);
  uint32_t time = kBaseTime - kBigMessages * 300;
  for (uint32_t i = 0; i < kBigMessages; ++i, time += 300) {
    jamfixture::Message m = big_message(r, i + 1, time);
    link_thread(m, i + 1);
    base.add(m);
  }
  add_user_lastread(base, kBigMessages);
  base.write(home + "big/bigjam");
}

// The million-message area: the 1,000 areas' kind of message with one
// line of text, so that the area stays near 150 MB.
void write_million_jam(const std::string& home) {
  jamfixture::Base base;
  Random r(1000000);
  uint32_t time = kBaseTime - kMillionMessages * 30;
  for (uint32_t i = 0; i < kMillionMessages; ++i, time += 30) {
    jamfixture::Message m = small_message(r, i + 1, time);
    m.text = words(r, 6) + "\r";
    base.add(m);
  }
  add_user_lastread(base, kMillionMessages);
  base.write(home + "big/million");
}

// The *.MSG area: FTS-0001 files of the same kind of messages, the control
// lines in the text.
void write_big_msg(const std::string& home) {
  Random r(2024);
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (uint32_t i = 1; i <= kBigMessages; ++i) {
    fidofixture::Message m;
    const uint32_t node = 1 + r.below(400);
    m.from = kNames[r.below(kNameCount)];
    m.to = r.below(20) == 0 ? bench::kUser : kNames[r.below(kNameCount)];
    m.subject = words(r, 2 + r.below(5));
    char date[24];
    std::snprintf(date, sizeof date, "%02u %s %02u  %02u:%02u:%02u", 1 + r.below(28), kMonths[r.below(12)],
                  20 + r.below(5), r.below(24), r.below(60), r.below(60));
    m.date = date;
    m.orig_net = 5020;
    m.orig_node = static_cast<uint16_t>(node);
    m.dest_net = 5020;
    m.dest_node = 1999;
    m.attribute = 0x0100;  // local
    m.text = "\001MSGID: " + msgid(node, i) + "\r\001PID: BenchEdit 1.0\r" + paragraph(r, 3 + r.below(12), "") +
             "--- BenchEdit 1.0\r * Origin: " + words(r, 3) + " (" + node_address(node) + ")\r";
    jamfixture::write_file(home + "bigmsg/" + std::to_string(i) + ".msg", fidofixture::Bytes(m));
  }
  write_msg_lastread(home + "bigmsg/");
}

// The Squish area: messages of the *.MSG area's kind, one in 20 to the
// user, the user's last-read number at 90%.
void write_big_squish(const std::string& home) {
  Random r(2026);
  squishfixture::Base base;
  base.base_name = home + "big/bigsq";
  const uint32_t time_stamp = 0x60004A21u;  // 1 Jan 2017 12:00: the date word low, the time word high
  for (uint32_t i = 1; i <= kBigMessages; ++i) {
    squishfixture::Message m;
    const uint32_t node = 1 + r.below(400);
    m.from = kNames[r.below(kNameCount)];
    m.to = r.below(20) == 0 ? bench::kUser : kNames[r.below(kNameCount)];
    m.subject = words(r, 2 + r.below(5));
    m.orig = {2, 5020, static_cast<uint16_t>(node), 0};
    m.date_written = m.date_arrived = time_stamp + (i % 28);
    m.attr = 0x00020000u | 0x0020u;  // the number is valid; in transit
    m.ctrl = "\001MSGID: " + msgid(node, i) + "\001PID: BenchEdit 1.0";
    m.text = paragraph(r, 3 + r.below(12), "") + "--- BenchEdit 1.0\r * Origin: " + words(r, 3) +
             " (" + node_address(node) + ")\rSEEN-BY: 5020/1 " + std::to_string(node) + "\r\001PATH: 5020/1\r";
    base.add(m);
  }
  base.set_lastread(0, kBigMessages * 9 / 10);
  base.write(home + "big/bigsq");
}

// The second echo set: 10,000 areas holding the same 1,000,000 messages
// (the same four large areas, the rest ten times as many and a tenth as
// large), with a configuration of its own, yelvar10k.cfg. It shows whether
// the scan's cost per area stays the same when the list is ten times as
// long; ten times the messages would make 3 GB of data.
constexpr int kManyAreas = 10000;

void write_many_areas(const std::string& home) {
  std::vector<bench::EchoArea> areas;
  write_jam_areas(home, areas, "echo10k/", kManyAreas);
  jamfixture::write_file(home + "yelvar10k.cfg", bench::ConfigText(home, areas));
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void write_nodelist(const std::string& home) {
  std::vector<nodelistfixture::V7Node> nodes;
  nodes.reserve(bench::kNodelistNodes);
  for (int i = 0; i < bench::kNodelistNodes; ++i) {
    nodelistfixture::V7Node n;
    n.address = {2, bench::NodelistNet(i), bench::NodelistNode(i), 0};
    n.sysop = bench::NodelistSysop(i);
    n.system = "Station " + std::to_string(i);
    n.location = "Somewhere";
    n.phone = "7-495-" + std::to_string(1000000 + i);
    n.node_flags = i % bench::kNodesPerNet == 0 ? 0x0002 : 0x0010;
    n.baud = 112;
    nodes.push_back(n);
  }
  const nodelistfixture::V7Files f = nodelistfixture::BuildV7(nodes);
  jamfixture::write_file(home + "nodelist/NODEX.NDX", f.ndx);
  jamfixture::write_file(home + "nodelist/SYSOP.NDX", f.sdx);
  jamfixture::write_file(home + "nodelist/NODEX.DAT", f.dat);
}

bool mkbench::prepare_home(const std::string& home) {
  platform::FileStatus st;
  if (platform::stat_path(home, st) == 0 && platform::list_directory(home).size() > 2) {
    std::fprintf(stderr, "mkbench: %s is not empty\n", home.c_str());
    return false;
  }
  for (const char* dir : {"", "echo", "echo10k", "big", "bigmsg", "misc", "nodelist"}) {
    const std::string path = home + dir;
    if (platform::stat_path(path, st) != 0 && platform::make_directory(path) != 0) {
      std::fprintf(stderr, "mkbench: cannot create %s\n", path.c_str());
      return false;
    }
  }
  return true;
}

void mkbench::finish_home(const std::string& home, const std::vector<bench::EchoArea>& areas) {
  write_nodelist(home);
  jamfixture::write_file(home + "yelvar.cfg", bench::ConfigText(home, areas));
  jamfixture::write_file(home + "bigmsg.cfg", bench::BigMsgConfigText(home));
  jamfixture::write_file(home + "misc/nodelist.txt", "");
}

int main(int argc, char** argv) {
  const bool tosser = argc == 3 && std::strcmp(argv[1], "--tosser") == 0;
  if ((argc != 2 && !tosser) || !argv[argc - 1][0]) {
    std::fprintf(stderr, "usage: mkbench [--tosser] DIRECTORY\n");
    return 2;
  }
  std::string home = argv[argc - 1];
  if (home.back() != '/') home += '/';
  if (!prepare_home(home)) return 1;
  if (tosser) return write_tosser_corpus(home) ? 0 : 1;
  const auto start = std::chrono::steady_clock::now();
  std::vector<bench::EchoArea> areas;
  write_jam_areas(home, areas);
  std::printf("mkbench: %d JAM areas, %u messages (%.1f s)\n", kAreas, kAreaMessages, seconds_since(start));
  write_big_jam(home);
  std::printf("mkbench: big JAM area, %u messages (%.1f s)\n", kBigMessages, seconds_since(start));
  write_million_jam(home);
  std::printf("mkbench: million JAM area, %u messages (%.1f s)\n", kMillionMessages, seconds_since(start));
  write_big_msg(home);
  std::printf("mkbench: big *.MSG area, %u messages (%.1f s)\n", kBigMessages, seconds_since(start));
  write_big_squish(home);
  std::printf("mkbench: big Squish area, %u messages (%.1f s)\n", kBigMessages, seconds_since(start));
  finish_home(home, areas);
  std::printf("mkbench: Version 7 nodelist index, %d nodes (%.1f s)\n", bench::kNodelistNodes, seconds_since(start));
  write_many_areas(home);
  std::printf("mkbench: %d JAM areas, %u messages (%.1f s)\n", kManyAreas, kAreaMessages, seconds_since(start));
  jamfixture::write_file(home + ".yelvar-bench", "made by mkbench\n");
  std::printf("mkbench: %s ready (%.1f s)\n", home.c_str(), seconds_since(start));
  return 0;
}
