// The composition keywords of the first family: where copies, replies and
// file requests go (several of them per area, so group items inside a
// group block), the attributes new messages start with, the control
// information they carry, and the handling of carbon copies, crosspost
// lines and confirmation receipts.

#include "app/config/config_globals.h"
#include "app/config/group_block.h"
#include "app/config/keyword_values.h"
#include "app/config/keyword_handlers_a_e.h"
#include "yall/strutil.h"

// ---- targets of copies, replies and requests --------------------------------

void CfgCopySkipPicker() { CfgStoreAreaSwitch(kItemCopySkipPicker, g_config->copy_direct); }
void CfgCopyTargetArea() { CfgStoreAreaEchoid(kItemCopyTargetArea, g_config->copy_area_target); }
void CfgCopySourceLine() { CfgStoreAreaSwitch(kItemCopySourceLine, g_config->copy_add_area_line); }
void CfgRequestSkipPicker() { CfgStoreAreaSwitch(kItemRequestSkipPicker, g_config->freq_direct); }
void CfgAreaFreq() { CfgStoreAreaEchoid(kItemAreaFreq, g_config->filerequest_area); }
void CfgReplyFollowsAreaLine() { CfgStoreAreaSwitch(kItemReplyFollowsAreaLine, g_config->reply_direct); }
void CfgAreaReply() { CfgStoreAreaEchoid(kItemAreaReply, g_config->reply_area); }
void CfgAreaCopy() { CfgStoreText(g_config->copy_area); }
void CfgAttachedFilesDir() { CfgStoreDirectory(g_config->attach_dir); }

// ---- attributes ---------------------------------------------------------------

void CfgDefaultFlagsAttach() { CfgStoreAttributes(g_config->attr_attach); }
void CfgDefaultFlagsCopy() { CfgStoreAttributes(g_config->attr_cc); }
void CfgDefaultFlagsReceipt() { CfgStoreAttributes(g_config->attr_receipt); }
void CfgDefaultFlagsEcho() { CfgStoreAttributes(g_config->attr_echo); }
void CfgDefaultFlagsEmail() { CfgStoreAttributes(g_config->attr_email); }
void CfgDefaultFlagsRequest() { CfgStoreAttributes(g_config->attr_filerequest); }
void CfgDefaultFlagsLocal() { CfgStoreAttributes(g_config->attr_local); }
void CfgDefaultFlagsNet() { CfgStoreAttributes(g_config->attr_net); }
void CfgDefaultFlagsNewsgroup() { CfgStoreAttributes(g_config->attr_news); }

// Only a group block gives it a meaning: the area's own attribute words,
// read when the area is opened.
void CfgAttributes() {
  char words[256];
  copy_bounded(words, CfgValue(), sizeof words);
  StoreGroupText(kItemAttributes, words);
}

// ---- control information ------------------------------------------------------

namespace {

// Bits 1 tearline, 2 origin line; the tagline bit (4) comes only from the
// built-in defaults, so a keyword line always clears it.
int32_t ctlinfo_value() {
  int32_t value = 0;
  if (CfgValueContains("NO")) value = 0;
  if (CfgValueContains("YES")) value = 3;
  if (CfgValueContains("TEARLINE")) value |= 1;
  if (CfgValueContains("ORIGIN")) value |= 2;
  return value;
}

}  // namespace

void CfgCtlInfo() { StoreGroupNumber(kItemCtlInfo, ctlinfo_value()); }
void CfgCtlInfoEcho() { g_config->ctlinfo_echo = ctlinfo_value(); }
void CfgCtlInfoEmail() { g_config->ctlinfo_email = ctlinfo_value(); }
void CfgCtlInfoLocal() { g_config->ctlinfo_local = ctlinfo_value(); }
void CfgCtlInfoNet() { g_config->ctlinfo_net = ctlinfo_value(); }
void CfgCtlInfoNews() { g_config->ctlinfo_news = ctlinfo_value(); }

// ---- carbon copies, crossposts, receipts ------------------------------------

void CfgCopyListHandling() {
  static constexpr CfgOption kWords[] = {
      {"Remove", 0}, {"Hidden", 1}, {"Visible", 2}, {"Names", 3}, {"Keep", 4},
  };
  CfgStoreCheckedOption(g_config->cc_list_mode, kWords, 4);
}

void CfgCrosspostHandling() {
  static constexpr CfgOption kWords[] = {{"raw", 4}, {"VERBOSE", 3}, {"NONE", 0}};
  static_assert(keyword_crc("NONE") == 0xD9AD);
  CfgStoreCheckedOption(g_config->crosspost_mode, kWords, 3);
}

void CfgReceiptAnswerMode() { g_config->confirm_receipt_mode = CfgSwitchValue(); }
void CfgReceiptTextFile() { CfgStoreText(g_config->confirm_file); }
void CfgRandomTextPath() { CfgStoreDirectory(g_config->random_text_dir); }
