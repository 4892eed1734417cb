/*
 * Keeps the texts in one macro list that is expanded twice with different row macros: here into
 * the enumerators of LangId and in language_table.cpp into the array kLanguageRows. Because both
 * expansions walk the same list, an enumerator's value is the index of its row without a number
 * being written by hand. The numbers in front of the rows are comments and have no effect. The
 * slots in language_strings.cpp follow this order too, while the sorted entries and the compiled
 * file go by checksum. Adding a row also means raising kLanguageSlots and naming the new last row
 * in the assertion below it.
 */
#pragma once
// The built-in language table: every text the program shows on screen, one
// row per slot, in slot order. Each row gives the identifier under which a
// language file replaces the text and the English default, as stored:
// leading and trailing blanks belong to the text, menu items begin with
// their hot key, "%s"-style fields are filled by the caller and "%d %b %y"-
// style texts are formats of the date formatter. Rows 0-37 are the day and
// month names the date formatter uses (short days Sunday first, full days,
// short months, full months).
//
// A row's position is its slot number, by which the rest of the program
// reads the text (LangId below names the positions), so rows are never
// reordered or removed; a new text is a new row at the end. A language file
// names a row by the keyword checksum of its upper-cased identifier, which
// is computed from the identifier at build time (language_table.cpp checks
// that no two rows share one).

#include <cstdint>

