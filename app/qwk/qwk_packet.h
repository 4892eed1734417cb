#pragma once
// The QWK packet formats, read and written byte by byte: CONTROL.DAT (the
// BBS id and its conferences), the 128-byte message header blocks of
// MESSAGES.DAT, and the header blocks and text of a reply file. No area or
// message base is touched here; the import and export (app/exchange/) put
// these pieces to work. Everything that comes from a packet is treated as
// hostile: the BBS id names files in the home and export directories, so it
// is checked before it is used (QwkIdNamesFile), and block counts are
// bounded against the file that holds them.
//
// MESSAGES.DAT header block (offsets in bytes):
//   0 status   8 date "MM-DD-YY"   16 time "HH:MM"   21 recipient (25)
//   46 sender (25)   71 subject (25)   116 block count, ASCII (6)
//   122 active flag (0xE2: deleted)   123 conference, u16 LE
// Reply header block: 0 "*" or blank; 1 conference, ASCII (7); 8 date;
//   16 time; 21, 46, 71 the names and subject; 96 blanks (20); 116 block
//   count, ASCII (6); 122 0xE1; 123 conference u16; 125 logical number
//   u16; 127 blank.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

constexpr size_t kQwkBlockSize = 128;
// The line end of QWK message texts.
constexpr unsigned char kQwkLineEnd = 0xE3;
// The active flag of a deleted message, and of every reply.
constexpr unsigned char kQwkDeletedFlag = 0xE2;
constexpr unsigned char kQwkReplyFlag = 0xE1;
// The longest text the import keeps of one message (4096 blocks, 512 KiB):
// a block count of six digits could announce 128 MB. The blocks beyond are
// passed over, so the next message is still found where it starts.
constexpr uint32_t kQwkMaxTextBlocks = 4096;
// CONTROL.DAT announces its conferences on line 11; no more than this many
// are taken, whatever the line says.
constexpr uint32_t kQwkMaxConferences = 65536;

// What CONTROL.DAT says: the BBS id (line 5, after the first comma, leading
// blanks skipped, at most 8 characters) and the conference pairs from line
// 12 on (a number line, then a name line), as many as line 11 announced
// plus one, and no more than the file holds.
struct QwkControl {
  std::string bbs_id;
  struct Conference {
    uint32_t number;
    std::string name;
  };
  std::vector<Conference> conferences;
};
// Reads CONTROL.DAT line by line (at most 255 characters each, trailing
// blanks and control characters removed). A file without a fifth line
// gives an empty id.
QwkControl ParseQwkControl(FILE* file);

// True when id can be a part of a file name in a directory of this
// program: not empty, no "/", "\" or ":" (a drive), no control character,
// not starting with "." (so neither "." nor ".." nor a hidden file) or "~".
// A BBS id or conference name that fails is refused, not cleaned up:
// another BBS's files may be behind the cleaned name.
bool QwkIdNamesFile(const char* id);

// One MESSAGES.DAT header, decoded.
struct QwkHeader {
  char status = ' ';
  bool is_private = false;
  bool is_received = false;
  bool is_deleted = false;
  // Month 1-12, day, full year, hour, minute as read; 0 when unreadable.
  int month = 0, day = 0, year = 0, hour = 0, minute = 0;
  char to[26] = "";
  char from[26] = "";
  char subject[26] = "";
  uint32_t blocks = 0;  // header included; 0 ends the packet
  uint16_t conference = 0;
};
// Decodes a header block. The block count is the ASCII decimal number of
// offset 116 (leading blanks skipped, at most 6 digits); text that is no
// number gives 0. The names lose their trailing blanks; a NUL inside a name
// ends it.
QwkHeader DecodeQwkHeader(const unsigned char (&block)[kQwkBlockSize]);

// Walks MESSAGES.DAT message by message: block 0 is passed over, then each
// header block and its text blocks.
class QwkMessageReader {
 public:
  enum Result {
    kMessage,  // a header and its text (at most kQwkMaxTextBlocks blocks)
    kEnd,      // no whole header block left, or a block count of 0
    kTooLong,  // the block count runs past the end of the file: the rest is not read
  };
  explicit QwkMessageReader(FILE* file);
  // The next message; text gets the raw text blocks (0xE3 line ends).
  Result Next(QwkHeader& header, std::string& text);
  // The file offset of the last header read, and how many text blocks of
  // it were passed over because of the bound.
  long offset() const { return offset_; }
  uint32_t cut_blocks() const { return cut_; }

 private:
  FILE* file_;
  long size_ = 0;
  long offset_ = 0;
  uint32_t cut_ = 0;
};

// A message's text as the message base stores it: every 0xE3 becomes CR,
// NUL bytes are dropped, and trailing blanks and control characters at the
// end of the text are removed.
std::string QwkTextToRaw(const char* text, size_t length);

// The fields of a reply.
struct QwkReply {
  bool is_private = false;
  uint16_t conference = 0;
  uint16_t logical_number = 0;
  int month = 1, day = 1, year = 0, hour = 0, minute = 0;  // year: full year
  std::string to, from, subject;  // cut to 25 characters when written
};
// The header block of a reply whose text takes text_blocks blocks (the
// count written is text_blocks + 1).
void BuildQwkReplyHeader(const QwkReply& reply, uint32_t text_blocks, unsigned char (&block)[kQwkBlockSize]);
// The first block of a reply file: the BBS id and blanks to 128 bytes.
void BuildQwkReplyFirstBlock(const char* bbs_id, unsigned char (&block)[kQwkBlockSize]);
// The number of text blocks of n bytes of text.
inline uint32_t QwkTextBlocks(size_t n) { return static_cast<uint32_t>((n + kQwkBlockSize - 1) / kQwkBlockSize); }
