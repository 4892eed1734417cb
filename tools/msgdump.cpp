// Prints the messages of a message base, or of FTN packets, as text for
// scripts to check: one block per message with its header fields, then its
// raw text line by line with the control lines made visible ("@" for the
// leading Ctrl-A). The bases are read through the program's own drivers,
// so the text is what the reader would parse; packets are read by the test
// support's independent packet reader.
//
//   msgdump jam BASE       a JAM base (the path without extension)
//   msgdump msg DIRECTORY  a *.MSG area
//   msgdump squish BASE    a Squish base (the path without extension)
//   msgdump hudson DIRECTORY BOARD    a board of a Hudson base
//   msgdump yelvbase DIRECTORY BOARD  a board of a Yelvbase base
//   msgdump ezycom DIRECTORY BOARD    a board of an Ezycom base (its
//                          layout from CONFIG.EZY where EZY points, else
//                          in DIRECTORY; the user base is DIRECTORY too)
// The bases are only read: nothing is created or written, last-read
// numbers included.
//   msgdump pcboard DIRECTORY CONFERENCE  a conference of the PCBoard
//                          system whose PCBOARD.DAT is in DIRECTORY
//   msgdump wildcat BASE   a WildCat! area (the path without .IX and .DAT)
//   msgdump pkt FILE...    type 2+ packets
// --netmail before the word reads the base as a netmail area: the JAM
// driver then gives the INTL, FMPT and TOPT lines of each message, and
// unsent mail is told as in the reader's netmail area.
// Exit code 0, 1 when an argument cannot be read, 2 for a usage error.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/pktreader.h"
#include "yall/ftnaddr.h"
#include "yall/ystring.h"
#include "yall/ytag.h"
#include "yall/yfile.h"
#include "ymb3/board_base.h"
#include "ymb3/drivers.h"
#include "ymb3/ezycom.h"
#include "ymb3/pcb.h"
#include "ymb3/msgattr.h"
#include "ymb3/msgrecord.h"
#include "ymb3/squish.h"

