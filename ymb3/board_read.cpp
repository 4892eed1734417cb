// Loading a message of a Hudson or Yelvbase board: its header index from
// the in-memory index, the header, and the text from its 256-byte blocks.

#include <cstdio>
#include <cstring>

#include "yall/datetime.h"
#include "yall/fatal.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/ytag.h"
#include "ymb3/board_base.h"
#include "ymb3/msgrecord.h"

namespace {

// The stored "mm-dd-yy" and "hh:mm" texts as seconds; 0 when they do not
// read as a date.
uint32_t stored_time(const char* date, const char* time) {
  int month = 0, day = 0, year = 0, hour = 0, minute = 0;
  // Each separator may be any single character, and skipped characters do not count in the result,
  // so a full match returns 3.
  if (std::sscanf(date, "%d%*c%d%*c%2d", &month, &day, &year) != 3) return 0;
  // The result is not needed: a time that does not read leaves zeros, which means midnight of that
  // date.
  std::sscanf(time, "%d%*c%2d", &hour, &minute);
  ytm t;
  // Two-digit years cover 1980 to 2079: 96 becomes 1996 and 05 becomes 2005. The year goes in
  // whole, while the month counts from 0.
  t.tm_year = year < 80 ? 2000 + year : 1900 + year;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  yseconds s = tm_to_seconds(&t);
  return s > 0 ? static_cast<uint32_t>(s) : 0;
}

}  // namespace

// For callers that cannot go on without the record; read_header takes the same lookup and returns
// false instead. The line argument is the caller's, for the report.
int64_t BoardArea::header_index_or_fail(uint32_t msgno, int line) {
  BoardBaseState& s = *state_;
  const int64_t index = s.header_index(msgno);
  if (index >= 0) return index;
  const int32_t count = msgnos ? msgnos->count : 0;
  // Positions in the number list count from 1. Without a list every number is shown as 0.
  auto at = [this](int32_t pos) { return msgnos ? msgnos->NumberAt(pos) : 0u; };
  auto show = [](const char* label, uint32_t v) {
    msgbase_log(": %s: %lu (%lXh).", label, static_cast<unsigned long>(v), static_cast<unsigned long>(v));
  };
  msgbase_log("! %s", error_exit_text(kErrIndex, __FILE__, static_cast<unsigned>(line)));
  msgbase_log("! Failed to locate a msgno in an internal %s index.", layout_.word);
  msgbase_log(": Msgno %lu (%lXh) in board %u (%s,%u,%u).", static_cast<unsigned long>(msgno),
              static_cast<unsigned long>(msgno), board, echoid(), static_cast<unsigned>(count), lastread_index);
  show("First Msgno       ", at(1));
  // A lastread_index of 0 means that nothing is read yet, so the first number is shown in its
  // place.
  show("Msgno at lastread ", at(lastread_index ? static_cast<int32_t>(lastread_index) : 1));
  show("Real lastread msg ", s.board_lastread(board));
  show("Real active msgs  ", s.active(board));
  // The guards keep the position at 1 or above: with three messages, count - 2 is the first.
  if (count > 2) show("Highest-2 msgno   ", at(count - 2));
  if (count > 1) show("Highest-1 msgno   ", at(count - 1));
  if (count >= 1) show("Highest msgno     ", at(count));
  if (msgno == 0xEEEEEEEEu) {
    msgbase_log("+ Info: This indicates a serious bug.");
    msgbase_log("+ Advice: Report to the Author immediately.");
  }
  msgbase_log("+ Advice: Restart or run a msgbase index rebuild utility.");
  ErrorExit(kErrIndex);
  return -1;
}

// Both raw and index may be null. A given raw must hold header_size bytes and receives the record
// undecoded. On false, h is unchanged, though index is already set if only the read failed.
bool BoardArea::read_header(uint32_t msgno, BoardHeader& h, uint8_t* raw, int64_t* index) {
  BoardBaseState& s = *state_;
  // A number the index does not hold is absent (deleted here, or by
  // another program since the index was read); only a write to it is the
  // fatal report.
  const int64_t i = s.header_index(msgno);
  if (i < 0) return false;
  if (index) *index = i;
  std::vector<uint8_t> local;
  // The local buffer is declared outside this block because raw points into it until the decoding
  // is done.
  if (!raw) {
    local.resize(layout_.header_size);
    raw = local.data();
  }
  const long got = s.hdr.read_at(i * layout_.header_size, raw, layout_.header_size);
  // A record cut short by the end of the file counts as absent and is not decoded in part.
  if (got != static_cast<long>(layout_.header_size)) return false;
  board_decode_header(layout_, raw, h);
  return true;
}

