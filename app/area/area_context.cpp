// Filling an open area's context from the configuration, and preparing it
// for reading or composing: the choice of the area's group and the mailing
// list. The group's items are applied in area_context_items.cpp.

#include "app/area/area_context.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/area/area.h"
#include "app/area/area_context_items.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/config/keywords_address.h"
#include "app/config/language_reader.h"
#include "yall/fatal.h"
#include "yall/groupset.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "yall/yfile.h"

namespace {

// The entry at a current index of a list, or null when the list is empty or
// the index lies outside it.
template <class T>
const T* current_entry(const ConfigList<T>& list, int32_t index) {
  return index >= 0 && index < list.count ? &list[index] : nullptr;
}

int32_t ctlinfo_for(const ConfigRecord& c, uint32_t type) {
  if (type & kAreaEmail) return c.ctlinfo_email;
  if (type & kAreaNews) return c.ctlinfo_news;
  if (type & kAreaNet) return c.ctlinfo_net;
  if (type & kAreaEcho) return c.ctlinfo_echo;
  return c.ctlinfo_local;
}

int32_t aka_matching_for(const ConfigRecord& c, uint32_t type) {
  const uint8_t* sw = c.switch_bytes;
  return ((type & kAreaNet) && sw[kSwitchBestAddressNet]) || ((type & kAreaEcho) && sw[kSwitchBestAddressEcho]) ||
                 ((type & kAreaLocal) && sw[kSwitchBestAddressLocal])
             ? 1
             : 0;
}

// Template 0 is the plain one: no template file.
void set_current_template(AreaContext& x, const ConfigRecord& c) {
  const TemplateEntry* tpl = c.template_current > 0 ? current_entry(c.templates, c.template_current) : nullptr;
  copy_bounded(x.template_file, tpl ? tpl->file : "", sizeof x.template_file);
}

// The group name an area's definition gives: "#n" for group number n, the
// letter for a group letter; false for none.
bool area_group_name(const ymo_area& d, char (&name)[8]) {
  if (!g_config->group_by_area_group || d.group == 0) return false;
  if (d.group & 0x8000) {
    std::snprintf(name, sizeof name, "#%u", static_cast<unsigned>(d.group & 0x7FFF));
    return true;
  }
  if (d.group < 128 && std::isalpha(static_cast<int>(d.group))) {
    name[0] = static_cast<char>(d.group);
    name[1] = '\0';
    return true;
  }
  return false;
}

// Chooses the area's group in the store; true when there is one. The echo
// id's group stands unless the group name matches a group defined earlier
// than it, and a catch-all "*" never takes an area through its group name.
bool select_area_group(GroupSettings& groups, const ymo_area& d) {
  groups.select(d.echoid());
  int32_t by_echoid = groups.current_group();
  char name[8];
  if (area_group_name(d, name)) {
    const char* matched = groups.select(name);
    bool discard = matched && (std::strcmp(matched, "*") == 0 ||
                               (by_echoid != -1 && by_echoid < groups.current_group()));
    if (!matched || discard) groups.select(d.echoid());
  }
  return groups.current_group() >= 0;
}

// Lays the chosen group's items over the context, reading them from the
// group-item file through a stream of this call's own.
void apply_group(Area& area, GroupSettings& groups, int32_t mode) {
  const ConfigRecord& c = *g_config;
  char path[kPathBufSize];
  if (!join_path(path, c.home_dir, c.groups_compiled)) return;
  yfile items;
  if (!items.fopen(path, "rb", c.file_share_mode)) return;
  yfile* previous = groups.item_file();
  groups.set_item_file(&items);
  ApplyGroupItems(area, groups, mode);
  groups.set_item_file(previous);
}

// The name (or else the address) of the mailing list the area carries
// becomes the name new messages go to.
void apply_mailing_list(AreaContext& x, const ConfigRecord& c, const char* echoid) {
  for (const MailingListEntry& list : c.mailing_lists) {
    if (strcasecmp(list.echoid, echoid) != 0) continue;
    copy_bounded(x.whoto_name, list.list_name[0] ? list.list_name : list.list_address, sizeof x.whoto_name);
    return;
  }
}

}  // namespace

