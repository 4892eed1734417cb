#pragma once
// What the parts of the template processor share: the state of one run and
// the steps that template.cpp calls in the other files. Not for use outside
// app/compose/template*.cpp.

#include <cstddef>
#include <cstdint>
#include <string>

class Area;
struct AreaContext;
struct MsgRecord;

struct TemplateRun {
  int32_t mode;
  MsgRecord& message;
  MsgRecord& source;
  uint32_t area_id;
  Area& area;
  AreaContext& context;
  std::string text;  // the raw text being built
  int header_changed = 0;

  // Expands the tokens of a line buffer of size bytes in place.
  void expand(char* line, size_t size) const;
  // A copy of line, expanded in a line buffer, with a CR added, appended.
  void append_line(const char* line);
};

// The command words of a template, numbered from the first command.
enum TemplateCommand : int {
  kTplAttrib,
  kTplSpellchecker,
  kTplSetsubj,
  kTplSetfrom,
  kTplSetto,
  kTplForcesubj,
  kTplForcefrom,
  kTplForceto,
  kTplXlatexport,
  kTplLoadlanguage,
  kTplRandom,
  kTplQuote,
  kTplInclude,
  kTplMessage,
};

// template_commands.cpp: carries out one command with its expanded
// argument (line end removed).
void RunTemplateCommand(TemplateRun& run, TemplateCommand command, char* argument);

// template_quote.cpp: the source message quoted, and its text as it is.
void AppendQuotedSource(TemplateRun& run);
void AppendSourceText(TemplateRun& run);

// template_default.cpp: writes the built-in template to a new file named
// from "YLVTPLXXXXXX" in the directory; path gets the file's name. False
// when no file could be created or written; path then holds the pattern
// (empty when even that does not fit).
bool WriteDefaultTemplate(const char* directory, std::string& path);

// template_trailer.cpp: the tagline, tearline and origin lines.
void AppendTemplateTrailer(TemplateRun& run);
