#!/usr/bin/env python3
"""The resident monitor at rest: its working set and the CPU time it uses while idle.

Starts Thrymax2Monitor.exe from a fresh copy of build/win/bin under the Wine of the end-to-end
tests, waits for its window, lets it settle for 2 s, then reads its Linux process's VmRSS and
CPU time (utime + stime of /proc/<pid>/stat) at the start and at the end of an idle window
(60 s unless --seconds says otherwise), and ends it with --exit. Under Wine the working set holds
Wine's own libraries as well: it is the figure a user would see for the process, not the
monitor's code alone, so the same figure of an idle test tool (wmsg idle: a Win32 program that
waits, with no window) is printed beside it as the floor Wine sets. Prints figures only; goals:
working set at most 8 MiB, CPU time none.

    python3 bench/monitor/resident_idle.py [--seconds N]
"""

import argparse
import os
import re
import shutil
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))

import harness  # noqa: E402


def floor_rss_kib(work):
    """VmRSS of an idle Win32 program under the same Wine (wmsg idle), in KiB."""
    idle = harness.start_program(harness.tools_dir() / harness.WMSG_EXE, ["idle"], cwd=work, log_dir=work,
                                 name="idle", marker=str(work))
    try:
        time.sleep(3)
        proc = monitor_process(work.name, harness.WMSG_EXE)
        return sample(proc)[0] if proc is not None else None
    finally:
        idle.kill()


def monitor_process(marker, exe=harness.REAL_MONITOR_EXE):
    """/proc entry of the Linux process running the monitor from this work folder."""
    for proc in Path("/proc").iterdir():
        if not proc.name.isdigit():
            continue
        try:
            cmdline = (proc / "cmdline").read_bytes().decode(errors="replace")
        except OSError:
            continue
        try:
            cwd = os.readlink(proc / "cwd")
        except OSError:
            cwd = ""
        if exe in cmdline and (marker in cmdline or marker in cwd):
            return proc
    return None


def sample(proc):
    """(VmRSS in KiB, CPU seconds) of the process."""
    status = (proc / "status").read_text()
    rss = int(re.search(r"VmRSS:\s+(\d+)", status).group(1))
    fields = (proc / "stat").read_text().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime
    return rss, ticks / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=60.0)
    options = parser.parse_args()
    harness.ensure_environment()
    if harness.find_window(harness.MONITOR_TITLE):
        print("a monitor already runs in this Wine prefix; stop it first", file=sys.stderr)
        return 1
    work = Path(tempfile.mkdtemp(prefix="thrymax-bench-monitor-"))
    folder = work / "program"
    shutil.copytree(harness.bin_dir(), folder, ignore=shutil.ignore_patterns("Config"))
    exe = folder / harness.REAL_MONITOR_EXE
    monitor = harness.start_program(exe, [], cwd=folder, log_dir=work, name="resident monitor", marker=str(work))
    try:
        harness.wait_for(lambda: harness.find_window(harness.MONITOR_TITLE), 30, "the monitor's window")
        time.sleep(2)
        proc = monitor_process(work.name)
        if proc is None:
            raise harness.HarnessError("the monitor's process was not found")
        rss_start, cpu_start = sample(proc)
        time.sleep(options.seconds)
        rss_end, cpu_end = sample(proc)
        print(f"  resident monitor working set (VmRSS under Wine): {rss_start / 1024:.1f} MiB after start, "
              f"{rss_end / 1024:.1f} MiB after {options.seconds:.0f} s idle (goal: at most 8 MiB)")
        print(f"  resident monitor CPU time over {options.seconds:.0f} s idle: {(cpu_end - cpu_start) * 1000:.0f} ms")
        harness.run_program(exe, ["--exit"], timeout=30)
        monitor.wait(30)
        floor = floor_rss_kib(work)
        if floor is not None:
            print(f"  an idle Win32 program under the same Wine (wmsg idle): {floor / 1024:.1f} MiB")
    finally:
        monitor.kill()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
