#pragma once
// The command numbers that the screens act on, one list per key set. Each
// list names every command of its set once, with its number and what the
// screen does with it: the name table of the key file and the enumeration
// below are both expanded from these lists, so a command's name and number
// cannot drift apart. The screens refer to a command as cmd::NAME and look
// keys up through FindKeyCommand (app/keys/key_table.h).
//
// Number ranges: 0xFE00-0xFE06 the macro pseudo-commands (0xFE00 is MACRO,
// a macro that works in every screen; the others belong to one key set and
// mean something only in a key file); 0xFE81-0xFE98 the reader's external
// utilities 1-24; then one block per key set; 0xFFA0-0xFFA5 one do-nothing
// command per key set, which a key file binds to take a key's built-in
// effect away. "No handler" commands are accepted and bound like any other
// but do nothing.

#include "app/config/key_binding.h"

#define YELVAR_AREA_LIST_COMMANDS(X) \
  X(AREALISTMACRO, 0xFE01) /* keyboard macro of the area list (pseudo-command, key file only) */ \
  X(AREALISTLEAVE, 0xFEA0) /* leave the area list (also Esc while the list is shown as an area picker) */ \
  X(AREALISTASKQUIT, 0xFEA1) /* ask whether to quit the program */ \
  X(AREALISTBOARDNUMBERS, 0xFEA2) /* show board numbers instead of area numbers (toggle) */ \
  X(AREALISTMARKALLREAD, 0xFEA3) /* mark all messages as read in all, marked or the current areas */ \
  X(AREALISTSHELL, 0xFEA4) /* run the command interpreter */ \
  X(AREADROPMARKS, 0xFEA5) /* drop the message marks of all, marked or the current areas */ \
  X(AREAGOFIRST, 0xFEA6) /* go to the first area */ \
  X(AREAGOLAST, 0xFEA7) /* go to the last area */ \
  X(AREAGONEXT, 0xFEA8) /* go down one area */ \
  X(AREAGOPREV, 0xFEA9) /* go up one area */ \
  X(AREALISTSETHIGHWATER, 0xFEAA) /* set the high-water mark of all, marked or the current areas (menu) */ \
  X(AREASPAREAB, 0xFEAB) /* no handler */ \
  X(AREAJUMPNEXTNEW, 0xFEAC) /* go to the next area with new mail */ \
  X(AREALISTNEXTTYPEDMATCH, 0xFEAD) /* go to the next area that matches the typed text */ \
  X(AREASPAREAF, 0xFEAF) /* no handler */ \
  X(AREALISTQUIT, 0xFEB0) /* quit the program without asking */ \
  X(AREASCAN, 0xFEB1) /* scan areas (menu of scan kinds, with QWK and SOUP) */ \
  X(AREALISTPERSONALSCAN, 0xFEB2) /* scan areas for personal mail (same menu) */ \
  X(AREALISTENTERAREA, 0xFEB3) /* open the area under the bar */ \
  X(AREASELECTMASK, 0xFEB4) /* choose the current mark set (mask picker) */ \
  X(AREASOUNDSTOP, 0xFEB5) /* stop the playing sound */ \
  X(AREALISTMARKSETFLIP, 0xFEB6) /* add the area under the bar to the current mark set, or remove it */ \
  X(AREATOUCHSEMAPHORE, 0xFEB7) /* touch the configured semaphore file */ \
  X(AREAWRITELASTREAD, 0xFEB8) /* write the last-read file now */ \
  X(AREALISTRESETHIGHWATER, 0xFEB9) /* reset the high-water mark of all, marked or the current areas (menu) */ \
  X(AREALISTNOTHING, 0xFFA0) /* does nothing; binding a key to it removes the key's default effect */

