// The attach list built from a netmail subject, and the save of a file
// attach, request or update request as one netmail per subject that its
// entries fill. See attach_list.h.

#include "app/compose/attach_list.h"

#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/compose/attr_line.h"
#include "app/compose/ctlinfo.h"
#include "app/config/aka_match.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/config/editor_settings.h"
#include "app/config/map_path.h"
#include "app/lang/language_strings.h"
#include "app/scan/current_area.h"
#include "app/text/parser.h"
#include "app/text/tokens.h"
#include "app/text/tokens_text.h"
#include "app/ui/menu_hooks.h"
#include "app/ui/questions.h"
#include "app/ui/ui_colours.h"
#include "app/ui/wait_window.h"
#include "yall/fatal.h"
#include "yall/menubuild.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace {

// The one list shared by both halves of the work: BuildAttachList fills it from the subject, and
// SplitFileMessages later turns it into messages. total counts files, not entries, and has to
// change together with entries, because a total of 0 means there is nothing to split.
AttachList g_list;

bool is_netmail(const Area* area) { return area && area->driver && (area->driver->type & kAreaNet); }

// A subject that names a path: a drive letter from c to z, two leading
// separators (a network path) or, as paths are written here, one leading
// "/"; one "^" (delete after sending) may stand before it.
bool names_a_path(const char* subject) {
  const char* s = subject[0] == '^' ? subject + 1 : subject;
  // Letters a and b are left out, so "C:\X" and "^d:\y" name a path but "a:note" does not. The
  // cast keeps characters above 127 from reaching tolower as negative numbers.
  const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  if (c >= 'c' && c <= 'z' && s[1] == ':') return true;
  if (s[0] == '\\' && s[1] == '\\') return true;
  return s[0] == '/';
}

// Only spaces separate words. The end of the text closes a word just as a space does, and runs of
// spaces give no empty words, so callers may look at word[0] without a test: "  A   B" gives A and
// B.
std::vector<std::string> words_of(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* p = text;; ++p) {
    if (*p == ' ' || *p == 0) {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (!*p) break;
    } else {
      word += *p;
    }
  }
  return words;
}

void set_path(AttachSpec& entry, const std::string& path) { copy_bounded(entry.path, path.c_str(), sizeof entry.path); }

// A file request: every word a name, a "!" word the password of the one
// before it.
void requested_names(const char* subject) {
  for (const std::string& word : words_of(subject)) {
    if (word[0] == '!') {
      // A password with no name before it is dropped. The "!" is stored with it, so the subject
      // can be put together again unchanged; 20 bytes leave room for 19 characters, the "!"
      // included.
      if (!g_list.entries.empty()) copy_bounded(g_list.entries.back().password, word.c_str(), 20);
      continue;
    }
    AttachSpec entry;
    set_path(entry, word);
    // No file selector runs for a request, so each name counts as one file and picked stays empty.
    // "ABC !PW DEF" gives two entries and a total of 2.
    entry.count = 1;
    g_list.entries.push_back(std::move(entry));
    ++g_list.total;
  }
}

// An attach (update false) or an update request: every word a file
// specification for the file selector.
void chosen_files(MsgRecord& msg, const char* subject, bool update) {
  const char* title = LangText(update ? LangId::UPDATEREQUESTFILES : LangId::ATTACHFILES);
  for (const std::string& word : words_of(subject)) {
    // Only an update request takes passwords here. In an attach a word starting with "!" is an
    // ordinary file specification.
    if (update && word[0] == '!') {
      if (!g_list.entries.empty()) copy_bounded(g_list.entries.back().password, word.c_str(), 20);
      continue;
    }
    AttachSpec entry;
    std::string spec = word;
    // The "^" is moved into del so that the selector gets a plain path; FileSubjectEntry puts it
    // back.
    if (!update && spec[0] == '^') {
      entry.del = 1;
      spec.erase(0, 1);
    }
    set_path(entry, spec);
    ChooseFiles(&msg, title, entry);
    // An entry for which the user chose nothing is left out, so it adds neither to the subject nor
    // to the total.
    if (entry.count == 0) continue;
    g_list.total += entry.count;
    g_list.entries.push_back(std::move(entry));
  }
}

