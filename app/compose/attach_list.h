#pragma once
// File attaches, file requests and update requests. In netmail the subject
// of a message with one of those attributes names the files, one entry per
// file separated by blanks, and the mail processors act on it.
//
// BuildAttachList turns the subject the user typed into the program-wide
// attach list: for an attach or an update request every word is a file
// specification resolved through the file selector (ChooseFiles); for a
// file request every word is a requested name, a "!" word the password of
// the name before it. The subject is rebuilt from the list within
// kFileSubjectLimit characters. SplitFileMessages saves such a message as
// a series of netmails when its entries do not fit into one subject; the
// first keeps the typed text, every further one gets the body template of
// its kind.
//
// A subject entry of a file is "^" (delete after sending), the entry's
// directory, the file's name, and " " plus the password when there is one,
// followed by a blank. Requested names go to another system and are upper-
// cased; the paths of attaches and update requests name local files and
// keep their case, since the file system here tells case apart.

#include <cstdint>
#include <string>
#include <vector>

struct MsgRecord;

// A file found by the file selector.
struct PickedFile {
  int32_t year = 0;  // last write, local time
  uint32_t month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int32_t size = 0;  // low 32 bits
  char name[260] = {};
  uint8_t tagged = 0;
};

// One entry of the attach list.
struct AttachSpec {
  // As typed (a file request: the requested name); after ChooseFiles the
  // directory of the chosen files, ending in "/".
  char path[260] = {};
  char password[20] = {};  // "!" included; empty when none
  int32_t count = 0;       // files the entry stands for
  uint8_t del = 0;         // written with a leading "^"
  std::vector<PickedFile> picked;  // the chosen files; empty for a request
};

struct AttachList {
  std::vector<AttachSpec> entries;
  int32_t total = 0;  // the sum of the counts
};
AttachList& attach_list();
// Frees the chosen files and empties the list.
void EmptyAttachList();

constexpr size_t kFileSubjectLimit = 71;

// The subject entry of file number `file` of an entry (a request has no
// file names: file is ignored), with its trailing blank.
std::string FileSubjectEntry(const AttachSpec& entry, size_t file, bool request);

// The attach list from the subject (1301 bytes, in and out) of the message
// being written in the current area; see above. Outside netmail the list
// stays empty.
void BuildAttachList(MsgRecord& msg, char* subject);
// The body template of a further file message of the message's kind, its
// @-tokens expanded.
void SetFileMsgBody(MsgRecord& msg);
// Saves the message as one netmail per subject that the attach list's
// entries fill (mode: the ComposeMode). True when it saved the message.
bool SplitFileMessages(int32_t mode, MsgRecord& msg);

// The file selector: resolves entry.path (a file specification) into the
// files it names, taking a single existing file at once and otherwise
// letting the user tag files in a list titled `title`. Afterwards
// entry.path is the directory of the chosen files, entry.count their number
// and entry.picked the files, sorted by name; count 0 when none was chosen.
void ChooseFiles(MsgRecord* msg, const char* title, AttachSpec& entry);
