#pragma once
// The QWK and SOUP exchange: packets that outside tools unpack into the
// import directories are tossed into the areas, and the user's new
// messages are written as replies into the export directories, where the
// outside tools pack them. Start-up (-IMPORTSOUP, -EXPORTSOUP), the area
// list's packet menu and the semaphore files run them (InstallPacketJobs).
//
// QWK (directories and BBS entries from the QWK setup, app/qwk/qwk_setup.h):
//  - ImportQwkPacket reads CONTROL.DAT (rewriting the BBS's conference list
//    "<BBSID>.YRB" in the home directory) and MESSAGES.DAT, and tosses each
//    message into the area mapped to its conference; a conference without
//    a map goes to the bad-messages area with a first line
//    "AREA:<BBSID>_<conference>", or is skipped without one. Both files are
//    deleted afterwards. A BBS id that would name a file outside the home
//    directory refuses the packet and leaves both files; a message whose
//    blocks run past the end of MESSAGES.DAT ends the import, and the file
//    is kept as MESSAGES.BAD beside it.
//  - ExportQwkReplies writes, per BBS, the unsent messages queued by the
//    export list "yelvqwk.lst" into "<BBSID>.MSG" in the export directory.
// SOUP (directories and areas from the configuration):
//  - ImportSoupPacket reads AREAS and the message files it names into the
//    SOUP mail area or the news areas (unknown groups to the SOUP bad area).
//    An AREAS line whose prefix would name a file outside the import
//    directory is refused and its files are left alone.
//  - ExportSoupReplies appends the unsent messages queued by "yelvsoup.lst"
//    to "YELVMAIL.MSG" and "YELVNEWS.MSG" and names them in REPLIES.
// Each returns how many messages (for SOUP imports: message files) it
// imported or replies it wrote.

#include <cstdint>

uint32_t ImportQwkPacket();
uint32_t ExportQwkReplies();
// Fills the current BBS's conference numbers from its conference list file
// (every number -1 first; a missing file leaves them so).
void LoadConferenceNumbers();

uint32_t ImportSoupPacket();
uint32_t ExportSoupReplies();

// Makes the four the semaphore and area-list packet jobs.
void InstallPacketJobs();