#define YELVAR_EDITOR_COMMANDS(X) \
  X(EDITORKEYMACRO, 0xFE02) /* keyboard macro of the editor (pseudo-command, key file only) */ \
  X(EDITABORT, 0xFEC0) /* abort the message after confirmation */ \
  X(EDITORSETANCHOR, 0xFEC1) /* set the block anchor */ \
  X(EDITASKEXIT, 0xFEC2) /* ask whether to quit */ \
  X(EDITCLEARDELETEBUF, 0xFEC3) /* empty the undelete stack */ \
  X(EDITCLEARPASTEBUF, 0xFEC4) /* empty the paste buffer */ \
  X(EDITORCOPYBLOCK, 0xFEC5) /* copy the block into the paste buffer */ \
  X(EDITCOPYABOVECHAR, 0xFEC7) /* copy the character above the cursor */ \
  X(EDITORCUTBLOCK, 0xFEC8) /* cut the block into the paste buffer */ \
  X(EDITDELCHAR, 0xFEC9) /* delete the character under the cursor */ \
  X(EDITDELETEEOL, 0xFECA) /* delete to the end of the line */ \
  X(EDITDELLEFT, 0xFECB) /* delete the character left of the cursor */ \
  X(EDITDELLINE, 0xFECC) /* delete the line */ \
  X(EDITDELLTWORD, 0xFECD) /* delete the word left of the cursor */ \
  X(EDITDELRTWORD, 0xFECE) /* delete the word right of the cursor */ \
  X(EDITDOSSHELL, 0xFECF) /* run the command interpreter */ \
  X(EDITDUPLINE, 0xFED0) /* duplicate the line */ \
  X(EDITEXITMSG, 0xFED1) /* leave the editor */ \
  X(EDITEXPORTTEXT, 0xFED2) /* write the text to a file */ \
  X(EDITGOBEGLINE, 0xFED3) /* cursor to the start of the line */ \
  X(EDITGOBOTLINE, 0xFED4) /* cursor to the bottom line of the window */ \
  X(EDITGOBOTMSG, 0xFED5) /* cursor to the end of the message */ \
  X(EDITGODOWN, 0xFED6) /* cursor down */ \
  X(EDITGOEOL, 0xFED7) /* cursor to the end of the line */ \
  X(EDITGOLEFT, 0xFED8) /* cursor left */ \
  X(EDITGOPGDN, 0xFED9) /* page down */ \
  X(EDITGOPGUP, 0xFEDA) /* page up */ \
  X(EDITGORIGHT, 0xFEDB) /* cursor right */ \
  X(EDITGOTOPLINE, 0xFEDC) /* cursor to the top line of the window */ \
  X(EDITGOTOPMSG, 0xFEDD) /* cursor to the start of the message */ \
  X(EDITGOUP, 0xFEDE) /* cursor up */ \
  X(EDITGOWORDLEFT, 0xFEDF) /* cursor one word left */ \
  X(EDITGOWORDRIGHT, 0xFEE0) /* cursor one word right */ \
  X(EDITHEADER, 0xFEE1) /* edit the message header */ \
  X(EDITIMPORTQUOTEBUF, 0xFEE2) /* insert the quote-buffer file */ \
  X(EDITIMPORTTEXT, 0xFEE3) /* import text (menu of import kinds) */ \
  X(EDITSPAREE4, 0xFEE4) /* no handler */ \
  X(EDITLOADFILE, 0xFEE5) /* load the editor file */ \
  X(EDITLOOKUPCURSOR, 0xFEE6) /* nodelist lookup of the word at the cursor */ \
  X(EDITLOOKUPDEST, 0xFEE7) /* nodelist lookup of the destination */ \
  X(EDITLOOKUPORIG, 0xFEE8) /* nodelist lookup of the origin */ \
  X(EDITSPAREE9, 0xFEE9) /* no handler */ \
  X(EDITSPAREEA, 0xFEEA) /* no handler */ \
  X(EDITNEWLINE, 0xFEEB) /* break the line (Enter) */ \
  X(EDITORPASTEBLOCK, 0xFEEC) /* insert the paste buffer above the line */ \
  X(EDITQUITNOW, 0xFEED) /* quit without asking (save or discard by configuration) */ \
  X(EDITREFLOW, 0xFEEE) /* reflow the paragraph */ \
  X(EDITSAVEFILE, 0xFEEF) /* write the recovery file now */ \
  X(EDITSAVEMSG, 0xFEF0) /* save the message */ \
  X(EDITSOUNDSTOP, 0xFEF1) /* stop the playing sound */ \
  X(EDITSPELLCHECK, 0xFEF2) /* run the spell checker */ \
  X(EDITTAB, 0xFEF3) /* tabulator */ \
  X(EDITTABREVERSE, 0xFEF4) /* tabulator backwards */ \
  X(EDITTOGGLECASE, 0xFEF5) /* toggle the case of the character under the cursor */ \
  X(EDITTOGGLEINSERT, 0xFEF6) /* toggle insert mode */ \
  X(EDITTOLOWER, 0xFEF7) /* character under the cursor to lower case */ \
  X(EDITTOUPPER, 0xFEF8) /* character under the cursor to upper case */ \
  X(EDITUNDELETE, 0xFEF9) /* insert the last deleted line */ \
  X(EDITORDROPQUOTESBELOW, 0xFEFA) /* delete the quote and blank lines below the cursor */ \
  X(EDITORNOTHING, 0xFFA1) /* does nothing; binding a key to it removes the key's default effect */

