// The items of an area's group laid over its context: number items (four
// bytes little-endian), text items (their text and terminator), the address
// entry, the gateway entry and the tagline character, each applied only
// when the group holds at least one item of its type (with several, one is
// taken at random). Some text values may name a file instead, "@file",
// which stands for a random line of that file.

#include "app/area/area_context_items.h"

#include <cstring>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/random_line.h"
#include "app/config/config_globals.h"
#include "app/config/group_block.h"
#include "app/config/language_reader.h"
#include "app/core/sound_spec.h"
#include "yall/groupset.h"
#include "yall/paths.h"
#include "yall/stream_read.h"
#include "yall/strutil.h"

namespace {

// Room for the longest text items (a sound or template file name of 259
// characters) so that none is cut; a random line replacing an "@file"
// value is at most 255 characters.
constexpr size_t kWorkSize = kPathBufSize;
constexpr size_t kRandomLineSize = 256;

// The stored forms of the address entry and the gateway entry.
constexpr int32_t kAkaItemSize = 51;
constexpr int32_t kGateItemSize = 44;
static_assert(8 + sizeof(AkaEntry::domain) + 2 == kAkaItemSize);
static_assert(sizeof(InternetGate::name) + 8 == kGateItemSize);

ftn_node_address get_address(const uint8_t* p) {
  return ftn_node_address(get_le16(p), get_le16(p + 2), get_le16(p + 4), get_le16(p + 6));
}

// The last blank or tab of the text, or null.
char* last_blank(char* text) {
  char* found = nullptr;
  for (char* p = text; *p; ++p)
    if (*p == ' ' || *p == '\t') found = p;
  return found;
}

// The modes that make a message to someone: a user-name item may carry the
// own address to send it from.
bool is_addressed_mode(int32_t mode) {
  return mode == kComposeForward || mode == kComposeQuoteReply || mode == kComposeReply || mode == kComposeComment ||
         mode == kComposeNew;
}

// Reads the items of the chosen group.
class ItemReader {
 public:
  explicit ItemReader(GroupSettings& groups) : groups_(groups) {}

  // Raw bytes, zero-filled past what the item holds; false when the group
  // has none of the type.
  bool bytes(GroupItemId id, uint8_t* buffer, int32_t size) {
    std::memset(buffer, 0, static_cast<size_t>(size));
    return groups_.get_item(id, buffer, size) > 0;
  }
  bool number(GroupItemId id, int32_t& field) {
    uint8_t b[4];
    if (!bytes(id, b, sizeof b)) return false;
    field = static_cast<int32_t>(get_le32(b));
    return true;
  }
  // A text item in the work buffer, always terminated; null when the group
  // has none.
  char* text(GroupItemId id) {
    std::memset(work_, 0, sizeof work_);
    if (groups_.get_item(id, work_, static_cast<int32_t>(sizeof work_ - 1)) <= 0) return nullptr;
    return work_;
  }
  // The same with an "@file" value replaced by a random line of the file;
  // when none can be picked the value stays as written, "@" included.
  char* expanded(GroupItemId id) {
    char* t = text(id);
    if (t && t[0] == '@') PickRandomLine(t, kRandomLineSize, t + 1);
    return t;
  }
  template <size_t N>
  bool copy(GroupItemId id, char (&field)[N]) {
    const char* t = text(id);
    if (t) copy_bounded(field, t, N);
    return t != nullptr;
  }
  template <size_t N>
  bool copy_expanded(GroupItemId id, char (&field)[N]) {
    const char* t = expanded(id);
    if (t) copy_bounded(field, t, N);
    return t != nullptr;
  }

 private:
  GroupSettings& groups_;
  char work_[kWorkSize];
};

void apply_address(ItemReader& r, AreaContext& x) {
  uint8_t b[kAkaItemSize];
  if (!r.bytes(kItemAddress, b, kAkaItemSize)) return;
  x.aka.address = get_address(b);
  std::memcpy(x.aka.domain, b + 8, sizeof x.aka.domain);
  x.aka.domain[sizeof x.aka.domain - 1] = '\0';
  x.aka.aka_number = get_le16(b + 8 + sizeof x.aka.domain);
}

void apply_attributes(ItemReader& r, AreaContext& x, uint32_t type) {
  const char* t = r.text(kItemAttributes);
  if (!t) return;
  const ConfigRecord& c = *g_config;
  x.attributes = (type & kAreaNet) ? c.attr_net : (type & kAreaEcho) ? c.attr_echo : c.attr_local;
  AttrFromText(x.attributes, t);
}

void apply_gate(ItemReader& r, AreaContext& x) {
  uint8_t b[kGateItemSize];
  if (!r.bytes(kItemMailGateway, b, kGateItemSize)) return;
  std::memcpy(x.internet_gate.name, b, sizeof x.internet_gate.name);
  x.internet_gate.name[sizeof x.internet_gate.name - 1] = '\0';
  x.internet_gate.address = get_address(b + sizeof x.internet_gate.name);
}

void apply_template(ItemReader& r, AreaContext& x) {
  if (x.force_template) return;
  const ConfigRecord& c = *g_config;
  if (c.template_current > 0 && c.template_current < c.templates.count)
    copy_bounded(x.template_file, c.templates[c.template_current].file, sizeof x.template_file);
  else
    r.copy_expanded(kItemTemplate, x.template_file);
}

// A user name; when a message is made to someone, the name may carry the own
// address to use: "Name, address" or "Name address" (only a word with a net
// counts as an address there). That address also becomes the context's own
// address.
void apply_user_name(ItemReader& r, AreaContext& x, int32_t mode) {
  char* t = r.expanded(kItemUserName);
  if (!t) return;
  if (!is_addressed_mode(mode)) {
    copy_bounded(x.username, t, sizeof x.username);
    x.username_address = x.aka.address;
    return;
  }
  const char* address_text = nullptr;
  if (char* comma = std::strrchr(t, ',')) {
    *comma = '\0';
    address_text = comma + 1;
    while (*address_text && static_cast<unsigned char>(*address_text) < '!') ++address_text;
  } else if (char* blank = last_blank(t)) {
    ftn_node_address probe;
    char domain[kFtnDomainSize] = "";
    probe.parse(blank + 1, domain, sizeof domain);
    if (probe.net != 0) {
      *blank = '\0';
      address_text = blank + 1;
    }
  }
  ftn_node_address address;
  if (address_text) {
    address = x.aka.address;
    char domain[kFtnDomainSize] = "";
    address.parse(address_text, domain, sizeof domain);
  }
  trim_right(t);
  trim_left(t);
  if (address.net == 0) address = x.aka.address;
  copy_bounded(x.username, t, sizeof x.username);
  x.username_address = address;
  x.aka.address = address;
}

}  // namespace

