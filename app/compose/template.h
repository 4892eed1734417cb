#pragma once
// Templates: the text file that gives a new message its first text
// (greeting, attribution line, quoted text, forwarding note, signature) and
// the trailer. ProcessTemplate reads the file line by line, keeps the lines
// whose conditions fit the composition mode and the area, carries out its
// command lines, expands the @-tokens of the rest (app/text/tokens.h) and
// makes the result the message's raw text.
//
// A template line may begin with conditions, "@" and a word each, case
// ignored, matched as a prefix in this order: forward, changed, net, echo,
// local, moved, new, reply, quoted, comment, quotebuf. A line whose
// conditions all hold is kept without them; in change mode only lines
// marked "@changed" are kept, in quote-buffer mode only lines marked
// "@quotebuf". "@moved" holds when the message is written in another area
// than the source message (and not because the source's AREA or FWDAREA
// line named this area). A command ends the scan of a line and takes the
// rest as its argument (tokens expanded): attrib, spellchecker, setsubj,
// setfrom, setto (each only when the field is blank), forcesubj, forcefrom,
// forceto, xlatexport, loadlanguage, random (a paragraph of a random-text
// file, "RANDOM.TXT" by default, through its ".mdx" index), quote (the
// source quoted, in the quote, quote-buffer and comment modes), include (a
// file, in the template directory unless a path is given) and message (the
// source's text, in the forward and change modes). In quote-buffer mode only
// loadlanguage and quote are carried out. A line whose first character
// after blanks is ";" is a comment; "@@" is an "@". "@position" is neither:
// it stays and marks the line the editor starts on.
//
// The template file: the given one, or with the template-by-destination
// switch the first configured template whose address pattern matches the
// destination; a name without a directory is taken in the template
// directory; a file that does not exist gives way to the template chosen in
// the picker, and when that does not exist either, the built-in default
// template is written to a unique temporary file of the template directory
// ("YLVTPL" and six unique characters), used and deleted again. A file that
// exists but cannot be opened is the Open fatal exit.
//
// New netmail to a robot (a configured robot name in the to-name) gets no
// template: only the program's tearline text (language slot 317), and the
// hard-return-marker switch of the editor settings is cleared (the message
// maker restores it).

#include <cstdint>

class Area;
struct MsgRecord;

// mode: the ComposeMode (app/area/area_context.h). message: the message
// being written, whose raw text is replaced. source: the message answered,
// forwarded or changed (the message itself for a new one); its visible-line
// array is quoted or copied, and its lines lose trailing blanks and, where
// they are quoted or forwarded, their tearline and origin marks.
// template_file: the area context's template file. area_id: the number of
// the source message's area. area: the area the message is written in.
// Except in the change and quote-buffer modes the trailer follows the
// template: the tagline (with the context's tagline switch), the tearline
// (bit 1 of the context's trailer setting) and the origin line (bit 2).
// Returns 1 when a command changed the header (attributes, subject, names,
// language), else 0.
int ProcessTemplate(int32_t mode, MsgRecord& message, MsgRecord& source, const char* template_file,
                    uint32_t area_id, Area& area);
