#!/usr/bin/env python3
"""Runs every end-to-end test (tests/e2e/test_*.py) one after the other and prints a summary line.

    python3 tests/e2e/run.py [-k PATTERN] [-q] [--slow-over SECONDS] [--times FILE]

The tests share the named kernel objects of one Wine prefix and so never run in parallel.
scripts/test.sh prepares WINE, WINEPREFIX and DISPLAY; run by hand, the harness starts an Xvfb
of its own. Exit status: 0 when every test passed or was skipped and at least one passed, 1 otherwise
(a run with no test, or with every test skipped, could not check anything).

After the run it prints where the time went: every test that took longer than --slow-over seconds
(set-up and clean-up included), slowest first, and the time of each file; --times also writes
one line per test (seconds, tab, test id) to a file, for comparing two runs.
"""

import argparse
import sys
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent


class TimedResult(unittest.TextTestResult):
    """Notes how long each test took, set-up and clean-up included."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.durations = []
        self._started = {}

    def startTest(self, test):
        self._started[test.id()] = time.monotonic()
        super().startTest(test)

    def stopTest(self, test):
        super().stopTest(test)
        self.durations.append((test.id(), time.monotonic() - self._started.pop(test.id(), time.monotonic())))


def print_times(durations, options):
    """The slow tests, slowest first, and the time spent in each file."""
    if not durations:
        return
    ranked = sorted(durations, key=lambda d: -d[1])
    slow = [d for i, d in enumerate(ranked) if i < options.slowest or d[1] > options.slow_over]
    if slow:
        print(f"slow tests (the {options.slowest} slowest and every one over {options.slow_over:g} s):")
        for name, seconds in slow:
            print(f"  {seconds:6.1f} s  {name}")
    files = {}
    for name, seconds in durations:
        module = name.split(".")[0]
        files[module] = files.get(module, 0.0) + seconds
    print("time per file:")
    for module, seconds in sorted(files.items(), key=lambda f: -f[1]):
        count = sum(1 for name, _ in durations if name.split(".")[0] == module)
        print(f"  {seconds:7.1f} s  {module}.py ({count} test{'s' if count != 1 else ''})")
    if options.times:
        Path(options.times).write_text("".join(f"{seconds:.2f}\t{name}\n" for name, seconds in ranked))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-k", dest="patterns", action="append", default=[],
                        help="only tests whose name contains this text (may be repeated)")
    parser.add_argument("-q", dest="quiet", action="store_true", help="less output")
    parser.add_argument("--slowest", type=int, default=8, metavar="N",
                        help="list at least the N slowest tests after the run (0: only those over --slow-over)")
    parser.add_argument("--slow-over", type=float, default=10.0, metavar="SECONDS",
                        help="also list every test that took longer than this (default 10)")
    parser.add_argument("--times", metavar="FILE", help="write each test's seconds and id to FILE")
    options = parser.parse_args()

    sys.path.insert(0, str(HERE))
    loader = unittest.TestLoader()
    if options.patterns:
        loader.testNamePatterns = [f"*{p}*" for p in options.patterns]
    suite = loader.discover(str(HERE), pattern="test_*.py", top_level_dir=str(HERE))
    started = time.monotonic()
    runner = unittest.TextTestRunner(verbosity=1 if options.quiet else 2, stream=sys.stdout,
                                     resultclass=TimedResult)
    result = runner.run(suite)
    elapsed = time.monotonic() - started
    print_times(result.durations, options)
    # A test with failed subtests is one failed test.
    failed = len({getattr(test, "test_case", test).id() for test, _ in result.failures + result.errors}
                 | {test.id() for test in result.unexpectedSuccesses})
    skipped = len({getattr(test, "test_case", test).id() for test, _ in result.skipped})
    passed = max(0, result.testsRun - failed - skipped - len(result.expectedFailures))
    print(f"e2e summary: {result.testsRun} run, {passed} passed, {failed} failed, "
          f"{skipped} skipped in {elapsed:.1f} s")
    if result.testsRun == 0:
        print("e2e: cannot run: no test was found" + (f" for {options.patterns}" if options.patterns else ""))
        return 1
    if passed == 0:
        print("e2e: cannot run: every test was skipped (see the reasons above)")
        return 1
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
