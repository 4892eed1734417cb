#pragma once
// The transfer encodings that reach the program: base64 and quoted-printable
// inside the encoded words of header lines, base64 for binary files that
// the editor imports into a message, and uuencode for the files that the
// reader's decode command takes out of a message.
//
// The decoders read outside data. They never read past the input's
// terminator, and their output is never longer than their input, so an
// output buffer of strlen(in) + 1 bytes always suffices; out may be in
// itself (decoding in place). Malformed input never fails: base64 stops at
// it and quoted-printable copies it.

#include <cstddef>

// The family of text decoders. Each decodes the zero-terminated text `in`
// into `out` (room for strlen(in) + 1 bytes), terminates the output and
// returns the position of the terminator. The output may hold zero bytes of
// its own (binary data), so its length is the returned position less out.
class code_engines {
 public:
  virtual ~code_engines() = default;
  virtual char* decode(char* out, const char* in) const = 0;
};

// Base64 of RFC 2045: "A-Z", "a-z", "0-9", "+" and "/" for 0-63, "=" as
// padding.
class base64_engine : public code_engines {
 public:
  // Decoding ends at the end of the input or at the first character outside
  // the alphabet ("=" and line ends included); bits left over (fewer than
  // eight) are dropped.
  char* decode(char* out, const char* in) const override;
  // Encodes count bytes with padding into out (room for
  // base64_encoded_size(count) bytes), terminates it and returns the
  // position of the terminator. A count of 0 gives the empty text.
  char* encode(char* out, const void* data, size_t count) const;
};

// The room encode needs for count bytes, terminator included.
constexpr size_t base64_encoded_size(size_t count) { return (count + 2) / 3 * 4 + 1; }

// The editor's import encodes a binary file in pieces of this many bytes,
// each piece one line of 72 characters.
constexpr size_t kBase64LineBytes = 54;

// Uuencode, one data line: the count character, then four characters for
// every three of the count bytes (zero-filled behind them), each 6-bit
// value v as v + 32 and 0 as the backquote, so that no line ends in blanks
// a mail system would strip; no line end. count is at most kUuLineBytes
// (more is cut to it); a count of 0 gives the backquote alone, the line
// before "end". out needs kUuLineSize bytes; returns the position of the
// terminator.
constexpr size_t kUuLineBytes = 45;
constexpr size_t kUuLineSize = 1 + 4 * (kUuLineBytes / 3) + 1;
char* uuencode_line(char* out, const void* data, size_t count);

// Quoted-printable of RFC 2045 and RFC 2047 reduced to its escapes: "="
// followed by two hexadecimal digits (either case) becomes the byte of that
// value; every other character, a lone "=" included, is copied. Soft line
// breaks and "_" are left to the caller.
class quoted_printable_engine : public code_engines {
 public:
  char* decode(char* out, const char* in) const override;
};

// Decodes the first uuencoded file found in the text file input_path
// (classic format, with the "table" alphabet header some encoders write).
// dir_and_result (260 bytes) holds the directory on entry and receives the
// full path of the written file, or the empty text when no complete file was
// decoded (the bytes of an incomplete one stay in its file; a failed write
// counts as incomplete). Only the last component of the name on the "begin"
// line is used, so a message cannot place a file outside the directory; a
// name that is empty, "." or ".." decodes nothing. A line "end" alone, in
// any case, ends the file whatever the alphabet. Returns 0.
//
// When the output file exists already and ask is given, ask decides (path:
// the existing file): overwrite it, append to it, leave it (nothing is
// written, the result is empty), or take the name it wrote into new_name
// (size bytes), whose last component goes into the same directory and is
// asked about again when that exists too. Without ask an existing file is
// overwritten.
enum UudecodeExisting : int {
  kUudecodeLeave = 0,
  kUudecodeOverwrite = 1,
  kUudecodeAppend = 2,
  kUudecodeRename = 3,
};
using UudecodeExistsQuestion = UudecodeExisting (*)(const char* path, char* new_name, size_t size);
int UudecodeFile(const char* input_path, char* dir_and_result, UudecodeExistsQuestion ask = nullptr);
