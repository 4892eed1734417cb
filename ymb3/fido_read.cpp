// Loading a *.MSG message: the 190-byte header into the record, the
// attributes the file's state and the area's kind decide, and the text.
//
// Nothing in a message file is a length: the text is what follows the
// header, bounded by maxtext, and a file too short for its header gives the
// fields it holds (and is reported as damaged). So a damaged file can make
// a message look odd, never make the loader read past a buffer.

#include <cstring>

#include "yall/fatal.h"
#include "yall/tracked_alloc.h"
#include "ymb3/fido.h"
#include "ymb3/fido_internal.h"
#include "ymb3/msgrecord.h"

using namespace fido_detail;

uint32_t FidoArea::read_highwater() const {
  yfile f;
  std::string file = msg_path(1);
  if (FidoTestOpen(f, file.c_str(), platform::kOpenRead | platform::kOpenBinary, msgbase_settings.sharemode, false) == -1)
    return 0;
  uint8_t b[2];
  return f.read_at(kFidoOffReplyTo, b, 2) == 2 ? get_le16(b) : 0;
}

int FidoArea::load(MsgRecord& msg, bool with_text) {
  std::string file = msg_path(msg.msgno);
  yfile f;
  if (FidoTestOpen(f, file.c_str(), platform::kOpenRead | platform::kOpenBinary, msgbase_settings.sharemode, false) == -1)
    return 0;
  uint8_t buf[kFidoHeaderSize];
  const long got = read_header(f, buf);
  if (got < 0) return 0;
  if (got < static_cast<long>(kFidoHeaderSize))
    report_damage(file, msg.msgno, static_cast<uint64_t>(got), "the file ends inside the message header");
  FidoHeader h;
  fido_decode_header(buf, h);

  msg.reply_to = h.reply_to;
  msg.reply_first = h.next_reply;
  msg.cost = h.cost;
  msg.timesread = h.times_read;
  fido_field_text(msg.by, h.from, kFidoNameField);
  fido_field_text(msg.to, h.to, kFidoNameField);
  fido_field_text(msg.subject, h.subject, kFidoSubjectField);

  if (is_opus()) {
    msg.oorig = ftn_node_address(0, h.orig_net, h.orig_node, 0);
    msg.odest = ftn_node_address(0, h.dest_net, h.dest_node, 0);
    msg.arrived = static_cast<uint32_t>(dos_stamp_to_seconds(h.opus_arrived(), nullptr));
  } else {
    msg.oorig = ftn_node_address(h.orig_zone, h.orig_net, h.orig_node, h.orig_point);
    msg.odest = ftn_node_address(h.dest_zone, h.dest_net, h.dest_node, h.dest_point);
    msg.arrived = 0;
  }
  msg.orig = msg.oorig;
  msg.dest = msg.odest;
  char date[kFidoDateField + 1];
  std::memcpy(date, h.date, kFidoDateField);
  date[kFidoDateField] = 0;
  msg.written = static_cast<uint32_t>(parse_fts_date(date));

  msg.attr.word[0] = (msg.attr.word[0] & 0xFFFF0000u) | h.attribute;
  platform::FileStatus st;
  msg.attr.assign(kAttrLok, platform::stat_fd(f.handle, st) == 0 && st.read_only);
  const bool loc_unsent = msg.attr.has(kAttrLoc) && !msg.attr.has(kAttrSnt);
  if (type & kAreaEcho && uses_highwater()) {
    // What the tosser has not scanned yet is unsent, the rest sent.
    const uint32_t mark = rec_ ? rec_->highwater : read_highwater();
    const bool unsent = msg.msgno > mark;
    msg.attr.assign(kAttrUns, unsent);
    msg.attr.assign(kAttrSnt, !unsent);
  } else {
    msg.attr.assign(kAttrUns, (type & (kAreaNet | kAreaEcho)) && loc_unsent);
  }

  if (with_text) {
    int64_t length = f.filelength();
    uint64_t in_file = length > static_cast<int64_t>(kFidoHeaderSize) ? static_cast<uint64_t>(length) - kFidoHeaderSize : 0;
    uint64_t most = msgbase_settings.maxtext > 0 ? static_cast<uint64_t>(msgbase_settings.maxtext) : 0;
    size_t n = static_cast<size_t>(in_file < most ? in_file : most);
    char* txt = YCALLOC(char, n + kTextSpare);
    long got = n ? f.read_at(kFidoHeaderSize, txt, n) : 0;
    size_t read = got > 0 ? static_cast<size_t>(got) : 0;
    // A text that starts with a zero byte would read as empty.
    if (read && txt[0] == 0) txt[0] = '\n';
    if (settings && settings->nul_to_lf)
      for (size_t i = 0; i < read; ++i)
        if (txt[i] == 0) txt[i] = '\n';
    if (msg.txt) YFREE(msg.txt);
    msg.txt = txt;
  }
  return 1;
}

int FidoArea::load_hdr(MsgRecord& msg) {
  YTRACK("FidoLoadHdr");
  return load(msg, false);
}

int FidoArea::load_msg(MsgRecord& msg) {
  YTRACK("FidoLoadMsg");
  return load(msg, true);
}
