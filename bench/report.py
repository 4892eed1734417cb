#!/usr/bin/env python3
"""The table of scripts/bench: each figure beside its floor, the ratio and
the target, as a Markdown table (README's Performance section holds one).

    report.py WORKDIR CORES

WORKDIR holds figures.json (Google Benchmark, aggregates), figures10k.json
(the scan figures on the 10,000 areas of yelvar10k.cfg), memory.txt (the
lines of yelvar_bench --memory and --memory=open) and process_*.txt
(seconds per run). An
in-process figure is set against an in-process floor, a whole-process figure
against a whole-process one (process_floor.txt: /bin/true;
process_scan_floor.txt: a process reading every .jdx and .jlr;
process_msg_*_floor.txt: a process listing the *.MSG area, and reading
its headers). A figure whose data is missing from the corpus (no Squish
area, no linked thread in the one a tosser wrote) is shown as "n/a"."""

import json
import os
import statistics
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load_figures(path):
    with open(path) as f:
        doc = json.load(f)
    # A figure that failed (its data lacks what it measures) is left out;
    # with a single run there is no median, and that run is the figure.
    out, single = {}, {}
    for b in doc["benchmarks"]:
        if b.get("error_occurred"):
            continue
        name = b["run_name"].split("/")[0]
        entry = {"seconds": b["real_time"] * UNIT[b["time_unit"]], "bytes_per_second": b.get("bytes_per_second")}
        if b.get("aggregate_name") == "median":
            out[name] = entry
        elif b.get("run_type", "iteration") == "iteration":
            single[name] = entry
    for name, entry in single.items():
        out.setdefault(name, entry)
    return out


def median_file(path):
    with open(path) as f:
        values = [float(line) for line in f if line.strip()]
    return statistics.median(values)


def memory_lines(path, kind):
    with open(path) as f:
        return [dict(part.split("=") for part in line.split()[1:]) for line in f if line.split()[:1] == [kind]]


def open_state(path):
    """The median open state of the million-message area: MiB and bytes per message."""
    lines = memory_lines(path, "open")
    kib = statistics.median(int(f["resident_kib"]) - int(f["baseline_kib"]) for f in lines)
    messages = max(int(lines[0]["messages"]), 1)
    return kib / 1024.0, kib * 1024.0 / messages


def msglist_bytes_per_message(path):
    per = [(int(f["peak_kib"]) - int(f["baseline_kib"])) * 1024.0 / max(int(f["messages"]), 1)
           for f in memory_lines(path, "msglist")]
    return statistics.median(per)


def ms(seconds):
    return "%.1f ms" % (seconds * 1000) if seconds < 10 else "%.1f s" % seconds


def us(seconds):
    return "%.1f us" % (seconds * 1e6)


def msg_rows(work):
    """The *.MSG whole-process rows: the start to the area list against a process listing the directory, and the
    start with the area opened, its first and its last message shown, against one that lists it and reads every
    file's header."""
    rows = []
    for label, name, floor, limit in (
            ("Whole process to the area list, one *.MSG area of 100,000 messages (floor: a process listing the "
             "directory)", "msg_list", "msg_list_floor", 1.5),
            ("Whole process, that area opened, its first and last message shown (floor: a process listing it and "
             "reading every header)", "msg_open", "msg_headers_floor", 1.2)):
        value = median_file(os.path.join(work, "process_%s.txt" % name))
        base = median_file(os.path.join(work, "process_%s.txt" % floor))
        rows.append((label, ms(value), ms(base), "%.2fx" % (value / base), "<= %gx" % limit,
                     "yes" if value / base <= limit else "no"))
    return rows


