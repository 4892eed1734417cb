// The header of a message being made, by composition mode: the copy of the
// source for a forward or a change, the answer's names, addresses, subject
// and threading taken from the message answered, the forwarding data, the
// user's own fields, and the area's settings laid over them last.

#include <cstring>

#include "app/config/aka_match.h"
#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/maker.h"
#include "app/compose/maker_internal.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/text/parser.h"
#include "app/text/tokens_text.h"
#include "app/ui/ui_colours.h"
#include "yall/datetime.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/video.h"
#include "ymb3/drivers.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

// Fills the header of the message under construction in ordered steps shared by all modes. The
// first step provides the record, the next ones store addresses, dates and attributes, the second
// step brings in data from the source, and the third lays the area's settings on top. Later steps
// overwrite fields of earlier ones, so their order decides which value stays. Everything passes
// through MakerRun, whose reply_to is set here and later used to store the reply link.
constexpr int kDefaultQuoteWidth = 70;
constexpr size_t kForwardSubjectMax = 127;
// A REPLYADDR this long or longer does not fit a to-name.
constexpr size_t kReplyAddrNameMax = 36;
constexpr int kBodyTopRow = 6;

// These three tests read the driver without checking it, so the area must have one.
bool netmail_kind(const Area& area) { return area.driver->type & kAreaNet; }
bool internet_area(const Area& area) { return area.driver->type & (kAreaEmail | kAreaNews); }
bool local_area(const Area& area) { return area.driver->type & kAreaLocal; }

bool is_answer(int32_t mode) {
  return mode == kComposeQuoteReply || mode == kComposeReply || mode == kComposeComment;
}

void copy_text(char* field, size_t size, const char* text) { copy_bounded(field, text ? text : "", size); }
// The size comes from sizeof, so dest must be a real array; a char pointer would cut the text to
// the size of the pointer.
#define COPY_FIELD(dest, text) copy_text((dest), sizeof(dest), (text))

// The message becomes a copy of source with a raw text of its own and none
// of the source's lines or Internet identifiers, parsed again.
void copy_source(MsgRecord& msg, const MsgRecord& source, Area& area, int header_translation) {
  // The assignment also copies the source's pointers. They are set to null without being freed,
  // because the source still owns what they point to and two records must not free the same
  // memory.
  msg = source;
  msg.txt = nullptr;
  msg.lines = nullptr;
  msg.visible = nullptr;
  msg.visible_count = 0;
  msg.message_id = nullptr;
  msg.in_reply_to = nullptr;
  msg.references = nullptr;
  const char* text = source.txt ? source.txt : "";
  ReplaceRawText(msg, text, std::strlen(text), kTextSpare);
  msg.attr.clear(kAttrTou);
  ParseMessageText(&area, msg, ComposeWidth(), header_translation);
}

void blank_body_rows() {
  const VideoState& v = Video();
  // At least 8 rows are needed, which leaves just row 6 to fill; with 25 rows the fill covers rows
  // 6 to 23.
  if (v.rows < kBodyTopRow + 2 || v.columns < 1) return;
  VidFillRect(kBodyTopRow, 0, v.rows - 2, v.columns - 1, ' ', UiColour(kColourReader, kRoleWindow));
}

void drop_threading(MsgRecord& msg) {
  if (msg.references) YFREE(msg.references);
  if (msg.in_reply_to) YFREE(msg.in_reply_to);
  // Nulling both pointers keeps a later free of the record from touching the released strings
  // again.
  msg.references = msg.in_reply_to = nullptr;
}

// References: the source's References and its Message-ID, either left out
// when missing.
char* joined_references(const MsgRecord& source) {
  // An empty string counts as missing, so no stray blank gets into the result.
  const char* refs = source.references && *source.references ? source.references : nullptr;
  const char* id = source.message_id && *source.message_id ? source.message_id : nullptr;
  if (!refs && !id) return nullptr;
  // The 2 covers the blank between the parts and the terminator: 10 and 8 characters need 20
  // bytes. The caller owns the result.
  const size_t size = (refs ? std::strlen(refs) : 0) + (id ? std::strlen(id) : 0) + 2;
  char* out = YMALLOC(char, size);
  out[0] = 0;
  if (refs) std::strcat(out, refs);
  if (refs && id) std::strcat(out, " ");
  if (id) std::strcat(out, id);
  return out;
}

