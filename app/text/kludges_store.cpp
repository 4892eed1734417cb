// Storing the values of recognised control lines and RFC header lines into
// the message record.

#include <cstdio>
#include <cstring>

#include "app/area/area_list.h"
#include "app/text/kludges.h"
#include "app/text/kludges_header.h"
#include "app/text/msgid.h"
#include "app/text/parser.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgattr.h"
#include "ymb3/msgline.h"
#include "ymb3/msgrecord.h"

namespace {

// INTL and DOMAIN words are taken up to this many characters.
constexpr size_t kWordRoom = 204;
// Room for the FTN form of a Message-ID: 0x01, "MSGID: " and 200 characters.
constexpr size_t kMsgIdPrefix = 8;
// 8 + 201 is 209 bytes, the last one for the terminating zero, so a translated id is cut at 200
// characters.
constexpr size_t kMsgIdLineRoom = kMsgIdPrefix + 201;

// Both ends of the range count as inside it.
bool in_table(uint32_t id, uint32_t first, uint32_t last) { return id >= first && id <= last; }

// The bit is added to the kinds the line already has. A null line is allowed: the caller then gets
// the values stored without any line being marked.
void set_kind(MsgLine* line, uint32_t kind) {
  if (line) line->kind |= kind;
}

// N is taken from the array type, so the limit follows the size of the field. A plain char pointer
// does not compile here and needs copy_bounded with an explicit size.
template <size_t N>
void copy_field(char (&field)[N], const char* value) {
  copy_bounded(field, value, N);
}

// The next blank-separated word of *text into word (kWordRoom bytes); false
// when there is none.
bool next_word(const char*& text, char* word) {
  // The caller's pointer moves even when no word is left, so further calls keep returning false;
  // word is then left untouched.
  text = skip_blanks(text);
  if (!*text) return false;
  const char* end = skip_word(text);
  size_t n = static_cast<size_t>(end - text);
  // Only the copy is cut, at 203 characters. The cursor still goes behind the whole word, so that
  // its tail is not taken for the next one.
  if (n >= kWordRoom) n = kWordRoom - 1;
  std::memcpy(word, text, n);
  word[n] = '\0';
  text = end;
  return true;
}

// A point: decimal digits; 0 when the value starts otherwise. A number
// above 65535 is no point: the address shows as the message wrote it, the
// field holds kFtnUnknown.
void store_point(ftn_node_address& address, char (&given)[kGivenAddressSize], const char* value) {
  uint32_t n = 0;
  const char* p = value;
  for (; *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + static_cast<uint32_t>(*p - '0');
    // Stopping at the first value above 65535 keeps n from overflowing: "655360" gives 6553, then
    // 65536, and ends there with the last digit unread.
    if (n > 0xFFFFu) break;
  }
  if (n <= 0xFFFFu) {
    address.point = static_cast<uint16_t>(n);
    return;
  }
  // The point is zeroed before printing so that an earlier point does not get into the node text;
  // the marker for an unknown point is set only afterwards.
  address.point = 0;
  char node[kFtnAddressTextSize];
  address.print(node, nullptr, 0);
  address.point = kFtnUnknown;
  // Only the first word of the value is appended behind the dot, with all its digits, and snprintf
  // cuts the result to the room of given.
  const char* end = skip_word(value);
  std::snprintf(given, sizeof given, "%s.%.*s", node, static_cast<int>(end - value), value);
}

// An address parsed over its present fields, its point kept.
void parse_keeping_point(ftn_node_address& address, const char* word) {
  // A point line may come before the INTL line. Putting the point back after the parse makes the
  // result the same in either order.
  const uint16_t point = address.point;
  address.parse(word, nullptr, 0);
  address.point = point;
}

// The destination comes first, the origin second. A missing word leaves the address and its given
// text as they were.
void store_intl(MsgRecord& msg, const char* value) {
  char word[kWordRoom];
  if (next_word(value, word)) {
    parse_keeping_point(msg.dest, word);
    NoteGivenAddress(msg.dest_given, word);
  }
  if (next_word(value, word)) {
    parse_keeping_point(msg.orig, word);
    NoteGivenAddress(msg.orig_given, word);
  }
}

// The value has four words in fixed order: destination domain, destination address, origin domain,
// origin address. A missing domain leaves its field alone, while a missing address is set from
// empty text.
void store_domain(MsgRecord& msg, const char* value) {
  char word[kWordRoom];
  if (next_word(value, word)) copy_field(msg.dest_domain, word);
  // dest points into word, which the next call of next_word overwrites, so it has to be used up
  // before the origin is read.
  const char* dest = next_word(value, word) ? word : "";
  msg.dest.set(dest);
  NoteGivenAddress(msg.dest_given, dest);
  if (next_word(value, word)) copy_field(msg.orig_domain, word);
  const char* orig = next_word(value, word) ? word : "";
  msg.orig.set(orig);
  NoteGivenAddress(msg.orig_given, orig);
}

// The lookup uses a trimmed copy, as the value itself must stay unchanged. Without a catalog or a
// matching area the record keeps its echo id.
void store_area(MsgRecord& msg, const char* value) {
  if (!g_area_catalog) return;
  char echoid[kWordRoom];
  copy_bounded(echoid, value, sizeof echoid);
  trim_right(echoid);
  if (const Area* area = g_area_catalog->AreaByEcho(echoid)) msg.area_echoid = area->echoid();
}

// The marker is only ever set here, so a later program line naming something else does not take it
// back.
void store_program(MsgRecord& msg, const char* value) {
  copy_field(msg.pid, value);
  if (find_nocase("Yelvar", value) || find_nocase("YLV", value)) own_message_marker = kOwnMessageMark;
}

// The value, or its join with the continuation lines of a wrapped line;
// the join is freed with the object.
class JoinedValue {
 public:
  // When there is no join, text() is the caller's own value, so writing through it changes that
  // text. With a join it is valid only as long as this object lives, and whoever keeps the text
  // must copy it.
  JoinedValue(const MsgLine* line, char* value, int blank)
      : joined_(JoinWrappedValue(line, value, blank)), text_(joined_ ? joined_ : value) {}
  ~JoinedValue() {
    if (joined_) YFREE(joined_);
  }
  // A copy would free the same join a second time.
  JoinedValue(const JoinedValue&) = delete;
  JoinedValue& operator=(const JoinedValue&) = delete;
  char* text() const { return text_; }

