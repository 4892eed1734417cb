// The template processor's main road: robot mail, the choice of the file,
// the scan of each line for its conditions and command, and the result put
// in place as the message's raw text. The commands, the quote, the default
// template and the trailer are in the other template_*.cpp files.

#include "app/compose/template.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "app/area/area.h"
#include "app/area/area_context.h"
#include "app/area/area_list.h"
#include "app/compose/template_internal.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/lang/language_strings.h"
#include "app/text/tokens.h"
#include "app/text/tokens_text.h"
#include "yall/fatal.h"
#include "yall/logfile.h"
#include "yall/paths.h"
#include "yall/services.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ymb3/msgrecord.h"

namespace {

// The conditions, then the commands (TemplateCommand, from kFirstCommand
// on), in the order in which they are tried.
enum TemplateWord : int {
  kWordForward,
  kWordChanged,
  kWordNet,
  kWordEcho,
  kWordLocal,
  kWordMoved,
  kWordNew,
  kWordReply,
  kWordQuoted,
  kWordComment,
  kWordQuotebuf,
  kFirstCommand,
};
// The order must follow TemplateWord and then TemplateCommand, because a word's index is its
// meaning. Words match as prefixes and the first hit wins, so a longer word has to stand ahead of
// a shorter one it begins with: were "quote" ahead of "quotebuf", the line "@quotebuf" would run
// the quote command with "buf" as its argument.
const char* const kWords[] = {"forward",   "changed",   "net",       "echo",     "local",     "moved",
                              "new",       "reply",     "quoted",    "comment",  "quotebuf",  "attrib",
                              "spellchecker", "setsubj", "setfrom",  "setto",    "forcesubj", "forcefrom",
                              "forceto",   "xlatexport", "loadlanguage", "random", "quote",   "include",
                              "message"};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];
// Checks the number of words alone, with kTplMessage as the last command; two words swapped in the
// table would still compile.
static_assert(kWordCount == static_cast<int>(kFirstCommand) + static_cast<int>(kTplMessage) + 1);

// The word that starts at text (behind an "@"), or -1.
int match_word(const char* text, size_t* length) {
  for (int i = 0; i < kWordCount; ++i) {
    const size_t n = std::strlen(kWords[i]);
    if (strncasecmp(text, kWords[i], n) == 0) {
      *length = n;
      return i;
    }
  }
  return -1;
}

// An area without a driver has type 0, so none of the net, echo and local conditions holds there.
uint32_t area_type(const Area& area) { return area.driver ? area.driver->type : 0; }
uint32_t area_number(const Area& area) { return area.driver ? area.driver->number : 0; }

bool names_area(const char* echo, const Area& area) { return echo && echo[0] && strcasecmp(echo, area.echoid()) == 0; }

// Whether the message goes to another area than the one its source is in,
// not counting the area the source itself asked answers to go to.
bool moved(const TemplateRun& run) {
  // A forwarded message never counts as moved, whatever area it goes to.
  if (area_number(run.area) == run.area_id || run.mode == kComposeForward) return false;
  // The source's area line is heeded only if the area it came from has reply_direct set in its
  // context; the FWDAREA name below counts without that switch.
  const Area* source_area = g_area_catalog ? g_area_catalog->AreaById(run.area_id) : nullptr;
  if (source_area && source_area->context && source_area->context->reply_direct &&
      names_area(run.source.area_echoid, run.area))
    return false;
  return !names_area(run.source.fwdarea, run.area);
}

// The area conditions test bits of the type and the others compare the mode, so at most one of the
// mode conditions can hold for a message.
bool holds(const TemplateRun& run, int word) {
  const uint32_t type = area_type(run.area);
  switch (word) {
    case kWordForward: return run.mode == kComposeForward;
    case kWordChanged: return run.mode == kComposeChange;
    case kWordNet: return (type & kAreaNet) != 0;
    case kWordEcho: return (type & kAreaEcho) != 0;
    case kWordLocal: return (type & kAreaLocal) != 0;
    case kWordMoved: return moved(run);
    case kWordNew: return run.mode == kComposeNew;
    case kWordReply: return run.mode == kComposeReply;
    case kWordQuoted: return run.mode == kComposeQuoteReply;
    case kWordComment: return run.mode == kComposeComment;
    case kWordQuotebuf: return run.mode == kComposeQuoteBuffer;
  }
  return false;
}