namespace {

// The text's lines (CR or LF ends; a CR LF pair is one end), with a
// leading Ctrl-A shown as "@" and any other control character as "^X".
void print_text(const std::string& text) {
  std::string line;
  auto flush = [&line]() {
    std::printf("  |%s\n", line.c_str());
    line.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      flush();
    } else if (c == 1 && line.empty()) {
      line += '@';
    } else if (c < 0x20) {
      line += '^';
      line += static_cast<char>(c + '@');
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) flush();
}

std::string address_text(const ftn_node_address& a) {
  char buf[64];
  a.print(buf, nullptr, 2);
  return buf;
}

// The message-file names of the PCBoard conferences, as start-up tells them.
std::vector<std::string> pcb_conferences;

int dump_base(uint32_t format, bool netmail, const char* path, uint32_t board = 0, bool boards = false) {
  static char user[] = "msgdump";
  static char* names[1] = {user};
  msgbase_settings = MsgBaseSettings{nullptr, 0, 0, names, 1, platform::kShareDenyNone, 0, 0, 512000};
  if (format == kFormatSquish) {
    // A Squish base is only looked at: one that is not there is an error
    // rather than a new base.
    yfile sqd;
    if (sqd.open((std::string(path) + ".sqd").c_str(), platform::kOpenRead | platform::kOpenBinary) == -1) {
      std::printf("squish base %s cannot be read\n", path);
      return 1;
    }
  }
  if (format == kFormatWCat) {
    // Both files must be there: a look creates nothing.
    platform::FileStatus st;
    if (platform::stat_path(std::string(path) + ".IX", st) != 0 || platform::stat_path(std::string(path) + ".DAT", st) != 0) {
      std::printf("wildcat base %s cannot be read\n", path);
      return 1;
    }
  }
  MsgBaseStartValues start;
  start.msg_user_number = 0;
  start.wcat_user_number = 0;
  start.squish_user_number = 0;
  // A board-numbered base is named by its directory, and only read.
  start.hudson_dir = start.yelvbase_dir = path;
  start.hudson_user_number = start.yelvbase_user_number = 0;
  start.ezycom_msgbase_dir = start.ezycom_userbase_dir = path;
  start.ezycom_user_number = 0;
  start.pcboard_dir = path;
  start.pcboard_user_number = 0;
  start.pcb_conference = [](uint32_t number, const char* name) {
    if (pcb_conferences.size() <= number) pcb_conferences.resize(number + 1);
    pcb_conferences[number] = name;
  };
  start.read_only = true;
  if (format == kFormatEzycom) {
    const char* ezy = std::getenv("EZY");
    if (!ezy || !*ezy) setenv("EZY", path, 1);
  }
  StartMsgBaseFormats(format, "", start);
  if (format == kFormatEzycom) {
    const EzycomSettings* s = EzycomDriverSettings();
    platform::FileStatus st;
    if (!EzycomBoardFits(s->version, board) ||
        platform::stat_path(EzycomBoardFile(s->msgbase_path, s->version, board, 'H'), st) != 0 ||
        platform::stat_path(EzycomBoardFile(s->msgbase_path, s->version, board, 'T'), st) != 0) {
      std::printf("%s board %u cannot be read as a base\n", path, static_cast<unsigned>(board));
      ShutdownMsgBaseFormats();
      return 1;
    }
  }
  const BoardBaseState* state = format == kFormatHudson ? HudsonState() : format == kFormatYelvbase ? YelvbaseState() : nullptr;
  if (boards && (format == kFormatHudson || format == kFormatYelvbase) && (!state || state->refused)) {
    std::printf("%s cannot be read as a base\n", path);
    ShutdownMsgBaseFormats();
    return 1;
  }
  std::string where = boards ? "" : path;
  if (format == kFormatPcb) {
    platform::FileStatus st;
    where = board < pcb_conferences.size() ? pcb_conferences[board] : "";
    if (where.empty() || platform::stat_path(where, st) != 0 || platform::stat_path(where + ".IDX", st) != 0) {
      std::printf("%s conference %u cannot be read as a base\n", path, static_cast<unsigned>(board));
      ShutdownMsgBaseFormats();
      return 1;
    }
  }
  std::unique_ptr<ymo_area> area(MakeMsgBaseDriver(format));
  if (auto* squish = dynamic_cast<SquishArea*>(area.get())) squish->read_only = true;
  YTag msgnos, pmlist;
  area->names.Build("DUMP", "", where.c_str());
  area->board = board;
  area->type = netmail ? kAreaNet : kAreaEcho;
  area->read_only = true;
  area->msgnos = &msgnos;
  area->pmlist = &pmlist;
  area->open();
  std::printf("messages: %d\n", msgnos.count > 0 ? static_cast<int>(msgnos.count) : 0);
  int status = 0;
  for (int32_t i = 1; i <= msgnos.count; ++i) {
    MsgRecord* msg = NewMsgRecord();
    msg->msgno = msgnos.NumberAt(i);
    if (!area->load_msg(*msg)) {
      std::printf("#%u cannot be read\n", static_cast<unsigned>(msg->msgno));
      status = 1;
      FreeMsgRecord(msg);
      continue;
    }
    ystring attributes;
    AttrToText(msg->attr, attributes);
    std::printf("#%u\n", static_cast<unsigned>(msg->msgno));
    std::printf("from: %s\n", msg->by);
    std::printf("from-address: %s\n", address_text(msg->oorig).c_str());
    std::printf("to: %s\n", msg->to);
    std::printf("to-address: %s\n", address_text(msg->odest).c_str());
    std::printf("subject: %s\n", msg->subject);
    std::printf("attributes: %s\n", attributes.c_str());
    std::printf("reply-to: %u\n", static_cast<unsigned>(msg->reply_to));
    std::printf("first-reply: %u\n", static_cast<unsigned>(msg->reply_first));
    std::printf("text:\n");
    print_text(msg->txt ? msg->txt : "");
    std::printf("end\n");
    FreeMsgRecord(msg);
  }
  area->close();
  ShutdownMsgBaseFormats();
  return status;
}

bool read_file(const char* name, std::string& bytes) {
  yfile f;
  if (!f.fopen(name, "rb")) return false;
  char buf[4096];
  size_t n;
  while ((n = f.fread(buf, 1, sizeof buf)) > 0) bytes.append(buf, n);
  f.fclose();
  return true;
}

std::string address_text(const pktfixture::Address& a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%u:%u/%u.%u", a.zone, a.net, a.node, a.point);
  return buf;
}

int dump_packet(const char* name) {
  std::string bytes, error;
  pktfixture::ReadHeader header;
  std::vector<pktfixture::ReadMessage> messages;
  if (!read_file(name, bytes) || !pktfixture::ReadPacket(bytes, header, messages, &error)) {
    std::printf("packet %s cannot be read: %s\n", name, error.c_str());
    return 1;
  }
  std::printf("packet: %s\nfrom: %s\nto: %s\nmessages: %zu\n", name, address_text(header.orig).c_str(),
              address_text(header.dest).c_str(), messages.size());
  for (const pktfixture::ReadMessage& m : messages) {
    std::printf("message\nfrom: %s\nto: %s\nsubject: %s\nattribute: %04x\ntext:\n", m.from.c_str(), m.to.c_str(),
                m.subject.c_str(), m.attribute);
    print_text(m.text);
    std::printf("end\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool netmail = argc >= 2 && std::strcmp(argv[1], "--netmail") == 0;
  if (netmail) {
    --argc;
    ++argv;
  }
  struct BaseWord {
    const char* word;
    uint32_t format;
    bool board;  // the base is named by a directory and a board
  };
  static constexpr BaseWord kBaseWords[] = {
      {"jam", kFormatJam, false}, {"msg", kFormatFts, false}, {"squish", kFormatSquish, false},
      {"hudson", kFormatHudson, true}, {"yelvbase", kFormatYelvbase, true}, {"ezycom", kFormatEzycom, true},
      {"pcboard", kFormatPcb, true}, {"wildcat", kFormatWCat, false}};
  for (const BaseWord& b : kBaseWords) {
    if (std::strcmp(argc >= 2 ? argv[1] : "", b.word) != 0) continue;
    if (!b.board && argc == 3) return dump_base(b.format, netmail, argv[2]);
    if (b.board && argc == 4) {
      char* end = nullptr;
      unsigned long board = std::strtoul(argv[3], &end, 10);
      const MsgBaseDriverRow* row = MsgBaseDriverOf(b.format);
      const bool fits = row && (row->location == AreaLocation::kConference ? board <= 0xFFFF : board >= 1 && board <= row->max_board);
      if (end && !*end && fits) return dump_base(b.format, netmail, argv[2], static_cast<uint32_t>(board), true);
    }
  }
  if (!netmail && argc >= 3 && std::strcmp(argv[1], "pkt") == 0) {
    int status = 0;
    for (int i = 2; i < argc; ++i) status |= dump_packet(argv[i]);
    return status;
  }
  std::fprintf(stderr,
               "usage: msgdump [--netmail] jam BASE | msgdump squish BASE | msgdump [--netmail] msg DIRECTORY |\n"
               "       msgdump hudson DIRECTORY BOARD | msgdump yelvbase DIRECTORY BOARD |\n"
               "       msgdump ezycom DIRECTORY BOARD | msgdump pcboard DIRECTORY CONFERENCE |\n"
               "       msgdump wildcat BASE | msgdump pkt FILE...\n");
  return 2;
}
