#pragma once
// Small helpers for the windows that list screens and prompts open: the
// title remembered for the next window that draws one (list screens pass
// DrawWindowTitle to the pick lists as their title callback), the shadow
// under the active window when shadows are on, and the scratch text of the
// @-token expander.

// Remembers a title (at most 80 characters), its position (as
// SetWindowTitle's) and colour for the next ApplyWindowTitle.
void SetNextWindowTitle(const char* text, int position, int colour);
// Sets the remembered title on the active window. The window shows the
// remembered copy, so the title a window shows changes with the next
// SetNextWindowTitle should its frame be drawn again.
void ApplyWindowTitle();
// ApplyWindowTitle, then AddWindowShadow.
void DrawWindowTitle();
// The shadow under the active window in the shadow colour, when the
// window-shadow switch is on.
void AddWindowShadow();

// The token scratch text (128 bytes): the text, cut to 127 characters.
// Returns the scratch text.
char* CopyToScratch(const char* text);