// The subject rebuilt from the list, as far as its entries fit.
void rebuild_subject(char* subject, bool request) {
  std::string result;
  for (AttachSpec& entry : g_list.entries) {
    // The mapped path is stored back into the entry, so the text made from that entry during the
    // save carries it too.
    MapPath(entry.path, kMapPathOut, sizeof entry.path);
    // A request has no picked files but still gives one text per entry; going by picked.size()
    // would leave its subject empty.
    const size_t files = request ? 1 : entry.picked.size();
    for (size_t i = 0; i < files; ++i) {
      const std::string one = FileSubjectEntry(entry, i, request);
      // An entry longer than a subject still stands alone in its own, as
      // the save splits it; the subject is never left empty by it.
      if (result.size() + one.size() > kFileSubjectLimit && !result.empty()) {
        while (!result.empty() && result.back() == ' ') result.pop_back();
        // The header shows just the first subject's worth. The remaining entries stay in the list,
        // and the save puts them into further messages.
        copy_bounded(subject, result.c_str(), 1301);
        return;
      }
      result += one;
    }
  }
  while (!result.empty() && result.back() == ' ') result.pop_back();
  copy_bounded(subject, result.c_str(), 1301);
}

bool is_request(const MsgRecord& msg) { return msg.attr.has(kAttrFrq); }

}  // namespace

AttachList& attach_list() { return g_list; }

void EmptyAttachList() {
  g_list.entries.clear();
  g_list.total = 0;
}

