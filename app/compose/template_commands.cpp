// The command lines of a template: header fields and attributes, the
// spell checker, the export character set, an extra language file, a
// random paragraph and an included file; the quote and the source text are
// in template_quote.cpp.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/area/area_context.h"
#include "app/compile/random_index.h"
#include "app/compose/template_internal.h"
#include "app/config/config_globals.h"
#include "app/config/editor_settings.h"
#include "app/config/language_reader.h"
#include "app/text/tokens.h"
#include "yall/le_bytes.h"
#include "yall/paths.h"
#include "yall/strutil.h"
#include "yall/yfile.h"
#include "ymb3/msgrecord.h"

namespace {

// The longest line taken from a random-text or included file.
constexpr int kFileLineRead = 255;

// Blanks and control characters off both ends, then one pair of quotes.
char* clean_value(char* text) {
  // Both trims work in place. They must come before the quotes are taken off, as an outer blank
  // would hide the quote: ` "Sysop" ` gives `Sysop`, while blanks inside the quotes are kept.
  trim_left(trim_right(text));
  return strip_quotes(text);
}

void set_field(TemplateRun& run, char* field, size_t size, char* argument, bool force) {
  // Without force a field that already has text wins, and header_changed is then left alone.
  if (!force && !is_blank_text(field)) return;
  copy_bounded(field, clean_value(argument), size);
  run.header_changed = 1;
}

// Trimming after the expansion removes the line end and any blanks a token left behind; the "\r"
// then closes the line. The buffer must hold kTokenLineSize bytes.
void append_file_line(TemplateRun& run, char* line) {
  run.expand(line, kTokenLineSize);
  trim_right(line);
  run.text += line;
  run.text += '\r';
}

// The index beside a random-text file: its name with the extension ".mdx".
std::string index_name(const std::string& text_file) {
  const size_t slash = text_file.find_last_of("/\\");
  const size_t dot = text_file.find_last_of('.');
  // A dot counts only behind the last slash: "RANDOM.TXT" gives "RANDOM.mdx", but "/a.b/random"
  // has no extension and gives "/a.b/random.mdx".
  const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (has_extension ? text_file.substr(0, dot) : text_file) + ".mdx";
}

void append_random(TemplateRun& run, const char* argument) {
  const char* first = first_word(skip_blanks(argument));
  const std::string name = first[0] ? first : "RANDOM.TXT";
  char text_file[kPathBufSize];
  if (!join_path(text_file, g_config->random_text_dir, name.c_str(), sizeof text_file)) return;
  const std::string index_file = index_name(text_file);
  // The index holds byte offsets into the text file, so it is built anew when it is missing or
  // older than the text.
  if (!file_exists(index_file.c_str()) || file_time_diff(text_file, index_file.c_str()) > 0)
    BuildRandomIndex(text_file, index_file.c_str());

  yfile index;
  if (index.open(index_file.c_str(), platform::kOpenRead | platform::kOpenBinary, g_config->file_share_mode) < 0) return;
  // Each entry is a 4-byte little-endian offset. A 12-byte index has 3 entries; a random value of
  // 7 picks entry 7 % 3 = 1, read at byte 4.
  const int64_t count = index.filelength() / 4;
  // An empty index must stop here, since the remainder below would divide by zero.
  if (count <= 0) return;
  uint8_t entry[4];
  if (index.read_at((std::rand() % count) * 4, entry, sizeof entry) != 4) return;
  index.close();

  yfile text;
  // Opened in binary, because the offsets count raw bytes and line-end translation could make the
  // seek miss the paragraph.
  if (!text.fopen(text_file, "rb", g_config->file_share_mode) || text.fseek(static_cast<long>(get_le32(entry)), SEEK_SET))
    return;
  char line[kTokenLineSize];
  // Reads at most kFileLineRead, less than the token buffer is meant to hold, so the expansion has
  // room to grow the line.
  while (text.fgets(line, kFileLineRead)) {
    trim_right(line);
    // A blank line ends the paragraph. A line of "+" alone stands for an empty line within it, so
    // it is emptied only after this test.
    if (!line[0]) break;
    if (std::strcmp(line, "+") == 0) line[0] = 0;
    append_file_line(run, line);
  }
}

void append_include(TemplateRun& run, char* argument) {
  trim_left(trim_right(argument));
  if (!argument[0]) return;
  char path[kPathBufSize];
  // A slash, backslash or colon marks a path to be used as given; a bare name is looked up in the
  // template directory.
  const bool has_dir = std::strpbrk(argument, "/\\:") != nullptr;
  if (has_dir)
    copy_bounded(path, argument, sizeof path);
  else if (!join_path(path, g_config->template_dir, argument, sizeof path))
    return;
  yfile file;
  // A file that cannot be opened adds nothing and the template goes on. Lines of an included file
  // get their tokens expanded but are not scanned for conditions or commands.
  if (!file.fopen(path, "rt", g_config->file_share_mode)) return;
  char line[kTokenLineSize];
  while (file.fgets(line, kFileLineRead)) append_file_line(run, line);
}

}  // namespace

// Expects the argument already expanded and cut at the line end, as process_line passes it;
// several commands trim it in place, so it must be writable.
void RunTemplateCommand(TemplateRun& run, TemplateCommand command, char* argument) {
  MsgRecord& m = run.message;
  if (run.mode == kComposeQuoteBuffer && command != kTplLoadlanguage && command != kTplQuote) return;
  switch (command) {
    case kTplAttrib:
      AttrFromText(m.attr, argument);
      run.header_changed = 1;
      break;
    case kTplSpellchecker:
      // Replaces the string in the slot of the spell checker now selected, so the change reaches
      // the shared editor settings and not just this message.
      if (g_editor_settings)
        g_editor_settings->strings.ReplaceString(static_cast<int>(g_editor_settings->spell_checker),
                                                 skip_blanks(argument));
      break;
    case kTplSetsubj: set_field(run, m.subject, sizeof m.subject, argument, false); break;
    case kTplSetfrom: set_field(run, m.by, sizeof m.by, argument, false); break;
    case kTplSetto: set_field(run, m.to, sizeof m.to, argument, false); break;
    case kTplForcesubj: set_field(run, m.subject, sizeof m.subject, argument, true); break;
    case kTplForcefrom: set_field(run, m.by, sizeof m.by, argument, true); break;
    case kTplForceto: set_field(run, m.to, sizeof m.to, argument, true); break;
    case kTplXlatexport:
      // Stored in the run's context without setting header_changed, so this command alone leaves
      // ProcessTemplate's result at 0.
      copy_bounded(run.context.export_charset, trim_left(trim_right(argument)), sizeof run.context.export_charset);
      break;
    case kTplLoadlanguage:
      ReadExtraLanguage(trim_left(trim_right(argument)));
      run.header_changed = 1;
      break;
    case kTplRandom: append_random(run, argument); break;
    case kTplQuote:
      // In other modes the command is passed over without a trace, so one template can serve both
      // new messages and replies.
      if (run.mode == kComposeQuoteReply || run.mode == kComposeQuoteBuffer || run.mode == kComposeComment)
        AppendQuotedSource(run);
      break;
    case kTplInclude: append_include(run, argument); break;
    case kTplMessage:
      if (run.mode == kComposeForward || run.mode == kComposeChange) AppendSourceText(run);
      break;
  }
}
