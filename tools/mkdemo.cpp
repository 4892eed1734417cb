// Makes a demonstration home for the program: a main configuration with a
// user name, an address, a netmail area, three echo areas and a local area
// (JAM, *.MSG, Squish and a board of a Hudson base) that the start-up scan
// counts, and a few dozen messages in them, written through the program's
// own message-base drivers; and a small nodelist (nodelist/NODELIST.365)
// with the program's own index of it (yelvnode.yxn, .yxa and .yxl beside
// it), which the header form's lookup finds names and addresses in.
//
//   mkdemo DIRECTORY
// The directory must be missing or empty; it is created. scripts/demo runs
// it and then starts the program on DIRECTORY/yelvar.cfg.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <memory>
#include <string>
#include <vector>

#include "yall/datetime.h"
#include "yall/le_bytes.h"
#include "yall/paths.h"
#include "yall/platform/files.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"
#include "yall/ytag.h"
#include "ymb3/drivers.h"
#include "ymb3/msgrecord.h"

namespace {

constexpr const char* kUser = "Demo User";
constexpr const char* kOwnAddress = "2:5020/1999";
const ftn_node_address kOwn(2, 5020, 1999, 0);
constexpr const char* kMarker = ".yelvar-demo";

struct DemoArea {
  const char* echoid;
  const char* desc;
  const char* type;    // the AREADEF type word
  const char* format;  // the AREADEF format word
  const char* path;    // under the home directory; a directory for *.MSG, the base's for Hudson
  uint32_t type_bits;
  uint32_t format_bit;
  uint32_t board = 0;  // the board of a Hudson area
};

const DemoArea kAreas[] = {
    {"NETMAIL", "Netmail", "NET", "FTS1", "netmail/", kAreaNet, kFormatFts},
    {"DEMO.CHAT", "Chat about anything", "ECHO", "JAM", "jam/chat", kAreaEcho, kFormatJam},
    {"DEMO.LINUX", "Linux and FTN software", "ECHO", "FTS1", "echo/linux/", kAreaEcho, kFormatFts},
    {"LOCAL", "Local notes", "LOCAL", "JAM", "jam/local", kAreaLocal, kFormatJam},
    {"DEMO.RETRO", "Old BBS software", "ECHO", "HUDSON", "hudson/", kAreaEcho, kFormatHudson, 1},
    {"DEMO.POINTS", "Points and their setups", "ECHO", "SQUISH", "squish/points", kAreaEcho, kFormatSquish},
};
constexpr const char* kHudsonDir = "hudson";

// One message: its area (index into kAreas), the sender and the sender's
// node, the recipient, the subject, the message it answers (the position
// among the messages of the same area, 1-based; 0 none), the hours before
// now it was written, and its text (lines separated by "\n").
struct DemoMessage {
  int area;
  const char* from;
  uint16_t node;
  const char* to;
  const char* subject;
  uint32_t reply_to;
  int hours_ago;
  const char* text;
};

// The sender's node 1999 is the demo user's own system.
const DemoMessage kMessages[] = {
    {0, "Anna Berg", 77, kUser, "Welcome to the point network", 0, 120,
     "Hello and welcome!\n\nYour point address is set up. Netmail to me goes through\nthe boss node as usual. "
     "Write if anything does not work."},
    {0, kUser, 1999, "Anna Berg", "Re: Welcome to the point network", 1, 118,
     "Thanks, Anna. The first poll went through without trouble."},
    {0, "AreaFix", 1, kUser, "Your subscriptions", 0, 117,
     "Areas linked to 2:5020/1999:\n\n  DEMO.CHAT\n  DEMO.LINUX\n\n--- AreaFix"},
    {0, "Mark Olsen", 88, kUser, "Meeting on Saturday", 0, 50,
     "Are you coming to the sysop meeting on Saturday?\nWe start at three in the usual place."},
    {0, kUser, 1999, "Mark Olsen", "Re: Meeting on Saturday", 4, 30, "I will be there. Bring the old modems."},
    {0, "Anna Berg", 77, kUser, "Nodelist update", 0, 6,
     "The new nodelist is in the file area. Your entry is right now."},

    {1, "Peter Lund", 12, "All", "Hello everybody", 0, 100,
     "Just joined this echo. Greetings from the north!\nThe snow came early this year."},
    {1, "Anna Berg", 77, "Peter Lund", "Re: Hello everybody", 1, 98, "Welcome, Peter! How is the weather up there?"},
    {1, "Peter Lund", 12, "Anna Berg", "Re: Hello everybody", 2, 96,
     "Cold. Minus twenty this morning, and the buses were late."},
    {1, "Mark Olsen", 88, "All", "Old modems for free", 0, 90,
     "I am clearing out the cellar: three 14400 modems and a\n2400 one. Free to anyone who picks them up."},
    {1, kUser, 1999, "Mark Olsen", "Re: Old modems for free", 4, 88, "I would take the 2400 one for the museum shelf."},
    {1, "Mark Olsen", 88, kUser, "Re: Old modems for free", 5, 87, "It is yours. Saturday?"},
    {1, "Lena Holm", 31, "All", "Favourite text editors", 0, 70,
     "What do you all write your messages with? I am still\nusing the built-in editor of my reader."},
    {1, "Peter Lund", 12, "Lena Holm", "Re: Favourite text editors", 7, 69, "The built-in one. Nothing to set up."},
    {1, "Anna Berg", 77, "Lena Holm", "Re: Favourite text editors", 7, 68,
     "An external one, with the spell checker hooked in."},
    {1, "Lena Holm", 31, "Anna Berg", "Re: Favourite text editors", 9, 60, "Which spell checker do you use?"},
    {1, "Olof Strand", 45, "All", "Echomail statistics", 0, 40,
     "This echo had 212 messages last month, from 37 systems.\nThe busiest day was the 14th."},
    {1, "Peter Lund", 12, "Olof Strand", "Re: Echomail statistics", 11, 38, "Nice. Do you count the replies too?"},
    {1, "Olof Strand", 45, "Peter Lund", "Re: Echomail statistics", 12, 36, "Yes, every message the tosser sees."},
    {1, "Lena Holm", 31, "All", "Weekend plans", 0, 10, "Anyone up for a walk on Sunday if the sun comes out?"},
    {1, "Mark Olsen", 88, "Lena Holm", "Re: Weekend plans", 14, 8, "Count me in."},
    {1, "Anna Berg", 77, "Lena Holm", "Re: Weekend plans", 14, 2, "Me too, if it is after noon."},

    {2, "Olof Strand", 45, "All", "Tosser on a small board", 0, 110,
     "I moved my tosser to a small single-board computer.\nIt tosses a day of mail in two seconds."},
    {2, "Peter Lund", 12, "Olof Strand", "Re: Tosser on a small board", 1, 108, "Which tosser? And which file system?"},
    {2, "Olof Strand", 45, "Peter Lund", "Re: Tosser on a small board", 2, 105,
     "The usual one, on ext4. *.MSG for netmail, JAM for echoes."},
    {2, "Lena Holm", 31, "All", "Case of file names", 0, 80,
     "My old DOS setup names everything in capitals. Does that\nmatter on Linux?"},
    {2, kUser, 1999, "Lena Holm", "Re: Case of file names", 4, 79,
     "Good programs find the files whatever the case. Mine do."},
    {2, "Olof Strand", 45, "Lena Holm", "Re: Case of file names", 4, 78,
     "Keep them as they are and let the programs cope."},
    {2, "Mark Olsen", 88, "All", "Terminal sizes", 0, 55,
     "Is anybody still on 80x25? I am on 132x50 these days."},
    {2, "Anna Berg", 77, "Mark Olsen", "Re: Terminal sizes", 7, 54, "80x25 for mail, bigger for everything else."},
    {2, "Peter Lund", 12, "All", "Backups of the message bases", 0, 30,
     "How do you back up your bases? I copy the whole tree\nevery night."},
    {2, "Olof Strand", 45, "Peter Lund", "Re: Backups of the message bases", 9, 28,
     "Same here, with the tosser stopped for a minute."},
    {2, kUser, 1999, "All", "New point online", 0, 20, "Hello, this is my first message from the new point."},
    {2, "Anna Berg", 77, kUser, "Re: New point online", 11, 18, "Welcome on board!"},

    {3, kUser, 1999, "All", "To do", 0, 72, "- answer Mark about the modems\n- set up the spell checker\n- back up"},
    {3, kUser, 1999, "All", "Addresses", 0, 60, "Anna Berg      2:5020/77\nMark Olsen     2:5020/88\nOlof Strand    2:5020/45"},
    {3, kUser, 1999, "All", "Meeting notes", 0, 26, "Saturday, three o'clock. Bring the 2400 modem back."},
    {3, kUser, 1999, "All", "Reminder", 0, 1, "Renew the domain before the end of the month."},

    {4, "Olof Strand", 45, "All", "Hudson bases still in use", 0, 95,
     "My board still keeps its echoes in one Hudson base: two\nhundred boards, one set of files, and it has never lost a message."},
    {4, "Mark Olsen", 88, "Olof Strand", "Re: Hudson bases still in use", 1, 90,
     "Mine too, until the text file passed sixteen megabytes.\nThen I packed it."},
    {4, "Lena Holm", 31, kUser, "Old door games", 0, 44, "Do you still run any door games on your point?"},
    {4, kUser, 1999, "Lena Holm", "Re: Old door games", 3, 40, "Only the trade wars one, for the nostalgia."},

    {5, "Olof Strand", 45, "All", "Squish bases for points", 0, 95,
     "My point keeps its echoes in Squish bases: one data file,\none index and one last-read file per area."},
    {5, "Lena Holm", 31, "Olof Strand", "Re: Squish bases for points", 1, 90,
     "Does the index really hold a hash of every receiver name?"},
    {5, "Olof Strand", 45, "Lena Holm", "Re: Squish bases for points", 2, 85,
     "It does. That is how a reader finds personal mail without\nopening a single message."},
    {5, kUser, 1999, "Olof Strand", "Re: Squish bases for points", 1, 60,
     "Mine are Squish too. The freed frames are used again, so\nthe data file stays small."},
    {5, "Peter Lund", 12, kUser, "Maximum messages", 0, 12,
     "Set a maximum in the base header and the oldest messages go\nwhen new ones arrive."},
};

std::string text_of(const DemoArea& area, const DemoMessage& m, uint16_t to_node, uint32_t serial) {
  char line[160];
  std::string t;
  if (area.type_bits & kAreaNet) {
    std::snprintf(line, sizeof line, "\001INTL 2:5020/%u 2:5020/%u\r", static_cast<unsigned>(to_node),
                  static_cast<unsigned>(m.node));
    t += line;
  }
  if (area.type_bits & (kAreaNet | kAreaEcho)) {
    std::snprintf(line, sizeof line, "\001MSGID: 2:5020/%u %08x\r", static_cast<unsigned>(m.node), 0x5e0000u + serial);
    t += line;
  }
  for (const char* p = m.text; *p; ++p) t += *p == '\n' ? '\r' : *p;
  t += "\r";
  if (area.type_bits & kAreaEcho) {
    std::snprintf(line, sizeof line,
                  "\r--- \r * Origin: A demo system (2:5020/%u)\rSEEN-BY: 5020/12 45 77 88 1999\r\001PATH: 5020/%u\r",
                  static_cast<unsigned>(m.node), static_cast<unsigned>(m.node));
    t += line;
  }
  return t;
}

std::unique_ptr<ymo_area> open_area(const std::string& home, const DemoArea& a, YTag& msgnos, YTag& pmlist) {
  std::unique_ptr<ymo_area> area(MakeMsgBaseDriver(a.format_bit));
  const std::string path = a.board ? std::string() : home + a.path;
  area->names.Build(a.echoid, a.desc, path.c_str());
  area->board = a.board;
  area->type = a.type_bits;
  area->aka = kOwn;
  area->msgnos = &msgnos;
  area->pmlist = &pmlist;
  area->open();
  return area;
}

// The reply number stored in the answered message's first free reply slot;
// the save's status.
MsgSaveStatus link_reply(ymo_area& area, uint32_t answered, uint32_t reply) {
  MsgSaveStatus saved;
  MsgRecord* msg = NewMsgRecord();
  msg->msgno = answered;
  if (area.load_hdr(*msg)) {
    if (!msg->reply_first) {
      msg->reply_first = reply;
    } else {
      for (uint32_t& slot : msg->reply_more)
        if (!slot) {
          slot = reply;
          break;
        }
    }
    saved = area.save_hdr(kSaveChanged, *msg);
  }
  FreeMsgRecord(msg);
  return saved;
}

// The demonstration nodelist, in the published form: one zone, one net
// with its host, and the nodes the demo's messages come from. Anna Berg
// runs both the host and node 77, so that her name has two entries.
const char* const kNodelist[] = {
    ";A The demonstration nodelist, made by mkdemo",
    "Zone,2,Demo_Zone,Europe,Zed_Coordinator,7-495-100-0000,33600,CM,XA",
    "Host,5020,Moscow_Net,Moscow,Anna_Berg,7-495-100-0001,33600,CM,XA",
    ",1,Boss_Station,Moscow,Olga_Boss,7-495-100-0002,33600,CM",
    ",12,North_Node,Murmansk,Peter_Lund,7-815-200-0012,9600,XA",
    ",77,Berg_BBS,Moscow,Anna_Berg,7-495-100-0077,33600,CM,XA",
    "Hub,88,Olsen_Hub,Moscow,Mark_Olsen,7-495-100-0088,14400,CM",
    "Pvt,1999,Demo_Point,Moscow,Demo_User,-Unpublished-,9600",
};

// One record of the own index: the line's offset, its address and the
// sysop last name first.
struct IndexRecord {
  uint32_t offset;
  ftn_node_address address;
  std::string name;
};

// Compiles kNodelist into the own index: the name records sorted by name,
// the address order, and the list of nodelists with the file's time.
bool write_nodelist(const std::string& home) {
  const std::string dir = home + "nodelist/";
  std::string text;
  std::vector<IndexRecord> records;
  ftn_node_address at;
  for (const char* line : kNodelist) {
    const uint32_t offset = static_cast<uint32_t>(text.size());
    text += std::string(line) + "\r\n";
    if (line[0] == ';') continue;
    std::vector<std::string> f;
    std::string field;
    for (const char* p = line;; ++p) {
      if (*p == ',' || !*p) {
        f.push_back(field);
        field.clear();
        if (!*p) break;
      } else {
        field += *p == '_' ? ' ' : *p;
      }
    }
    const uint16_t number = static_cast<uint16_t>(std::stoi(f[1]));
    if (f[0] == "Zone") {
      at = ftn_node_address(number, number, 0, 0);
    } else if (f[0] == "Region" || f[0] == "Host") {
      at = ftn_node_address(at.zone, number, 0, 0);
    } else {
      at.node = number;
    }
    const std::string& sysop = f[4];
    const size_t blank = sysop.rfind(' ');
    records.push_back({offset, at, blank == std::string::npos ? sysop : sysop.substr(blank + 1) + ", " + sysop.substr(0, blank)});
  }
  yfile nodelist;
  if (!nodelist.fopen((dir + "NODELIST.365").c_str(), "wb") || nodelist.fputs(text.c_str()) < 0 || nodelist.fclose() != 0)
    return false;
  std::stable_sort(records.begin(), records.end(),
                   [](const IndexRecord& a, const IndexRecord& b) { return strcasecmp(a.name.c_str(), b.name.c_str()) < 0; });
  std::string names, order;
  std::vector<uint16_t> by_address;
  for (size_t i = 0; i < records.size(); ++i) {
    uint8_t r[48] = {};
    put_le32(r, records[i].offset);  // row 0: the one nodelist
    put_le16(r + 4, records[i].address.zone);
    put_le16(r + 6, records[i].address.net);
    put_le16(r + 8, records[i].address.node);
    put_le16(r + 10, records[i].address.point);
    std::snprintf(reinterpret_cast<char*>(r + 12), 36, "%s", records[i].name.c_str());
    names.append(reinterpret_cast<const char*>(r), sizeof r);
    by_address.push_back(static_cast<uint16_t>(i));
  }
  std::stable_sort(by_address.begin(), by_address.end(),
                   [&](uint16_t a, uint16_t b) { return records[a].address.compare(records[b].address) < 0; });
  for (uint16_t m : by_address) {
    uint8_t w[2];
    put_le16(w, m);
    order.append(reinterpret_cast<const char*>(w), 2);
  }
  yfile yxn, yxa, yxl;
  if (!yxn.fopen((dir + "yelvnode.yxn").c_str(), "wb") || yxn.fwrite(names.data(), 1, names.size()) != names.size() ||
      yxn.fclose() != 0)
    return false;
  if (!yxa.fopen((dir + "yelvnode.yxa").c_str(), "wb") || yxa.fwrite(order.data(), 1, order.size()) != order.size() ||
      yxa.fclose() != 0)
    return false;
  if (!yxl.fopen((dir + "yelvnode.yxl").c_str(), "wt")) return false;
  yxl.printf("NODELIST.365 %lu\n", static_cast<unsigned long>(file_time((dir + "NODELIST.365").c_str())));
  return yxl.fclose() == 0;
}

bool write_config(const std::string& home) {
  yfile f;
  if (!f.fopen((home + "yelvar.cfg").c_str(), "wt")) return false;
  f.printf("; The demonstration configuration, made by mkdemo.\n");
  f.printf("ADDRESS %s\nUSERNAME %s\n", kOwnAddress, kUser);
  // A file name value is taken as it stands, quotes and all: written bare.
  f.printf("LOGTEXTFILE %syelvar.log\n", home.c_str());
  f.printf("ORIGIN The Yelvar demonstration point\n");
  // The reader's start-up scan counts every area for the area list.
  f.printf("AREASCAN *\n");
  f.printf("NODEINDEXDIR %snodelist/\n", home.c_str());
  // The Hudson base has its own directory; the JAM export list stays in
  // the home (its directory would follow the Hudson one otherwise).
  f.printf("HUDSONPATH %s%s\nJAMPATH %s\n", home.c_str(), kHudsonDir, home.c_str());
  for (const DemoArea& a : kAreas) {
    if (a.board)
      f.printf("AREADEF %s \"%s\" 0 %s %s %u\n", a.echoid, a.desc, a.type, a.format, static_cast<unsigned>(a.board));
    else
      f.printf("AREADEF %s \"%s\" 0 %s %s \"%s%s\"\n", a.echoid, a.desc, a.type, a.format, home.c_str(), a.path);
  }
  f.fclose();
  yfile marker;
  if (!marker.fopen((home + kMarker).c_str(), "wt")) return false;
  marker.printf("made by mkdemo\n");
  return marker.fclose() == 0;
}

bool make_directories(const std::string& home) {
  for (const char* dir : {"", "netmail", "jam", "echo", "echo/linux", "squish", "nodelist", kHudsonDir}) {
    const std::string path = home + dir;
    platform::FileStatus st;
    if (platform::stat_path(path, st) == 0) continue;
    if (platform::make_directory(path) != 0) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !argv[1][0]) {
    std::fprintf(stderr, "usage: mkdemo DIRECTORY\n");
    return 2;
  }
  std::string home = argv[1];
  if (home[0] != '/') home = platform::current_directory() + "/" + home;
  if (home.back() != '/') home += '/';
  if (!platform::list_directory(home).empty()) {
    std::fprintf(stderr, "mkdemo: %s is not empty\n", home.c_str());
    return 1;
  }
  if (!make_directories(home) || !write_config(home) || !write_nodelist(home)) {
    std::fprintf(stderr, "mkdemo: cannot write into %s\n", home.c_str());
    return 1;
  }

  char user[36];
  std::snprintf(user, sizeof user, "%s", kUser);
  char* names[1] = {user};
  msgbase_settings = MsgBaseSettings{nullptr, 0, 0, names, 1, platform::kShareDenyNone, 0, 0, 512000};
  MsgBaseStartValues start;
  start.msg_user_number = 0;
  start.user_file_dir = home.c_str();
  start.squish_user_number = 0;
  const std::string hudson_dir = home + kHudsonDir;
  start.hudson_dir = hudson_dir.c_str();
  start.hudson_user_number = 0;
  uint32_t formats = 0;
  for (const DemoArea& a : kAreas) formats |= a.format_bit;
  StartMsgBaseFormats(formats, "", start);

  const yseconds now = current_seconds(nullptr);
  uint32_t serial = 0;
  int written = 0;
  for (int a = 0; a < static_cast<int>(sizeof kAreas / sizeof kAreas[0]); ++a) {
    YTag msgnos, pmlist;
    std::unique_ptr<ymo_area> area = open_area(home, kAreas[a], msgnos, pmlist);
    std::vector<const DemoMessage*> sent;  // this area's messages, in table order
    std::vector<uint32_t> numbers;         // and their numbers
    for (const DemoMessage& m : kMessages) {
      if (m.area != a) continue;
      const bool answer = m.reply_to > 0 && m.reply_to <= numbers.size();
      MsgRecord* msg = NewMsgRecord();
      std::snprintf(msg->by, sizeof msg->by, "%s", m.from);
      std::snprintf(msg->to, sizeof msg->to, "%s", m.to);
      std::snprintf(msg->subject, sizeof msg->subject, "%s", m.subject);
      msg->oorig = msg->orig = ftn_node_address(2, 5020, m.node, 0);
      const bool mine = std::strcmp(m.from, kUser) == 0;
      // The demo user writes to the boss node unless answering someone.
      const uint16_t to_node = !mine ? 1999 : answer ? sent[m.reply_to - 1]->node : 77;
      msg->odest = msg->dest = kAreas[a].type_bits & kAreaNet ? ftn_node_address(2, 5020, to_node, 0) : ftn_node_address();
      msg->written = static_cast<uint32_t>(now - m.hours_ago * 3600LL);
      msg->arrived = mine ? msg->written : msg->written + 600;
      if (answer) msg->reply_to = numbers[m.reply_to - 1];
      if (mine) {
        msg->attr.set(kAttrLoc);
        if (!(kAreas[a].type_bits & kAreaLocal)) msg->attr.set(kAttrSnt);
      }
      if (kAreas[a].type_bits & kAreaNet) msg->attr.set(kAttrPvt);
      msg->txt = YSTRDUP(text_of(kAreas[a], m, to_node, ++serial).c_str());
      MsgSaveStatus saved = area->save_msg(kSaveNew, *msg);
      // A format that keeps the replies in reply slots (Squish) gets them
      // stored in the answered message, as the reader's own replies do.
      if (saved && answer && DriverRowOf(area.get())->reply_links == ReplyLinks::kSlots)
        saved = link_reply(*area, numbers[m.reply_to - 1], msg->msgno);
      if (!saved) {
        std::fprintf(stderr, "mkdemo: %s: %s\n", saved.file.c_str(), saved.reason.c_str());
        return 1;
      }
      sent.push_back(&m);
      numbers.push_back(msg->msgno);
      ++written;
      FreeMsgRecord(msg);
    }
    area->close();
  }
  ShutdownMsgBaseFormats();
  std::printf("mkdemo: %d messages in %zu areas under %s\n", written, sizeof kAreas / sizeof kAreas[0], home.c_str());
  return 0;
}
