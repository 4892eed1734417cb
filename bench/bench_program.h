#pragma once
// The program as the in-process benchmarks need it: the run-wide objects,
// the hooks start-up installs, the configuration of the benchmark home
// loaded as start-up loads it, the message-base settings and the drivers of
// the formats in use. The big areas (mkbench's big/bigjam, big/million, bigmsg/ and big/bigsq) are
// areas of their own, outside the configured list.

#include <cstdint>
#include <string>

class Area;

namespace bench {

// The home directory (with its trailing "/"), set by StartProgram.
const std::string& Home();

// Everything start-up does up to the area scan, without the screen: the
// configuration from its files when from_source (the cache is written
// afterwards, as start-up does), else from the cache. config names the
// main configuration file in the home directory (its cache: the same name
// with ".yew").
void StartProgram(const std::string& home, bool from_source, const std::string& config = "yelvar.cfg");

// The end of a run: the big areas, the area list, the drivers and the
// run-wide objects freed.
void StopProgram();

// A fresh configuration record and area list, as before a start's
// LoadConfiguration; then LoadConfiguration itself, timed. force is the
// command line's level (0 uses the cache when it is valid). Returns the
// seconds LoadConfiguration took; from_source tells what it did.
double ReloadConfiguration(int32_t force, bool& from_source);

// The areas outside the configuration: the big JAM, *.MSG and Squish
// areas, and the JAM area of a million messages.
Area& BigJamArea();
Area& MillionJamArea();
Area& BigMsgArea();
Area& BigSquishArea();

// The current and the peak resident size of the process, in KiB.
long ResidentKiB();
long PeakResidentKiB();

}  // namespace bench