#define YELVAR_MSG_LIST_COMMANDS(X) \
  X(MSGLISTKEYMACRO, 0xFE04) /* keyboard macro of the message and thread lists (pseudo-command, key file only) */ \
  X(MSGLISTLEAVE, 0xFF10) /* leave the list */ \
  X(MSGLISTASKQUIT, 0xFF11) /* ask whether to quit the program */ \
  X(MSGLISTSHELL, 0xFF12) /* run the command interpreter */ \
  X(LISTGOBOOKMARK, 0xFF13) /* go to the bookmarked message */ \
  X(LISTGOFIRST, 0xFF14) /* go to the first message */ \
  X(LISTGOLAST, 0xFF15) /* go to the last message */ \
  X(LISTGONEXT, 0xFF16) /* go down one message */ \
  X(LISTGOPREV, 0xFF17) /* go up one message */ \
  X(MSGLISTMARKMENU, 0xFF19) /* mark messages (marking menu) from the message under the bar */ \
  X(LISTSPARE1A, 0xFF1A) /* no handler */ \
  X(MSGLISTQUIT, 0xFF1B) /* quit the program without asking */ \
  X(MSGLISTOPENMESSAGE, 0xFF1C) /* open the message under the bar */ \
  X(MSGLISTBOOKMARKFLIP, 0xFF1D) /* set or clear the bookmark on the message under the bar */ \
  X(MSGLISTLAYOUTCYCLE, 0xFF1E) /* cycle the list layout (four column layouts) */ \
  X(MSGLISTMARKFLIP, 0xFF1F) /* mark or unmark the message under the bar */ \
  X(MSGLISTSUBJECTWIDTHFLIP, 0xFF20) /* switch the second list display option */ \
  X(MSGLISTNOTHING, 0xFFA3) /* does nothing; binding a key to it removes the key's default effect */

#define YELVAR_NODELIST_COMMANDS(X) \
  X(NODEBROWSERKEYMACRO, 0xFE05) /* keyboard macro of the nodelist browser (pseudo-command, key file only) */ \
  X(NODEBROWSERLEAVE, 0xFF30) /* leave the browser */ \
  X(NODEBROWSERASKQUIT, 0xFF31) /* ask whether to quit the program */ \
  X(NODEBROWSERSHELL, 0xFF32) /* run the command interpreter */ \
  X(NODEGOFIRST, 0xFF33) /* go to the first entry */ \
  X(NODEGOLAST, 0xFF34) /* go to the last entry */ \
  X(NODEGONEXT, 0xFF35) /* go down one entry */ \
  X(NODEGOPREV, 0xFF36) /* go up one entry */ \
  X(NODESPARE37, 0xFF37) /* no handler */ \
  X(NODESPARE38, 0xFF38) /* no handler */ \
  X(NODEBROWSERQUIT, 0xFF39) /* quit the program without asking */ \
  X(NODEBROWSERTAKE, 0xFF3A) /* take the entry under the bar */ \
  X(NODEBROWSERNOTHING, 0xFFA4) /* does nothing; binding a key to it removes the key's default effect */

