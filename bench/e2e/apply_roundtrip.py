#!/usr/bin/env python3
"""Apply round trip of the real tool against the bare posted-message round trip.

The tool runs from a fresh copy of build/win/bin with the monitor stand-in answering every 1224 at
once. build/win/bench/apply_timer.exe presses Apply (button down and up delivered to the button)
and waits until the busy state has ended (Apply enabled again): the tool computes the change flags,
copies the block into the section under the mutex, posts 1224, saves Config.data, and handles the
monitor's 1258. The floor it is set against is bench/e2e/roundtrip.py's bare round trip (a window
posting 1224 and waiting for 1258). Prints figures only; the goal is within 2x of the floor.

    python3 bench/e2e/apply_roundtrip.py [--rounds N] [--runs R]
"""

import argparse
import re
import shutil
import statistics
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tests" / "e2e"))
sys.path.insert(0, str(HERE))

import harness  # noqa: E402
import roundtrip  # noqa: E402


def bench_dir():
    return harness.bin_dir().parent / "bench"


def measure_apply(runs, rounds):
    """Median over runs of apply_timer's per-run median, in microseconds."""
    timer = bench_dir() / "apply_timer.exe"
    if not timer.is_file():
        raise harness.HarnessError(f"{timer} is missing: build the Windows target first")
    work = Path(tempfile.mkdtemp(prefix="thrymax-bench-apply-"))
    folder = work / "program"
    shutil.copytree(harness.bin_dir(), folder)
    processes = []
    medians = []
    try:
        monitor = harness.start_program(harness.tools_dir() / harness.MONITOR_EXE, [], cwd=folder, log_dir=work / "logs",
                                        name="monitor", marker=str(work))
        processes.append(monitor)
        monitor.wait_output("ready")
        tool = harness.start_program(folder / harness.TOOL_EXE, [], cwd=folder, log_dir=work / "logs",
                                     name="tool", marker=str(work))
        processes.append(tool)
        harness.wait_window(harness.TOOL_TITLE, 30)
        x, y = harness.skin_center(folder, "skin_main.ini", 5)  # Apply
        for _ in range(runs):
            code, out = harness.run_program(timer, [rounds, x, y], timeout=300)
            match = re.search(r"median_us=([\d.]+) min_us=([\d.]+) p90_us=([\d.]+) rounds=\d+ unbusy=(\d+) "
                              r"release_us=([\d.]+)", out)
            if code != 0 or not match:
                raise harness.HarnessError(f"apply_timer failed (exit {code}): {out.strip()}")
            if int(match.group(4)) > rounds // 10:
                raise harness.HarnessError(f"{match.group(4)} presses ended without a busy state: "
                                           "the monitor was not told")
            # A few presses can look unbusy: the monitor's answer may be handled before this
            # process looks at the button again.
            medians.append(float(match.group(1)))
            print(f"  apply: median {match.group(1)} us, min {match.group(2)} us, p90 {match.group(3)} us "
                  f"over {rounds} presses; the press itself (apply up to posting 1224) {match.group(5)} us")
    finally:
        for process in reversed(processes):
            process.kill()
        shutil.rmtree(work, ignore_errors=True)
    return statistics.median(medians)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=200, help="presses per run (after 5 warm-up presses)")
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    harness.ensure_environment()
    if harness.find_window(harness.MONITOR_TITLE) or harness.find_window(harness.TOOL_TITLE):
        print("a monitor or tool window already exists in this Wine prefix; stop it first", file=sys.stderr)
        return 1
    apply = measure_apply(options.runs, options.rounds)
    harness.wait_window_gone(harness.TOOL_TITLE)
    harness.wait_window_gone(harness.MONITOR_TITLE)
    bare = roundtrip.measure(harness.bin_dir(), options.runs, options.rounds, record=False)
    print(f"Apply to the end of the busy state, median of {options.runs} runs: {apply:.1f} us; "
          f"bare posted-message round trip: {bare:.1f} us; ratio {apply / bare:.2f} (goal: at most 2)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
