#!/usr/bin/env python3
"""Robustness figures: how many hostile inputs the tool and its file readers were given, how many
faults they showed, and how much of the user's data was lost.

1. File readers: every fuzz target of build/fuzz (scripts/build.sh builds them with clang) runs
   for --fuzz-seconds, starting from the corpus kept in tests/fuzz/seeds (new inputs go to a
   scratch folder; the repository's corpus is left as it is). Inputs tried: libFuzzer's count of
   executed inputs; a fault: a crash, a sanitizer report or a failed check (the target's exit).
2. Hostile files beside the program (the table of tests/e2e/robustness_support.py), plus a data
   file locked while the tool starts and released before it ends: the real tool under Wine,
   a click on each main-window control and Apply, then closed. Data lost: a user's data file
   dropped or changed other than by Apply.
3. Hostile blocks from the monitor stand-in: every index field at each extreme, then random blocks
   (--blocks in all), each shown, every control of both pages clicked, applied.

    python3 bench/robustness/robustness.py [--fuzz-seconds N] [--blocks N] [--skip-fuzz] [--skip-files]

Prints figures only; the exit status is 1 only when a part could not run at all.
"""

import argparse
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

import harness  # noqa: E402
from mainwindow_support import MainWindowCase  # noqa: E402
from robustness_support import FILE_CASES, _hold, macro_data_path, hostile_blocks  # noqa: E402
from test_robustness_blocks import run_block_case  # noqa: E402
from test_robustness_files import fresh_program_folder, run_file_case  # noqa: E402


def fuzz_figures(seconds):
    targets = sorted(p for p in (ROOT / "build" / "fuzz" / "tests" / "fuzz").glob("fuzz_*") if p.is_file())
    if not targets:
        print("  no fuzz target in build/fuzz (scripts/build.sh builds them when clang is installed)")
        return False
    total_runs = total_faults = 0
    for target in targets:
        name = target.name[len("fuzz_"):]
        scratch = Path(tempfile.mkdtemp(prefix=f"thrymax-fuzz-{name}-"))
        seeds = ROOT / "tests" / "fuzz" / "seeds" / name
        args = [str(target), f"-max_total_time={seconds}", "-print_final_stats=1",
                f"-artifact_prefix={scratch}/", str(scratch / "corpus")]
        (scratch / "corpus").mkdir()
        if seeds.is_dir():
            args.append(str(seeds))
        done = subprocess.run(args, capture_output=True, text=True, errors="replace")
        runs = re.findall(r"stat::number_of_executed_units:\s*(\d+)", done.stderr)
        runs = int(runs[-1]) if runs else 0
        faults = len(list(scratch.glob("crash-*"))) + len(list(scratch.glob("leak-*"))) + \
            len(list(scratch.glob("timeout-*")))
        if done.returncode != 0 and faults == 0:
            faults = 1
        total_runs += runs
        total_faults += faults
        print(f"  {target.name:24} {runs:10d} inputs tried in {seconds} s, {faults} faults"
              + (f" (artifacts kept in {scratch})" if faults else ""))
        if not faults:
            shutil.rmtree(scratch, ignore_errors=True)
    print(f"  file readers: {total_runs} inputs tried, {total_faults} faults found")
    return True


class Runner(MainWindowCase):
    """Gives the figures' runs the end-to-end tests' program folder and process handling."""

    def runTest(self):
        pass


def in_case(body):
    case = Runner()
    case.setUp()
    try:
        return body(case)
    except AssertionError as error:
        return [f"could not run: {error}"]
    finally:
        case.doCleanups()


def released_lock_case(case):
    """macro.data is locked while the tool starts (so it reads no macros) and released before
    the tool ends (when it writes its macro library)."""
    holder = []

    def prepare(test, folder, block, macros):
        _hold(test, macro_data_path(folder))
        holder.append(test.processes[-1])

    return run_file_case(case, prepare, True, before_close=lambda: holder[0].kill())


def file_figures():
    cases = [(name, prepare, monitor) for name, prepare, monitor in FILE_CASES]
    tried = faults_found = lost = 0
    for name, prepare, with_monitor in cases:
        started = time.monotonic()
        faults = in_case(lambda case: (fresh_program_folder(case), run_file_case(case, prepare, with_monitor))[1])
        tried += 1
        data = [f for f in faults if "changed" in f or "removed" in f]
        lost += len(data)
        faults_found += len(faults) - len(data)
        print(f"  {name:34} {'ok' if not faults else '; '.join(faults)} ({time.monotonic() - started:.0f} s)")
    faults = in_case(released_lock_case)
    tried += 1
    data = [f for f in faults if "changed" in f or "removed" in f]
    lost += len(data)
    faults_found += len(faults) - len(data)
    print(f"  {'macro.data locked at start only':34} {'ok' if not faults else '; '.join(faults)}")
    print(f"  hostile files: {tried} cases tried, {faults_found} faults found, {lost} data files lost or changed")


def block_figures(count):
    tried = faults_found = 0
    blocks = hostile_blocks(count)
    for name, block in blocks:
        started = time.monotonic()
        faults = in_case(lambda case: run_block_case(case, block))
        tried += 1
        faults_found += len(faults)
        print(f"  {name:34} {'ok' if not faults else '; '.join(faults)} ({time.monotonic() - started:.0f} s)")
    print(f"  hostile blocks: {tried} blocks tried, {faults_found} faults found")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--fuzz-seconds", type=int, default=60)
    parser.add_argument("--blocks", type=int, default=8)
    parser.add_argument("--skip-fuzz", action="store_true")
    parser.add_argument("--skip-files", action="store_true")
    options = parser.parse_args()
    print(f"robustness figures, {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}")
    ok = True
    if not options.skip_fuzz:
        print("file readers (libFuzzer):")
        ok = fuzz_figures(options.fuzz_seconds) and ok
    harness.ensure_environment()
    if not options.skip_files:
        print("hostile files beside the program:")
        file_figures()
    print("hostile blocks from the monitor:")
    block_figures(options.blocks)
    return 0 if ok else 1


if __name__ == "__main__":
    unittest.TestCase.maxDiff = None
    sys.exit(main())
