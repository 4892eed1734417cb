// The in-process figures, each beside its floor: the start-up scan of the
// 1,000 configured areas (with and without the personal-mail scan) against
// reading every .jdx and .jlr once; opening a big area and loading every
// header as the message list shows it against reading the files once (the
// JAM and Squish areas' in 64 KiB pieces, as their drivers read them); the
// text parser over every text of the big JAM area against one memchr pass
// for CR; loading the configuration from the cache against from its
// files; and a lookup by name in the Version 7 nodelist index of 50,000
// nodes against reading as many blocks of it as the search does. The names are read by scripts/bench: "<figure>" and
// "<figure>_floor".

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/area/area.h"
#include "app/area/area_list.h"
#include "app/config/config_globals.h"
#include "app/config/config_record.h"
#include "app/reader/msg_list.h"
#include "app/reader/search_commands.h"
#include "app/reader/thread_tree.h"
#include "app/search/search_spec.h"
#include "app/scan/area_scan.h"
#include "app/text/message_io.h"
#include "app/text/parser.h"
#include "bench/bench_figures.h"
#include "bench/bench_nodelist.h"
#include "bench/bench_program.h"
#include "yall/nodelist_version7.h"
#include "yall/platform/files.h"
#include "yall/strutil.h"
#include "yall/tracked_alloc.h"
#include "ymb3/msgbase.h"
#include "ymb3/msgrecord.h"

