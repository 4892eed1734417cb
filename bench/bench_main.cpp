// The in-process benchmarks of scripts/bench.
//
//   yelvar_bench --data=DIR [--config=NAME] [Google Benchmark options]
//       the figures of bench_figures.cpp on the data mkbench made in DIR;
//       with --config the configuration NAME in DIR is loaded in place of
//       yelvar.cfg (yelvar10k.cfg: the 10,000 areas, for the scan figures)
//   yelvar_bench --data=DIR --memory
//       the memory figure: the resident size after start-up, and the peak
//       once every header of the big JAM area is loaded as message-list rows
//       (one line: "memory baseline_kib=N peak_kib=N rows=N"), after the
//       message list's: the resident size before the million-message area
//       is opened and the peak once the list has run on it
//       ("msglist baseline_kib=N peak_kib=N messages=N")
// The program is started as start-up starts it (the configuration from the
// cache, which the first start writes), without the screen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_figures.h"
#include "bench/bench_program.h"

int main(int argc, char** argv) {
  std::string data;
  std::string config = "yelvar.cfg";
  bool memory = false;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--data=", 7) == 0)
      data = argv[i] + 7;
    else if (std::strncmp(argv[i], "--config=", 9) == 0)
      config = argv[i] + 9;
    else if (std::strcmp(argv[i], "--memory") == 0)
      memory = true;
    else
      rest.push_back(argv[i]);
  }
  if (data.empty()) {
    std::fprintf(stderr, "usage: yelvar_bench --data=DIR [--config=NAME] [--memory] [benchmark options]\n");
    return 2;
  }
  bench::StartProgram(data, false, config);
  if (memory) {
    // The list first: the peak only grows.
    const bench::MsgListMemory list = bench::MeasureMsgList();
    std::printf("msglist baseline_kib=%ld peak_kib=%ld messages=%u\n", list.baseline_kib, list.peak_kib, list.messages);
    const long baseline = bench::ResidentKiB();
    std::vector<bench::ListRow> rows;
    bench::LoadListRows(bench::BigJamArea(), rows);
    std::printf("memory baseline_kib=%ld peak_kib=%ld rows=%zu\n", baseline, bench::PeakResidentKiB(), rows.size());
    bench::StopProgram();
    return 0;
  }
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  bench::RegisterFigures();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::StopProgram();
  return 0;
}