// ROW(identifier, default text), in slot order; the slot number stands before
// each row.
#define YELVAR_LANGUAGE_ROWS(ROW) \
  /*   0 */ ROW(SUN, "Sun")                                                                                      \
  /*   1 */ ROW(MON, "Mon")                                                                                      \
  /*   2 */ ROW(TUE, "Tue")                                                                                      \
  /*   3 */ ROW(WED, "Wed")                                                                                      \
  /*   4 */ ROW(THU, "Thu")                                                                                      \
  /*   5 */ ROW(FRI, "Fri")                                                                                      \
  /*   6 */ ROW(SAT, "Sat")                                                                                      \
  /*   7 */ ROW(SUNDAY, "Sunday")                                                                                \
  /*   8 */ ROW(MONDAY, "Monday")                                                                                \
  /*   9 */ ROW(TUESDAY, "Tuesday")                                                                              \
  /*  10 */ ROW(WEDNESDAY, "Wednesday")                                                                          \
  /*  11 */ ROW(THURSDAY, "Thursday")                                                                            \
  /*  12 */ ROW(FRIDAY, "Friday")                                                                                \
  /*  13 */ ROW(SATURDAY, "Saturday")                                                                            \
  /*  14 */ ROW(JAN, "Jan")                                                                                      \
  /*  15 */ ROW(FEB, "Feb")                                                                                      \
  /*  16 */ ROW(MAR, "Mar")                                                                                      \
  /*  17 */ ROW(APR, "Apr")                                                                                      \
  /*  18 */ ROW(MAYSHORT, "May")                                                                                 \
  /*  19 */ ROW(JUN, "Jun")                                                                                      \
  /*  20 */ ROW(JUL, "Jul")                                                                                      \
  /*  21 */ ROW(AUG, "Aug")                                                                                      \
  /*  22 */ ROW(SEP, "Sep")                                                                                      \
  /*  23 */ ROW(OCT, "Oct")                                                                                      \
  /*  24 */ ROW(NOV, "Nov")                                                                                      \
  /*  25 */ ROW(DEC, "Dec")                                                                                      \
  /*  26 */ ROW(JANUARY, "January")                                                                              \
  /*  27 */ ROW(FEBRUARY, "February")                                                                            \
  /*  28 */ ROW(MARCH, "March")                                                                                  \
  /*  29 */ ROW(APRIL, "April")                                                                                  \
  /*  30 */ ROW(MAYLONG, "May")                                                                                  \
  /*  31 */ ROW(JUNE, "June")                                                                                    \
  /*  32 */ ROW(JULY, "July")                                                                                    \
  /*  33 */ ROW(AUGUST, "August")                                                                                \
  /*  34 */ ROW(SEPTEMBER, "September")                                                                          \
  /*  35 */ ROW(OCTOBER, "October")                                                                              \
  /*  36 */ ROW(NOVEMBER, "November")                                                                            \
  /*  37 */ ROW(DECEMBER, "December")                                                                            \
  /*  38 */ ROW(IMPORTFILE, "Import File")                                                                       \
  /*  39 */ ROW(IMPORTWHICHFILE, " Import which file? ")                                                         \
  /*  40 */ ROW(IMPORTTITLE, " Import ")                                                                         \
  /*  41 */ ROW(IMPORTMENU, " Import ")                                                                          \
  /*  42 */ ROW(FILEASTEXT, "T File as Text   ")                                                                 \
  /*  43 */ ROW(FILEASQUOTE, "Q File as Quote  ")                                                                \
  /*  44 */ ROW(BINARYASUUE, "U Binary as UUE  ")                                                                \
  /*  45 */ ROW(BINARYASMIME, "M Binary as MIME ")                                                               \
  /*  46 */ ROW(FROMCLIPBOARD, "C From Clipboard ")                                                              \
  /*  47 */ ROW(USECHARSET, "s Use Charset..  ")                                                                 \
  /*  48 */ ROW(NOTHINGQUIT, "N Nothing / Quit ")                                                                \
  /*  49 */ ROW(IMPORTINGFROM, "Importing from %s")                                                              \
  /*  50 */ ROW(EXPORTFILE, "Export File")                                                                       \
  /*  51 */ ROW(EXPORTTOWHATFILE, " Export to what file? ")                                                      \
  /*  52 */ ROW(EXPORTINGTO, "Exporting to %s")                                                                  \
  /*  53 */ ROW(EDITSTATUS, "Edit %i,%i. %s")                                                                    \
  /*  54 */ ROW(SELECTFILES, "Select Files")                                                                     \
  /*  55 */ ROW(SELECTEDFILES, "Selected Files      ")                                                           \
  /*  56 */ ROW(BYTES1, "         Bytes      ")                                                                  \
  /*  57 */ ROW(TOTALFILES, "Total    Files      ")                                                              \
  /*  58 */ ROW(BYTES2, "         Bytes      ")                                                                  \
  /*  59 */ ROW(SCANNINGDIRECTORY, "             Scanning Directory             ")                               \
  /*  60 */ ROW(NOFILESFOUND, "             * NO FILES FOUND *             ")                                    \
  /*  61 */ ROW(PRESSANYKEYTOCONTINUE, "Press any key to continue")                                              \
  /*  62 */ ROW(AREACOLUMN, "Area")                                                                              \
  /*  63 */ ROW(DESCCOLUMN, "Description")                                                                       \
  /*  64 */ ROW(MSGSCOLUMN, "Msgs")                                                                              \
  /*  65 */ ROW(LASTCOLUMN, "Last")                                                                              \
  /*  66 */ ROW(ECHOIDCOLUMN, "EchoID")                                                                          \
  /*  67 */ ROW(UNREADWORD, "unread")                                                                            \
  /*  68 */ ROW(SCANAREAS, " Scan Areas ")                                                                       \
  /*  69 */ ROW(SCANALL, "A Scan All       ")                                                                    \
  /*  70 */ ROW(SCANMARKED, "M Scan Marked    ")                                                                 \
  /*  71 */ ROW(SCANCURRENT, "C Scan Current   ")                                                                \
  /*  72 */ ROW(SCANMATCHING, "t Scan Matching  ")                                                               \
  /*  73 */ ROW(SCANUNSCANNED, "U Scan Unscanned ")                                                              \
  /*  74 */ ROW(NOSCANESC, "N No Scan  / ESC ")                                                                  \
  /*  75 */ ROW(HEATAREAS, " Heat Areas ")                                                                       \
  /*  76 */ ROW(HEATALL, "A Heat All      ")                                                                     \
  /*  77 */ ROW(HEATMARKED, "M Heat Marked   ")                                                                  \
  /*  78 */ ROW(HEATCURRENT, "C Heat Current  ")                                                                 \
  /*  79 */ ROW(NOHEATESC, "N No Heat / ESC ")                                                                   \
  /*  80 */ ROW(ZAPAREAS, " Zap Areas ")                                                                         \
  /*  81 */ ROW(ZAPALL, "A Zap All      ")                                                                       \
  /*  82 */ ROW(ZAPMARKED, "M Zap Marked   ")                                                                    \
  /*  83 */ ROW(ZAPCURRENT, "C Zap Current  ")                                                                   \
  /*  84 */ ROW(NOZAPESC, "N No Zap / ESC ")                                                                     \
  /*  85 */ ROW(SHELLBANNER, "Yelvar Shell. Type EXIT To Return.")                                               \
  /*  86 */ ROW(SCANNINGAREA, " Scanning Area:")                                                                 \
  /*  87 */ ROW(SEARCHINGFOR, " Searching for")                                                                  \
  /*  88 */ ROW(READINGMSGOF, "Reading Msg %u of %u")                                                            \
  /*  89 */ ROW(OUTOFMEMORY, "Out of memory!")                                                                   \
  /*  90 */ ROW(HEXDUMPOFMESSAGEHEADER, "Hexdump of message header:")                                            \
  /*  91 */ ROW(HEXDUMPOFMESSAGETEXT, "Hexdump of message text:")                                                \
  /*  92 */ ROW(RENUMBERING, "Renumbering")                                                                      \
  /*  93 */ ROW(LOCKED, " (locked)")                                                                             \
  /*  94 */ ROW(MESSAGESRENUMBEREDPRES, "Messages Renumbered - Press Key")                                       \
  /*  95 */ ROW(EMPTYTEXT, "")                                                                                   \
  /*  96 */ ROW(WAIT, " Wait ")                                                                                  \
  /*  97 */ ROW(GENERATINGHEXDUMPPLEAS, " Generating Hexdump - Please Wait ")                                    \
  /*  98 */ ROW(PROCESSINGCARBONCOPIES, "Processing Carbon Copies")                                              \
  /*  99 */ ROW(CCOF, "CC: %s of %u:%u/%u.%u")                                                                   \
  /* 100 */ ROW(SELECTCARBONCOPYDESTIN, "Select Carbon Copy Destination")                                        \
  /* 101 */ ROW(NAMEANDADDRESS, "%s  %u:%u/%u.%u")                                                               \
  /* 102 */ ROW(DELETEORIGINAL, " Delete Original? ")                                                            \
  /* 103 */ ROW(YESPLEASE1, "Y       Yes Please.      ")                                                         \
  /* 104 */ ROW(NO1, "N           No!          ")                                                                \
  /* 105 */ ROW(DROPTHISMSG, " Drop This Msg? ")                                                                 \
  /* 106 */ ROW(YESPLEASE2, "Y       Yes Please.      ")                                                         \
  /* 107 */ ROW(NO2, "N           No!          ")                                                                \
  /* 108 */ ROW(SENDVIAZONEGATE, " Send via ZoneGate? ")                                                         \
  /* 109 */ ROW(YESPLEASE3, "Y       Yes Please.      ")                                                         \
  /* 110 */ ROW(NO3, "N           No!          ")                                                                \
  /* 111 */ ROW(YOURMSGCONTAINSQUOTES, "Your Msg Contains %i%% Quotes%s")                                        \
  /* 112 */ ROW(SAVETHESELINES, " Save these %i lines? ")                                                        \
  /* 113 */ ROW(YESITSGREATSTUFF, "Y Yes, it's great stuff ")                                                    \
  /* 114 */ ROW(NODROPITESC, "N No, drop it..   / ESC ")                                                         \
  /* 115 */ ROW(CONTINUEWRITING, "C Continue writing      ")                                                     \
  /* 116 */ ROW(ROT13CRYPTING, "R ROT13 Crypting        ")                                                       \
  /* 117 */ ROW(CHANGEATTRIBUTES, "A Change Attributes     ")                                                    \
  /* 118 */ ROW(CHANGEORIGIN, "O Change Origin         ")                                                        \
  /* 119 */ ROW(VIEWTHEMESSAGE, "V View the message      ")                                                      \
  /* 120 */ ROW(SELECTDESTINATIONNODE, "Select Destination Node")                                                \
  /* 121 */ ROW(ATTACHFILES, " Attach Files ")                                                                   \
  /* 122 */ ROW(UPDATEREQUESTFILES, " Update Request Files ")                                                    \
  /* 123 */ ROW(EDITHEADERDATA, "Edit Header Data")                                                              \
  /* 124 */ ROW(EDITING, " Editing ")                                                                            \
  /* 125 */ ROW(INTERNALEDITOR, "I Internal Editor ")                                                            \
  /* 126 */ ROW(EXTERNALEDITOR, "E External Editor ")                                                            \
  /* 127 */ ROW(SAVEMESSAGE, "S Save Message    ")                                                               \
  /* 128 */ ROW(ATTRIBUTES1, "A Attributes      ")                                                               \
  /* 129 */ ROW(TEMPLATES1, "T Templates       ")                                                                \
  /* 130 */ ROW(ORIGINS1, "O Origins         ")                                                                  \
  /* 131 */ ROW(QUITESC1, "Q Quit      / ESC ")                                                                  \
  /* 132 */ ROW(TEMPLATES2, " Templates ")                                                                       \
  /* 133 */ ROW(CHANGEDEFAULTTEMPLATE, "Change Default Template")                                                \
  /* 134 */ ROW(CARBONCOPY, " Carbon Copy ")                                                                     \
  /* 135 */ ROW(PROCESSCCS, "P Process CC's ")                                                                   \
  /* 136 */ ROW(IGNORECCS, "I Ignore  CC's ")                                                                    \
  /* 137 */ ROW(CHANGEATTRS, "C Change Attrs ")                                                                  \
  /* 138 */ ROW(LISTFORMAT, "L List Format  ")                                                                   \
  /* 139 */ ROW(CCLIST, " CC List ")                                                                             \
  /* 140 */ ROW(KEEP, "K Keep       ")                                                                           \
  /* 141 */ ROW(NAMESONLY, "N Names only ")                                                                      \
  /* 142 */ ROW(VISIBLE, "V Visible    ")                                                                        \
  /* 143 */ ROW(HIDDEN, "H Hidden     ")                                                                         \
  /* 144 */ ROW(REMOVE, "R Remove     ")                                                                         \
  /* 145 */ ROW(ATTRIBUTES2, " Attributes ")                                                                     \
  /* 146 */ ROW(PRIVATEALTPARCHIVESENT, " Private             <Alt-P>   Archive/Sent         <Alt-B> ")          \
  /* 147 */ ROW(CRASHALTCDIRECTALTD, " Crash               <Alt-C>   Direct               <Alt-D> ")             \
  /* 148 */ ROW(RECEIVEDALTRZONEGATEAL, " Received            <Alt-R>   Zonegate             <Alt-G> ")          \
  /* 149 */ ROW(SENTALTSHUBHOSTROUTEAL, " Sent                <Alt-S>   Hub/Host-Route       <Alt-V> ")          \
  /* 150 */ ROW(FILEATTACHALTAIMMEDIAT, " File Attach         <Alt-A>   Immediate            <Alt-I> ")          \
  /* 151 */ ROW(TRANSITALTJXMAILALTX, " Transit             <Alt-J>   Xmail                <Alt-X> ")            \
  /* 152 */ ROW(ORPHANALTOERASEFILESEN, " Orphan              <Alt-O>   Erase File/Sent      <Alt-E> ")          \
  /* 153 */ ROW(KILLSENTALTKTRUNCFILES, " Kill/Sent           <Alt-K>   Trunc File/Sent      <Alt-T> ")          \
  /* 154 */ ROW(LOCALALTWLOCKEDALTL, " Local               <Alt-W>   Locked               <Alt-L> ")             \
  /* 155 */ ROW(HOLDALTHCONFIRMRCPTREQ, " Hold                <Alt-H>   Confirm Rcpt Request <Alt-Y> ")          \
  /* 156 */ ROW(FILEREQUESTALTFFTS1RES, " File Request        <Alt-F>   FTS1 Reserved        <Alt-1> ")          \
  /* 157 */ ROW(RETURNRCPTREQUESTALTMQ, " Return Rcpt Request <Alt-M>   QBBS Reserved, Net   <Alt-2> ")          \
  /* 158 */ ROW(RETURNRCPTALTNQBBSRESE, " Return Rcpt         <Alt-N>   QBBS Reserved, Echo  <Alt-3> ")          \
  /* 159 */ ROW(AUDITREQUESTALTQSQUISH, " Audit Request       <Alt-Q>   Squish Scanned       <Alt-4> ")          \
  /* 160 */ ROW(FILEUPDATEREQUESTALTUZ, " File Update Request <Alt-U>   Zap all attribs      <Alt-Z> ")          \
  /* 161 */ ROW(FROMLABEL, " From : ")                                                                           \
  /* 162 */ ROW(TOLABEL, " To   : ")                                                                             \
  /* 163 */ ROW(SUBJLABEL, " Subj : ")                                                                           \
  /* 164 */ ROW(FILELABEL, " File : ")                                                                           \
  /* 165 */ ROW(LINEEND1, "\r")                                                                                  \
  /* 166 */ ROW(LINEEND2, "\r")                                                                                  \
  /* 167 */ ROW(LINEEND3, "\r")                                                                                  \
  /* 168 */ ROW(LINEEND4, "\r")                                                                                  \
  /* 169 */ ROW(FILEATTACH, " File Attach ")                                                                     \
  /* 170 */ ROW(FILEREQUEST, " File Request ")                                                                   \
  /* 171 */ ROW(UPDATEREQUEST, " Update Request ")                                                               \
  /* 172 */ ROW(FILEATTACHINGTO, "File Attaching [%i/%i] to %u:%u/%u.%u")                                        \
  /* 173 */ ROW(FILEREQUESTINGFROM, "File Requesting [%i/%i] from %u:%u/%u.%u")                                  \
  /* 174 */ ROW(UPDATEREQUESTINGFROM, "Update Requesting [%i/%i] from %u:%u/%u.%u")                              \
  /* 175 */ ROW(READMARKEDMSGOFLEFT, "Read Marked - Msg %u of %u (%u left)")                                     \
  /* 176 */ ROW(READALLMSGOFLEFT, "Read All - Msg %u of %u (%u left)")                                           \
  /* 177 */ ROW(THISAREACANNOTBERENUMB, "This area cannot be renumbered")                                        \
  /* 178 */ ROW(THISISATWITMESSAGEPRES, "This is a Twit Message - Press <Home> to read.")                        \
  /* 179 */ ROW(VIA, "via")                                                                                      \
  /* 180 */ ROW(CHANGEMESSAGEATTRIBUTE, "Change Message Attributes")                                             \
  /* 181 */ ROW(ENTERSEARCHSTRINGHEADE1, " Enter Searchstring (Header+Text) ")                                   \
  /* 182 */ ROW(ENTERSEARCHSTRINGHEADE2, " Enter Searchstring (Header Only) ")                                   \
  /* 183 */ ROW(PICKNEWAREA, ">>Pick New Area: ")                                                                \
  /* 184 */ ROW(ANSWERINAREA, ">>Answer In Area: ")                                                              \
  /* 185 */ ROW(COPYTOAREA, ">>Copy To Area: ")                                                                  \
  /* 186 */ ROW(MOVETOAREA, ">>Move To Area: ")                                                                  \
  /* 187 */ ROW(FORWARDTOAREA, ">>Forward To Area: ")                                                            \
  /* 188 */ ROW(FILEREQUESTINAREA, ">>Filerequest In Area: ")                                                    \
  /* 189 */ ROW(REQUESTABLEFILES, "Requestable files")                                                           \
  /* 190 */ ROW(PICKFILESTOREQUEST, "Pick files to request")                                                     \
  /* 191 */ ROW(NOREQUESTABLEFILESWERE, " No requestable files were found in this msg! ")                        \
  /* 192 */ ROW(COPY, " Copy ")                                                                                  \
  /* 193 */ ROW(MOVE, " Move ")                                                                                  \
  /* 194 */ ROW(COPYING, " Copying ")                                                                            \
  /* 195 */ ROW(MOVING, " Moving ")                                                                              \
  /* 196 */ ROW(COPYINGMSGOFTO, "Copying Msg %u of %u to %s")                                                    \
  /* 197 */ ROW(MOVINGMSGOFTO, "Moving Msg %u of %u to %s")                                                      \
  /* 198 */ ROW(DELETE, " Delete ")                                                                              \
  /* 199 */ ROW(DELETING, " Deleting ")                                                                          \
  /* 200 */ ROW(DELETINGMSGOF, "Deleting Msg %u of %u")                                                          \
  /* 201 */ ROW(WRITE, " Write ")                                                                                \
  /* 202 */ ROW(WRITEMSGSTOFILE, " Write Msg(s) to File ")                                                       \
  /* 203 */ ROW(WRITING, " Writing ")                                                                            \
  /* 204 */ ROW(WRITINGMSGOF, "Writing Msg %u of %u")                                                            \
  /* 205 */ ROW(WRITINGMSGSTOFILE, " Writing Msg(s) to File %s ")                                                \
  /* 206 */ ROW(WRITINGMSGSTOPRINTDEVI, " Writing Msg(s) to Print Device ")                                      \
  /* 207 */ ROW(THISAREAISREADONLY, " This area is READ ONLY! ")                                                 \
  /* 208 */ ROW(WRITEMSGANYWAY, " Write msg anyway? ")                                                           \
  /* 209 */ ROW(YESPLEASE4, "Y       Yes Please.      ")                                                         \
  /* 210 */ ROW(NO4, "N           No!          ")                                                                \
  /* 211 */ ROW(THISMSGISNOTFROMYOU, " This msg is NOT from you! ")                                              \
  /* 212 */ ROW(CHANGETHISMSG, " Change this msg? ")                                                             \
  /* 213 */ ROW(YESPLEASE5, "Y       Yes Please.      ")                                                         \
  /* 214 */ ROW(NO5, "N           No!          ")                                                                \
  /* 215 */ ROW(DELETETHISMSG, " Delete this msg? ")                                                             \
  /* 216 */ ROW(YESPLEASE6, "Y       Yes Please.      ")                                                         \
  /* 217 */ ROW(NO6, "N           No!          ")                                                                \
  /* 218 */ ROW(DONTASK, "D       Don't ask..      ")                                                            \
  /* 219 */ ROW(GOTONEXTAREA, " Goto Next Area? ")                                                               \
  /* 220 */ ROW(YESPLEASE7, "Y       Yes Please.      ")                                                         \
  /* 221 */ ROW(NO7, "N           No!          ")                                                                \
  /* 222 */ ROW(YESNEXTUNREADAREA, "U Yes, Next Unread Area. ")                                                  \
  /* 223 */ ROW(USEFWDKLUDGES, " Use FWD kludges? ")                                                             \
  /* 224 */ ROW(YESPLEASE8, "Y       Yes Please.      ")                                                         \
  /* 225 */ ROW(NO8, "N           No!          ")                                                                \
  /* 226 */ ROW(MSGCOLUMN, "Msg")                                                                                \
  /* 227 */ ROW(MSGNOCOLUMN, "Msg#")                                                                             \
  /* 228 */ ROW(FROMCOLUMN, "From")                                                                              \
  /* 229 */ ROW(TOCOLUMN, "To")                                                                                  \
  /* 230 */ ROW(SUBJCOLUMN, "Subj")                                                                              \
  /* 231 */ ROW(LISTERMSGOFLEFT, "Lister - Msg %u of %u (%u left)")                                              \
  /* 232 */ ROW(COPYMOVEORFORWARDTHISM, "Copy, Move or Forward this message")                                    \
  /* 233 */ ROW(ACTION, " Action ")                                                                              \
  /* 234 */ ROW(FORWARDMSG, "F Forward Msg ")                                                                    \
  /* 235 */ ROW(MOVEMSG, "M Move    Msg ")                                                                       \
  /* 236 */ ROW(COPYMSG, "C Copy    Msg ")                                                                       \
  /* 237 */ ROW(QUITESC2, "Q Quit  / ESC ")                                                                      \
  /* 238 */ ROW(MESSAGESARE, "messages are")                                                                     \
  /* 239 */ ROW(MESSAGEIS, "message is")                                                                         \
  /* 240 */ ROW(MARKED, "marked")                                                                                \
  /* 241 */ ROW(MARKEDMSGS, "M Marked Msgs ")                                                                    \
  /* 242 */ ROW(CURRENTMSG, "C Current Msg ")                                                                    \
  /* 243 */ ROW(QUITESC3, "Q Quit  / ESC ")                                                                      \
  /* 244 */ ROW(WRITEMSGSTOFILEORPRINT, "Write Msg(s) to File or Printer")                                       \
  /* 245 */ ROW(WRITETO, " Write To: ")                                                                          \
  /* 246 */ ROW(DISKFILE, "D Disk File    ")                                                                     \
  /* 247 */ ROW(PRINTDEVICE, "P Print device ")                                                                  \
  /* 248 */ ROW(QUITESC4, "Q Quit   / ESC ")                                                                     \
  /* 249 */ ROW(MESSAGEMARKING, "Message Marking")                                                               \
  /* 250 */ ROW(MARKWHAT, " Mark What? ")                                                                        \
  /* 251 */ ROW(YOURPERSONALMAIL, "Y Your personal mail     ")                                                   \
  /* 252 */ ROW(HEADERFROMTOSUBJ, "H Header (From/To/Subj)  ")                                                   \
  /* 253 */ ROW(TEXTANDHEADER, "T Text and header        ")                                                      \
  /* 254 */ ROW(REPLYTHREAD, "R Reply thread           ")                                                        \
  /* 255 */ ROW(NEWMSGSCURRENT, "N New msgs      >current ")                                                     \
  /* 256 */ ROW(OLDMSGSCURRENT, "O Old msgs      <current ")                                                     \
  /* 257 */ ROW(MARKALLMSGS, "A All msgs               ")                                                        \
  /* 258 */ ROW(UNMARKALLMSGS, "U Unmark all msgs        ")                                                      \
  /* 259 */ ROW(MSGRANGEBOOKMCURR, "M Msg range (bookm-curr) ")                                                  \
  /* 260 */ ROW(TOGGLEALLMARKS, "g Toggle all marks       ")                                                     \
  /* 261 */ ROW(QUITESC5, "Q Quit             / ESC ")                                                           \
  /* 262 */ ROW(ENTERMARKTEXT, " Enter Marking String ")                                                         \
  /* 263 */ ROW(SEARCHINGMSGOFMARKED, "Searching Msg %u of %u. Marked: %u")                                      \
  /* 264 */ ROW(USERLISTFILENAME, " Userlist filename? ")                                                        \
  /* 265 */ ROW(USERLISTPROGRESS, " Generating Userlist ")                                                       \
  /* 266 */ ROW(FILEEXISTS, " File Exists! ")                                                                    \
  /* 267 */ ROW(APPENDTOENDOFFILE, "A Append to end of file   ")                                                 \
  /* 268 */ ROW(OVERWRITETHEFILE, "O Overwrite the file      ")                                                  \
  /* 269 */ ROW(REENTERFILENAMEESC, "R Re-enter filename / ESC ")                                                \
  /* 270 */ ROW(WARNINGTHISMESSAGEISNO, " WARNING! This message is NOT sent! ")                                  \
  /* 271 */ ROW(WARNINGTHISMESSAGEISLO, " WARNING! This message is LOcKed! ")                                    \
  /* 272 */ ROW(CHANGEDEFAULTORIGIN, "Change Default Origin")                                                    \
  /* 273 */ ROW(ORIGINS2, " Origins ")                                                                           \
  /* 274 */ ROW(CHANGEDEFAULTUSERNAME, "Change Default Username")                                                \
  /* 275 */ ROW(USERNAMES, " Usernames ")                                                                        \
  /* 276 */ ROW(CHANGEDEFAULTADDRESSAK, "Change Default Address AKA")                                            \
  /* 277 */ ROW(AKAS, " AKA's ")                                                                                 \
  /* 278 */ ROW(LOOKUP, " Lookup: %s ")                                                                          \
  /* 279 */ ROW(PHONE, "Phone")                                                                                  \
  /* 280 */ ROW(QUITPROGRAM, " Quit Yelvar? ")                                                                   \
  /* 281 */ ROW(YESPLEASE9, "Y       Yes Please.      ")                                                         \
  /* 282 */ ROW(NO9, "N           No!          ")                                                                \
  /* 283 */ ROW(EDITORSTATUS, "Editor: %s")                                                                      \
  /* 284 */ ROW(NOORIGINSDEFINEDPRESSK, " No origins defined. Press key ")                                       \
  /* 285 */ ROW(NOUSERNAMESDEFINEDPRES, " No usernames defined. Press key ")                                     \
  /* 286 */ ROW(NOAKASDEFINEDPRESSKEY, " No AKA's defined. Press key ")                                          \
  /* 287 */ ROW(NOTEMPLATESDEFINEDPRES, " No templates defined. Press key ")                                     \
  /* 288 */ ROW(SORRYNOTHREADAVAILABLE, " Sorry, no thread available. Press key ")                               \
  /* 289 */ ROW(SKIPPINGTWITMESSAGE, "Skipping Twit Message...")                                                 \
  /* 290 */ ROW(KILLINGTWITMESSAGE, "Killing Twit Message...")                                                   \
  /* 291 */ ROW(WRITINGCONFIGURATION, " Writing Configuration ")                                                 \
  /* 292 */ ROW(COULDNTOPEN, " Couldn't open %s ")                                                               \
  /* 293 */ ROW(ENTERTHECOMMANDEXITTOR, "Enter the command \"EXIT\" to return to Yelvar.\r\n")                   \
  /* 294 */ ROW(UNFINISHEDMESSAGEFOUND, " Unfinished message found! ")                                           \
  /* 295 */ ROW(PRESSANYKEYTOLOADITORE, "Press any key to load it or <ESC> to ignore")                           \
  /* 296 */ ROW(READINGECHOLISTFILES, "Reading Echolist Files")                                                  \
  /* 297 */ ROW(READINGADDRESSMACROS, "Reading Address Macros")                                                  \
  /* 298 */ ROW(CHECKINGNODELISTS, "Checking Nodelists")                                                         \
  /* 299 */ ROW(CROSSPOSTINGIN, "Crossposting in %s")                                                            \
  /* 300 */ ROW(TWITMSGSBLANKED, " Twit Msgs Blanked ")                                                          \
  /* 301 */ ROW(TWITMSGSSKIPPED, " Twit Msgs Skipped ")                                                          \
  /* 302 */ ROW(TWITMSGSIGNOREDANDSKIP, " Twit Msgs Ignored and Skipped ")                                       \
  /* 303 */ ROW(TWITMSGSDISPLAYED, " Twit Msgs Displayed ")                                                      \
  /* 304 */ ROW(TWITMSGSKILLED, " Twit Msgs Killed ")                                                            \
  /* 305 */ ROW(STYLECODESDISABLED, " Stylecodes disabled ")                                                     \
  /* 306 */ ROW(STYLECODESENABLED, " Stylecodes enabled ")                                                       \
  /* 307 */ ROW(STYLECODESENABLEDANDST, " Stylecodes enabled and stripped ")                                     \
  /* 308 */ ROW(GENERATINGCONFIRMATION, "Generating Confirmation Receipt")                                       \
  /* 309 */ ROW(NEW, "New")                                                                                      \
  /* 310 */ ROW(NODELISTLOOKUPINFORMAT, "Nodelist Lookup Information")                                           \
  /* 311 */ ROW(DATETIMEFORMAT, "%d %b %y  %H:%M:%S")                                                            \
  /* 312 */ ROW(DATEFORMAT, "%d %b %y")                                                                          \
  /* 313 */ ROW(TIMEFORMAT, "%H:%M")                                                                             \
  /* 314 */ ROW(CROSSPOSTEDIN, "* Crossposted in %s")                                                            \
  /* 315 */ ROW(F1HELP, "F1 Help")                                                                               \
  /* 316 */ ROW(OF, "of")                                                                                        \
  /* 317 */ ROW(LONGPIDVERSION, "\r--- @longpid @version\r")                                                     \
  /* 318 */ ROW(TIMESECFORMAT, "%H:%M:%S")                                                                       \
  /* 319 */ ROW(REPLIES, " Replies ")                                                                            \
  /* 320 */ ROW(SELECTTHEREPLYYOUWANTT, "Select the reply you want to see")                                      \
  /* 321 */ ROW(ATTHISPOINTYOUMUSTEITH, " At this point you must either wait or exit Yelvar entirely - Sorry! ") \
  /* 322 */ ROW(REALLYEXIT, " Really exit? ")                                                                    \
  /* 323 */ ROW(CHANGETAGLINE, "T Change Tagline")                                                               \
  /* 324 */ ROW(EDITHEADERITEM, "H Edit Header")                                                                 \
  /* 325 */ ROW(SCANGROUP, "G Scan Group")                                                                       \
  /* 326 */ ROW(QWKPACKET1, " QWK Packet ")                                                                      \
  /* 327 */ ROW(QWKPACKET2, "Q QWK Packet")                                                                      \
  /* 328 */ ROW(SOUPPACKET1, " SOUP Packet ")                                                                    \
  /* 329 */ ROW(SOUPPACKET2, "S SOUP Packet")                                                                    \
  /* 330 */ ROW(IMPORT, "I Import")                                                                              \
  /* 331 */ ROW(EXPORT, "E Export")                                                                              \
  /* 332 */ ROW(SCANPM, " Scan PM ")                                                                             \
  /* 333 */ ROW(TAGLINES1, "g Taglines")                                                                         \
  /* 334 */ ROW(HONORRECEIPTREQUEST, " Honor receipt request? ")                                                 \
  /* 335 */ ROW(YESSENDARECEIPTMSG, "Y Yes, send a receipt msg ")                                                \
  /* 336 */ ROW(NOIGNORETHEREQUEST, "N No, ignore the request  ")                                                \
  /* 337 */ ROW(THESENDEROFTHISMESSAGE, " The sender of this message requests confirmation of receipt (CFM) ")   \
  /* 338 */ ROW(MSGWORD, "msg")                                                                                  \
  /* 339 */ ROW(MSGSWORD, "msgs")                                                                                \
  /* 340 */ ROW(PERSONAL, "personal")                                                                            \
  /* 341 */ ROW(GRP, "Grp")                                                                                      \
  /* 342 */ ROW(FOUNDPERSONALMAILINARE, " Found %u personal mail%s in %u area%s ")                               \
  /* 343 */ ROW(NOPERSONALMAILFOUND, " No personal mail found ")                                                 \
  /* 344 */ ROW(ESCEXITSOTHERKEYSTRIES, "ESC exits. Other keys: Tries to continue")                              \
  /* 345 */ ROW(SPELLCHECKERSTATUS, "SpellChecker: %s")                                                          \
  /* 346 */ ROW(INSERTMODELABEL, " Ins ")                                                                        \
  /* 347 */ ROW(FILELISTFROM, "Filelist from %s")                                                                \
  /* 348 */ ROW(INITIALIZING, "Initializing ...")                                                                \
  /* 349 */ ROW(CHECKING, "Checking")                                                                            \
  /* 350 */ ROW(LOCKSHARECAPABILITY, "%s Lock/Share Capability")                                                 \
  /* 351 */ ROW(PRESSALTF1TOTURNOFFTHI, " Press Alt-F1 to turn off this window ")                                \
  /* 352 */ ROW(TAGLINES2, " Taglines ")                                                                         \
  /* 353 */ ROW(CHANGEDEFAULTTAGLINE, "Change Default Tagline")                                                  \
  /* 354 */ ROW(NOTAGLINESDEFINEDPRESS, " No taglines defined. Press key ")                                      \
  /* 355 */ ROW(CHARSETS, " Charsets ")                                                                          \
  /* 356 */ ROW(CHANGEDEFAULTIMPORTCHA, "Change Default Import Charset")                                         \
  /* 357 */ ROW(NOXLATIMPORTSDEFINEDPR, " No XLATIMPORT's defined. Press key ")                                  \
  /* 358 */ ROW(NA, "n/a")                                                                                       \
  /* 359 */ ROW(WRITTEN, "Written")                                                                              \
  /* 360 */ ROW(ARRIVED, "Arrived")                                                                              \
  /* 361 */ ROW(RECEIVED, "Received")                                                                            \
  /* 362 */ ROW(UNABLETOACCESSTHENODEL, " Unable to access the nodelist or index files ")                        \
  /* 363 */ ROW(NODELISTMISSING, "Nodelist missing:")                                                            \
  /* 364 */ ROW(NODELISTOUTOFDATE, "Nodelist out of date:")                                                      \
  /* 365 */ ROW(REPLYLINKER, "Replylinker: %s")                                                                  \
  /* 366 */ ROW(ENTERMSGNO, " Enter msgno ")                                                                     \
  /* 367 */ ROW(WAITUUDECODINGTHECURRE, " Wait - uudecoding the current message ")                               \
  /* 368 */ ROW(COMPLETEDUUDECODEOF, " Completed uudecode of %s ")                                               \
  /* 369 */ ROW(COULDNOTFINDANYTHINGTO, " Could not find anything to uudecode in this message ")                 \
  /* 370 */ ROW(INVALIDPATHFORUUDECODI, " Invalid path for uudecoding - file not written ")                      \
  /* 371 */ ROW(GENERATINGPATHREPORT, " Generating PATH report ")                                                \
  /* 372 */ ROW(ERRORINSOUPFILE, " Error in SOUP file %s ")                                                      \
  /* 373 */ ROW(WARNINGTHISMESSAGEISAL, " WARNING: This message is already sent! ")                              \
  /* 374 */ ROW(WAITISLOCKED, " Wait: %s is locked ")                                                            \
  /* 375 */ ROW(RETRYUPRESSESCTOEXITYE, "%s retry (%lu). Press ESC to exit Yelvar.")                             \
  /* 376 */ ROW(LOCK, "Lock")                                                                                    \
  /* 377 */ ROW(OPEN, "Open")                                                                                    \
  /* 378 */ ROW(ENTERNAMEOFSEMAPHOREFI, " Enter name of semaphore file to touch ")                               \
  /* 379 */ ROW(USEHEADERNO, "H Use Header: NO  ")                                                               \
  /* 380 */ ROW(USEHEADERYES, "H Use Header: YES ")                                                              \
  /* 381 */ ROW(CLIPBOARD, "C Clipboard ")                                                                       \
  /* 382 */ ROW(SELECTMARK, " Select Mark ")                                                                     \
  /* 383 */ ROW(EDITMARKDESCRIPTION, " Edit Mark Description ")                                                  \
  /* 384 */ ROW(MESSAGESAREMARKED, " %s Messages Are Marked ")                                                   \
  /* 385 */ ROW(DROPMSGMARKS, " Drop Msg Marks ")                                                                \
  /* 386 */ ROW(DROPALL, "A Drop All       ")                                                                    \
  /* 387 */ ROW(DROPMARKED, "M Drop Marked    ")                                                                 \
  /* 388 */ ROW(DROPCURRENT, "C Drop Current   ")                                                                \
  /* 389 */ ROW(NODROPESC, "N No Drop / ESC  ")                                                                  \
  /* 390 */ ROW(CATCHUPAREAS, " Catch-Up Areas ")                                                                \
  /* 391 */ ROW(CATCHALL, "A Catch All      ")                                                                   \
  /* 392 */ ROW(CATCHMARKED, "M Catch Marked   ")                                                                \
  /* 393 */ ROW(CATCHCURRENT, "C Catch Current  ")                                                               \
  /* 394 */ ROW(NOCATCHESC, "N No Catch / ESC ")