 private:
  // joined_ must stay declared before text_, because members are initialised in this order and
  // text_ is derived from it.
  char* joined_;
  char* text_;
};

// text (writable) split, each non-empty part into its field.
void split_into(char* text, char (&address)[128], char* name_field) {
  // The split goes through local buffers, so an empty part does not wipe a value stored earlier.
  // name_field may be null to drop the name; otherwise it must have room for 128 bytes.
  char name[kAddressPartSize];
  char addr[kAddressPartSize];
  SplitAddressName(text, name, addr);
  if (addr[0]) copy_field(address, addr);
  if (name[0] && name_field) copy_bounded(name_field, name, 128);
}

// Repeated lines collect in one list: "a@x" and then "b@y" give "a@x, b@y". What does not fit is
// cut off.
void append_list(char (&list)[512], const char* value) {
  size_t length = std::strlen(list);
  if (length && length < sizeof list - 1) {
    copy_bounded(list + length, ", ", sizeof list - length);
    // The length is measured again because the separator itself may have been cut at the end of
    // the list.
    length = std::strlen(list);
  }
  copy_bounded(list + length, value, sizeof list - length);
}

// The old text is freed first, so value must not point into field. The record owns the duplicate.
void replace_owned(char*& field, const char* value) {
  if (field) YFREE(field);
  field = YSTRDUP(value);
}

void store_message_id(MsgRecord& msg, const MsgLine* line, char* value) {
  JoinedValue id(line, value, 0);
  replace_owned(msg.message_id, id.text());
  // The translation writes a whole control line, of which msgid gets only the part behind the 8
  // prefix characters. The echo id goes into the serial, and is empty when no area is being
  // parsed.
  char kludge[kMsgIdLineRoom] = {};
  const Area* area = ParsingArea();
  const char* echoid = area && area->echoid() ? area->echoid() : "";
  MessageIdToKludge(msg.message_id, kludge, echoid, "MSGID", sizeof kludge);
  kludge[sizeof kludge - 1] = '\0';
  copy_field(msg.msgid, std::strlen(kludge) > kMsgIdPrefix ? kludge + kMsgIdPrefix : "");
}

}  // namespace

