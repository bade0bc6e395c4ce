#!/usr/bin/env python3
"""Prints the figures of a panel_bench run (Google Benchmark's JSON) as a
table: each figure's time, the time of a frame where the figure counts
frames, and its ratio to its floor, the figure named NAME@floor, where the
suite has one. Floors stand beside their figures, not on rows of their own.
A run with --benchmark_repetitions gives each figure's median.

    python3 scripts/bench_table.py bench.json
"""
import json
import sys

UNITS = [("s", 1e9), ("ms", 1e6), ("us", 1e3), ("ns", 1.0)]  # largest first
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
FLOOR = "@floor"


def duration(ns):
    """A time in the largest unit that keeps it at 1 or more."""
    for name, size in UNITS:
        if ns >= size or name == "ns":
            return f"{ns / size:.3g} {name}"
    return ""


def main(path):
    with open(path) as f:
        run = json.load(f)
    figures = {}
    order = []
    medians = set()
    for b in run["benchmarks"]:
        median = b.get("run_type") == "aggregate"
        if median and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        if name.endswith("/real_time"):
            name = name[: -len("/real_time")]
        if "/iterations:" in name:
            name = name[: name.rindex("/iterations:")]
        if name in medians:
            continue
        if median:
            medians.add(name)
        if name not in figures:
            order.append(name)
        figures[name] = b
    rows = [("figure", "time", "a frame", "floor", "x floor")]
    for name in order:
        if name.endswith(FLOOR):
            continue
        b = figures[name]
        if b.get("error_occurred"):
            rows.append((name, "error: " + b.get("error_message", ""), "", "", ""))
            continue
        ns = b["real_time"] * TO_NS[b["time_unit"]]
        frames = b.get("frames")
        per_frame = duration(ns / frames) if frames else ""
        floor = figures.get(name + FLOOR)
        if floor is not None and not floor.get("error_occurred"):
            floor_ns = floor["real_time"] * TO_NS[floor["time_unit"]]
            rows.append((name, duration(ns), per_frame, duration(floor_ns), f"{ns / floor_ns:.2f}"))
        else:
            rows.append((name, duration(ns), per_frame, "", ""))
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    for i, r in enumerate(rows):
        cells = [r[0].ljust(widths[0])] + [c.rjust(w) for c, w in zip(r[1:], widths[1:])]
        print("  ".join(cells).rstrip())
        if i == 0:
            print("  ".join("-" * w for w in widths))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: bench_table.py BENCH.json")
    sys.exit(main(sys.argv[1]))
