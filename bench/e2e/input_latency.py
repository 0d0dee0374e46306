#!/usr/bin/env python3
"""The monitor's input engine under Wine: what its mouse hook adds to a button event it passes
through, how soon a button set to a key reaches the focused window as that key, and how exactly a
macro's pauses are kept.

    python3 bench/e2e/input_latency.py [--presses N]

Real presses come through the X test extension over the recording test window
(build/win/testtools/InputRecorder.exe), which notes when each message arrives with the
performance counter; under Wine that counter runs on the clock Python reads as
CLOCK_MONOTONIC_RAW, so the two can be compared. The engine runs alone (InputHost.exe) from a
block file. Prints medians and 99th percentiles in microseconds; asserts nothing.
"""

import argparse
import shutil
import statistics
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))

import harness  # noqa: E402
from input_support import (HOST_EXE, HOST_TITLE, RECORDER_EXE, RECORDER_TITLE, X_FORWARD, XTest, factory_block,  # noqa: E402
                           monotonic_raw_us, point_at, recorded_events, set_code, set_macro, test_tools_dir)

RIGHT = 3


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def describe(label, values, goal):
    print(f"  {label}: median {statistics.median(values):.0f} us, p99 {percentile(values, 99):.0f} us "
          f"over {len(values)} (goal: {goal})")


class Bench:
    def __init__(self):
        self.work = Path(tempfile.mkdtemp(prefix="thrymax-bench-input-"))
        self.processes = []
        self.xtest = XTest()

    def start(self, exe, *args):
        process = harness.start_program(test_tools_dir() / exe, args, cwd=self.work, log_dir=self.work,
                                        marker=str(self.work))
        self.processes.append(process)
        return process

    def close(self):
        for process in reversed(self.processes):
            process.kill()
        self.xtest.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def start_engine(self, block):
        path = self.work / f"block-{len(self.processes)}.bin"
        path.write_bytes(bytes(block))
        host = self.start(HOST_EXE, harness.winpath(path))
        host.wait_output("ready")
        return host

    def stop(self, process):
        """Ends the engine as the monitor does (its hook removed, everything released)."""
        harness.post_message(HOST_TITLE, 0x0010)  # WM_CLOSE
        process.wait()
        self.processes.remove(process)

    def timed_presses(self, recorder, button, count, wanted, spacing=0.02):
        """Presses `button` `count` times; for each, the time from the press to the first
        recorded line equal to `wanted`."""
        latencies = []
        for _ in range(count):
            mark = len(recorder.stdout().splitlines())
            sent = monotonic_raw_us()
            self.xtest.button(button, True)
            self.xtest.button(button, False)

            def arrived():
                for stamp, text in recorded_events(recorder, mark):
                    if text == wanted:
                        return stamp
                return None

            stamp = harness.wait_for(arrived, what=f"{wanted!r} at the recorder", interval=0.002)
            latencies.append(stamp - sent)
            harness.wait_for(lambda: len(recorder.stdout().splitlines()) > mark + 1, interval=0.002)
            time.sleep(spacing)
        return latencies


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--presses", type=int, default=200)
    options = parser.parse_args()
    if not (test_tools_dir() / HOST_EXE).is_file() or not (test_tools_dir() / RECORDER_EXE).is_file():
        print("the input test tools are not built (build/win/testtools)", file=sys.stderr)
        return 1
    harness.ensure_environment()
    bench = Bench()
    try:
        recorder = bench.start(RECORDER_EXE)
        recorder.wait_output("ready")
        point_at(RECORDER_TITLE)
        harness.focus(RECORDER_TITLE)
        harness._xdotool("click", 1)
        recorder.wait_output("button up left")

        # 1. A macro's pauses: A down, 5 ms, A up, 10 ms, B down, 20 ms, B up, 50 ms, ten times.
        delays = [5, 10, 20, 50]
        block = factory_block()
        set_macro(block, 4, [(0x04, 1, 5), (0x04, 2, 10), (0x05, 1, 20), (0x05, 2, 50)], mode=0, repeat=10)
        host = bench.start_engine(block)
        errors = []
        for _ in range(3):
            mark = len(recorder.stdout().splitlines())
            bench.xtest.button(X_FORWARD, True)
            bench.xtest.button(X_FORWARD, False)

            def keys():
                return [(stamp, text) for stamp, text in recorded_events(recorder, mark)
                        if text.startswith("key ")]

            harness.wait_for(lambda: len(keys()) >= 40, what="the macro's 40 key events", interval=0.01)
            time.sleep(0.1)  # the last pause (50 ms) ends the play; a press before that is ignored
            stamps = [stamp for stamp, _ in keys()[:40]]
            for i in range(39):
                errors.append(abs((stamps[i + 1] - stamps[i]) - delays[i % 4] * 1000))
        bench.stop(host)
        print("input engine: macro pauses of 5, 10, 20 and 50 ms (played against stored)")
        describe("pause error", errors, "at most 2 ms at the median")

        # 2. A button on its own function: the same presses with and without the hook.
        bench.timed_presses(recorder, RIGHT, 20, "button down right")  # warm-up
        bare = bench.timed_presses(recorder, RIGHT, options.presses, "button down right")
        host = bench.start_engine(factory_block())
        bench.timed_presses(recorder, RIGHT, 20, "button down right")
        hooked = bench.timed_presses(recorder, RIGHT, options.presses, "button down right")
        bench.stop(host)
        print("input engine: a right click passed through (X press to WM_RBUTTONDOWN)")
        describe("without the engine", bare, "-")
        describe("with the engine's hook", hooked, "-")
        print(f"  added by the hook: median {statistics.median(hooked) - statistics.median(bare):.0f} us, "
              f"p99 {percentile(hooked, 99) - percentile(bare, 99):.0f} us (goal: at most 50 us at the median)")

        # 3. The forward button set to the key A: press to the first injected key.
        block = factory_block()
        set_code(block, 4, 5, 0, 0x04)
        host = bench.start_engine(block)
        bench.timed_presses(recorder, X_FORWARD, 20, "key down 0x41")
        keyed = bench.timed_presses(recorder, X_FORWARD, options.presses, "key down 0x41")
        bench.stop(host)
        print("input engine: forward button set to a key (X press to WM_KEYDOWN)")
        describe("press to first injected key", keyed, "at most 1 ms at the median")
        print(f"  the engine's share over a passed-through click: "
              f"{statistics.median(keyed) - statistics.median(bare):.0f} us at the median")

    finally:
        bench.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