#define YELVAR_READER_COMMANDS(X) \
  X(READERKEYMACRO, 0xFE06) /* keyboard macro of the reader (pseudo-command, key file only) */ \
  X(READEXTUTIL01, 0xFE81) /* run external utility 1 */ \
  X(READEXTUTIL02, 0xFE82) /* run external utility 2 */ \
  X(READEXTUTIL03, 0xFE83) /* run external utility 3 */ \
  X(READEXTUTIL04, 0xFE84) /* run external utility 4 */ \
  X(READEXTUTIL05, 0xFE85) /* run external utility 5 */ \
  X(READEXTUTIL06, 0xFE86) /* run external utility 6 */ \
  X(READEXTUTIL07, 0xFE87) /* run external utility 7 */ \
  X(READEXTUTIL08, 0xFE88) /* run external utility 8 */ \
  X(READEXTUTIL09, 0xFE89) /* run external utility 9 */ \
  X(READEXTUTIL10, 0xFE8A) /* run external utility 10 */ \
  X(READEXTUTIL11, 0xFE8B) /* run external utility 11 */ \
  X(READEXTUTIL12, 0xFE8C) /* run external utility 12 */ \
  X(READEXTUTIL13, 0xFE8D) /* run external utility 13 */ \
  X(READEXTUTIL14, 0xFE8E) /* run external utility 14 */ \
  X(READEXTUTIL15, 0xFE8F) /* run external utility 15 */ \
  X(READEXTUTIL16, 0xFE90) /* run external utility 16 */ \
  X(READEXTUTIL17, 0xFE91) /* run external utility 17 */ \
  X(READEXTUTIL18, 0xFE92) /* run external utility 18 */ \
  X(READEXTUTIL19, 0xFE93) /* run external utility 19 */ \
  X(READEXTUTIL20, 0xFE94) /* run external utility 20 */ \
  X(READEXTUTIL21, 0xFE95) /* run external utility 21 */ \
  X(READEXTUTIL22, 0xFE96) /* run external utility 22 */ \
  X(READEXTUTIL23, 0xFE97) /* run external utility 23 */ \
  X(READEXTUTIL24, 0xFE98) /* run external utility 24 */ \
  X(READERSENDERTOBOOK, 0xFF40) /* add the sender to the address book */ \
  X(READERASKQUIT, 0xFF41) /* ask whether to quit the program */ \
  X(READERPICKADDRESS, 0xFF42) /* choose the area's own address */ \
  X(READEREDITATTRIBUTES, 0xFF43) /* change the message attributes */ \
  X(READSPARE44, 0xFF44) /* no handler */ \
  X(READSPARE45, 0xFF45) /* no handler */ \
  X(READEREDITMESSAGE, 0xFF46) /* change the message */ \
  X(READERPICKORIGIN, 0xFF47) /* choose the area's origin */ \
  X(READERPICKTAGLINE, 0xFF48) /* choose the area's tagline */ \
  X(READERPICKTEMPLATE, 0xFF49) /* choose the area's template */ \
  X(READERPICKUSERNAME, 0xFF4A) /* choose the user name */ \
  X(READERPICKIMPORTCHARSET, 0xFF4B) /* choose the import character set */ \
  X(READERCOMMENT, 0xFF4C) /* comment (reply to the recipient) */ \
  X(READERCOPYMOVESEND, 0xFF4D) /* copy, move or forward messages */ \
  X(READERMARGINNARROWER, 0xFF4E) /* narrow the display margin */ \
  X(READERDELETE, 0xFF4F) /* delete messages */ \
  X(READERSHELL, 0xFF50) /* run the command interpreter */ \
  X(READSPARE51, 0xFF51) /* does nothing */ \
  X(READRENUMBER, 0xFF52) /* renumber the area */ \
  X(READERREQUESTFILES, 0xFF53) /* request files named in the message */ \
  X(READERFINDEVERYWHERE, 0xFF54) /* search header and text */ \
  X(READERFINDINHEADER, 0xFF55) /* search the header */ \
  X(READGOBOOKMARK, 0xFF56) /* go to the bookmarked message */ \
  X(READGOFIRSTMSG, 0xFF57) /* go to the first message */ \
  X(READGOLASTMSG, 0xFF58) /* go to the last message */ \
  X(READGOMSGNO, 0xFF59) /* go to a message number (also any digit key) */ \
  X(READGONEXTAREA, 0xFF5A) /* go to the next area */ \
  X(READGONEXTMSG, 0xFF5B) /* go to the next message */ \
  X(READGONEXTUNREAD, 0xFF5C) /* go to the next unread message */ \
  X(READGOPREVAREA, 0xFF5D) /* go to the previous area */ \
  X(READGOPREVMSG, 0xFF5E) /* go to the previous message */ \
  X(READGOPREVUNREAD, 0xFF5F) /* go to the previous unread message */ \
  X(READGOREPLIES, 0xFF60) /* choose among the replies of the message */ \
  X(READGOREPLYFIRST, 0xFF61) /* go to the first reply */ \
  X(READGOREPLYNEXT, 0xFF62) /* go to the next reply to the same message */ \
  X(READGOREPLYORIG, 0xFF63) /* go to the message replied to */ \
  X(READERMARGINWIDER, 0xFF64) /* widen the display margin */ \
  X(READERBROWSEDESTINATION, 0xFF65) /* nodelist browser at the destination */ \
  X(READERLOOKUPSENDER, 0xFF66) /* nodelist lookup of the origin */ \
  X(READERPULLDOWNMENU, 0xFF67) /* pull-down main menu */ \
  X(READUSERLIST, 0xFF68) /* user list */ \
  X(READERMARKMENU, 0xFF69) /* marking menu */ \
  X(READSPARE6A, 0xFF6A) /* no handler */ \
  X(READERLISTMESSAGES, 0xFF6B) /* message list */ \
  X(READPATHREPORT, 0xFF6C) /* PATH report */ \
  X(READCOMMENTINAREA, 0xFF6D) /* comment in another area */ \
  X(READQUOTEINAREA, 0xFF6E) /* quote-reply in another area */ \
  X(READERPAGEORNEXT, 0xFF6F) /* page forward, at the end go to the next message */ \
  X(READERTEXTEND, 0xFF70) /* show the last page of the text */ \
  X(READERTEXTSTART, 0xFF71) /* show the first page of the text */ \
  X(READERSCROLLDOWN, 0xFF72) /* scroll the text forward one line */ \
  X(READERSCROLLUP, 0xFF73) /* scroll the text back one line */ \
  X(READERPAGEDOWN, 0xFF74) /* page forward */ \
  X(READERPAGEUP, 0xFF75) /* page back */ \
  X(READERCHOOSEAREA, 0xFF76) /* choose another area (area list) */ \
  X(READERWRITENEW, 0xFF77) /* write a new message */ \
  X(READERQUIT, 0xFF78) /* quit the program without asking */ \
  X(READERTOQUOTEFILE, 0xFF79) /* write the message to the quote-buffer file */ \
  X(READERQUOTEREPLY, 0xFF7A) /* quote-reply */ \
  X(READERREPLY, 0xFF7B) /* reply */ \
  X(READERSEARCHFORM, 0xFF7C) /* advanced search form */ \
  X(READSOUNDSTOP, 0xFF7D) /* stop the playing sound */ \
  X(READSPARE7E, 0xFF7E) /* no handler */ \
  X(READERTHREADLIST, 0xFF7F) /* thread list */ \
  X(READERBOOKMARKFLIP, 0xFF80) /* set or clear the bookmark */ \
  X(READERHEXDUMPFLIP, 0xFF81) /* show the message as a hex dump (toggle) */ \
  X(READERHIDDENFLIP, 0xFF82) /* show hidden lines (toggle) */ \
  X(READERHIDDENANDCONTROLFLIP, 0xFF83) /* show hidden lines and kludges together (toggle) */ \
  X(READERCONTROLLINESFLIP, 0xFF84) /* show kludges (toggle) */ \
  X(READERMARKFLIP, 0xFF85) /* mark or unmark the message */ \
  X(READERMARKEDONLYFLIP, 0xFF86) /* read only marked messages (toggle) */ \
  X(READERSCROLLBARFLIP, 0xFF87) /* show the scroll bar (toggle) */ \
  X(READERQUOTESFLIP, 0xFF88) /* show quotes (toggle) */ \
  X(READERREALNUMBERSFLIP, 0xFF89) /* show real message numbers (toggle) */ \
  X(READERROT13FLIP, 0xFF8A) /* show the text ROT13-decoded (toggle) */ \
  X(READERSTYLECODESFLIP, 0xFF8B) /* show style codes (toggle) */ \
  X(READERTWITCYCLE, 0xFF8C) /* twit handling (cycle) */ \
  X(READERTOUCHFIRSTSEMAPHORE, 0xFF8D) /* touch the first semaphore file */ \
  X(READERSEMAPHOREMENU, 0xFF8E) /* touch a semaphore file (menu) */ \
  X(READADDRESSBOOK, 0xFF8F) /* browse the address book */ \
  X(READERDECODEUU, 0xFF90) /* uudecode the message */ \
  X(READERWRITEOUT, 0xFF91) /* write messages to a file or the printer */ \
  X(READERREDRAWONLY, 0xFFA5) /* redraw only; binding a key to it removes the key's default effect */

