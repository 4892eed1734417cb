// The regression run of the *.MSG fuzz target, for builds without
// libFuzzer: a few areas built in code, each as it is and then under a
// fixed number of deterministic random mutations, run through the target.
// A crash, a sanitizer report or a leak fails the run. Given file names
// instead of a count, it runs those inputs (crashes found by the libFuzzer
// binary).

#include <cstdint>
#include <string>
#include <vector>

#include "regression_run.h"
#include "support/fidobuilder.h"

namespace {

struct File {
  uint8_t number;
  std::string bytes;
};

std::string Input(uint8_t flags, const std::vector<File>& files, const std::string& lastread) {
  std::string in{static_cast<char>(flags), static_cast<char>(files.size())};
  for (const File& f : files) {
    in += static_cast<char>(f.number);
    in += static_cast<char>(f.bytes.size() & 0xFF);
    in += static_cast<char>(f.bytes.size() >> 8);
    in += f.bytes;
  }
  return in + lastread;
}

fidofixture::Message Msg(const char* to, uint16_t reply_to, uint16_t next_reply, uint16_t attribute) {
  fidofixture::Message m;
  m.from = "Someone";
  m.to = to;
  m.subject = "Subject";
  m.orig_net = 5020;
  m.orig_node = 1;
  m.dest_net = 5020;
  m.dest_node = 9999;
  m.orig_zone = m.dest_zone = 2;
  m.reply_to = reply_to;
  m.next_reply = next_reply;
  m.attribute = attribute;
  m.text = "\001MSGID: 2:5020/1 1234abcd\rHello there\r--- \r * Origin: x (2:5020/1)\r";
  return m;
}

std::vector<std::string> Seeds() {
  using fidofixture::Bytes;
  std::vector<std::string> seeds;
  std::string lastread = std::string("\0\0\x05\0", 4);
  seeds.push_back(Input(2 | 8, {{1, Bytes(Msg("", 5, 0, 0x0108))}, {5, Bytes(Msg("Fuzz User", 9, 0, 0x0100))},
                                {9, Bytes(Msg("Second Name", 0, 5, 0x0004))}},
                        lastread));
  fidofixture::Message opus = Msg("Fuzz User", 3, 3, 0x0181);
  opus.set_opus_written(fidofixture::DosStamp(2024, 1, 2, 3, 4, 6));
  opus.set_opus_arrived(fidofixture::DosStamp(2024, 1, 3, 4, 5, 8));
  seeds.push_back(Input(1 | 4 | 16, {{3, Bytes(opus)}, {7, Bytes(Msg("All", 3, 0, 0)).substr(0, 120)}}, "\x07"));
  seeds.push_back(Input(32, {{2, std::string(190, '\xFF')}, {4, Bytes(Msg("Fuzz User", 2, 0, 0))}}, ""));
  return seeds;
}

}  // namespace

int main(int argc, char** argv) { return RunFuzzRegression(argc, argv, Seeds(), 1000, 20240305); }
