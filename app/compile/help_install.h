#pragma once
// Hands the values the help compiler settles on (the compiled file, F1, the
// help colours, the window and the first category) to the help viewer of
// the toolkit (yall/helpview.h). Start-up passes InstallHelpViewer to
// SetHelpInstaller before CompileHelp runs.

#include "app/compile/help_compiler.h"

void InstallHelpViewer(const HelpInstallation& values);
