#!/usr/bin/env python3
"""Runs every end-to-end test (tests/e2e/test_*.py) one after the other and prints a summary line.

    python3 tests/e2e/run.py [-k PATTERN] [-q] [--shards N] [--slow-over SECONDS] [--times FILE]

The tests of one Wine prefix share its named kernel objects, its registry and its X display, so
within one prefix they run one after the other. Most of a test's time is spent waiting (Wine
starting a program, a window hidden, a bound the tool waits out), so --shards N (or
THRYMAX_E2E_SHARDS) runs N workers side by side, each with an Xvfb and a Wine prefix of its own
(a copy of the prepared prefix, build/wineprefix-e2e-<n>): nothing one worker's programs create
can meet another's. The workers take the next test from one queue, the longest first as the last
run measured (build/e2e-times.txt, else tests/e2e/durations.txt), and the output of each test is
printed whole when it ends. With one shard (the default) the tests run in this process:
scripts/test.sh prepares WINE, WINEPREFIX and DISPLAY; run by hand, the harness starts an Xvfb
of its own. Exit status: 0 when every test passed or was skipped and at least one passed, 1 otherwise
(a run with no test, or with every test skipped, could not check anything).

After the run it prints where the time went: every test that took longer than --slow-over seconds
(set-up and clean-up included), slowest first, and the time of each file; --times also writes
one line per test (seconds, tab, test id) to a file, for comparing two runs. A sharded run also
prints each worker's count of tests and busy time.
"""

import argparse
import contextlib
import io
import json
import os
import shutil
import subprocess
import sys
import threading
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[1]
# Each run's measured times, read by the next run to start the longest tests first.
LAST_TIMES = ROOT / "build" / "e2e-times.txt"
# The times of a whole run kept with the tests, for a first run (a clean clone).
KNOWN_TIMES = HERE / "durations.txt"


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
        write_times(options.times, durations)


# ---------------------------------------------------------------------------------------------
# Shards: workers side by side, each with its own X display and Wine prefix


def all_tests(suite):
    """The tests of a suite, nested suites flattened, in discovery order."""
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from all_tests(item)
        else:
            yield item


def read_times(path):
    """Seconds by test id from a file that --times wrote (empty when there is none)."""
    times = {}
    try:
        lines = Path(path).read_text().splitlines()
    except OSError:
        return times
    for line in lines:
        seconds, _, name = line.partition("\t")
        try:
            times[name.strip()] = float(seconds)
        except ValueError:
            continue
    return times


def write_times(path, durations):
    ranked = sorted(durations, key=lambda d: -d[1])
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    Path(path).write_text("".join(f"{seconds:.2f}\t{name}\n" for name, seconds in ranked))