// New netmail to a mail robot gets the tearline text alone.
bool robot_mail(TemplateRun& run) {
  if (run.mode != kComposeNew || !(area_type(run.area) & kAreaNet) || !g_config) return false;
  bool robot = false;
  for (const RobotName& name : g_config->robot_names)
    if (name.text[0] && find_nocase(name.text, run.message.to)) robot = true;
  if (!robot) return false;
  if (g_editor_settings) g_editor_settings->options &= static_cast<uint8_t>(~kEditKeepReturns);
  char text[kTokenLineSize];
  // Expansion works in place and may lengthen the text, hence the copy into a full token buffer.
  copy_bounded(text, LangText(LangId::LONGPIDVERSION), sizeof text);
  run.expand(text, sizeof text);
  ReplaceRawText(run.message, text, std::strlen(text) + 1, kTextSpare);
  return true;
}

// A name without a drive or directory is one of the template directory.
std::string in_template_dir(const char* name) {
  // An empty name is handed back as it is, not joined to the directory, so it cannot turn into the
  // directory's own path.
  if (!name[0] || std::strpbrk(name, "/\\:")) return name;
  char path[kPathBufSize];
  return join_path(path, g_config->template_dir, name, sizeof path) ? path : "";
}

// Settles the name in steps: the given file, then a template matched by destination in its place,
// then the picker's choice if that file does not exist. The result may still be missing, which
// ProcessTemplate checks.
std::string choose_file(const TemplateRun& run, const char* given) {
  const ConfigRecord& c = *g_config;
  std::string name = given ? given : "";
  const uint32_t type = area_type(run.area);
  const bool new_kind = run.mode == kComposeNew || run.mode == kComposeComment || run.mode == kComposeForward;
  // Matching by destination needs the picker at its first entry and an area that is neither email
  // nor news. New messages, comments and forwards are also left out in echo and local areas, while
  // replies and changes there are still matched.
  if (run.context.template_match && c.template_current == 0 && !(type & (kAreaEmail | kAreaNews)) &&
      (!new_kind || !(type & (kAreaEcho | kAreaLocal)))) {
    for (const TemplateEntry& entry : c.templates) {
      // An entry whose net is 0 is passed over as having no address pattern; the first match wins,
      // so the order of the configured templates matters.
      if (entry.address.net != 0 && run.message.dest.match(entry.address)) {
        name = entry.file;
        break;
      }
    }
  }
  std::string file = in_template_dir(name.c_str());
  if (!file_exists(file.c_str()) && !c.templates.empty()) {
    int chosen = c.template_current;
    // A picker index outside the list falls back to the first template.
    if (chosen < 0 || chosen >= c.templates.count) chosen = 0;
    file = in_template_dir(c.templates[chosen].file);
  }
  return file;
}

void report_open_failure(const std::string& file) {
  YLOG("! %s", error_exit_text(kErrOpen, __FILE__, __LINE__));
  YLOG("! A template file could not be opened.");
  YLOG(": %s", file.c_str());
  YLOG(": %s", os_error_text());
  ErrorExit(kErrOpen);
}

