// Allocating, clearing and freeing message records.

#include "ymb3/msgrecord.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "yall/tracked_alloc.h"
#include "ymb3/msgline.h"

// The record is cleared by zero-filling, which only a trivially copyable
// record allows.
static_assert(std::is_trivially_copyable_v<MsgRecord>);
static_assert(std::is_standard_layout_v<MsgRecord>);

MsgRecord* NewMsgRecord() { return YCALLOC(MsgRecord, 1); }

void NoteGivenAddress(char (&given)[kGivenAddressSize], const char* text) {
  given[0] = 0;
  if (!text || !ftn_address_overflows(text)) return;
  size_t n = 0;
  // The word ends at a blank, or at the parenthesis that closes an origin line.
  while (n + 1 < sizeof given && static_cast<unsigned char>(text[n]) > ' ' && text[n] != ')') {
    given[n] = text[n];
    ++n;
  }
  given[n] = 0;
}

void FreeMsgRecord(MsgRecord* msg) {
  if (!msg) return;
  ClearMessage(*msg);
  YFREE(msg);
}

namespace {

void free_owned(MsgRecord& msg) {
  if (msg.txt) YFREE(msg.txt);
  if (msg.message_id) YFREE(msg.message_id);
  if (msg.in_reply_to) YFREE(msg.in_reply_to);
  if (msg.references) YFREE(msg.references);
  if (msg.visible) checked_free(msg.visible);
  FreeMsgLines(msg.lines);
}

// The record's texts of more than kEmptiedTextSize bytes, in the record's
// order: EmptyMessage zero-fills everything around them, so a field added
// to the record is zero-filled unless it is listed here.
struct TextSpan {
  size_t at, size;
};

template <size_t N>
constexpr TextSpan long_text(size_t at, const char (&)[N]) {
  return {at, N};
}

constexpr MsgRecord kShape{};

constexpr TextSpan kLongTexts[] = {
    long_text(offsetof(MsgRecord, orig_domain), kShape.orig_domain),
    long_text(offsetof(MsgRecord, dest_domain), kShape.dest_domain),
    long_text(offsetof(MsgRecord, by), kShape.by),
    long_text(offsetof(MsgRecord, to), kShape.to),
    long_text(offsetof(MsgRecord, subject), kShape.subject),
    long_text(offsetof(MsgRecord, msgid), kShape.msgid),
    long_text(offsetof(MsgRecord, reply), kShape.reply),
    long_text(offsetof(MsgRecord, pid), kShape.pid),
    long_text(offsetof(MsgRecord, orig_given), kShape.orig_given),
    long_text(offsetof(MsgRecord, dest_given), kShape.dest_given),
    long_text(offsetof(MsgRecord, from_addr), kShape.from_addr),
    long_text(offsetof(MsgRecord, to_addr), kShape.to_addr),
    long_text(offsetof(MsgRecord, replyto_addr), kShape.replyto_addr),
    long_text(offsetof(MsgRecord, replyaddr), kShape.replyaddr),
    long_text(offsetof(MsgRecord, replyto), kShape.replyto),
    long_text(offsetof(MsgRecord, raw_from), kShape.raw_from),
    long_text(offsetof(MsgRecord, raw_to), kShape.raw_to),
    long_text(offsetof(MsgRecord, cc), kShape.cc),
    long_text(offsetof(MsgRecord, bcc), kShape.bcc),
    long_text(offsetof(MsgRecord, organization), kShape.organization),
    long_text(offsetof(MsgRecord, realby), kShape.realby),
    long_text(offsetof(MsgRecord, realto), kShape.realto),
    long_text(offsetof(MsgRecord, pseudonym), kShape.pseudonym),
    long_text(offsetof(MsgRecord, fwdfrom), kShape.fwdfrom),
    long_text(offsetof(MsgRecord, fwdto), kShape.fwdto),
    long_text(offsetof(MsgRecord, fwdsubj), kShape.fwdsubj),
    long_text(offsetof(MsgRecord, fwdarea), kShape.fwdarea),
    long_text(offsetof(MsgRecord, fwdmsgid), kShape.fwdmsgid),
    long_text(offsetof(MsgRecord, charset), kShape.charset),
    long_text(offsetof(MsgRecord, tagline), kShape.tagline),
    long_text(offsetof(MsgRecord, tearline), kShape.tearline),
    long_text(offsetof(MsgRecord, origin), kShape.origin),
};
constexpr size_t kLongTextCount = sizeof kLongTexts / sizeof kLongTexts[0];

constexpr bool long_texts_in_order() {
  size_t end = 0;
  for (const TextSpan& t : kLongTexts) {
    if (t.at < end || t.size <= kEmptiedTextSize) return false;
    end = t.at + t.size;
  }
  return end <= sizeof(MsgRecord);
}
static_assert(long_texts_in_order());

// Zero-fills [Begin, End) in pieces of at most 64 bytes: each a few
// vector stores, where one fill of a longer run would start the slower
// string instruction.
template <size_t Begin, size_t End>
void zero_run(unsigned char* bytes) {
  if constexpr (End - Begin > 64) {
    std::memset(bytes + Begin, 0, 64);
    zero_run<Begin + 64, End>(bytes);
  } else {
    std::memset(bytes + Begin, 0, End - Begin);
  }
}

// Zero-fills from the last byte of long text I - 1 (the record's start for
// the first) to the first byte of long text I (the record's end behind the
// last).
template <size_t I>
void empty_from(unsigned char* bytes) {
  constexpr size_t begin = I == 0 ? 0 : kLongTexts[I - 1].at + kLongTexts[I - 1].size - 1;
  if constexpr (I == kLongTextCount) {
    zero_run<begin, sizeof(MsgRecord)>(bytes);
  } else {
    zero_run<begin, kLongTexts[I].at + 1>(bytes);
    empty_from<I + 1>(bytes);
  }
}

}  // namespace

void ClearMessage(MsgRecord& msg) {
  free_owned(msg);
  std::memset(static_cast<void*>(&msg), 0, sizeof msg);
}

void EmptyMessage(MsgRecord& msg) {
  free_owned(msg);
  empty_from<0>(reinterpret_cast<unsigned char*>(&msg));
}