def wineserver_kill(prefix):
    env = dict(os.environ, WINEPREFIX=str(prefix))
    for server in ("wineserver", "/usr/lib/wine/wineserver"):
        try:
            subprocess.run([server, "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
            return
        except (OSError, subprocess.TimeoutExpired):
            continue


def prepared_prefix():
    """The run's Wine prefix (WINEPREFIX, else build/wineprefix), made when it is missing."""
    base = Path(os.environ.get("WINEPREFIX") or ROOT / "build" / "wineprefix")
    if not (base / "system.reg").is_file():
        base.mkdir(parents=True, exist_ok=True)
        env = dict(os.environ, WINEPREFIX=str(base), WINEDEBUG=os.environ.get("WINEDEBUG", "-all"))
        wine = os.environ.get("WINE") or "/usr/lib/wine/wine64"
        subprocess.run([wine, "wineboot", "-i"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=600)
        for server in ("wineserver", "/usr/lib/wine/wineserver"):
            try:  # until the prefix's registry is written
                subprocess.run([server, "-w"], env=env, timeout=600)
                break
            except (OSError, subprocess.TimeoutExpired):
                continue
    return base


# A copied prefix shares (hard links) the large files under drive_c/windows, which Wine only
# reads; everything else, the registry above all, is a copy of its own.
SHARED_AT_LEAST = 64 * 1024


def clone_prefix(base, target):
    """Makes target a fresh copy of the prepared prefix base (in about a second)."""
    if target.exists():
        wineserver_kill(target)
        shutil.rmtree(target)
    windows = base / "drive_c" / "windows"
    for folder, dirs, files in os.walk(base):
        here = Path(folder)
        there = target / here.relative_to(base)
        there.mkdir(parents=True, exist_ok=True)
        for name in list(dirs):
            if (here / name).is_symlink():
                os.symlink(os.readlink(here / name), there / name)
                dirs.remove(name)
        for name in files:
            source = here / name
            if here == base and name == "wineserver":
                continue  # the server's own mark, made again by the copy's server
            if source.is_symlink():
                os.symlink(os.readlink(source), there / name)
            elif source.is_relative_to(windows) and source.stat().st_size >= SHARED_AT_LEAST:
                os.link(source, there / name)
            else:
                shutil.copy2(source, there / name)


def worker(options, tests):
    """Runs the tests whose ids come on standard input, one a line, and answers each with one
    line of JSON on the result pipe; ends at the end of its input."""
    import harness  # after sys.path has the test folder

    results = os.fdopen(options.worker, "w", buffering=1)
    prefix = os.environ.get("WINEPREFIX")
    atexit_kill = (lambda: wineserver_kill(prefix)) if prefix else None
    if atexit_kill:
        import atexit

        atexit.register(atexit_kill)  # registered first: runs after the harness's own clean-up
    ready = ""
    try:
        harness.ensure_environment()
    except Exception as error:  # the shard cannot run: every test it is given fails with the reason
        ready = f"the shard's Xvfb or Wine prefix could not be started: {error}"
    for line in sys.stdin:
        name = line.strip()
        if not name:
            continue
        stream = io.StringIO()
        result = TimedResult(unittest.runner._WritelnDecorator(stream), True, 1 if options.quiet else 2)
        test = tests.get(name)
        started = time.monotonic()
        if test is None or ready:
            stream.write(f"{name} ... ERROR ({ready or 'no such test in this worker'})\n")
            answer = {"id": name, "seconds": 0.0, "text": stream.getvalue(), "run": 1, "failed": [name],
                      "skipped": [], "expected": 0, "unexpected": [], "durations": [[name, 0.0]]}
        else:
            with contextlib.redirect_stdout(stream), contextlib.redirect_stderr(stream):
                test(result)
            if result.failures or result.errors:
                result.printErrors()
            answer = {"id": name, "seconds": time.monotonic() - started, "text": stream.getvalue(),
                      "run": result.testsRun,
                      "failed": sorted({getattr(t, "test_case", t).id() for t, _ in result.failures + result.errors}),
                      "skipped": sorted({getattr(t, "test_case", t).id() for t, _ in result.skipped}),
                      "expected": len(result.expectedFailures),
                      "unexpected": [t.id() for t in result.unexpectedSuccesses],
                      "durations": result.durations}
        results.write(json.dumps(answer) + "\n")
    return 0


class Shard:
    """One worker process and what it did."""

    def __init__(self, number, prefix):
        self.number = number
        self.prefix = prefix
        self.process = None
        self.results = None
        self.tests = 0
        self.busy = 0.0
        self.ended = ""


def run_sharded(options, ids):
    """Runs the tests in options.shards workers side by side; returns the merged answers."""
    base = prepared_prefix()
    times = read_times(LAST_TIMES) or read_times(KNOWN_TIMES)
    # The longest first, so that no long test starts last; a test not measured yet counts as long.
    unknown = max(times.values(), default=0.0) + 1
    queue = sorted(ids, key=lambda name: -times.get(name, unknown))
    lock = threading.Lock()
    answers = []
    shards = []
    for n in range(1, options.shards + 1):
        shard = Shard(n, ROOT / "build" / f"wineprefix-e2e-{n}")
        clone_prefix(base, shard.prefix)
        read_end, write_end = os.pipe()
        env = dict(os.environ, WINEPREFIX=str(shard.prefix), THRYMAX_E2E_SHARD=str(n))
        env.pop("DISPLAY", None)  # the worker's harness starts an Xvfb of its own
        command = [sys.executable, str(Path(__file__).resolve()), "--worker", str(write_end)]
        command += [arg for p in options.patterns for arg in ("-k", p)] + (["-q"] if options.quiet else [])
        shard.process = subprocess.Popen(command, env=env, stdin=subprocess.PIPE, pass_fds=(write_end,),
                                         text=True, bufsize=1)
        os.close(write_end)
        shard.results = os.fdopen(read_end, "r")
        shards.append(shard)

    def serve(shard):
        while True:
            with lock:
                if not queue:
                    break
                name = queue.pop(0)
            try:
                shard.process.stdin.write(name + "\n")
                shard.process.stdin.flush()
                line = shard.results.readline()
            except (BrokenPipeError, OSError):
                line = ""
            if not line:
                shard.ended = f"its worker ended during {name}"
                answer = {"id": name, "seconds": 0.0, "run": 1, "failed": [name], "skipped": [], "expected": 0,
                          "unexpected": [], "durations": [[name, 0.0]],
                          "text": f"{name} ... ERROR (shard {shard.number}: the worker ended during the test)\n"}
            else:
                answer = json.loads(line)
            with lock:
                shard.tests += 1
                shard.busy += answer["seconds"]
                answers.append(answer)
                print(answer["text"], end="" if answer["text"].endswith("\n") else "\n", flush=True)
            if not line:
                break
        try:
            shard.process.stdin.close()
        except OSError:
            pass
        shard.process.wait()

    threads = [threading.Thread(target=serve, args=(shard,)) for shard in shards]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for name in queue:  # every worker ended early: what is left did not run
        answers.append({"id": name, "seconds": 0.0, "run": 1, "failed": [name], "skipped": [], "expected": 0,
                        "unexpected": [], "durations": [[name, 0.0]], "text": ""})
        print(f"{name} ... ERROR (not run: every shard's worker had ended)")
    for shard in shards:
        print(f"shard {shard.number}: {shard.tests} test{'s' if shard.tests != 1 else ''}, busy {shard.busy:.1f} s"
              + (f" ({shard.ended})" if shard.ended else ""))
    return answers


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-k", dest="patterns", action="append", default=[],
                        help="only tests whose name contains this text (may be repeated)")
    parser.add_argument("-q", dest="quiet", action="store_true", help="less output")
    parser.add_argument("--shards", type=int, default=int(os.environ.get("THRYMAX_E2E_SHARDS") or 1), metavar="N",
                        help="run the tests in N workers side by side, each with its own display and prefix "
                             "(default THRYMAX_E2E_SHARDS or 1)")
    parser.add_argument("--slowest", type=int, default=8, metavar="N",
                        help="list at least the N slowest tests after the run (0: only those over --slow-over)")
    parser.add_argument("--slow-over", type=float, default=10.0, metavar="SECONDS",
                        help="also list every test that took longer than this (default 10)")
    parser.add_argument("--times", metavar="FILE", help="write each test's seconds and id to FILE")
    parser.add_argument("--worker", type=int, metavar="FD", help=argparse.SUPPRESS)
    parser.add_argument("--clone-prefix", metavar="FOLDER",
                        help="only make FOLDER a fresh copy of the prepared Wine prefix (WINEPREFIX, else "
                             "build/wineprefix), as each shard gets, and end")
    options = parser.parse_args()
    if options.clone_prefix:
        clone_prefix(prepared_prefix(), Path(options.clone_prefix).resolve())
        return 0

    sys.path.insert(0, str(HERE))
    loader = unittest.TestLoader()
    if options.patterns:
        loader.testNamePatterns = [f"*{p}*" for p in options.patterns]
    suite = loader.discover(str(HERE), pattern="test_*.py", top_level_dir=str(HERE))
    if options.worker is not None:
        return worker(options, {test.id(): test for test in all_tests(suite)})
    started = time.monotonic()
    ids = [test.id() for test in all_tests(suite)]
    if options.shards > 1 and len(ids) > 1:
        answers = run_sharded(options, ids)
        durations = [tuple(d) for a in answers for d in a["durations"]]
        failed = len({name for a in answers for name in a["failed"] + a["unexpected"]})
        skipped = len({name for a in answers for name in a["skipped"]})
        tests_run = sum(a["run"] for a in answers)
        expected = sum(a["expected"] for a in answers)
        successful = failed == 0
    else:
        runner = unittest.TextTestRunner(verbosity=1 if options.quiet else 2, stream=sys.stdout,
                                         resultclass=TimedResult)
        result = runner.run(suite)
        durations = result.durations
        # A test with failed subtests is one failed test.
        failed = len({getattr(test, "test_case", test).id() for test, _ in result.failures + result.errors}
                     | {test.id() for test in result.unexpectedSuccesses})
        skipped = len({getattr(test, "test_case", test).id() for test, _ in result.skipped})
        tests_run = result.testsRun
        expected = len(result.expectedFailures)
        successful = result.wasSuccessful()
    elapsed = time.monotonic() - started
    print_times(durations, options)
    if durations and not options.patterns:
        write_times(LAST_TIMES, durations)
    passed = max(0, tests_run - failed - skipped - expected)
    print(f"e2e summary: {tests_run} run, {passed} passed, {failed} failed, "
          f"{skipped} skipped in {elapsed:.1f} s" + (f" ({options.shards} shards)" if options.shards > 1 else ""))
    if tests_run == 0:
        print("e2e: cannot run: no test was found" + (f" for {options.patterns}" if options.patterns else ""))
        return 1
    if passed == 0:
        print("e2e: cannot run: every test was skipped (see the reasons above)")
        return 1
    return 0 if successful else 1


if __name__ == "__main__":
    sys.exit(main())