// A comment on a forwarded message answers the forwarded message itself.
void take_forwarding_data(MsgRecord& source) {
  // Overwrites the source itself, so the steps after it see the original message's data without a
  // case of their own.
  COPY_FIELD(source.by, source.fwdfrom);
  COPY_FIELD(source.realby, source.fwdfrom);
  source.orig = source.oorig = source.fwdorig;
  COPY_FIELD(source.to, source.fwdto);
  COPY_FIELD(source.realto, source.fwdto);
  source.dest = source.odest = source.fwddest;
  COPY_FIELD(source.subject, source.fwdsubj);
  // Otherwise reply_steps would take the address of the person who forwarded the message.
  source.from_addr[0] = 0;
  source.replyto_addr[0] = 0;
}

void internet_threading(MsgRecord& msg, const MsgRecord& source, Area& area) {
  // Outside netmail the answer is threaded by References alone; the reply address handling below
  // is for netmail.
  if (!netmail_kind(area)) {
    if (msg.references) YFREE(msg.references);
    msg.references = joined_references(source);
    return;
  }
  if (source.message_id && *source.message_id) {
    if (msg.in_reply_to) YFREE(msg.in_reply_to);
    msg.in_reply_to = YSTRDUP(source.message_id);
  }
  const bool gated = g_config->switch_bytes[kSwitchComposeReplyAddr];
  // An address of up to 35 characters fits the to-name and is put there directly, unless the
  // switch asks for the separate fields.
  if (!gated && std::strlen(source.replyaddr) < kReplyAddrNameMax) {
    if (source.replyaddr[0]) {
      // The person's name must be moved to realto before the address replaces it in to.
      COPY_FIELD(msg.realto, msg.to);
      COPY_FIELD(msg.to, source.replyaddr);
    }
    return;
  }
  COPY_FIELD(msg.replyaddr, source.replyaddr);
  COPY_FIELD(msg.replyto, source.replyto);
  if (!msg.replyto[0]) return;
  // With replyto "2:5020/1 Gate" the message goes to 2:5020/1 and its to-name becomes "Gate";
  // without a blank only the address is taken.
  msg.dest.set(msg.replyto);
  const char* blank = std::strchr(msg.replyto, ' ');
  if (blank) {
    COPY_FIELD(msg.realto, msg.to);
    COPY_FIELD(msg.to, skip_blanks(blank));
  }
}

void reply_steps(MakerRun& run, Area& area) {
  MsgRecord& msg = *run.message;
  MsgRecord& src = *run.source;
  AreaContext& x = *area.context;
  // Replaces the area's attributes as a whole, so it has to come before single attributes are set.
  if (run.receipt) msg.attr = g_config->attr_receipt;
  if (src.attr.has(kAttrPvt)) msg.attr.set(kAttrPvt);
  if (!run.receipt && src.attr.has(kAttrFrq)) {
    msg.attr = g_config->attr_filerequest;
    msg.attr.set(kAttrFrq);
  }
  const bool forwarded = run.mode == kComposeComment && src.fwdorig.net != 0;
  // Must precede the address matching and the choice of recipient, since both read the fields it
  // replaces.
  if (forwarded) take_forwarding_data(src);
  // Matches only while the context still has the area's own address, so one that already differs
  // is kept.
  if (x.aka_matching && x.aka.address.compare(area.driver->aka) == 0) MatchBestAka(x.aka.address, src.orig);

  // For a message from Ann to Bob a comment goes to Bob and a reply to Ann. A comment on a
  // forwarded message takes the other branch and goes to the original author.
  if (run.mode == kComposeComment && !forwarded) {
    COPY_FIELD(msg.to, src.to);
    COPY_FIELD(msg.realto, src.realto);
    msg.dest = src.dest;
    COPY_FIELD(msg.to_addr, src.to_addr);
  } else {
    COPY_FIELD(msg.to, src.realby[0] ? src.realby : src.by);
    COPY_FIELD(msg.realto, src.realby);
    msg.dest = src.orig;
    COPY_FIELD(msg.to_addr, src.replyto_addr[0] ? src.replyto_addr : src.from_addr);
  }

  // Read only now that the attributes are settled. The subject of a file request names the files,
  // so a prefix would change the request.
  const bool no_prefix = msg.attr.has(kAttrFrq) || msg.attr.has(kAttrUrq);
  MakeReplySubject(msg.subject, sizeof msg.subject, src.subject, x.quote_mode, internet_area(area), no_prefix);

  COPY_FIELD(msg.dest_domain, src.orig_domain);
  COPY_FIELD(msg.reply, forwarded ? src.fwdmsgid : src.msgid);
  internet_threading(msg, src, area);

  // Message numbers hold only within one area, so an answer written elsewhere gets no link.
  if (&area != run.home) return;
  // A chain of replies starts at the original: a new reply links to it.
  const MsgBaseDriverRow* row = DriverRowOf(area.driver);
  const bool direct = g_config->reply_link_direct == 1 || (row && row->reply_links == ReplyLinks::kChain);
  // FindLastReply gives 0 when a header cannot be read, and store_reply_link then writes no link.
  run.reply_to = direct ? src.msgno : FindLastReply(area, src);
  msg.reply_to = run.reply_to;
  if (run.reply_to == src.msgno) src.reply_first = msg.msgno;
}