def main():
    work, cores = sys.argv[1], sys.argv[2]
    fig = load_figures(os.path.join(work, "figures.json"))
    rows = []

    def ratio_row(label, name, floor, target, limit):
        if name not in fig or floor not in fig:
            rows.append((label, "n/a", "", "", target, ""))
            return
        value, base = fig[name]["seconds"], fig[floor]["seconds"]
        ratio = value / base
        met = "" if limit is None else ("yes" if ratio <= limit else "no")
        rows.append((label, ms(value), ms(base), "%.2fx" % ratio, target, met))

    ratio_row("Start-up scan, 1,000 areas / 1,000,000 messages", "scan", "scan_floor", "<= 1.5x", 1.5)
    ratio_row("... with the personal-mail scan", "scan_pm", "scan_floor", "", None)
    many_path = os.path.join(work, "figures10k.json")
    if os.path.exists(many_path):
        many = load_figures(many_path)
        value, base = many["scan"]["seconds"], many["scan_floor"]["seconds"]
        rows.append(("Start-up scan, 10,000 areas / 1,000,000 messages", ms(value), ms(base), "%.2fx" % (value / base),
                     "<= 1.5x", "yes" if value / base <= 1.5 else "no"))
    else:
        rows.append(("Start-up scan, 10,000 areas / 1,000,000 messages", "n/a", "", "", "<= 1.5x", ""))
    ratio_row("Open + load 100,000 headers, JAM (floor: 64 KiB reads)", "jam_headers", "jam_headers_floor", "<= 4x", 4)
    ratio_row("Open + load 100,000 headers, *.MSG", "msg_headers", "msg_headers_floor", "<= 10x", 10)
    ratio_row("Open + load 100,000 headers, Squish (floor: 64 KiB reads)", "squish_headers", "squish_headers_floor",
              "<= 10x", 10)

    for label, name in (("Message list on 1,000,000 messages: open", "msglist_open"),
                        ("Message list on 1,000,000 messages: End", "msglist_end")):
        value = fig[name]["seconds"]
        rows.append((label, us(value), "", "", "<= 50 ms", "yes" if value <= 0.05 else "no"))
    per = msglist_bytes_per_message(os.path.join(work, "memory.txt"))
    rows.append(("Memory, message list on 1,000,000 messages (area and list, per message)", "%.1f bytes" % per, "", "",
                 "<= 64 bytes", "yes" if per <= 64 else "no"))

    name, name_floor = fig["nodelist_name"]["seconds"], fig["nodelist_name_floor"]["seconds"]
    rows.append(("Lookup by name, Version 7 nodelist index of 50,000 nodes", us(name), us(name_floor),
                 "%.2fx" % (name / name_floor), "<= 1 ms", "yes" if name <= 0.001 else "no"))

    parser = fig["parser"]["bytes_per_second"] / 1e6
    memchr = fig["parser_floor"]["bytes_per_second"] / 1e6
    rows.append(("Text parser, all texts of the JAM area", "%.0f MB/s" % parser, "%.0f MB/s" % memchr,
                 "%.1f%%" % (100 * parser / memchr), ">= 200 MB/s", "yes" if parser >= 200 else "no"))

    search = fig["search"]["bytes_per_second"] / 1e6
    grep = fig["search_floor"]["bytes_per_second"] / 1e6
    rows.append(("Search of the JAM area, header and text (floor: grep -c -i)", "%.0f MB/s" % search,
                 "%.0f MB/s" % grep, "%.1f%%" % (100 * search / grep), ">= 50%",
                 "yes" if search >= grep / 2 else "no"))

    if "thread" in fig:
        thread = fig["thread"]["seconds"]
        rows.append(("Thread list: a thread of 1,000 messages built", ms(thread), "", "", "<= 100 ms",
                     "yes" if thread <= 0.1 else "no"))
    else:
        rows.append(("Thread list: a thread of 1,000 messages built", "n/a", "", "", "<= 100 ms", ""))

    cache, source = fig["config_cache"]["seconds"], fig["config_source"]["seconds"]
    rows.append(("LoadConfiguration: cache (floor: source)", ms(cache), ms(source), "%.1fx faster" % (source / cache),
                 ">= 5x", "yes" if source / cache >= 5 else "no"))
    pcache = median_file(os.path.join(work, "process_cache.txt"))
    psource = median_file(os.path.join(work, "process_source.txt"))
    rows.append(("Whole process to the area list, -NOSCAN: cache (floor: source)", ms(pcache), ms(psource),
                 "%.1fx faster" % (psource / pcache), ">= 5x", "yes" if psource / pcache >= 5 else "no"))
    pfloor = median_file(os.path.join(work, "process_floor.txt"))
    rows.append(("Whole process to the area list, -NOSCAN, cache (floor: /bin/true)", ms(pcache), ms(pfloor),
                 "+%.1f ms" % ((pcache - pfloor) * 1000), "<= +5 ms", "yes" if pcache - pfloor <= 0.005 else "no"))
    pscan = median_file(os.path.join(work, "process_scan.txt"))
    pscan_floor = median_file(os.path.join(work, "process_scan_floor.txt"))
    rows.append(("Whole process to the area list, scanning all 1,000 areas (floor: a process reading every .jdx "
                 "and .jlr)", ms(pscan), ms(pscan_floor), "%.2fx" % (pscan / pscan_floor), "", ""))
    rows.extend(msg_rows(work))
    rows.append(("Process start and end on the pseudo-terminal (/bin/true)", ms(pfloor), "", "", "", ""))
    mib, per_message = open_state(os.path.join(work, "memory.txt"))
    rows.append(("Memory, an area of 1,000,000 messages open (above baseline)", "%.1f MiB" % mib, "", "",
                 "<= 64 MiB", "yes" if mib <= 64 else "no"))
    rows.append(("... per message", "%.1f bytes" % per_message, "", "", "<= 64 bytes",
                 "yes" if per_message <= 64 else "no"))

    header = ("Figure", "Value", "Floor", "Ratio", "Target", "Met")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    line = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
    print()
    print("Medians; %s cores (every figure is one process on one core)." % cores)
    print()
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))


if __name__ == "__main__":
    main()
