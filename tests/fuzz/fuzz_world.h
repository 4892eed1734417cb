#pragma once
// What the message-base drivers' fuzz targets share: a temporary directory
// of their own and the writing of an input's piece as a file (fuzz_dir.h,
// which the other targets use too); the drivers' settings with two user
// names and a small text maximum; and reading every message of an open
// area the three ways a reader does (header, text, dump).

#include <cstddef>
#include <cstdint>
#include <climits>
#include <string>

#include "fuzz_dir.h"
#include "yall/ytag.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgline.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgrecord.h"

// The settings every driver target runs under: "Fuzz User" and "Second
// Name", 16 KiB of text at most, no locks.
inline void SetFuzzMsgBaseSettings() {
  static char user1[16] = "Fuzz User";
  static char user2[16] = "Second Name";
  static char* names[2] = {user1, user2};
  msgbase_settings.usernames = names;
  msgbase_settings.usercount = 2;
  msgbase_settings.maxtext = 16384;
  msgbase_settings.locking = 0;
}

// Every message of msgnos (the first limit of them) loaded as a header,
// with its text, and dumped.
inline void ReadEveryMessage(ymo_area& area, const YTag& msgnos, MsgRecord& msg, int32_t limit = INT32_MAX) {
  for (int32_t i = 1; i <= msgnos.count && i <= limit; ++i) {
    const uint32_t n = msgnos.NumberAt(i);
    for (int pass = 0; pass < 3; ++pass) {
      ClearMessage(msg);
      msg.msgno = n;
      if (pass == 0) area.load_hdr(msg);
      if (pass == 1) area.load_msg(msg);
      if (pass == 2) {
        MsgLine* head = nullptr;
        if (area.make_dump_msg(&head, msg)) FreeMsgLines(head);
      }
    }
  }
}

// The next piece of an input: a 16-bit little-endian length and that many
// bytes, cut to what the input holds; empty when no length is left.
inline std::string TakeFuzzPart(const uint8_t* data, size_t size, size_t& at) {
  if (size - at < 2) return "";
  const size_t want = static_cast<size_t>(data[at] | data[at + 1] << 8);
  at += 2;
  const size_t n = want < size - at ? want : size - at;
  std::string part(reinterpret_cast<const char*>(data + at), n);
  at += n;
  return part;
}

// Every message of msgnos loaded (with its text or not) and its header
// written back marked received.
inline void MarkEveryMessageReceived(ymo_area& area, const YTag& msgnos, MsgRecord& msg, bool with_text) {
  for (int32_t i = 1; i <= msgnos.count; ++i) {
    ClearMessage(msg);
    msg.msgno = msgnos.NumberAt(i);
    if (with_text ? area.load_msg(msg) : area.load_hdr(msg)) {
      msg.attr.set(kAttrRcv);
      (void)area.save_hdr(kSaveChanged, msg);
    }
  }
}

// The first message of msgnos saved back as a changed text and then
// deleted; then a new message to "Fuzz User" with an empty text.
inline void ChangeDeleteAndAdd(ymo_area& area, const YTag& msgnos, MsgRecord& msg) {
  if (msgnos.count > 0) {
    ClearMessage(msg);
    msg.msgno = msgnos.NumberAt(1);
    if (area.load_msg(msg)) {
      (void)area.save_msg(kSaveChanged, msg);
      (void)area.del_msg(msg);
    }
  }
  ClearMessage(msg);
  copy_bounded(msg.to, "Fuzz User", sizeof msg.to);
  msg.txt = YCALLOC(char, 8);
  (void)area.save_msg(kSaveNew, msg);
}
