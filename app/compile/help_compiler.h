#pragma once
// The help compiler: the help source the user edits becomes the indexed
// help file that the help viewer pages through (its format: yall/helpfile.h),
// and the help system is installed with the configured file, key and
// colours.
//
// Help source: any lines. A topic runs from a line beginning with "*B "
// (any case) through the next line beginning with "*E"; the "*B " line
// holds, after those three characters, the decimal help category, a comma
// and the title (the text after the first comma, blanks removed around it).
// Inside a topic a line beginning with "*P" ends a page. Lines outside
// topics are comments and are not compiled.
//
// Two things the source may ask for that the compiled form cannot hold are
// reported as configuration errors (ConfigError: file name, line, word) and
// compiled as follows: a title longer than 29 characters is cut to 29, and
// a page with more than 30 links keeps the first 30 as links (the viewer
// shows the rest as plain text).

#include <cstdint>

// Compiles the help source (help_source in the configuration) into the
// compiled help file (help_compiled) when force is above 1, when the source
// is newer than the compiled file, or when the compiled file is not sound
// (HelpFileIsSound: truncated, or a lying index); both names are first
// completed against the home directory, in place. The source's time is then
// stored in help_source. Whether compiled or not, the help system is
// installed afterwards (SetHelpInstaller). Returns 1 when the file was
// compiled from source (the configuration cache is then written), else 0.
int CompileHelp(int force);

// Compiles one help source into a compiled help file; "\n* Reading %s"
// unless quiet. False, with nothing left behind, when the source cannot be
// opened, the compiled file cannot be created or a write fails.
bool CompileHelpFile(const char* source, const char* compiled);

// What the help system is installed with: the compiled file (the
// configuration's own field, which lives for the run), the hot key F1, the
// window, text, link and selection attributes (slots 1 to 4 of the help
// colour group), the window from row 0 to the screen's rows - 2 over the
// whole width with the help group's slot 0 as box type and no title, and
// the current category 1000. No pre-help callback.
struct HelpInstallation {
  const char* file = nullptr;
  uint16_t hot_key = 0;
  int32_t window_attribute = 0;
  int32_t text_attribute = 0;
  int32_t link_attribute = 0;
  int32_t selection_attribute = 0;
  int32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
  int32_t box = 0;
  int32_t title = 0;
  int32_t category = 0;
};
HelpInstallation HelpInstallValues();

// The help viewer installs itself through this hook (InstallHelp,
// SetHelpWindow, SetHelpCategory with the values); none set: nothing is
// installed.
using HelpInstaller = void (*)(const HelpInstallation& values);
void SetHelpInstaller(HelpInstaller installer);