// The slot numbers by identifier: LangText(LangId::OUTOFMEMORY).
enum class LangId : uint16_t {
// Takes the identifier as a bare name and drops the text; language_table.cpp turns the same
// argument into a string instead. Two rows may therefore not share an identifier, even when their
// texts are equal, which is why repeated menu items carry a digit, as YESPLEASE1 and YESPLEASE2
// do. A macro of the same name defined before this point would be replaced here, while the string
// form would keep the name as written. The comma left after the last row is allowed in an
// enumeration.
#define YELVAR_LANGUAGE_ID(identifier, text) identifier,
  // The enumerators get no explicit values, so they count up from 0 in list order: SUN is 0,
  // DECEMBER 37, OUTOFMEMORY 89 and NOCATCHESC 394. A row put in the middle would move the ones
  // behind it up by one, and code that reads a text by plain number would then show the wrong one.
  YELVAR_LANGUAGE_ROWS(YELVAR_LANGUAGE_ID)
#undef YELVAR_LANGUAGE_ID
};

// Sizes the row, slot and entry arrays, bounds the slot numbers that LangText accepts and sets how
// many texts a compiled language file must hold. Raising it makes existing compiled files too
// short: with 396 slots, a file of 395 texts has no bytes left for text 396 and is refused, so the
// source has to be compiled again.
constexpr int kLanguageSlots = 395;
// Ties the count to the list: the last enumerator is 394, and 394 + 1 is 395. If the count were
// higher than the number of rows, the array would be padded with rows whose identifier and text
// are null. If a row were added behind NOCATCHESC with the count unchanged, this assertion would
// still hold, but the array in language_table.cpp would have one initializer too many and not
// compile.
static_assert(static_cast<int>(LangId::NOCATCHESC) + 1 == kLanguageSlots);

// The rows are built with plain braces in language_table.cpp, so the order of the fields must
// match the order of the values there. Both strings are literals that live as long as the program
// and are never freed; a slot gets its own allocated copy of the text, which can be replaced.
struct LanguageRow {
  // The source of the checksum. The lookup of a language line works with the checksum and does not
  // read this string, so changing an identifier changes which name a language file has to use, and
  // also moves the row's text to another place in the compiled file.
  const char* identifier;  // upper case, as a language file may write it
  // Computed at build time, so the checks in language_table.cpp can compare the rows before the
  // program ever runs. It is the sort key of the entries and so decides the order of the texts in
  // the compiled file. 0xFFFF is not allowed, since it marks the end entry.
  uint16_t checksum;       // keyword_crc(identifier)
  // Shown by LangText while the slot is empty, copied into empty slots by FillEmptyLanguageSlots
  // and written in place of an empty slot by WriteCompiledLanguage. An empty string is a valid
  // default, as in the row EMPTYTEXT; null is not, because these users take the length of the text
  // or copy it without a test.
  const char* text;        // the built-in default
};

// Row n belongs to slot n.
extern const LanguageRow kLanguageRows[kLanguageSlots];
