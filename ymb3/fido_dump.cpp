// The diagnostic dump of a *.MSG message: every field of its stored header
// as the file holds it (the raw names, subject and date text, the addresses
// of the header variant, the Opus stamps), the user's number, and the raw
// header bytes. A file too short for its header shows zeros for the rest.

#include <cstring>

#include "yall/datetime.h"
#include "yall/fatal.h"
#include "ymb3/fido.h"
#include "ymb3/fido_internal.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

using namespace fido_detail;

namespace {

// A raw field as a terminated text of all its bytes.
struct RawText {
  char text[kFidoSubjectField + 1];
  RawText(const char* field, size_t n) {
    std::memcpy(text, field, n);
    text[n] = 0;
  }
};

}  // namespace

MsgLine* FidoArea::make_dump_msg(MsgLine** head, MsgRecord& msg) {
  YTRACK("FidoMakeDump");
  if (!load(msg, true)) return nullptr;
  uint8_t raw[kFidoHeaderSize] = {};
  {
    yfile f;
    std::string file = msg_path(msg.msgno);
    if (FidoTestOpen(f, file.c_str(), platform::kOpenRead | platform::kOpenBinary, msgbase_settings.sharemode,
                     false) != -1)
      read_header(f, raw);
  }
  FidoHeader h;
  fido_decode_header(raw, h);

  MsgLine* cursor = AppendTextLine(nullptr, "Hexdump of Fido/Opus-style message header and text");
  *head = cursor;
  AppendFormattedLine(&cursor, "%s", "------------------------------------------------------------------------------");
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "File     : %s%lu.MSG", directory().c_str(), static_cast<unsigned long>(msg.msgno));
  AppendFormattedLine(&cursor, "From     : %-35.35s", RawText(h.from, kFidoNameField).text);
  AppendFormattedLine(&cursor, "To       : %-35.35s", RawText(h.to, kFidoNameField).text);
  AppendFormattedLine(&cursor, "Subject  : %-72.72s", RawText(h.subject, kFidoSubjectField).text);
  AppendFormattedLine(&cursor, "DateTime : %-20.20s", RawText(h.date, kFidoDateField).text);
  if (is_opus()) {
    AppendFormattedLine(&cursor, "OrigAddr : %u/%u", h.orig_net, h.orig_node);
    AppendFormattedLine(&cursor, "DestAddr : %u/%u", h.dest_net, h.dest_node);
  } else {
    AppendFormattedLine(&cursor, "OrigAddr : %u:%u/%u.%u", h.orig_zone, h.orig_net, h.orig_node, h.orig_point);
    AppendFormattedLine(&cursor, "DestAddr : %u:%u/%u.%u", h.dest_zone, h.dest_net, h.dest_node, h.dest_point);
  }
  AppendFormattedLine(&cursor, "Reply    : %u  See : %u", h.reply_to, h.next_reply);
  AppendFormattedLine(&cursor, "TimesRead: %u  Cost: %u", h.times_read, h.cost);
  AppendFormattedLine(&cursor, "Attr     : %u (%04X)", h.attribute, h.attribute);
  if (is_opus()) {
    char date[kDateTextSize];
    format_dos_stamp(date, h.opus_written());
    AppendFormattedLine(&cursor, "Written  : %s (%08lXh)", date, static_cast<unsigned long>(h.opus_written()));
    format_dos_stamp(date, h.opus_arrived());
    AppendFormattedLine(&cursor, "Arrived  : %s (%08lXh)", date, static_cast<unsigned long>(h.opus_arrived()));
  }
  AppendFormattedLine(&cursor, "UserRecno: %u (%s)", user_number(), msgbase_main_user());
  AppendFormattedLine(&cursor, "%s", "");
  AppendFormattedLine(&cursor, "%s", "Hexdump of message header:");
  AppendFormattedLine(&cursor, "%s", "");
  AppendHexDump(&cursor, raw, kFidoHeaderSize);
  return cursor;
}
