#!/usr/bin/env python3
"""Start to visible window: the tool against a trivial Win32 window, both started the same way.

Runs build/win/bench/launch_timer.exe (built with bench/startup) under the warm Wine of the
end-to-end tests: each program is started once to warm up, then RUNS times; each start is timed
until its window (found by title) is visible, then the window is closed. The tool runs from a fresh
copy of build/win/bin without a monitor. A third program, the floor window, is the trivial window
started with what the tool starts before its first skin (the common controls 6 manifest, the common
controls, OLE, GDI+): the tool's time beyond it is its own skin work.

The tool is started with its start-up stamps on (THRYMAX_STARTUP_STAMPS, set by launch_timer): it
prints the median moment of each of its phases, from the start, and the number of windows it made
before its first paint. As soon as its window shows, profile button 2 is clicked (the pointer moved
there, a real click): the stamp "first profile button click handled" is the start to the first
click handled. Prints figures only; the goals: the visible window within 2.0x the trivial window,
the peak working set within 12 MiB of the floor window's.

    python3 bench/e2e/startup.py [--runs N]
"""

import argparse
import re
import shutil
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))

import harness  # noqa: E402

# The control id of profile button 2 (resources/resource.h: IDC_MAIN_PROFILE_1 + 1).
PROFILE_2_ID = 5012

TRIVIAL_TITLE = "Trivial Window"
FLOOR_TITLE = "Floor Window"


def measure(runs):
    """Starts the trivial window and the tool `runs` times each (after a warm-up start); returns
    (launch_timer's output, {title: median ms}). Raises harness.HarnessError when it cannot run."""
    bench = harness.bin_dir().parent / "bench"
    timer, trivial, floor = (bench / "launch_timer.exe", bench / "trivial_window.exe",
                             bench / "floor_window.exe")
    for exe in (timer, trivial, floor):
        if not exe.is_file():
            raise harness.HarnessError(f"{exe} is missing: build the Windows target first")
    if any(harness.find_window(title) for title in (harness.TOOL_TITLE, TRIVIAL_TITLE, FLOOR_TITLE)):
        raise harness.HarnessError("a tool, trivial or floor window already exists in this Wine prefix; stop it first")
    work = Path(tempfile.mkdtemp(prefix="thrymax-bench-startup-"))
    try:
        folder = work / "program"
        shutil.copytree(harness.bin_dir(), folder)
        args = ["--click", PROFILE_2_ID, runs, harness.winpath(trivial), TRIVIAL_TITLE, harness.winpath(floor), FLOOR_TITLE,
                harness.winpath(folder / harness.TOOL_EXE), harness.TOOL_TITLE]
        code, out = harness.run_program(timer, args, timeout=60 + runs * 3 * 40)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    medians = {}
    for title in (TRIVIAL_TITLE, FLOOR_TITLE, harness.TOOL_TITLE):
        match = re.search(re.escape(title) + r"\s+median\s+([\d.]+) ms.*peak memory ([\d.]+) MiB", out)
        if match:
            medians[title] = (float(match.group(1)), float(match.group(2)))
    if code != 0 or len(medians) != 3:
        raise harness.HarnessError(f"launch_timer did not time all three windows (exit {code}): {out.strip()}")
    return out, medians


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=15)
    options = parser.parse_args()
    harness.ensure_environment()
    try:
        out, medians = measure(options.runs)
    except harness.HarnessError as error:
        print(error, file=sys.stderr)
        return 1
    print(out.rstrip())
    (tool, tool_peak), (trivial, _), (floor, floor_peak) = (
        medians[harness.TOOL_TITLE], medians[TRIVIAL_TITLE], medians[FLOOR_TITLE])
    print(f"start to visible window: tool {tool:.1f} ms, trivial window {trivial:.1f} ms, ratio "
          f"{tool / trivial:.2f} (goal: at most 2.0)")
    click = re.search(r"stamp\s+first profile button click handled\s+median\s+([\d.]+) ms", out)
    print("start to the first click handled (profile button 2 clicked as the window shows): "
          + (f"{float(click.group(1)):.1f} ms" if click else "not seen"))
    print(f"peak working set: tool {tool_peak:.1f} MiB, floor window {floor_peak:.1f} MiB, "
          f"{tool_peak - floor_peak:.1f} MiB above it (goal: at most 12)")
    print(f"floor window (trivial with the tool's DLLs started) {floor:.1f} ms, {floor / trivial:.2f}x "
          f"trivial; the tool's own work {tool - floor:.1f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
