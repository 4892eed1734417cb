#pragma once
// The handlers of the keywords from the event sounds to the keyboard
// keywords whose rules go beyond storing one value; their rows are in
// keyword_rows_e_k.cpp. SOUNDFOREVENT and FREQARCHIVES, which other parts call
// directly, are declared in keyword_handlers.h.

// keywords_utilities.cpp: external utilities and their option words.
void CfgToolOptions();
void CfgExternalTool();

// keywords_files.cpp: file aliases, watched files and the file names
// with a compiled form.
void CfgFileShortName();
void CfgFileWatch();
void CfgYelvHelp();
void CfgYelvKeys();
void CfgYelvLang();
void CfgYelvRand();
void CfgYelvXlat();

// keywords_freq.cpp: file-request routes and options.
void CfgFreqRoute();
void CfgFreqMode();

// keywords_gateway.cpp: the Internet gate and the servers.
void CfgMailGateway();
void CfgServerNames();

// keywords_message_text.cpp: invalidation strings, GIF names, import lines.
void CfgDefuseStrings();
void CfgGif();

// keywords_console.cpp: colours and keyboard.
void CfgBrightBackgrounds();
void CfgKeyboardPolling();
void CfgStartupKeys();