void forward_steps(MakerRun& run) {
  MsgRecord& msg = *run.message;
  // A message that was forwarded before keeps the data of its first sender instead of the one who
  // passed it on.
  if (msg.fwdorig.net != 0) return;
  COPY_FIELD(msg.fwdfrom, msg.realby[0] ? msg.realby : msg.by);
  msg.fwdorig = msg.orig;
  COPY_FIELD(msg.fwdto, msg.realto[0] ? msg.realto : msg.to);
  msg.fwddest = msg.dest;
  copy_bounded(msg.fwdsubj, msg.subject, kForwardSubjectMax + 1);
  // Only an echomail home area is recorded by name; otherwise fwdarea is left empty.
  const bool echo_home = run.home && run.home->driver && (run.home->driver->type & kAreaEcho);
  COPY_FIELD(msg.fwdarea, echo_home ? run.home->echoid() : "");
  COPY_FIELD(msg.fwdmsgid, msg.msgid);
}

void own_fields(MsgRecord& msg, Area& area) {
  COPY_FIELD(msg.by, area.context->username);
  msg.attr.set(kAttrNwm);
  if (!local_area(area)) msg.attr.set(kAttrUns);
  ChooseOriginAka(area, msg);
}

}  // namespace

int ComposeWidth() { return g_config->disp_margin - 1; }

// Starts from the area's own address, which the matching may replace by one that suits the
// destination. A negative index means no entry of the list was chosen, and the domain then comes
// from the area.
void ChooseOriginAka(Area& area, MsgRecord& msg) {
  ftn_node_address address = area.context->aka.address;
  const int index = MatchBestAka(address, msg.dest);
  msg.orig = address;
  COPY_FIELD(msg.orig_domain, index >= 0 ? g_config->aka_list[index].domain : area.context->aka.domain);
}

void FirstStepByMode(MakerRun& run, Area& area) {
  MsgRecord& msg = *run.message;
  switch (run.mode) {
    case kComposeForward: {
      copy_source(msg, *run.source, area, 0);
      // The copied Internet addresses, real names, organization and origin belong to the earlier
      // sender and must not go out with the forward.
      msg.from_addr[0] = msg.to_addr[0] = msg.replyto_addr[0] = 0;
      msg.replyaddr[0] = msg.replyto[0] = 0;
      msg.raw_from[0] = msg.raw_to[0] = 0;
      msg.organization[0] = msg.realby[0] = msg.realto[0] = 0;
      msg.origin[0] = 0;
      area.driver->new_msgno(msg);
      ClearReplyLinks(msg);
      break;
    }
    case kComposeCrosspost:
      area.driver->new_msgno(msg);
      // The reply links are numbers of the area the message was saved in before, so they cannot be
      // kept in the next one.
      ClearReplyLinks(msg);
      break;
    case kComposeChange:
      // No new number is taken here, so the changed message keeps the one it has.
      copy_source(msg, *run.source, area, 1);
      break;
    case kComposeNew:
      blank_body_rows();
      [[fallthrough]];
    default:
      area.driver->new_msgno(msg);
      msg.timesread = 1;
      break;
  }
}

