// The fuzz target of the SOUP packet reader: the input is read as an AREAS
// file (line by line, as the import splits it) and as a message file in
// each of the three forms. Whatever the bytes, nothing may crash, hang,
// read outside a buffer or leak, and the reader keeps its promises: a
// prefix is accepted only when it names a plain file, no message is longer
// than the buffer, and every message comes from further on in the file (so
// the walk ends).

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/qwk/soup_packet.h"
#include "packet_fuzz.h"

namespace {

void read_areas(const std::string& bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(pos, end - pos).substr(0, 2047);
    pos = end + 1;
    SoupAreaLine a;
    if (!ParseSoupAreasLine(line.c_str(), a)) continue;
    if (SoupPrefixNamesFile(a.prefix.c_str()))
      packetfuzz::check(a.prefix.find('/') == std::string::npos && a.prefix.find('\\') == std::string::npos &&
                            a.prefix.find(':') == std::string::npos && a.prefix[0] != '.',
                        "soup", "a prefix naming a path accepted");
  }
}

void read_messages(const uint8_t* data, size_t size, SoupFormat format) {
  FILE* file = packetfuzz::open_bytes(data, size);
  if (!file) return;
  SoupMessageReader reader(file, format);
  std::string text;
  long last = -1;
  while (reader.Next(text) == SoupMessageReader::kMessage) {
    packetfuzz::check(text.size() < kSoupBufferSize, "soup", "a message longer than the buffer");
    const long here = std::ftell(file);
    packetfuzz::check(here > last || (here == last && format == SoupFormat::kMailbox), "soup", "no progress");
    last = here;
  }
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  read_areas(std::string(reinterpret_cast<const char*>(data), size));
  for (SoupFormat format : {SoupFormat::kBinary, SoupFormat::kMailbox, SoupFormat::kRnews})
    read_messages(data, size, format);
  return 0;
}
