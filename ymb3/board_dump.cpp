// The diagnostic dump of a Hudson or Yelvbase message: its stored header
// fields, the counters of the info file and the user's last-read numbers of
// every board (the in-memory copies), and the raw header bytes.

#include "yall/fatal.h"
#include "yall/ossvc.h"
#include "yall/tracked_alloc.h"
#include "ymb3/board_base.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

// Builds a list of text lines that shows a message as the base stores it. The message is loaded
// with its raw header, and that header is decoded again, so the fields come from the file's bytes
// and not from the converted record. The counters and last-read numbers come from the shared
// state's copies. On success *head is the first line and the result is the last, so a caller can
// go on appending; when the load fails the result is null and this method leaves *head alone.
MsgLine* BoardArea::make_dump_msg(MsgLine** head, MsgRecord& msg) {
  YTRACK("HudsMakeDump");
  // Must be at least layout_.header_size long, because the hex dump at the end prints that many
  // bytes of it.
  uint8_t raw[256] = {};
  if (!load(msg, true, raw)) return nullptr;
  BoardBaseState& s = *state_;
  BoardHeader h;
  board_decode_header(layout_, raw, h);
  // Casts to the type that %lu expects, as uint32_t is not unsigned long on every platform.
  auto ul = [](uint32_t v) { return static_cast<unsigned long>(v); };
  char b1[33], b2[33];

  char title[64];
  std::snprintf(title, sizeof title, "Hexdump of %s message header and text", layout_.word);
  // A null line starts a new list. The cursor moves on with each append, so the head has to be
  // taken right after this.
  MsgLine* cursor = AppendTextLine(nullptr, title);
  *head = cursor;
  AppendFormattedLine(&cursor, "%s", "------------------------------------------------------------------------------");
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "Msgbase   : %s", s.path.c_str());
  AppendFormattedLine(&cursor, "BoardNo   : %u", board);
  // The precision cuts the text at 35 characters and the width pads it to the same, which keeps
  // the line's length fixed.
  AppendFormattedLine(&cursor, "From      : %-35.35s", h.by);
  AppendFormattedLine(&cursor, "To        : %-35.35s", h.to);
  AppendFormattedLine(&cursor, "Subject   : %-72.72s", h.subject);
  AppendFormattedLine(&cursor, "DateTime  : %8.8s %5.5s", h.date, h.time);
  AppendFormattedLine(&cursor, "OrigAddr  : %u:%u/%u", h.orig_zone, h.orig_net, h.orig_node);
  AppendFormattedLine(&cursor, "DestAddr  : %u:%u/%u", h.dest_zone, h.dest_net, h.dest_node);
  AppendFormattedLine(&cursor, "Reply     : %u", h.reply);
  AppendFormattedLine(&cursor, "See       : %u", h.see);
  AppendFormattedLine(&cursor, "TimesRead : %u", h.timesread);
  AppendFormattedLine(&cursor, "Cost      : %u", h.cost);
  AppendFormattedLine(&cursor, "MsgAttr   : %02Xh (%sb)", h.msgattr, int_to_binary(b1, h.msgattr, 8));
  AppendFormattedLine(&cursor, "NetAttr   : %02Xh (%sb)", h.netattr, int_to_binary(b2, h.netattr, 8));
  AppendFormattedLine(&cursor, "Msgno     : %lu", ul(h.msgno));
  AppendFormattedLine(&cursor, "Board     : %u", h.board);
  AppendFormattedLine(&cursor, "StartRec  : %lu", ul(h.startrec));
  AppendFormattedLine(&cursor, "NumRecs   : %lu", ul(h.numrecs));
  AppendFormattedLine(&cursor, "UserRecno : %u (%s)", static_cast<unsigned>(s.userno), msgbase_main_user());

  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "Dump of %s:", layout_.file("msginfo").c_str());
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "Total Active  : %lu (%lXh)", ul(s.total()), ul(s.total()));
  AppendFormattedLine(&cursor, "Low/High Msgno: %lu (%lXh)  %lu (%lXh)", ul(s.low()), ul(s.low()), ul(s.high()),
                      ul(s.high()));
  // Ten boards a line: 200 boards make 20 lines and 500 make 50. Both counts divide by ten, so the
  // last line ends exactly at the last board.
  for (uint32_t b = 1; b <= layout_.boards; b += 10) {
    auto a = [&](uint32_t k) { return s.active(b + k); };
    AppendFormattedLine(&cursor, "Board %03u-%03u : %5u %5u %5u %5u %5u %5u %5u %5u %5u %5u", b, b + 9, a(0), a(1),
                        a(2), a(3), a(4), a(5), a(6), a(7), a(8), a(9));
  }
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "Dump of %s:", layout_.file("lastread").c_str());
  AppendFormattedLine(&cursor, "%s", "");
  // Five boards a line, since these numbers are printed ten characters wide; 200 boards make 40
  // lines.
  for (uint32_t b = 1; b <= layout_.boards; b += 5) {
    auto r = [&](uint32_t k) { return ul(s.board_lastread(b + k)); };
    AppendFormattedLine(&cursor, "Board %03u-%03u : %10lu %10lu %10lu %10lu %10lu", b, b + 4, r(0), r(1), r(2), r(3),
                        r(4));
  }
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "%s", "Hexdump of message header:");
  AppendFormattedLine(&cursor, "%s", "");
  AppendHexDump(&cursor, raw, layout_.header_size);
  return cursor;
}