namespace bench {

namespace {

constexpr size_t kPiece = 64 * 1024;

// A file's bytes as a reader that knows the length reads them: its length,
// then pieces of 64 KiB up to it (one read for a file of less). The bytes
// read, or -1.
long read_to_length(const std::string& path, std::vector<char>& buffer) {
  const int fd = platform::open_file(path, platform::kOpenRead | platform::kOpenBinary, platform::kShareDenyNone);
  if (fd < 0) return -1;
  if (buffer.size() < kPiece) buffer.resize(kPiece);
  const int64_t length = platform::file_length(fd);
  long bytes = 0, got = 0;
  for (int64_t at = 0; at < length; at += got) {
    const size_t ask = length - at < static_cast<int64_t>(kPiece) ? static_cast<size_t>(length - at) : kPiece;
    if ((got = platform::read_file(fd, buffer.data(), ask)) <= 0) break;
    bytes += got;
  }
  platform::close_file(fd);
  return bytes;
}

// Reads a file to its end in 64 KiB pieces, as the drivers' read-ahead
// does; the bytes read, or -1.
long read_in_pieces(const std::string& path, std::vector<char>& buffer) {
  const int fd = platform::open_file(path, platform::kOpenRead | platform::kOpenBinary, platform::kShareDenyNone);
  if (fd < 0) return -1;
  if (buffer.size() < kPiece) buffer.resize(kPiece);
  long bytes = 0, got;
  while ((got = platform::read_file(fd, buffer.data(), kPiece)) > 0) bytes += got;
  platform::close_file(fd);
  return bytes;
}

// ---- the start-up scan ------------------------------------------------------

// The floor of the scan: every .jdx and .jlr read once, as the fastest
// reader of them reads them (a whole-file read into one buffer is slower
// for the large indexes).
void ScanFloor(benchmark::State& state) {
  std::vector<char> buffer;
  for (auto _ : state) {
    long bytes = 0;
    for (uint32_t i = 0; i < g_area_catalog->count; ++i) {
      const Area& area = *g_area_catalog->AreaByIndex(static_cast<int>(i));
      if (area.is_separator()) continue;
      const std::string base = area.driver->path();
      bytes += read_to_length(base + ".jdx", buffer);
      bytes += read_to_length(base + ".jlr", buffer);
    }
    benchmark::DoNotOptimize(bytes);
  }
}

void StartupScan(benchmark::State& state, bool personal) {
  const int32_t saved = g_config->personal_mail_flags;
  if (personal) g_config->personal_mail_flags |= kPmScanAtStartup;
  for (auto _ : state) StartupAreaScan();
  g_config->personal_mail_flags = saved;
  uint64_t messages = 0, unread = 0;
  for (uint32_t i = 0; i < g_area_catalog->count; ++i) {
    const Area& area = *g_area_catalog->AreaByIndex(static_cast<int>(i));
    messages += static_cast<uint32_t>(area.msgnos.count_mirror);
    unread += static_cast<uint32_t>(area.unread());
  }
  state.counters["areas"] = g_area_catalog->count;
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["unread"] = static_cast<double>(unread);
}

// ---- loading every header of a big area -------------------------------------

// The index and the headers in 64 KiB pieces, as the driver reads them: one
// read into a buffer the size of the 40 MB header file costs three times
// as much (the pages of the buffer are faulted in on every run).
void JamHeadersFloor(benchmark::State& state) {
  std::vector<char> buffer;
  const std::string base = BigJamArea().driver->path();
  for (auto _ : state) {
    long bytes = read_in_pieces(base + ".jdx", buffer);
    bytes += read_in_pieces(base + ".jhr", buffer);
    benchmark::DoNotOptimize(bytes);
  }
}

void MsgHeadersFloor(benchmark::State& state) {
  const std::string dir = BigMsgArea().driver->path();
  std::vector<platform::DirEntry> entries;
  for (auto _ : state) {
    entries.clear();
    platform::read_directory(dir, entries, false);
    long bytes = 0;
    char header[190];
    for (const platform::DirEntry& e : entries) {
      const size_t n = e.name.size();
      if (n < 5 || strcasecmp(e.name.c_str() + n - 4, ".msg") != 0) continue;
      const int fd = platform::open_file(dir + e.name, platform::kOpenRead | platform::kOpenBinary,
                                         platform::kShareDenyNone);
      if (fd < 0) continue;
      bytes += platform::read_file(fd, header, sizeof header);
      platform::close_file(fd);
    }
    benchmark::DoNotOptimize(bytes);
  }
}

void SquishHeadersFloor(benchmark::State& state) {
  const std::string base = BigSquishArea().driver->path();
  std::vector<char> buffer;
  for (auto _ : state) {
    long bytes = read_in_pieces(base + ".sqi", buffer);
    bytes += read_in_pieces(base + ".sqd", buffer);
    benchmark::DoNotOptimize(bytes);
  }
}

void Headers(benchmark::State& state, Area& area) {
  uint32_t rows = 0;
  for (auto _ : state) rows = LoadListRows(area);
  state.counters["headers"] = static_cast<double>(rows);
}

// ---- the text parser ---------------------------------------------------------

// Every raw text of the big JAM area, as the driver delivers it.
const std::vector<std::string>& BigTexts() {
  static std::vector<std::string> texts;
  if (!texts.empty()) return texts;
  Area& area = BigJamArea();
  OpenArea(area);
  MsgRecord* msg = NewMsgRecord();
  for (int32_t i = 0; i < area.msgnos.count; ++i) {
    ClearMessage(*msg);
    msg->msgno = area.msgnos.NumberAt(i + 1);
    if (area.driver->load_msg(*msg) && msg->txt) texts.emplace_back(msg->txt);
  }
  FreeMsgRecord(msg);
  CloseArea(area);
  return texts;
}

int64_t TextBytes(const std::vector<std::string>& texts) {
  int64_t n = 0;
  for (const std::string& t : texts) n += static_cast<int64_t>(t.size());
  return n;
}

void Parser(benchmark::State& state) {
  const std::vector<std::string>& texts = BigTexts();
  Area& area = BigJamArea();
  OpenArea(area);
  MsgRecord* msg = NewMsgRecord();
  for (auto _ : state) {
    for (const std::string& t : texts) {
      ClearMessage(*msg);
      msg->txt = static_cast<char*>(YMEMDUP(t.c_str(), t.size() + 1));
      ParseMessageText(&area, *msg, 79, 1);
    }
  }
  FreeMsgRecord(msg);
  CloseArea(area);
  state.SetBytesProcessed(state.iterations() * TextBytes(texts));
  state.counters["texts"] = static_cast<double>(texts.size());
}

void ParserFloor(benchmark::State& state) {
  const std::vector<std::string>& texts = BigTexts();
  for (auto _ : state) {
    size_t lines = 0;
    for (const std::string& t : texts) {
      const char* p = t.data();
      const char* end = p + t.size();
      while ((p = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)))) != nullptr) {
        ++lines;
        ++p;
      }
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(state.iterations() * TextBytes(texts));
}

// ---- the search ----------------------------------------------------------------

// A word no message of the big JAM area holds: the search walks the whole
// area, as a search that finds nothing does.
constexpr const char* kSearchWord = "zebrafish";

// Every text of the big JAM area in one file, one after another, for grep.
const std::string& TextsFile() {
  static std::string path;
  if (!path.empty()) return path;
  path = Home() + "big/bigjam-texts.txt";
  std::ifstream exists(path);
  if (!exists) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& t : BigTexts()) out << t << '\n';
  }
  return path;
}