#define YELVAR_FILE_SELECTOR_COMMANDS(X) \
  X(FILEPICKERKEYMACRO, 0xFE03) /* keyboard macro of the file selector (pseudo-command, key file only) */ \
  X(FILEPICKERLEAVE, 0xFF00) /* leave the selector without files */ \
  X(FILEPICKERASKQUIT, 0xFF01) /* ask whether to quit the program */ \
  X(FILEPICKERSHELL, 0xFF02) /* run the command interpreter */ \
  X(FILEGOFIRST, 0xFF03) /* go to the first file */ \
  X(FILEGOLAST, 0xFF04) /* go to the last file */ \
  X(FILEGONEXT, 0xFF05) /* go down one file */ \
  X(FILEGOPREV, 0xFF06) /* go up one file */ \
  X(FILEPICKERMARK, 0xFF07) /* mark the file under the bar */ \
  X(FILEPICKERMARKALL, 0xFF08) /* mark all files */ \
  X(FILESPARE09, 0xFF09) /* no handler */ \
  X(FILEPICKERQUIT, 0xFF0A) /* quit the program without asking */ \
  X(FILEPICKERTAKE, 0xFF0B) /* take the marked files (or the one under the bar when none is marked) */ \
  X(FILEPICKERMARKFLIP, 0xFF0C) /* mark or unmark the file under the bar */ \
  X(FILEPICKERUNMARK, 0xFF0E) /* unmark the file under the bar */ \
  X(FILEPICKERUNMARKALL, 0xFF0F) /* unmark all files */ \
  X(FILEPICKERNOTHING, 0xFFA2) /* does nothing; binding a key to it removes the key's default effect */

