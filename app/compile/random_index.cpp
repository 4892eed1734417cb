// Building the random-text index: one pass over the text, counting bytes.

#include "app/compile/random_index.h"

#include <cstdint>
#include <cstdio>

#include "app/compile/raw_lines.h"
#include "app/config/config_globals.h"
#include "yall/fatal.h"
#include "yall/yfile.h"

namespace {

constexpr size_t kLineSize = 256;
constexpr size_t kTextBuffer = 32000;
constexpr size_t kIndexBuffer = 16000;

bool is_blank_piece(const char* piece, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (piece[i] != ' ' && piece[i] != '\t' && piece[i] != '\r' && piece[i] != '\n') return false;
  return true;
}

}  // namespace

bool BuildRandomIndex(const char* text_file, const char* index_file) {
  YTRACK("BuildRandomIndex");
  int share = g_config ? g_config->file_share_mode : platform::kShareDenyNone;
  yfile text;
  if (!text.fopen(text_file, "rb", share)) return false;
  text.setvbuf(nullptr, _IOFBF, kTextBuffer);
  yfile index;
  if (!index.fopen(index_file, "wb", share)) return false;
  index.setvbuf(nullptr, _IOFBF, kIndexBuffer);

  RawLineReader lines(text, kLineSize);
  bool ok = true;
  uint32_t position = 0;
  uint32_t start = 0;
  bool last_blank = false;
  bool line_blank = true;  // every piece of the line so far is blank
  auto end_of_line = [&] {
    last_blank = line_blank;
    if (!last_blank) return;
    ok = index.write_dword(start) && ok;
    start = position;
  };
  while (const char* piece = lines.next()) {
    position += static_cast<uint32_t>(lines.length());
    // A line longer than a piece is judged whole: its tail alone is no
    // blank line.
    line_blank = (lines.starts_line() || line_blank) && is_blank_piece(piece, lines.length());
    if (lines.ends_line()) end_of_line();
  }
  // A last line that filled its piece exactly ends with the file.
  if (!lines.ends_line()) end_of_line();
  if (!last_blank) ok = index.write_dword(start) && ok;
  text.fclose();
  return index.fclose() == 0 && ok;
}
