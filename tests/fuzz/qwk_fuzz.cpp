// The fuzz target of the QWK packet reader: the input is read as
// CONTROL.DAT and as MESSAGES.DAT, each the way the import reads it.
// Whatever the bytes, nothing may crash, hang, read outside a buffer or
// leak, and the reader keeps its promises: a BBS id of at most 8
// characters, no more conferences than the bound, every message's text
// within the bound and whole blocks, every header found past the one
// before (so the walk ends), a BBS id accepted only when it names a plain
// file.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/qwk/qwk_packet.h"
#include "packet_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using packetfuzz::check;
  FILE* control = packetfuzz::open_bytes(data, size);
  if (!control) return 0;
  const QwkControl c = ParseQwkControl(control);
  std::fclose(control);
  check(c.bbs_id.size() <= 8, "qwk", "BBS id over 8 characters");
  check(c.conferences.size() <= kQwkMaxConferences, "qwk", "more conferences than the bound");
  if (QwkIdNamesFile(c.bbs_id.c_str()))
    check(c.bbs_id.find('/') == std::string::npos && c.bbs_id.find('\\') == std::string::npos &&
              c.bbs_id[0] != '.',
          "qwk", "an id naming a path accepted");

  FILE* messages = packetfuzz::open_bytes(data, size);
  QwkMessageReader reader(messages);
  QwkHeader h;
  std::string text;
  long last = -1;
  while (reader.Next(h, text) == QwkMessageReader::kMessage) {
    check(reader.offset() > last, "qwk", "a header read twice");
    last = reader.offset();
    check(text.size() % kQwkBlockSize == 0, "qwk", "text not in whole blocks");
    check(text.size() <= kQwkMaxTextBlocks * kQwkBlockSize, "qwk", "text over the bound");
    check(h.blocks >= 1 && text.size() / kQwkBlockSize + reader.cut_blocks() == h.blocks - 1, "qwk",
          "text blocks disagree with the count");
    check(std::strlen(h.from) <= 25 && std::strlen(h.to) <= 25 && std::strlen(h.subject) <= 25, "qwk",
          "a name over its field");
    const std::string raw = QwkTextToRaw(text.data(), text.size());
    check(raw.size() <= text.size() && raw.find('\xE3') == std::string::npos, "qwk", "raw text not converted");
  }
  std::fclose(messages);
  return 0;
}