void InitAreaContext(Area& area) {
  YTRACK("InitAreaContext");
  AreaContext* x = area.context;
  if (!x || !g_config || !area.driver) return;
  const ConfigRecord& c = *g_config;
  const ymo_area& d = *area.driver;

  int aka = FindAkaIndex(d.aka);
  if (aka >= 0) {
    x->aka = c.aka_list[aka];
  } else {
    x->aka = AkaEntry{};
    x->aka.address = d.aka;
  }
  x->aka_matching = aka_matching_for(c, d.type);
  x->attributes = d.attributes;
  x->copy_add_area_line = c.copy_add_area_line;
  x->copy_direct = c.copy_direct;
  // No keyword sets it: forwards write their FWD lines, as the program-wide
  // switch does from start-up on.
  x->fwd_lines = 1;
  copy_bounded(x->copy_area_target, c.copy_area_target, sizeof x->copy_area_target);
  x->freq_direct = c.freq_direct;
  copy_bounded(x->filerequest_area, c.filerequest_area, sizeof x->filerequest_area);
  x->reply_direct = c.reply_direct;
  copy_bounded(x->reply_area, c.reply_area, sizeof x->reply_area);
  x->ctlinfo = ctlinfo_for(c, d.type);
  x->edit_flag20 = g_editor_settings && (g_editor_settings->options & kEditFlag20) ? 1 : 0;
  x->edit_flagb02 = g_editor_settings && (g_editor_settings->options2 & kEditFlagB02) ? 1 : 0;
  x->force_template = c.force_template;
  const GifName* gif = current_entry(c.gif_names, c.gif_spare);
  copy_bounded(x->gif_name, gif ? gif->text : "", sizeof x->gif_name);
  copy_bounded(x->internet_address, c.internet_address, sizeof x->internet_address);
  copy_bounded(x->internet_gate.name, c.gate_name, sizeof x->internet_gate.name);
  x->internet_gate.address = c.gate_address;
  x->internet_msgid = c.internet_msgid;
  x->rfc_headers_plain = c.rfc_headers_plain;
  copy_bounded(x->extra_language_file, c.extra_language_file, sizeof x->extra_language_file);
  x->msglist_date = c.msglist_date;
  x->msglist_fast = c.msglist_fast;
  x->msglist_first = c.msglist_first;
  x->msglist_preview = c.msglist_preview;
  x->msglist_wide_subject = c.msglist_wide_subject;
  copy_bounded(x->netname, c.netname, sizeof x->netname);
  copy_bounded(x->nickname, c.nickname, sizeof x->nickname);
  copy_bounded(x->organization, c.organization_text, sizeof x->organization);
  const OriginText* origin = current_entry(c.origins, c.origin_current);
  copy_bounded(x->origin, origin ? origin->text : "", sizeof x->origin);
  copy_bounded(x->quotebuf_file, c.quotebuf_file, sizeof x->quotebuf_file);
  copy_bounded(x->quote_chars, c.quote_chars, sizeof x->quote_chars);
  copy_bounded(x->quote_string, c.quote_string, sizeof x->quote_string);
  x->quote_wrap = c.quote_wrap;
  x->sound = c.area_sound;
  x->quote_mode = g_editor_settings ? static_cast<int32_t>(g_editor_settings->quote_mode) : 0;
  const Tagline* tagline = current_entry(c.taglines, c.tagline_current);
  copy_bounded(x->tagline, tagline ? tagline->text : "", sizeof x->tagline);
  x->tagline_char = c.tagline_char;
  copy_bounded(x->tagline_file, c.tagline_file, sizeof x->tagline_file);
  x->tagline_support = c.tagline_support;
  copy_bounded(x->tearline, c.tearline_text, sizeof x->tearline);
  set_current_template(*x, c);
  x->template_match = c.template_match;
  x->uarea_switch = c.uarea_switch;
  const UserName* user = current_entry(c.user_names, c.username_current);
  copy_bounded(x->username, user ? user->name : "", sizeof x->username);
  x->username_address = x->aka.address;
  copy_bounded(x->whoto_name, c.whoto_name, sizeof x->whoto_name);
  copy_bounded(x->export_charset, c.export_charset, sizeof x->export_charset);
  copy_bounded(x->import_charset, c.import_charset, sizeof x->import_charset);
  copy_bounded(x->import_file, c.import_file, sizeof x->import_file);
  copy_bounded(x->output_file, c.output_file, sizeof x->output_file);
  if (c.search_default[0]) copy_bounded(x->search_default, c.search_default, sizeof x->search_default);
  x->twit_mode = c.twit_mode;
  x->view_hidden = c.view_hidden;
  x->view_kludges = c.view_kludges;
  x->view_quotes = c.view_quotes;
  ReadExtraLanguage(x->extra_language_file);
}

void LoadAreaContext(Area& area, int32_t mode) {
  YTRACK("LoadAreaContext");
  if (!area.driver || !g_config) return;
  if (!area.context) {
    area.context = YCALLOC(AreaContext, 1);
    InitAreaContext(area);
  } else {
    set_current_template(*area.context, *g_config);
  }
  if (g_group_settings && select_area_group(*g_group_settings, *area.driver))
    apply_group(area, *g_group_settings, mode);
  apply_mailing_list(*area.context, *g_config, area.echoid());
}
