#pragma once
// What the two corpora of the benchmarks share (mkbench.cpp makes the
// project's own, mkbench_tosser.cpp the one a tosser writes): the sizes and
// the names of the areas, the words of the texts, the last-read records and
// the files of the data directory beside the bases, so that the same
// figures run on both.

#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_config.h"

namespace jamfixture {
class Base;
}

namespace mkbench {

constexpr int kAreas = 1000;
constexpr uint32_t kBigMessages = 100000;
constexpr uint32_t kMillionMessages = 1000000;
constexpr uint32_t kBaseTime = 1700000000u;  // Nov 2023
// The reply thread of the big JAM area: messages kThreadFirst to
// kThreadFirst + kThreadSize - 1 form a tree, three replies to each message
// (message k of the thread answers message (k - 1) / 3).
constexpr uint32_t kThreadFirst = 50001;
constexpr uint32_t kThreadSize = 1000;

// A small deterministic generator (splitmix64), so that the data does not
// depend on the library's distributions.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }

 private:
  uint64_t state_;
};

extern const char* const kNames[];
extern const int kNameCount;

// n words of the texts' vocabulary, one space between them.
std::string words(Random& r, int n);
// A paragraph of lines about 60 to 72 wide, each starting with prefix and
// ended by CR.
std::string paragraph(Random& r, int lines, const std::string& prefix);
std::string node_address(uint32_t node);  // "2:5020/<node>"
std::string msgid(uint32_t node, uint32_t serial);

// The sizes of the 1,000 echo areas (four of 50,000, a median near 350,
// 1,000,000 messages in all), their file names under echo/ ("e0000") and
// their echo tags ("ECHO.0000").
std::vector<uint32_t> area_sizes();
// The same for another count of areas and messages in all.
std::vector<uint32_t> area_sizes_of(int areas, uint32_t messages);
std::string echo_area_file(int index);
std::string echo_area_tag(int index);

// The last-read records: an echo area's (another user's at its end, the
// configured user's at about 90%), a big area's (the configured user's at
// 90%) and the *.MSG area's last-read file in the directory dir.
void add_echo_lastreads(jamfixture::Base& base, uint32_t messages);
void add_user_lastread(jamfixture::Base& base, uint32_t messages);
void write_msg_lastread(const std::string& dir);

// The data directory: checked to be missing or empty and its directories
// made (false, with a message, when it cannot be); and, once the bases are
// written, the nodelist index, the configuration of the echo areas and the
// files its keywords name.
bool prepare_home(const std::string& home);
void finish_home(const std::string& home, const std::vector<bench::EchoArea>& areas);

// The corpus a tosser writes (mkbench_tosser.cpp); false, with a message,
// when it could not be made whole.
bool write_tosser_corpus(const std::string& home);

}  // namespace mkbench

void write_nodelist(const std::string& home);