std::string FileSubjectEntry(const AttachSpec& entry, size_t file, bool request) {
  std::string s;
  if (entry.del) s += '^';
  s += entry.path;
  if (!request && file < entry.picked.size()) s += entry.picked[file].name;
  if (entry.password[0]) {
    s += ' ';
    s += entry.password;
  }
  s += ' ';
  // Requested names are the other system's business and travel in upper
  // case; a local path keeps its case, which this file system tells apart.
  if (request)
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// subject is read and rewritten in place and must have room for 1301 bytes.
void BuildAttachList(MsgRecord& msg, char* subject) {
  YTRACK("BuildAttachList");
  // The list is emptied before the area is checked, so that files from an earlier message cannot
  // be attached to one written outside netmail.
  EmptyAttachList();
  if (!is_netmail(CurrentArea())) return;

  const bool auto_attach = !g_editor_settings || (g_editor_settings->options & kEditAttachSubject);
  const bool file_kind = msg.attr.has(kAttrFrq) || msg.attr.has(kAttrAtt) || msg.attr.has(kAttrUrq);
  // A typed path turns the message into an attach only if the subject differs from the stored one
  // and no file attribute is set yet. An unchanged subject that happens to start with "/" stays
  // plain text. Without editor settings the feature is on.
  if (auto_attach && strcasecmp(subject, msg.subject) != 0 && !file_kind && names_a_path(subject)) {
    // Set before the tests below, so that this same call goes on to let the user choose the files.
    msg.attr.set(kAttrAtt);
    if (g_config) AttrUnion(msg.attr, g_config->attr_attach);
    ShowAttributeLine(msg);
  }

  // The first matching attribute decides: a message marked both as request and as attach is
  // handled as a request.
  if (msg.attr.has(kAttrFrq)) {
    if (subject[0]) requested_names(subject);
  } else if (msg.attr.has(kAttrAtt)) {
    if (is_blank_text(subject)) {
      // A blank attach subject starts from the attach directory, or from the home directory when
      // none is set, so that there is a word to open the selector with.
      const char* dir = g_config && g_config->attach_dir[0] ? g_config->attach_dir : (g_config ? g_config->home_dir : "");
      copy_bounded(subject, dir, 1301);
    }
    chosen_files(msg, subject, false);
  } else if (msg.attr.has(kAttrUrq)) {
    if (!subject[0]) copy_bounded(subject, ".", 1301);
    chosen_files(msg, subject, true);
  }
  // When nothing was chosen the subject stays as it is at this point.
  if (g_list.total != 0) rebuild_subject(subject, is_request(msg));
}

void SetFileMsgBody(MsgRecord& msg) {
  LangId id = LangId::LINEEND1;
  if (msg.attr.has(kAttrAtt))
    id = LangId::LINEEND2;
  else if (msg.attr.has(kAttrFrq))
    id = LangId::LINEEND3;
  else if (msg.attr.has(kAttrUrq))
    id = LangId::LINEEND4;
  const char* templ = LangText(id);
  // The 256 extra bytes are room for tokens that grow when expanded; ExpandTokens gets the full
  // size as its limit. The template is copied first because the expansion works in place.
  const size_t size = std::strlen(templ) + 1 + 256;
  char* text = YCALLOC(char, size);
  std::strcpy(text, templ);
  if (Area* area = CurrentArea()) ExpandTokens(kComposeNew, text, size, msg, msg, area->driver->number, *area);
  ReplaceRawText(msg, text, std::strlen(text), kTextSpare);
  YFREE(text);
}

namespace {

// What has to last from one message of a split to the next. attr is a copy taken at the start,
// because each later message begins with those attributes again.
struct SplitRun {
  Area& area;
  MsgRecord& msg;
  msg_attribute_set attr;
  int32_t compose_mode;
  uint32_t save_mode;
  int sequence = 0;
};

int margin() { return g_config ? g_config->disp_margin : 79; }

void save_file_message(SplitRun& run, const std::string& subject) {
  MsgRecord& msg = run.msg;
  // The first message goes out with the number and text it already has. Each later one needs a
  // number of its own, an empty text and the starting attributes, in place before SetFileMsgBody,
  // which picks its template by them.
  if (run.sequence != 0) {
    run.area.driver->new_msgno(msg);
    ReplaceRawText(msg, "", 0, kTextSpare);
    msg.attr = run.attr;
    SetFileMsgBody(msg);
    ParseMessageText(&run.area, msg, margin(), 1);
    // After the first save even a changed message continues as new ones; otherwise the next part
    // would be saved as a change too.
    run.save_mode = kSaveNew;
  }
  ++run.sequence;
  // The control lines are added to the parsed lines, and LinesToRawText then builds the text to be
  // saved from them. Done the other way round, they would be missing from it.
  InsertControlLines(run.area, run.compose_mode, msg, false);
  std::string s = subject;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  copy_bounded(msg.subject, s.c_str(), sizeof msg.subject);
  if (menu_hooks.redraw_header) menu_hooks.redraw_header(msg);
  LinesToRawText(msg, run.area);
  SaveMessage(run.area, run.save_mode, msg);
}

}  // namespace

bool SplitFileMessages(int32_t mode, MsgRecord& msg) {
  YTRACK("SplitFileMessages");
  Area* current = CurrentArea();
  // False means that nothing was saved here.
  if (!current || !current->driver || g_list.total == 0) return false;
  Area& area = *current;
  const bool request = is_request(msg);
  LangId title = LangId::UPDATEREQUEST, status = LangId::UPDATEREQUESTINGFROM;
  if (msg.attr.has(kAttrAtt)) {
    title = LangId::FILEATTACH;
    status = LangId::FILEATTACHINGTO;
  } else if (request) {
    title = LangId::FILEREQUEST;
    status = LangId::FILEREQUESTINGFROM;
  }
  const uint32_t total = static_cast<uint32_t>(g_list.total);
  const int bar = UiColour(kColourInfo, kRoleHighlight);
  if (total > 1) ProgressMeter(kProgressOpen, bar, 1, total, LangText(title));

  if (g_config && g_config->zonegate != 0 && msg.dest.zone != msg.orig.zone) {
    // Setting 1 always sends through the zone gate, and any other value except 0 asks the user.
    // Mail that stays within its zone is left alone.
    bool gate = g_config->zonegate == 1;
    if (!gate) {
      MenuBuilder menu;
      gate = AskZoneGate(menu) == 1;
    }
    if (gate) MakeZoneGateAddress(msg.odest, msg.orig.zone, msg.dest.zone);
  }
  // Without a gate the message goes straight to its destination, unless odest was already filled.
  if (msg.odest.net == 0) msg.odest = msg.dest;

  // Copied because later messages of the split replace the text in msg.
  const std::string kept = msg.txt ? msg.txt : "";
  SplitRun run{area, msg, msg.attr, mode, mode == kComposeChange ? static_cast<uint32_t>(kSaveChanged)
                                                                   : static_cast<uint32_t>(kSaveNew)};
  std::string subject;
  // Counts files across all entries, so the progress display does not start again with each entry.
  uint32_t n = 0;
  for (const AttachSpec& entry : g_list.entries) {
    const size_t files = request ? 1 : entry.picked.size();
    for (size_t i = 0; i < files; ++i, ++n) {
      if (total > 1) {
        ProgressMeter(kProgressUpdate, bar, n + 1, total, LangText(title));
        StatusPrintf(LangText(status), static_cast<int>(n + 1), static_cast<int>(total), msg.dest.zone,
                     msg.dest.net, msg.dest.node, msg.dest.point);
      }
      const std::string one = FileSubjectEntry(entry, i, request);
      // Pieces are gathered until the next no longer fits. If the limit were 70, pieces of 30, 30
      // and 20 characters would give one subject of 60 and one of 20. A piece over the limit by
      // itself is taken when the subject is empty, and the next piece then pushes it out as a
      // message of its own.
      if (subject.size() + one.size() <= kFileSubjectLimit) {
        subject += one;
      } else if (!subject.empty()) {
        save_file_message(run, subject);
        subject = one;
      } else {
        subject = one;
      }
    }
  }
  // The loop saves a subject only when another piece pushes it out, so the last one is still
  // waiting here.
  if (!is_blank_text(subject.c_str())) save_file_message(run, subject);

  // The caller gets the text and lines it came with; the subject remains that of the last message
  // saved.
  ReplaceRawText(msg, kept.c_str(), kept.size(), kTextSpare);
  ParseMessageText(&area, msg, margin(), 1);
  if (total > 1) ProgressMeter(kProgressClose, 0, 0, 0, nullptr);
  return true;
}