void ApplyGroupItems(Area& area, GroupSettings& groups, int32_t mode) {
  if (!area.context || !area.driver || !g_config) return;
  AreaContext& x = *area.context;
  ItemReader r(groups);

  apply_address(r, x);
  r.number(kItemBestAddressPerArea, x.aka_matching);
  apply_attributes(r, x, area.driver->type);
  r.number(kItemCopySourceLine, x.copy_add_area_line);
  r.number(kItemCopySkipPicker, x.copy_direct);
  r.copy(kItemCopyTargetArea, x.copy_area_target);
  r.number(kItemRequestSkipPicker, x.freq_direct);
  r.copy(kItemAreaFreq, x.filerequest_area);
  r.number(kItemReplyFollowsAreaLine, x.reply_direct);
  r.copy(kItemAreaReply, x.reply_area);
  r.number(kItemCtlInfo, x.ctlinfo);
  r.number(kItemEditFlag20, x.edit_flag20);
  r.number(kItemEditFlagB02, x.edit_flagb02);
  r.number(kItemEditQuoteMode, x.quote_mode);
  r.number(kItemAskTemplateAlways, x.force_template);
  r.copy_expanded(kItemGif, x.gif_name);
  r.copy(kItemImportDefaultFile, x.import_file);
  r.copy(kItemOwnInternetAddress, x.internet_address);
  apply_gate(r, x);
  r.number(kItemRfcMessageIds, x.internet_msgid);
  r.number(kItemInternetRfc, x.rfc_headers_plain);
  if (r.copy(kItemLoadLanguage, x.extra_language_file)) ReadExtraLanguage(x.extra_language_file);
  r.number(kItemListDateColumn, x.msglist_date);
  r.number(kItemListHeadersOnly, x.msglist_fast);
  r.number(kItemListOnEntry, x.msglist_first);
  r.number(kItemMsgListPreview, x.msglist_preview);
  r.number(kItemListSubjectSpan, x.msglist_wide_subject);
  r.copy_expanded(kItemNetworkLabel, x.netname);
  r.copy(kItemOrganization, x.organization);
  // The origin writer expands an "@file" origin itself, line by line.
  r.copy(kItemOrigin, x.origin);
  r.copy(kItemWriteFileName, x.output_file);
  r.copy(kItemQuoteHoldFile, x.quotebuf_file);
  r.copy(kItemQuoteMarkers, x.quote_chars);
  r.copy(kItemQuotePrefix, x.quote_string);
  r.number(kItemQuoteWrap, x.quote_wrap);
  if (const char* t = r.expanded(kItemPlay)) ParseSoundSpec(x.sound, t);
  r.copy(kItemDefaultSearch, x.search_default);
  r.copy(kItemTagline, x.tagline);
  uint8_t c;
  if (r.bytes(kItemTaglinePrefix, &c, 1)) x.tagline_char = static_cast<char>(c);
  r.copy(kItemTaglineSource, x.tagline_file);
  r.number(kItemTaglinesOn, x.tagline_support);
  r.copy(kItemTearline, x.tearline);
  apply_template(r, x);
  r.number(kItemTemplateByAddress, x.template_match);
  r.number(kItemTwitHandling, x.twit_mode);
  r.number(kItemUseAreaSwitch, x.uarea_switch);
  apply_user_name(r, x, mode);
  if (mode == kComposeReading) {
    r.number(kItemShowUnknownLines, x.view_hidden);
    r.number(kItemShowControlLines, x.view_kludges);
    r.number(kItemShowAllQuotes, x.view_quotes);
  }
  r.copy(kItemAliasName, x.nickname);
  r.copy_expanded(kItemWriteToName, x.whoto_name);
  r.copy(kItemXlatExport, x.export_charset);
  r.copy(kItemXlatImport, x.import_charset);
}
