#!/usr/bin/env python3
"""Builds the benchmarks (Release, build-bench), runs every program under bench/
with JSON output and prints one table row per hot path that has a peer: the hot
path, our time, the peer's, the ratio ours / peer and the target ratio.

A run names its peers in its label (bench/BenchMain.h, BenchSupport::Versus):
    "vs BM_Signals2/10 (target 1x); vs BM_PlainFunctionLoop/10"
i.e. "vs " + the peer's run name as the library reports it, optionally followed by
" (target Nx)"; several peers separated by "; ". A part "at most N ns" is a limit on
our own time, shown in each of the run's rows beside the ratio asked for. The table
follows those labels.

Usage: tools/bench_table.py [--min-time S] [--jobs N] [--only PROGRAM ...]
                            [--no-build] [--quiet] [-- BENCHMARK ARGS ...]
Exit status: 0 when every program ran and passed its checks, 1 otherwise.
"""
import argparse
import json
import os
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build-bench"

PEER = re.compile(r"^vs (\S+)(?: \(target ([0-9.]+)x\))?$")
AT_MOST = re.compile(r"^at most ([0-9.]+) ns$")
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def programs():
    return sorted(p.stem for p in (ROOT / "bench").glob("*_bench.cpp"))


def build(names, jobs):
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(BUILD), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                    "-DGF_BUILD_BENCH=ON"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(BUILD), "-j", str(jobs), "--target", *names], check=True)


def run(name, min_time, extra, quiet):
    """Runs one program; its runs by name and its exit status."""
    out_dir = BUILD / "bench-results"
    out_dir.mkdir(parents=True, exist_ok=True)
    result = out_dir / (name + ".json")
    result.unlink(missing_ok=True)
    # A short warm-up first, so that a program's first run is not timed cold.
    cmd = [str(BUILD / "bench" / name), "--benchmark_min_time=" + min_time, "--benchmark_min_warmup_time=0.05",
           "--benchmark_out=" + str(result), "--benchmark_out_format=json", *extra]
    print("== " + name, flush=True)
    if quiet:
        log_file = out_dir / (name + ".log")
        with open(log_file, "w") as log:
            status = subprocess.run(cmd, stdout=log, stderr=subprocess.STDOUT).returncode
        if status != 0:  # the failed checks and errors, from the program's own output
            for line in log_file.read_text(errors="replace").splitlines():
                if "CHECK FAILED" in line or "ERROR OCCURRED" in line:
                    print(line, file=sys.stderr)
            print(f"bench_table: {name} ended with status {status}; its output: {log_file}", file=sys.stderr)
    else:
        status = subprocess.run(cmd).returncode
    runs = {}
    if result.exists():
        try:
            for b in json.loads(result.read_text()).get("benchmarks", []):
                if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                    continue
                key = b.get("run_name", b["name"])
                if key not in runs or b.get("run_type") == "aggregate":
                    runs[key] = b
        except (ValueError, KeyError) as e:
            print(f"bench_table: {result}: {e}", file=sys.stderr)
            status = status or 1
    return runs, status


def pairs_of(name, runs):
    """(ours, peer, ratio asked for, limit on our time in ns) of every declared pair."""
    declared = []
    for run_name, b in runs.items():
        parts = [p.strip() for p in b.get("label", "").split(";") if p.strip()]
        limit = 0.0
        for part in parts:
            m = AT_MOST.match(part)
            if m:
                limit = float(m.group(1))
        for part in parts:
            m = PEER.match(part)
            if m:
                declared.append((run_name, m.group(1), float(m.group(2) or 0), limit))
    return declared


def nanoseconds(b):
    if b is None or b.get("error_occurred"):
        return None
    return b["real_time"] * TO_NS[b.get("time_unit", "ns")]


def show_time(ns):
    if ns is None:
        return "error"
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def show_ratio(x):
    return f"{x:.2f}×" if x < 10 else f"{x:.1f}×"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--min-time", default="0.2", help="--benchmark_min_time of every program (seconds)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--only", nargs="+", metavar="PROGRAM", help="run these programs only")
    ap.add_argument("--no-build", action="store_true", help="use the programs already built in build-bench")
    ap.add_argument("--quiet", action="store_true",
                    help="keep the programs' own output in build-bench/bench-results (failures still shown)")
    ap.add_argument("extra", nargs="*", help="more arguments for every program (after --)")
    args = ap.parse_args()

    names = args.only or programs()
    if not args.no_build:
        build(names, args.jobs)
    rows, failed = [], []
    for name in names:
        runs, status = run(name, args.min_time, args.extra, args.quiet)
        if status != 0:
            failed.append(f"{name} (exit status {status})")
        for ours, peer, target, limit in pairs_of(name, runs):
            a, b = nanoseconds(runs.get(ours)), nanoseconds(runs.get(peer))
            ratio = show_ratio(a / b) if a is not None and b else ("missing" if peer not in runs else "error")
            goals = []
            if target:
                goals.append(f"≤ {target:g}×")
                if a is not None and b and a / b > target:
                    goals[-1] += " (not met)"
            if limit:
                goals.append(f"≤ {show_time(limit)}")
                if a is not None and a > limit:
                    goals[-1] += " (not met)"
            goal = "; ".join(goals) or "—"
            rows.append((f"{name}: {ours}", show_time(a) if ours in runs else "missing",
                         f"{peer}: {show_time(b) if peer in runs else 'missing'}", ratio, goal))

    print()
    print("| hot path | ours | peer | ratio | target |")
    print("|---|---|---|---|---|")
    for r in rows:
        print("| " + " | ".join(r) + " |")
    if failed:
        print("\nbench_table: failed: " + ", ".join(failed), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