std::string GrepCommand() { return "LC_ALL=C grep -c -i -F " + std::string(kSearchWord) + " " + TextsFile(); }

// The reader's search walk over the area (FindString without its final
// notice), header and text, ignoring case.
void Search(benchmark::State& state) {
  Area& area = BigJamArea();
  OpenArea(area);
  MsgRecord* msg = NewMsgRecord();
  uint32_t found = 0;
  for (auto _ : state) {
    yelvar_search_manager sm;
    sm.parse_spec(kSearchWord, kSearchFieldsHeaderAndText);
    bool escaped = false;
    found = SearchWalk(area, *msg, sm, 1, escaped);
  }
  FreeMsgRecord(msg);
  CloseArea(area);
  if (found) state.SkipWithError("the search word is in the area");
  state.SetBytesProcessed(state.iterations() * TextBytes(BigTexts()));
}

// grep -c over the same texts, as a process: its start, the file read and
// the count.
void SearchFloor(benchmark::State& state) {
  const std::string command = GrepCommand() + " >/dev/null";
  TextsFile();
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    // grep answers 1 when it counted no line.
    if (status != 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 1)) state.SkipWithError("grep failed");
  }
  state.SetBytesProcessed(state.iterations() * TextBytes(BigTexts()));
}

// ---- the thread list -------------------------------------------------------------

// The thread of 1,000 messages that mkbench links in the big JAM area,
// built from a message deep inside it as the thread list builds it.
void Thread(benchmark::State& state) {
  Area& area = BigJamArea();
  OpenArea(area);
  MsgRecord* msg = NewMsgRecord();
  size_t size = 0;
  for (auto _ : state) {
    ThreadTree tree;
    tree.build(area, *msg, 50700);
    size = tree.size();
  }
  FreeMsgRecord(msg);
  CloseArea(area);
  if (size != 1000) state.SkipWithError("the thread is not 1,000 messages long");
  state.counters["messages"] = static_cast<double>(size);
}

// ---- the configuration ---------------------------------------------------------

void Configuration(benchmark::State& state, int32_t force) {
  bool from_source = false;
  for (auto _ : state) state.SetIterationTime(ReloadConfiguration(force, from_source));
  state.counters["from_source"] = from_source;
  state.counters["areas"] = g_area_catalog ? g_area_catalog->count : 0;
}

// ---- the nodelist lookup ----------------------------------------------------

constexpr int kLookupNames = 1024;

// Names spread over the whole index, made before the timing.
std::vector<std::string> LookupNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kLookupNames; ++i) names.push_back(NodelistSysop(i * 48 % kNodelistNodes));
  return names;
}

