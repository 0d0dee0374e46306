#!/usr/bin/env python3
"""Bare posted-message round trip between two processes under Wine: a window with the tool's title
posts 1224 to the monitor stand-in and waits for its 1258. This is the floor an apply round trip
(Apply pressed to apply-done handled) is measured against.

    python3 bench/e2e/roundtrip.py [--rounds N] [--runs R]

Prints the median of each run (N round trips after a warm-up) and the median over all runs, in
microseconds. Uses the same environment as the end-to-end tests (WINE, WINEPREFIX, DISPLAY, or an
Xvfb of its own).
"""

import argparse
import re
import shutil
import statistics
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))

import harness  # noqa: E402


def measure(folder, runs, rounds, record):
    """Median over runs of the per-run median round trip, with a monitor that records or not."""
    work = Path(tempfile.mkdtemp(prefix="thrymax-bench-"))
    label = "with --record" if record else "bare"
    monitor_args = ["--record", harness.winpath(work / "record")] if record else []
    monitor = harness.start_program(harness.tools_dir() / harness.MONITOR_EXE, monitor_args, log_dir=work, name="monitor",
                                    marker=str(work))
    medians = []
    try:
        monitor.wait_output("ready")
        for _ in range(runs):
            code, out = harness.run_program(harness.tools_dir() / harness.WMSG_EXE, ["roundtrip", rounds], timeout=120)
            match = re.search(r"median_us=([\d.]+) min_us=([\d.]+) p90_us=([\d.]+)", out)
            if code != 0 or not match:
                raise harness.HarnessError(f"wmsg roundtrip failed (exit {code}): {out.strip()}")
            medians.append(float(match.group(1)))
            print(f"  {label}: median {match.group(1)} us, min {match.group(2)} us, p90 {match.group(3)} us "
                  f"over {rounds} round trips")
    finally:
        monitor.kill()
        shutil.rmtree(work, ignore_errors=True)
    return statistics.median(medians)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=500)
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    harness.ensure_environment()
    folder = harness.bin_dir()
    if harness.find_window(harness.MONITOR_TITLE) or harness.find_window(harness.TOOL_TITLE):
        print("a monitor or tool window already exists in this Wine prefix; stop it first", file=sys.stderr)
        return 1
    bare = measure(folder, options.runs, options.rounds, record=False)
    recorded = measure(folder, options.runs, options.rounds, record=True)
    print(f"posted-message round trip (1224 -> 1258), median of {options.runs} runs: bare {bare:.1f} us, "
          f"monitor recording each block {recorded:.1f} us")
    return 0


if __name__ == "__main__":
    sys.exit(main())