// In the first pass this precedes the step that finds an answer's recipient, so prepare_message
// fills an empty odest later. In a crosspost pass the origin has already been chosen for the
// target area.
void StoreAddresses(Area& area, MsgRecord& msg) {
  msg.oorig = msg.orig;
  msg.board = area.driver->board;
  msg.odest = msg.dest;
}

void DatesAndAttributes(MakerRun& run, Area& area) {
  MsgRecord& msg = *run.message;
  // A changed message normally keeps its dates; new ones need both the editor option and the
  // kAttrFmu attribute.
  const bool redate_change = (g_editor_settings->options & kEditFlag02) && msg.attr.has(kAttrFmu);
  if (run.mode != kComposeChange || redate_change) {
    msg.written = static_cast<uint32_t>(current_seconds(nullptr));
    msg.arrived = msg.received = 0;
  }
  if (run.mode != kComposeChange) msg.attr = area.context->attributes;
}

void SecondStepByMode(MakerRun& run, Area& area) {
  MsgRecord& msg = *run.message;
  MsgRecord& src = *run.source;
  if (run.mode == kComposeQuoteReply || run.mode == kComposeComment) {
    // A quote margin of 0 or less falls back to 70, and the width is passed as a negative number,
    // here -70.
    const int width = g_config->quote_margin > 0 ? g_config->quote_margin : kDefaultQuoteWidth;
    src.attr.clear(kAttrTou);
    // The source is parsed for the home area, where it was read, even when the answer goes to
    // another area.
    ParseMessageText(run.home, src, -width, 0);
    if (src.attr.has(kAttrRot)) Rot13Lines(src);
  }
  // Answers and forwards come before own_fields: it picks the origin by the destination an answer
  // sets, and it overwrites the sender that forward_steps has to record first.
  if (is_answer(run.mode)) reply_steps(run, area);
  if (run.mode == kComposeForward) forward_steps(run);
  if (run.mode == kComposeChange) {
    if (!local_area(area)) msg.attr.set(kAttrUns);
    // The changed message counts as neither sent nor received.
    msg.attr.clear(kAttrSnt);
    msg.attr.clear(kAttrRcv);
  } else {
    own_fields(msg, area);
  }
}

void ThirdStepByMode(MakerRun& run, Area& area) {
  MsgRecord& msg = *run.message;
  if (run.mode == kComposeForward || run.mode == kComposeNew) {
    msg.reply[0] = 0;
    drop_threading(msg);
    if (netmail_kind(area)) {
      // The recipient is emptied so that a new or forwarded netmail does not go to the address
      // copied from the source or set earlier.
      msg.to[0] = 0;
      msg.dest.reset();
      msg.odest.reset();
    }
    const char* whoto = area.context->whoto_name;
    const bool email = area.driver->type & kAreaEmail;
    if (!netmail_kind(area) || (email && std::strchr(whoto, '@'))) COPY_FIELD(msg.to, whoto);
  }
  LoadAreaContext(area, run.mode);
  // A change keeps its author and origin, so the area's settings are not laid over them.
  if (run.mode == kComposeChange) return;
  const AreaContext& x = *area.context;
  // The freshly loaded context has the last word and replaces the origin own_fields chose.
  msg.orig = x.aka.address;
  if (internet_area(area)) COPY_FIELD(msg.from_addr, x.internet_address);
  // A blank name in the settings leaves the one set by own_fields.
  if (!is_blank_text(x.username)) COPY_FIELD(msg.by, x.username);
  // With the PID line forced the message carries no tearline.
  if (g_config->switch_bytes[kSwitchUsePid]) msg.tearline[0] = 0;
}
