#!/usr/bin/env bash
# The table of scripts/bench from the files of one run of each figure
# (--runs 1: Google Benchmark writes no median then, and the run itself is
# the figure), on a corpus without a Squish area and whose thread figure
# failed (the one a tosser wrote): those rows say n/a, the others have their
# values and ratios.
set -u
report=$1
fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d "${YELVAR_TEST_TMP:-/tmp}/report.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 - "$work/figures.json" <<'EOF'
import json, sys
ms = {"scan": 9, "scan_floor": 4.5, "scan_pm": 12, "jam_headers": 12, "jam_headers_floor": 3, "msg_headers": 300,
      "msg_headers_floor": 250, "msglist_open": 0.04, "msglist_end": 0.03, "nodelist_name": 0.006,
      "nodelist_name_floor": 0.002, "parser": 500, "parser_floor": 10, "search": 100, "search_floor": 50,
      "config_cache": 1, "config_source": 10}
runs = [{"name": n, "run_name": n, "run_type": "iteration", "repetitions": 1, "real_time": t, "time_unit": "ms"}
        for n, t in ms.items()]
for r in runs:
    if r["name"] in ("parser", "parser_floor", "search", "search_floor"):
        r["bytes_per_second"] = 1e8 / r["real_time"] * 1000
runs.append({"name": "thread", "run_name": "thread", "run_type": "iteration", "repetitions": 1, "real_time": 0,
             "time_unit": "ms", "error_occurred": True, "error_message": "the thread is not 1,000 messages long"})
json.dump({"benchmarks": runs}, open(sys.argv[1], "w"))
EOF
printf 'msglist baseline_kib=1000 peak_kib=11000 messages=1000000\nopen baseline_kib=1000 resident_kib=21480 messages=1000000\n' \
  >"$work/memory.txt"
for f in floor:0.0024 scan_floor:0.0088 scan:0.0217 cache:0.0060 source:0.0160 \
         msg_list_floor:0.0250 msg_list:0.0300 msg_headers_floor:0.2400 msg_open:0.0540; do
  echo "${f#*:}" >"$work/process_${f%%:*}.txt"
done

out=$(python3 "$report" "$work" 4 2>&1) || fail "report.py failed: $out"
row() { grep -F "| $1" <<<"$out" | tr -s ' '; }
[[ $(row "Open + load 100,000 headers, JAM") == *"| 12.0 ms | 3.0 ms | 4.00x | <= 4x | yes |" ]] ||
  fail "the JAM row: $(row "Open + load 100,000 headers, JAM")"
[[ $(row "Open + load 100,000 headers, Squish") == *"| n/a | | | <= 10x | |" ]] ||
  fail "the Squish row: $(row "Open + load 100,000 headers, Squish")"
[[ $(row "Thread list") == *"| n/a | | | <= 100 ms | |" ]] || fail "the thread row: $(row "Thread list")"
[[ $(row "Whole process to the area list, -NOSCAN, cache") == *"| 6.0 ms | 2.4 ms | +3.6 ms |"* ]] ||
  fail "the cached start's row: $(row "Whole process to the area list, -NOSCAN, cache")"
[[ $(row "Memory, an area of 1,000,000 messages open") == *"| 20.0 MiB |"* ]] ||
  fail "the memory row: $(row "Memory, an area of 1,000,000 messages open")"
[[ $(row "Whole process to the area list, one *.MSG area") == *"| 30.0 ms | 25.0 ms | 1.20x | <= 1.5x | yes |" ]] ||
  fail "the *.MSG start's row: $(row "Whole process to the area list, one *.MSG area")"
echo "bench_report: 1 passed, 0 failed"
