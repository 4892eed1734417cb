// The twit filter: messages of unwanted senders or subjects, and what the
// area's twit mode makes the reader do with them.

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/reader/position_load.h"
#include "yall/strutil.h"
#include "yall/ysearch.h"
#include "ymb3/msgrecord.h"

namespace {

// Decides whether a message is a twit's from the configured names and subjects, then takes the
// action from the area's mode. Subjects are tried only when no name matched, so at most one of the
// two flags is set. The helpers use g_config unchecked, so TwitCheck tests it first. An empty name
// pattern accepts any name.
bool name_matches(const char* pattern, const char* name) { return !pattern[0] || simple_wildcard_match(name, pattern); }

// Each entry is tried on the sender before the recipient, and the first entry that fits decides
// whether to_flag is set.
bool twit_name(const MsgRecord& msg, bool& to_flag) {
  const bool recipients = g_config->switch_bytes[kSwitchTwitAddresses] != 0;
  const char* sender = msg.realby[0] ? msg.realby : msg.by;
  const char* recipient = msg.realto[0] ? msg.realto : msg.to;
  for (const TwitName& twit : g_config->twit_names) {
    if (msg.orig.match(twit.address) && name_matches(twit.name, sender)) return true;
    if (recipients && msg.dest.match(twit.address) && name_matches(twit.name, recipient)) {
      to_flag = true;
      return true;
    }
  }
  return false;
}

bool twit_subject(const MsgRecord& msg) {
  for (const TwitSubject& twit : g_config->twit_subjects)
    // An empty entry would be found in every subject.
    if (twit.text[0] && find_nocase(twit.text, msg.subject)) return true;
  return false;
}

}  // namespace

int TwitCheck(const Area& area, const MsgRecord& msg, bool& to_flag, bool& subject_flag) {
  to_flag = false;
  subject_flag = false;
  if (!g_config) return kTwitNone;
  if (!twit_name(msg, to_flag)) {
    if (!twit_subject(msg)) return kTwitNone;
    subject_flag = true;
  }
  const int32_t mode = area.context ? area.context->twit_mode : g_config->twit_mode;
  switch (mode) {
    case 2: return kTwitBlank;
    // TOU must be set beforehand, as ClassifyPersonal does; mode 4 skips even messages to the
    // user.
    case 3: return msg.attr.has(kAttrTou) ? kTwitShow : kTwitSkip;
    case 4: return kTwitSkip;
    case 5: return kTwitKill;
    default: return kTwitShow;
  }
}
