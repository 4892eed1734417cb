// The in-process benchmarks of scripts/bench.
//
//   yelvar_bench --data=DIR [--config=NAME] [Google Benchmark options]
//       the figures of bench_figures.cpp on the data mkbench made in DIR;
//       with --config the configuration NAME in DIR is loaded in place of
//       yelvar.cfg (yelvar10k.cfg: the 10,000 areas, for the scan figures)
//   yelvar_bench --data=DIR --memory
//       the message list's memory figure: the resident size before the
//       million-message area is opened and the peak once the list has run
//       on it ("msglist baseline_kib=N peak_kib=N messages=N")
//   yelvar_bench --data=DIR --memory=open
//       the open state's: the resident size before that area is opened and
//       once it is open ("open baseline_kib=N resident_kib=N messages=N");
//       a process of its own, so that no area opened before lends it the
//       memory freed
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
  bool memory = false, memory_open = false;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--data=", 7) == 0)
      data = argv[i] + 7;
    else if (std::strncmp(argv[i], "--config=", 9) == 0)
      config = argv[i] + 9;
    else if (std::strcmp(argv[i], "--memory") == 0)
      memory = true;
    else if (std::strcmp(argv[i], "--memory=open") == 0)
      memory_open = true;
    else
      rest.push_back(argv[i]);
  }
  if (data.empty()) {
    std::fprintf(stderr,
                 "usage: yelvar_bench --data=DIR [--config=NAME] [--memory | --memory=open] [benchmark options]\n");
    return 2;
  }
  bench::StartProgram(data, false, config);
  if (memory) {
    const bench::MsgListMemory list = bench::MeasureMsgList();
    std::printf("msglist baseline_kib=%ld peak_kib=%ld messages=%u\n", list.baseline_kib, list.peak_kib, list.messages);
    bench::StopProgram();
    return 0;
  }
  if (memory_open) {
    const bench::OpenAreaMemory open = bench::MeasureOpenArea();
    std::printf("open baseline_kib=%ld resident_kib=%ld messages=%u\n", open.baseline_kib, open.resident_kib,
                open.messages);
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
