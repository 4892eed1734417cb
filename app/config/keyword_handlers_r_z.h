#pragma once
// The handlers from the robot names to the zone gate whose rules go beyond
// storing one value form; keyword_rows_r_z.cpp lists them in its rows. Each reads
// the reader's current value and may change it in place.

// keywords_screen.cpp: the screen and what is drawn on it.
void CfgBlankAfter();
void CfgConsolePalette();
void CfgVideoMode();
void CfgStatusLineMode();
void CfgStyleEdgeChars();
void CfgStyleBreakChars();

// keywords_system.cpp: semaphore files, file sharing, the Squish driver.
void CfgSemaphore();
void CfgFileSharing();
void CfgSquishFreeMode();
void CfgSquishScan();

// keywords_messages.cpp: taglines, tearline, templates, twit handling.
void CfgTagline();
void CfgTaglinePrefix();
void CfgTearline();
void CfgTemplate();
void CfgTwitHandling();
void CfgTwitTopic();

// keywords_names.cpp: the own names and the twits' names.
void CfgUserName();
void CfgTwitSender();

// keywords_charsets.cpp: character-set tables and names.
void CfgCharsetPair();
void CfgEscapeSetPair();
void CfgXlatExport();
void CfgXlatImport();
void CfgXlatLocal();
