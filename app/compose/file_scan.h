#pragma once
// Finding requestable files in a message's text: file announcements
// ("File: NAME.ZIP" and "Desc:" lines, the one-line layout of the common
// announcers), file lists ("NAME.ZIP  123K  description") and names with a
// known archive extension anywhere in a line. Each find becomes one row of
// the pick list of the reader's file request: " %-12s %8s %s", 76 wide.
//
// A name is taken only as a plain file name: whatever directory part a
// message puts before it is dropped, and "." or ".." is no name, so that
// no request and no "files.bbs" line ever names a path outside the
// directory it belongs in.

#include <string>
#include <vector>

// The options of FREQMODE.
enum : int {
  kFreqSort = 1,
  kFreqFromTop = 2,
  kFreqNoFiles = 4,
  kFreqFast = 8,
  kFreqNoWazoo = 0x10,
};

// Emptied when it holds no letter or digit (result 1); an empty text
// becomes " "; otherwise trailing characters below "!" or above 0x7F are
// cut (never the first). dest holds at least 2 bytes.
int CleanFileDescription(char* description);

// Reads a file name at the start of text into name (260 bytes), and with
// a description buffer (200 bytes, or null) the size column (size, 9 bytes)
// and the description after it. 1 when the description is still wanted
// from the next line, else 0. Nothing changes when text does not start
// with a file name.
int ParseFileEntry(char* name, char* description, char* size, const char* text);

// The scanner over the text lines of a message, in order. extensions: the
// file-request extensions (".ZIP", "?" and "*" allowed).
class RequestableFileScanner {
 public:
  explicit RequestableFileScanner(std::vector<std::string> extensions) : extensions_(std::move(extensions)) {}
  void line(const char* text);
  std::vector<std::string> entries;

 private:
  void add_entry();
  void drop_pending();
  bool extension_at(const char* dot) const;
  std::vector<std::string> extensions_;
  char name_[260] = {};
  char size_[9] = {};
  char description_[200] = {};
  bool next_line_ = false;
  bool continuation_ = false;
  int counter_ = 0;
};

// The last component of a name that a message gave ("../x.zip" gives
// "x.zip"); empty for nothing usable.
std::string PlainFileName(const char* name);