int BoardArea::load_hdr(MsgRecord& msg) {
  YTRACK("HudsLoadHdr");
  return load(msg, false);
}

int BoardArea::load_msg(MsgRecord& msg) {
  YTRACK("HudsLoadMsg");
  return load(msg, true);
}

int BoardArea::load(MsgRecord& msg, bool with_text, uint8_t* raw) {
  YTRACK("HudsArea::load");
  // The order matters: state_ is looked at only after attach() has succeeded. A use_count of 0
  // means that no board is open. Every return of 0 in this method happens before msg is changed.
  if (msg.msgno == 0 || !attach() || state_->refused || state_->use_count == 0) return 0;
  BoardBaseState& s = *state_;
  BoardHeader h;
  if (!read_header(msg.msgno, h, raw, nullptr)) return 0;

  msg.msgno = h.msgno;
  msg.reply_to = h.reply;
  msg.reply_first = h.see;
  msg.cost = h.cost;
  msg.timesread = h.timesread;
  msg.board = h.board;
  copy_bounded(msg.by, h.by, sizeof msg.by);
  copy_bounded(msg.to, h.to, sizeof msg.to);
  copy_bounded(msg.subject, h.subject, sizeof msg.subject);
  // The header stores only zone, net and node, so the whole address is reset first and nothing of
  // an earlier message stays in the other parts.
  msg.oorig = ftn_node_address{};
  msg.oorig.zone = static_cast<uint16_t>(h.orig_zone);
  msg.oorig.net = static_cast<uint16_t>(h.orig_net);
  msg.oorig.node = static_cast<uint16_t>(h.orig_node);
  msg.orig = msg.oorig;
  msg.odest = ftn_node_address{};
  msg.odest.zone = static_cast<uint16_t>(h.dest_zone);
  msg.odest.net = static_cast<uint16_t>(h.dest_net);
  msg.odest.node = static_cast<uint16_t>(h.dest_node);
  msg.dest = msg.odest;
  msg.written = stored_time(h.date, h.time);
  msg.arrived = 0;
  board_attr_to_set(h.msgattr, h.netattr, type, msg.attr);
  // Start and length are in 256-byte blocks here, not in characters.
  msg.txtstart = h.startrec;
  msg.txtlength = h.numrecs;
  msg.txtblocks = 0;

  if (with_text) {
    uint32_t blocks = h.numrecs;
    const uint32_t most = msgbase_settings.maxtext > 0 ? static_cast<uint32_t>(msgbase_settings.maxtext) : 0;
    // The sum is done in 64 bits so that a large count cannot wrap. With a limit of 1024, three
    // blocks pass as they are (4 * 256 = 1024), while ten are cut to four. A limit of 0 leaves no
    // blocks and gives an empty text.
    if ((static_cast<uint64_t>(blocks) + 1) * kBoardTextBlock > most) blocks = most / kBoardTextBlock;
    const size_t room = static_cast<size_t>(blocks) * kBoardTextBlock;
    // The extra block leaves room for the terminator even when there are no text blocks.
    char* buf = YMALLOC(char, room + kBoardTextBlock);
    size_t length = 0;
    if (blocks) {
      std::vector<uint8_t> raw_text(room);
      long got = s.txt.read_at(static_cast<int64_t>(h.startrec) * kBoardTextBlock, raw_text.data(), room);
      // Blocks past the end of the file are not there; a block cut short
      // gives what it holds.
      const size_t have = got > 0 ? static_cast<size_t>(got) : 0;
      const int64_t text_at = static_cast<int64_t>(h.startrec) * kBoardTextBlock;
      if (have < room)
        report_damage(s.file_path("msgtxt"), msg.msgno, static_cast<uint64_t>(text_at) + have,
                      have ? "the text runs past the end of the file" : "the text lies past the end of the file");
      for (size_t at = 0; at < have; at += kBoardTextBlock) {
        size_t n = raw_text[at];
        // Only the last block can be short. With 300 bytes read, the second block starts at 256
        // and has 44 bytes: its length byte and at most 43 characters.
        if (n > have - at - 1) n = have - at - 1;
        std::memcpy(buf + length, raw_text.data() + at + 1, n);
        length += n;
      }
    }
    buf[length] = '\0';
    // The message owns its text, which must come from the tracked allocator. A header-only load
    // leaves the old text in place.
    if (msg.txt) YFREE(msg.txt);
    msg.txt = buf;
  }
  return 1;
}
