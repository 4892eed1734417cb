#pragma once
// Colour lines: the COLORITEM and COLOURITEM keywords set single attributes
// of the configuration's colour table (colour_defaults.h gives its groups
// and slots). A line names a group, an element and a colour value:
//
//   COLORITEM <group> <element> <foreground> on <background> [blinking]
//   COLORITEM SHADOW <foreground> on <background>
//
// Groups: BACKGROUND, STATUS, LOGO, AREA, READER, HEADER, ASK, LISTS, HELP,
// INFO, STYLECODES (also STYLES); SHADOW takes no element and sets the
// windows' shadow colour.
//
// Elements and the slots they set (the style-code letters B, I, U and R
// name slot 1 + (1 for B) + (2 for I) + (4 for U) + (8 for R)):
//   WINDOW 1 (see below)  B 2  I, TITLE, CAPTION 3  BI, QUOTE, SUBJECT, QUOTED 4
//   U, CONTROL 5  BU, BORDER, FRAME 6  IU, EDIT, TEARLINE, TEAR 7
//   BIU, BLOCK, INPUT, UNREAD 8  R, TO, ORIGIN, RECIPIENT 9
//   RB, FROM, TAGLINE, SENDER 10  RI, HIDDEN 11  RBI, MARKED 12  RU 13
//   RBU 14  RIU 15  RBIU 16  ACCENT 2 and 12  EDGE 6 and 11  FIELDS 7 and 9
//   BOX slot 0, the box type: the colour value is read as a decimal number.
// WINDOW in HEADER also sets slots 4, 9 and 10; WINDOW in READER also slot
// 10 and slots 2-16 of the style-code group. ALL (style codes only) sets
// slots 2-16. SIGNATURE and QUOTE2 (reader only) set the signature colour
// and the second quote colour.
//
// A line without an element, an unknown group and an element that is
// unknown (or does not belong to the group) change nothing and are counted
// as configuration errors (ConfigError: file name, line, word). Unknown
// colour words are black, as the value form below says.

#include <cstdint>

// Colour value: blank- or tab-separated words: the foreground
// colour, a word that is not looked at ("on"), the background colour; the
// word "blinking" anywhere (any case) adds the blink bit. The attribute is
// foreground + 16 x background + (128 when blinking). Without a background
// word the background of the previous value parsed is kept (0 at
// first). A background above 7 switches the configuration's intense-colours
// flag on.
uint32_t ParseColorSpec(const char* text);

// The number of a colour word (by checksum, any case): BLUE 1, GREEN 2,
// CYAN 3, RED 4, MAGENTA 5, BROWN 6, LIGHTGRAY 7, DARKGRAY 8, LIGHTBLUE 9,
// LIGHTGREEN 10, LIGHTCYAN 11, LIGHTRED 12, LIGHTMAGENTA 13, YELLOW 14,
// WHITE 15, REVERSE 112; also NORMAL, LIGHTGREY, SILVER 7; DARKGREY,
// BRIGHTBLACK 8; DARKBLUE 1; BRIGHTBLUE 9, BRIGHTGREEN 10, BRIGHTCYAN 11,
// BRIGHTRED 12, BRIGHTMAGENTA 13, BRIGHTWHITE 15. Any other word is 0.
uint32_t ColorNameValue(const char* word);

// One colour line (the keyword's value) into the colour table of g_config.
void ParseColorLine(const char* text);

// The background remembered between values lives for the run;
// tests start from 0 again.
void ResetColorParser();

// The handler of COLORITEM and COLOURITEM.
void CfgColorItem();