// Returns 0 for an id outside the three ranges and 1 for one inside, even if nothing is done for
// it. The first switch marks the line, the second stores the value and runs only when getvalue is
// set.
int StoreFtnKludge(MsgRecord& msg, MsgLine* line, uint32_t id, char* value, int getvalue) {
  if (!in_table(id, kKlArea, kKlPath) && !in_table(id, kKlCharset, kKlTid) && !in_table(id, kKlAcUpdate, kKlXid))
    return 0;
  if (!value) value = const_cast<char*>("");
  switch (id) {
    case kKlArea: set_kind(line, KindArea); break;
    case kKlIntl: set_kind(line, KindIntl); break;
    case kKlFmpt: set_kind(line, KindFmpt); break;
    case kKlTopt: set_kind(line, KindTopt); break;
    case kKlMsgId: set_kind(line, KindMsgId); break;
    case kKlReply: set_kind(line, KindReply); break;
    case kKlSeenBy: set_kind(line, KindSeenBy); break;
    case kKlPath: set_kind(line, KindPath); break;
    case kKlCharset:
    case kKlChrs: set_kind(line, KindCharset); break;
    case kKlI51:
      set_kind(line, KindCharset);
      // Set in the marking switch, so it takes effect even when getvalue is 0.
      msg.i51 = 1;
      break;
    case kKlFlags: set_kind(line, KindFlags); break;
    case kKlFwdFrom:
    case kKlFwdOrig:
    case kKlFwdTo:
    case kKlFwdDest:
    case kKlFwdSubj:
    case kKlFwdArea:
    case kKlFwdMsgId: set_kind(line, KindForward); break;
    case kKlPid: set_kind(line, KindPid); break;
    case kKlReplyAddr: set_kind(line, KindReplyAddr); break;
    case kKlReplyTo: set_kind(line, KindReplyTo); break;
    case kKlGif: set_kind(line, KindGif); break;
    default: break;
  }
  if (!getvalue) return 1;
  switch (id) {
    case kKlArea: store_area(msg, value); break;
    case kKlIntl: store_intl(msg, value); break;
    case kKlFmpt: store_point(msg.orig, msg.orig_given, value); break;
    case kKlTopt: store_point(msg.dest, msg.dest_given, value); break;
    case kKlMsgId: {
      JoinedValue joined(line, value, 1);
      copy_field(msg.msgid, joined.text());
      // Reads the msgid just stored, so the copy has to come first.
      msg.msgid_addr.set(msg.msgid, msg.orig_domain, sizeof msg.orig_domain);
      break;
    }
    case kKlReply: {
      JoinedValue joined(line, value, 1);
      copy_field(msg.reply, joined.text());
      break;
    }
    case kKlDomain: store_domain(msg, value); break;
    case kKlEnclFile: copy_field(msg.subject, value); break;
    case kKlFlags: AttrFromText(msg.attr, value); break;
    case kKlFwdFrom: copy_field(msg.fwdfrom, value); break;
    case kKlFwdTo: copy_field(msg.fwdto, value); break;
    case kKlFwdSubj: copy_field(msg.fwdsubj, value); break;
    case kKlFwdArea: copy_field(msg.fwdarea, value); break;
    case kKlFwdMsgId: copy_field(msg.fwdmsgid, value); break;
    case kKlFwdOrig: msg.fwdorig.set(value); break;
    case kKlFwdDest: msg.fwddest.set(value); break;
    case kKlMsgTo:
    case kKlDestAddr:
      // The point is not put back here, unlike with INTL.
      msg.dest.set(value, msg.dest_domain, sizeof msg.dest_domain);
      NoteGivenAddress(msg.dest_given, value);
      break;
    case kKlPid: store_program(msg, value); break;
    case kKlReplyAddr: copy_field(msg.replyaddr, value); break;
    case kKlReplyTo: copy_field(msg.replyto, value); break;
    case kKlGif: copy_field(msg.gif, value); break;
    default: break;
  }
  return 1;
}

