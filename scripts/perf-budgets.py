#!/usr/bin/env python3
"""Runs the benchmarks that hold the performance budgets and prints each budget beside what
was measured, in one table: the program as a whole process, a shot, the widget and mesh
frames on the pool and on one core, a scene change and a scene load, an hour of play, and the
desktop window's upload and present (on a virtual display of its own; left out where Xvfb is
missing).

    scripts/perf-budgets.py [BUILD_DIR]      (default: build)

Exits 1 when a benchmark cannot run; a budget that is missed is shown, not an error (the
figures depend on the machine and on what else it is doing)."""

import json
import os
import subprocess
import sys


def run(build, program, pattern, repetitions=3):
    path = os.path.join(build, "bench", program)
    out = subprocess.run([path, "--benchmark_filter=" + pattern, "--benchmark_format=json",
                          "--benchmark_repetitions=%d" % repetitions, "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        # One repetition reports the run itself, more their median.
        if b.get("aggregate_name") == "median" or (repetitions == 1 and b.get("run_type") == "iteration"):
            medians[b["run_name"]] = b
    return medians


def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    process = run(build, "bench_process", "BM_(Version|Demo)Process|BM_Shot")
    hour = run(build, "bench_process", "BM_HourProcess", repetitions=1)
    render = run(build, "bench_render", "BM_RenderScreenMeshesAndWidgets/draws:[23]/")
    scenes = run(build, "bench_scene_change", "BM_Scene(Change|Load)")
    window = run(build, "bench_window", "BM_WindowPresent/display:0")

    def get(table, name):
        for key, b in table.items():
            if key.startswith(name):
                return b
        raise SystemExit("no benchmark " + name)

    frame = "BM_RenderScreenMeshesAndWidgets/draws:%d/threads:%d"
    rows = [
        ("demo as a process, with shots", ">= 300x real time",
         get(process, "BM_DemoProcess/shots:1")["times_real_time"], lambda v: v >= 300, "%.0fx"),
        ("demo as a process, without shots", ">= 1500x real time",
         get(process, "BM_DemoProcess/shots:0")["times_real_time"], lambda v: v >= 1500, "%.0fx"),
        ("tiara --version", "< 5 ms CPU", get(process, "BM_VersionProcess")["cpu_ms"], lambda v: v < 5, "%.2f ms"),
        ("a scene change (every frame of it)", "< 5 ms", ms(get(scenes, "BM_SceneChange")), lambda v: v < 5,
         "%.2f ms"),
        ("a scene load (the target's own frames)", "< 2 ms", ms(get(scenes, "BM_SceneLoad")), lambda v: v < 2,
         "%.2f ms"),
        ("a shot, wall on the pool", "< 8 ms", ms(get(process, "BM_Shot")), lambda v: v < 8, "%.2f ms"),
        ("a shot, CPU", "< 15 ms", get(process, "BM_Shot")["process_cpu_ms"], lambda v: v < 15, "%.2f ms"),
        ("widget frame on the pool", "< 3 ms", ms(get(render, frame % (2, 0))), lambda v: v < 3, "%.2f ms"),
        ("mesh frame on the pool", "< 8 ms", ms(get(render, frame % (3, 0))), lambda v: v < 8, "%.2f ms"),
        ("widget frame on one core", "< 10 ms", ms(get(render, frame % (2, 1))), lambda v: v < 10, "%.2f ms"),
        ("mesh frame on one core", "< 25 ms", ms(get(render, frame % (3, 1))), lambda v: v < 25, "%.2f ms"),
        ("peak memory of an hour of play", "< 64 MB", get(hour, "BM_HourProcess")["peak_mb"], lambda v: v < 64,
         "%.1f MB"),
    ]
    present = [b for key, b in window.items() if key.startswith("BM_WindowPresent") and not b.get("error_occurred")]
    if present:
        rows.append(("window: upload and present of a frame", "< 2 ms", ms(present[0]), lambda v: v < 2, "%.2f ms"))
    width = max(len(r[0]) for r in rows)
    print("%-*s  %-20s  %-12s  %s" % (width, "what", "budget", "measured", "met"))
    for what, budget, value, met, form in rows:
        print("%-*s  %-20s  %-12s  %s" % (width, what, budget, form % value, "yes" if met(value) else "NO"))
    print("(medians of 3 runs; on the pool: one thread a core, %d cores)" % os.cpu_count())


if __name__ == "__main__":
    main()