// Every list with the key set its commands belong to: X(list, key set).
#define YELVAR_COMMAND_LISTS(X)                    \
  X(YELVAR_AREA_LIST_COMMANDS, kKeySetAreaList)    \
  X(YELVAR_EDITOR_COMMANDS, kKeySetEditor)         \
  X(YELVAR_MSG_LIST_COMMANDS, kKeySetMsgList)      \
  X(YELVAR_NODELIST_COMMANDS, kKeySetNodelist)     \
  X(YELVAR_READER_COMMANDS, kKeySetReader)         \
  X(YELVAR_FILE_SELECTOR_COMMANDS, kKeySetFileSelector)

namespace cmd {
// The macro pseudo-command that works in every screen (key set none).
constexpr CommandId MACRO = 0xFE00;

#define YELVAR_COMMAND_ENUMERATOR(name, value) name = value,
#define YELVAR_COMMAND_LIST_ENUMERATORS(list, set) list(YELVAR_COMMAND_ENUMERATOR)
enum : CommandId { YELVAR_COMMAND_LISTS(YELVAR_COMMAND_LIST_ENUMERATORS) };
#undef YELVAR_COMMAND_LIST_ENUMERATORS
#undef YELVAR_COMMAND_ENUMERATOR
}  // namespace cmd

// The macro pseudo-commands: MACRO and one per key set.
constexpr CommandId kFirstMacroCommand = 0xFE00;
constexpr CommandId kLastMacroCommand = 0xFE06;
constexpr bool IsMacroCommand(CommandId id) { return id >= kFirstMacroCommand && id <= kLastMacroCommand; }
