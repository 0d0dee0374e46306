#!/usr/bin/env python3
"""Profiles that follow the program in front, with the real monitor under Wine: from a click that
brings another program to the front to its linked profile in effect (the shared block holding
it and the system's pointer speed the profile's).

    python3 bench/e2e/program_links.py [--rounds N]

Two test programs (build/win/testtools/ProgramWindow.exe and OtherProgramWindow.exe) are linked
to profiles 3 and 5, whose pointer speeds differ; each round clicks one and then the other
through the X test extension. Each program notes with the performance counter (under Wine the clock Python
reads as CLOCK_MONOTONIC_RAW) when it becomes the active window and then, looking every
millisecond, when the section's active profile and the registry's pointer speed change (--watch).
Prints medians and 90th percentiles in milliseconds; asserts nothing.
"""

import argparse
import json
import shutil
import statistics
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))

import harness  # noqa: E402
from input_support import XTest, monotonic_raw_us, test_tools_dir  # noqa: E402

PROGRAMS = [("ProgramWindow.exe", "Thrymax Linked Game", 40, 2), ("OtherProgramWindow.exe", "Thrymax Other Program",
                                                                 420, 4)]
POINTER_SPEED_LEVEL = 1512
SPEED_LEVELS = [6, 2, 3, 9, 11]
SYSTEM_SPEED = ["10", "2", "4", "16", "20"]
MOUSE = r"HKCU\Control Panel\Mouse"


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def describe(label, values, goal):
    print(f"  {label}: median {statistics.median(values):.1f} ms, p90 {percentile(values, 90):.1f} ms "
          f"over {len(values)} (goal: {goal})")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=20)
    options = parser.parse_args()
    monitor_exe = harness.bin_dir() / harness.REAL_MONITOR_EXE
    if not monitor_exe.is_file() or not all((test_tools_dir() / exe).is_file() for exe, *_ in PROGRAMS):
        print("the monitor or the program test windows are not built (build/win)", file=sys.stderr)
        return 1
    harness.ensure_environment()
    work = Path(tempfile.mkdtemp(prefix="thrymax-bench-links-"))
    folder = work / "program"
    shutil.copytree(harness.bin_dir(), folder, ignore=harness._run_output)
    processes = []
    xtest = XTest()
    saved_speed = harness.reg_query(MOUSE, "MouseSensitivity")

    def start(path, *args):
        process = harness.start_program(path, args, cwd=work, log_dir=work, marker=str(work))
        processes.append(process)
        return process

    def section():
        return harness.section_read(work / "section.bin")

    try:
        # The factory block with a pointer speed of its own in each profile.
        monitor = start(folder / harness.REAL_MONITOR_EXE)
        harness.wait_window(harness.MONITOR_TITLE, visible=False)
        block = bytearray(section())
        harness.run_program(folder / harness.REAL_MONITOR_EXE, ["--exit"])
        monitor.wait()
        harness.wait_window_gone(harness.MONITOR_TITLE)
        for index, level in enumerate(SPEED_LEVELS):
            harness.set_i32(block, harness.profile_offset(index, POINTER_SPEED_LEVEL), level)
        (folder / "Config").mkdir(exist_ok=True)
        (folder / "Config" / "Config.data").write_bytes(bytes(block))
        links = [{"program": harness.winpath(test_tools_dir() / exe), "profile": index + 1}
                 for exe, _, _, index in PROGRAMS]
        (folder / "Config" / "programs.json").write_text(json.dumps({"version": 1, "links": links}))

        start(folder / harness.REAL_MONITOR_EXE)
        harness.wait_window(harness.MONITOR_TITLE, visible=False)
        windows = []
        for exe, title, x, index in PROGRAMS:
            process = start(test_tools_dir() / exe, "--title", title, "--at", x, 80, "--watch")
            process.wait_output("ready")
            windows.append((process, title, index))

        to_active, to_section, to_profile, total = [], [], [], []
        for round_number in range(options.rounds + 2):
            for process, title, index in windows:
                mark = len(process.stdout().splitlines())
                sx, sy = harness.client_to_screen(title, 150, 100)
                harness._xdotool("mousemove", sx, sy, "sleep", "0.05")
                clicked = monotonic_raw_us()
                xtest.button(1, True)
                xtest.button(1, False)

                wanted = {"active": None, "profile": str(index + 1), "speed": SYSTEM_SPEED[index]}

                def stamps():
                    # The first time each is seen as wanted after the click (the profile and the
                    # speed may already be so when the program starts looking: then that moment).
                    found = {}
                    for line in process.stdout().splitlines()[mark:]:
                        words = line.split()
                        if len(words) < 2 or words[0] not in wanted or words[0] in found:
                            continue
                        if wanted[words[0]] is None or words[1:-1] == [wanted[words[0]]]:
                            found[words[0]] = int(words[-1])
                    return found if len(found) == len(wanted) else None

                found = harness.wait_for(stamps, 20, f"profile {index + 1} in effect after a click on {title}")
                activated = found["active"]
                written = found["profile"]
                done = max(written, found["speed"])
                if round_number < 2:
                    continue  # warm-up
                to_active.append((activated - clicked) / 1000)
                to_section.append((written - activated) / 1000)
                to_profile.append((done - activated) / 1000)
                total.append((done - clicked) / 1000)
        print("program links: a click brings a linked program to the front (Wine, Xvfb)")
        describe("click to the program active (the platform)", to_active, "-")
        describe("program active to the profile in the section", to_section, "-")
        describe("program active to its profile in effect (the monitor)", to_profile, "under 16 ms at the median")
        describe("click to the profile in effect", total, "-")
    finally:
        # The monitor puts the user's own pointer settings back when it ends.
        if harness.find_window(harness.MONITOR_TITLE) is not None:
            harness.run_program(folder / harness.REAL_MONITOR_EXE, ["--exit"])
        for process in reversed(processes):
            process.kill()
        xtest.close()
        if saved_speed is not None:
            harness.reg_set(MOUSE, "MouseSensitivity", saved_speed)
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
