#pragma once
// The benchmarks' main configuration: the keywords of a complete setup (one
// line of nearly every keyword the program knows, with values that keep the
// run as it would be by default: no start-up keys, time-out, sounds,
// screen blanker or start area), then the area definitions and the
// area-scan list that covers every area. Written by mkbench, read by the
// program and by the in-process benchmarks.

#include <string>
#include <vector>

namespace bench {

constexpr const char* kUser = "Bench User";
constexpr const char* kAddress = "2:5020/1999";

// One echo area of the configuration: its echo id and its JAM base path
// (without extension).
struct EchoArea {
  std::string echoid;
  std::string base;
};

// The whole configuration text. home ends with "/"; misc is a directory
// under it that the directory and file keywords name.
std::string ConfigText(const std::string& home, const std::vector<EchoArea>& areas);

// The configuration of the whole-process *.MSG figures: the one *.MSG area
// of 100,000 messages (bigmsg/) and nothing else, scanned at start-up.
std::string BigMsgConfigText(const std::string& home);

}  // namespace bench
