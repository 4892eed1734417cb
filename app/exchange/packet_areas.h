#pragma once
// What the QWK and SOUP imports and exports share: the one area they work
// in at a time (opened, locked, its context prepared, and closed again
// before the next), the export lists that queue messages for them, the toss
// log and the after-import command, the refusal of a hostile packet, and
// the character set a reply is written in.

#include <cstdint>
#include <string>

class Area;
struct MsgLine;
struct MsgRecord;

// The area an import or export writes in. Use makes an area of the list
// the reader's current one, opens it, locks its driver and prepares its
// context; the area used before is unlocked and closed first. Close (and
// the destructor) leaves none in use; the last one stays current.
class PacketTarget {
 public:
  PacketTarget() = default;
  ~PacketTarget() { Close(); }
  PacketTarget(const PacketTarget&) = delete;
  PacketTarget& operator=(const PacketTarget&) = delete;

  void Use(int index);
  void Close();
  Area* area() const { return area_; }
  int index() const { return index_; }

 private:
  Area* area_ = nullptr;
  int index_ = -1;
};

// Reads an export list in the home directory (lines "ECHOID number"): each
// line whose first word is the echo id of an area that accepts adds the
// number to that area's export queue (sorted, no duplicates). A missing
// list queues nothing. Returns the number of queued entries.
uint32_t QueueExportList(const char* name, bool (*accepts)(const Area& area));
// Deletes the export list in the home directory.
void RemoveExportList(const char* name);

// The areas whose imported-messages flag is set lose it and get their
// counts-changed flag; with a toss log set, their echo ids are appended to
// it, one a line.
void WriteTossLog(const char* log);
// The after-import command of a packet kind (never built from packet
// data), run with "Replylinker: <command>" shown; no key is awaited.
void RunAfterImport(const char* command);

// A packet that names a file outside its directory, or whose lengths do
// not fit: the log gets the reason, the status line a short notice.
void ReportRefusedPacket(const char* kind, const std::string& reason);

// The character set a reply is written in (the translation in use, or
// the one the message asks for): level to pass to TranslateText, and
// whether the text goes out quoted-printable (a LATIN1QP message).
struct ReplyCharset {
  uint32_t level = 0;
  bool quoted_printable = false;
};
// latin1 names the third choice of the packet kind ("LATIN-1" for QWK,
// null for SOUP, whose third choice is the message's own character set).
ReplyCharset ChooseReplyCharset(const MsgRecord& msg, bool latin1_only);
// The line's text translated through the table in use at level.
std::string TranslatedLine(const char* text, uint32_t level);

// True for a line of the reply header: an RFC header line or an
// unrecognised hidden line. Other control lines are left out of Internet
// replies, with their wrapped continuations.
bool IsReplyHeaderLine(const MsgLine& line);
// True for a control or hidden line (first pass of a reply).
bool IsControlLine(const MsgLine& line);