int StoreRfcHeader(MsgRecord& msg, MsgLine* line, uint32_t id, char* value, int getvalue) {
  if (!in_table(id, kRfcAlsoControl, kRfcLast)) return 0;
  // This literal must not be written to. The split keeps to that, as it writes into its text only
  // at a ',' or behind a '>'.
  if (!value) value = const_cast<char*>("");
  switch (id) {
    case kRfcFrom:
    case kRfcTo:
    case kRfcXTo:
    case kRfcCc:
    case kRfcBcc:
    case kRfcReplyTo:
    case kRfcSubject:
    case kRfcDate:
    case kRfcMessageId:
    case kRfcInReplyTo:
    case kRfcReferences:
    case kRfcOrganization:
    case kRfcXFtnTo:
    case kRfcXMailreader:
    case kRfcXNewsreader:
    case kRfcContentTransferEncoding:
    case kRfcContentType:
    case kRfcMimeVersion:
    case kRfcNewsgroups:
    case kRfcSender:
    case kRfcXCharset:
    case kRfcXCharEsc: set_kind(line, KindRfcHeader); break;
    // Other ids of the range count as handled, but their lines get no mark and no value is stored.
    default: return 1;
  }
  // Handled before the getvalue test, so the reply address is stored even when the caller asks for
  // no values. The name is dropped.
  if (id == kRfcReplyTo) {
    JoinedValue joined(line, value, 1);
    split_into(joined.text(), msg.replyto_addr, nullptr);
    return 1;
  }
  if (!getvalue) return 1;
  switch (id) {
    case kRfcFrom: {
      JoinedValue joined(line, value, 1);
      // Decoding comes before the split, so the name and address are taken from the decoded text,
      // and raw_from keeps that form.
      DecodeHeaderField(msg.raw_from, joined.text(), msg.charset_level, sizeof msg.raw_from);
      split_into(msg.raw_from, msg.from_addr, msg.realby);
      break;
    }
    case kRfcTo:
    case kRfcXTo: {
      JoinedValue joined(line, value, 1);
      copy_field(msg.raw_to, joined.text());
      split_into(msg.raw_to, msg.to_addr, msg.realto);
      break;
    }
    case kRfcCc:
    case kRfcBcc: {
      JoinedValue joined(line, value, 1);
      append_list(id == kRfcCc ? msg.cc : msg.bcc, joined.text());
      break;
    }
    case kRfcSubject:
      // With a file attach the subject is a list of file names, which the header line must not
      // replace.
      if (!msg.attr.has(kAttrAtt)) {
        JoinedValue joined(line, value, 1);
        copy_field(msg.subject, joined.text());
      }
      break;
    case kRfcDate: ParseRfcDate(msg, value); break;
    case kRfcMessageId: store_message_id(msg, line, value); break;
    case kRfcInReplyTo: {
      JoinedValue joined(line, value, 1);
      replace_owned(msg.in_reply_to, joined.text());
      break;
    }
    case kRfcReferences: {
      JoinedValue joined(line, value, 1);
      replace_owned(msg.references, joined.text());
      break;
    }
    case kRfcOrganization: copy_field(msg.organization, value); break;
    // Shares realto with the name from To, so whichever line comes later wins.
    case kRfcXFtnTo: copy_field(msg.realto, value); break;
    case kRfcXMailreader:
    case kRfcXNewsreader: store_program(msg, value); break;
    default: break;
  }
  return 1;
}
