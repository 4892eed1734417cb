#pragma once
// The entries of the configuration record's lists. Each list is filled by
// the keyword named beside its entry; the sizes are those of the entries'
// stored form in the configuration cache, which writes them field by field.

#include <cstddef>
#include <cstdint>

#include "yall/ftnaddr.h"
#include "ymb3/msgattr.h"

// An entry that is one text of at most N - 1 characters.
template <size_t N>
struct ConfigText {
  char text[N];
};

using EchoPattern = ConfigText<81>;       // AREAEXCLUDE, AREAINCLUDE, AREASCAN, ... (81)
using ArchiveExtension = ConfigText<5>;   // FREQARCHIVES (5), ".ZIP"
using GifName = ConfigText<9>;            // GIF (9)
using KludgeName = ConfigText<40>;        // EXTRACONTROLNAME (40)
using OriginText = ConfigText<64>;        // ORIGIN (64)
using RobotName = ConfigText<36>;         // MAILROBOT (36)
using Tagline = ConfigText<76>;           // TAGLINE (76)
using TwitSubject = ConfigText<128>;      // TWITTOPIC (128)

// ADDRESS, AKA (51): the first entry is the primary address.
struct AkaEntry {
  ftn_node_address address;
  char domain[41];
  uint16_t aka_number;  // the number written after a comma; 0 when none
};

// HEADERSHORTCUT (292).
struct AddressMacro {
  char name[20];
  char to_name[128];
  ftn_node_address address;
  char subject[128];
  msg_attribute_set attributes;
};

// OWNADDRESSRULE (16): destination pattern (0xFFFE fields match anything)
// and the own address to use for it.
struct AkaMatchRule {
  ftn_node_address pattern;
  ftn_node_address aka;
};

// AREAALIAS (162).
struct EchoAlias {
  char from[81];
  char to[81];
};

// EXTERNALTOOL (264).
struct ExternalUtility {
  uint32_t number;
  uint32_t options;
  char command[256];
};

// FILESHORTNAME (269).
struct FileAlias {
  char name[9];
  char file[260];
};

// FREQROUTE (16): requests for from go to to.
struct FreqRoute {
  ftn_node_address from;
  ftn_node_address to;
};

// MAILLISTAREA, MAILINGLISTNAMED (338).
struct MailingListEntry {
  char echoid[81];
  char list_address[128];
  char list_name[128];
  uint8_t kind;  // 0 MAILLISTAREA, 1 MAILINGLISTNAMED
};

// PATHTRANSLATION (256): prefix pairs.
// Each prefix holds a whole path: a prefix cut short maps a path into
// another directory.
struct PathMapping {
  char from[260];
  char to[260];
};

// USERNAME, SYSOP and TWITSENDER (44): every address field 0xFFFE when the
// line gives no address.
struct UserName {
  char name[36];
  ftn_node_address address;
};
using TwitName = UserName;

// TEMPLATE (313): the address is all zero when none is given.
struct TemplateEntry {
  char file[260];
  char description[45];
  ftn_node_address address;
};

// CHARSETPAIR, CHARSET and ESCAPESETPAIR (38): file is a tracked copy of the
// source file's path, freed once the compiled file has been written (and at
// the latest with the list).
struct CharsetTableEntry {
  char from[17];
  char to[17];
  char* file;
};

// The printer's byte strings: a length and up to 79 bytes.
struct PrinterCodes {
  uint8_t length;
  char bytes[79];
};