void NodelistName(benchmark::State& state) {
  const std::string dir = Home() + "nodelist/";
  ftn_version7_nodelist_index index;
  index.index_path = dir.c_str();
  if (!index.open_index()) {
    state.SkipWithError("no nodelist index in the data");
    return;
  }
  const std::vector<std::string> names = LookupNames();
  size_t i = 0;
  int misses = 0;
  for (auto _ : state) {
    if (!index.find_by_name(names[i++ % names.size()].c_str())) ++misses;
    benchmark::DoNotOptimize(index.entry);
  }
  if (misses) state.SkipWithError("a name of the index was not found");
}

// The reads of a search without the search: the control block, one block
// per level (the index of 50,000 names has three above its leaves) and the
// node record.
void NodelistNameFloor(benchmark::State& state) {
  yfile sysop((Home() + "nodelist/SYSOP.NDX").c_str(), platform::kOpenRead | platform::kOpenBinary);
  yfile data((Home() + "nodelist/NODEX.DAT").c_str(), platform::kOpenRead | platform::kOpenBinary);
  const int64_t blocks = sysop.filelength() / 512;
  uint8_t block[512];
  uint32_t at = 1;
  for (auto _ : state) {
    sysop.read_at(0, block, 6);
    for (int level = 0; level < 4; ++level) {
      at = (at * 2654435761u + 1) % static_cast<uint32_t>(blocks > 1 ? blocks - 1 : 1) + 1;
      sysop.read_at(static_cast<int64_t>(at) * 512, block, sizeof block);
    }
    data.read_at(at * 64, block, 64);
    benchmark::DoNotOptimize(block);
  }
}

}  // namespace

uint32_t LoadListRows(Area& area) {
  OpenArea(area);
  MsgRecord* msg = NewMsgRecord();
  MsgListEntry page[kPageRows];
  const uint32_t count = static_cast<uint32_t>(area.msgnos.count);
  // A page at a time, as the list draws one: its first row reads the
  // moment, the others follow in the same pass.
  for (uint32_t i = 0; i < count; ++i)
    FillMsgListEntry(area, *msg, i, true, 79, page[i % kPageRows], i % kPageRows != 0);
  benchmark::DoNotOptimize(page);
  FreeMsgRecord(msg);
  CloseArea(area);
  return count;
}

OpenAreaMemory MeasureOpenArea() {
  OpenAreaMemory m;
  Area& area = MillionJamArea();
  m.baseline_kib = ResidentKiB();
  OpenArea(area);
  m.resident_kib = ResidentKiB();
  m.messages = static_cast<uint32_t>(area.msgnos.count);
  CloseArea(area);
  return m;
}

void RegisterFigures() {
  benchmark::RegisterBenchmark("scan_floor", ScanFloor)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("scan", StartupScan, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("scan_pm", StartupScan, true)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("jam_headers_floor", JamHeadersFloor)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("jam_headers", Headers, std::ref(BigJamArea()))->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("msg_headers_floor", MsgHeadersFloor)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("msg_headers", Headers, std::ref(BigMsgArea()))->Unit(benchmark::kMillisecond);
  // The corpus a tosser wrote has no Squish area (crashmail writes none).
  platform::FileStatus squish;
  if (platform::stat_path(std::string(BigSquishArea().driver->path()) + ".sqd", squish) == 0) {
    benchmark::RegisterBenchmark("squish_headers_floor", SquishHeadersFloor)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("squish_headers", Headers, std::ref(BigSquishArea()))->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("parser_floor", ParserFloor)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("parser", Parser)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("search_floor", SearchFloor)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("search", Search)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("thread", Thread)->Unit(benchmark::kMillisecond);
  RegisterMsgListFigures();
  // The configuration goes last: each run replaces the record and the area
  // list that the figures above use.
  benchmark::RegisterBenchmark("nodelist_name_floor", NodelistNameFloor)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("nodelist_name", NodelistName)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("config_source", Configuration, 1)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("config_cache", Configuration, 0)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace bench