// One line of the template: conditions taken off, then a command carried
// out or the text kept.
void process_line(TemplateRun& run, char* line) {
  bool marked_changed = false;
  bool marked_quotebuf = false;
  char* p = line;
  while (*p) {
    // Both characters are stepped over, so the second cannot open a word: "@@new" stays text and
    // is not taken for the condition.
    if (p[0] == '@' && p[1] == '@') {
      p += 2;
      continue;
    }
    size_t length = 0;
    const int word = *p == '@' ? match_word(p + 1, &length) : -1;
    // An "@" with no known word behind it stays in the line, which leaves tokens and "@position"
    // for the expansion.
    if (word < 0) {
      ++p;
      continue;
    }
    // Takes the "@" and the word out, moving the closing zero along, and leaves p where it is so
    // that an adjoining word is seen next: "@net@reply Hi" becomes "@reply Hi" and then " Hi".
    std::memmove(p, p + 1 + length, std::strlen(p + 1 + length) + 1);
    // A command is reached only if the conditions ahead of it held. It returns before the two mode
    // checks below, so in change mode a command runs without "@changed" on its line.
    if (word >= kFirstCommand) {
      char argument[kTokenLineSize];
      copy_bounded(argument, p, sizeof argument);
      run.expand(argument, sizeof argument);
      // The cut comes after the expansion, so a line end brought in by a token ends the argument
      // too.
      argument[std::strcspn(argument, "\r\n")] = 0;
      RunTemplateCommand(run, static_cast<TemplateCommand>(word - kFirstCommand), argument);
      return;
    }
    // One failed condition drops the whole line, so several conditions on a line are joined by
    // "and".
    if (!holds(run, word)) return;
    if (word == kWordChanged) marked_changed = true;
    if (word == kWordQuotebuf) marked_quotebuf = true;
  }
  if (run.mode == kComposeChange && !marked_changed) return;
  if (run.mode == kComposeQuoteBuffer && !marked_quotebuf) return;
  // The expansion is told the full buffer size, so line must point to an array of kTokenLineSize,
  // as the one in ProcessTemplate does.
  run.expand(line, kTokenLineSize);
  run.text += line;
}

}  // namespace

void TemplateRun::expand(char* line, size_t size) const {
  ExpandTokens(mode, line, size, message, source, area_id, area);
}

// Works on a copy, since the expansion writes into its buffer and the caller's line is const.
void TemplateRun::append_line(const char* line) {
  char buffer[kTokenLineSize];
  copy_bounded(buffer, line, sizeof buffer);
  expand(buffer, sizeof buffer);
  text += buffer;
  text += '\r';
}

int ProcessTemplate(int32_t mode, MsgRecord& message, MsgRecord& source, const char* template_file,
                    uint32_t area_id, Area& area) {
  YTRACK("ProcessTemplate");
  static AreaContext no_context;
  // Cleared at each call, so nothing written to it during an earlier message, such as an export
  // character set, carries over to the next.
  no_context = AreaContext{};
  TemplateRun run{mode, message, source, area_id, area, area.context ? *area.context : no_context, {}, 0};
  if (!g_config) return 0;
  if (robot_mail(run)) return 0;

  std::string file = choose_file(run, template_file);
  bool temporary = false;
  // The default template is written only when neither the chosen file nor the picker's exists;
  // temporary then records that the file must be deleted at the end.
  if (!file_exists(file.c_str())) temporary = WriteDefaultTemplate(g_config->template_dir, file);
  yfile in;
  if (file.empty() || !in.fopen(file.c_str(), "rt", g_config->file_share_mode)) {
    save_os_error();
    report_open_failure(file);
    if (temporary) remove_file(file.c_str());
    return 0;
  }

  char line[kTokenLineSize];
  while (in.fgets(line, sizeof line)) {
    const size_t n = std::strlen(line);
    // Turns a CR LF end into a bare LF, so lines look alike whichever way the file was saved; the
    // length test keeps the index from going below zero.
    if (n >= 2 && line[n - 2] == '\r' && line[n - 1] == '\n') {
      line[n - 2] = '\n';
      line[n - 1] = 0;
    }
    if (*skip_blanks(line) == ';') continue;
    process_line(run, line);
  }
  in.fclose();

  if (mode != kComposeChange && mode != kComposeQuoteBuffer) AppendTemplateTrailer(run);
  // The text is gathered in run.text and replaces the message's own only after the last line and
  // the trailer; the added 1 counts the closing zero.
  ReplaceRawText(message, run.text.c_str(), run.text.size() + 1, kTextSpare);
  if (temporary) remove_file(file.c_str());
  return run.header_changed;
}
