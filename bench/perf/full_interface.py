#!/usr/bin/env python3
"""Performance with the full interface: every figure from one run, printed as one table with the
date, the machine's load, each goal and each figure's ratio to its goal (ratio <= 1 meets it).
Prints figures only; a slow figure never fails the run (exit 1 only when a part could not run).

Parts, all under the warm Wine of the end-to-end tests:
- start to visible main window: bench/e2e/startup.py (launch_timer.exe), the tool against a
  trivial Win32 window started the same way; goal 1.6x the trivial window.
- the real tool beside the monitor stand-in (run with --times), driven by
  build/win/bench/interface_timer.exe with real clicks (SendInput; the pointer stays where it
  clicked), timed on the QueryPerformanceCounter clock every process shares, from the release of
  the click to the tool having handled it with no window left to paint (told from inside the
  tool's thread by a message hook the timer places there, bench/perf/paint_probe.cpp):
  - page switch: a tab click to the new page painted (both ways);
  - profile switch: a profile button click to the page repainted (every profile has other
    button functions, so every label changes);
  - function menu: a click on a button label of the basic page to the menu shown and painted;
  - Apply: (a) the click to the monitor holding the new block (noted by the monitor when it has
    copied the section out under the mutex), printed without the redraws of OK and Apply the
    tool does at once before it writes the block (timed inside the tool's thread by the probe,
    which stands in front of those two windows' procedures only, from each WM_PAINT's start to
    its end), and (b) the redraws after
    Apply: from the monitor's answer to the tool done repainting OK and Apply;
  - the observer's own cost: asking an idle tool whether it has anything left to paint. A figure
    ends when the tool took the question, so it can be late by about that much, plus up to a
    millisecond between two questions.
- in-process, for the page's own work without the messages between processes:
  build/win/bench/bench_basic_page.exe (the basic page class alone: profile switch, menu open).

    python3 bench/perf/full_interface.py [--rounds N] [--starts N]
"""

import argparse
import os
import re
import sys
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tests" / "e2e"))
sys.path.insert(0, str(HERE.parents[1] / "bench" / "e2e"))

import harness  # noqa: E402
import startup  # noqa: E402
from mainwindow_support import ADVANCED_TAB, APPLY, BASIC_TAB, MAIN_INI, OK, PROFILE_KEYS, MainWindowCase  # noqa: E402
from robustness_support import BASIC_INI, BUTTON_SIZE, BUTTONS, page_controls  # noqa: E402

FRAME_MS = 16.0
APPLY_GOAL_MS = 2.0
STARTUP_GOAL_RATIO = 1.6
FUNCTION_LABELS = ("1", "2", "3", "4", "5", "6", "7", "8")  # skin keys of the basic page's labels


class ToolRun(MainWindowCase):
    def runTest(self):
        pass


def load():
    return " ".join(f"{v:.2f}" for v in os.getloadavg())


def figures(out):
    return {key: float(value) for key, value in re.findall(r"(\w+)=([\d.]+)", out)}


def timer(args, timeout=600):
    exe = harness.bin_dir().parent / "bench" / "interface_timer.exe"
    if not exe.is_file():
        raise harness.HarnessError(f"{exe} is missing: build the Windows target first")
    code, out = harness.run_program(exe, [str(a) for a in args], timeout=timeout)
    if code != 0:
        raise harness.HarnessError(f"interface_timer {args[0]} failed (exit {code}): {out.strip()}")
    print(f"  interface_timer {args[0]}: {out.strip()}", flush=True)
    return figures(out)


def flat(points):
    return [c for point in points for c in point]


def distinct_profiles(monitor, work):
    """Gives every profile other button functions, as a user's profiles have, so that a profile
    switch changes every label; the tool reloads the block."""
    block = bytearray(monitor.dump(work / "defaults.bin"))
    for p in range(harness.PROFILE_COUNT):
        for b in range(20):
            block[harness.profile_offset(p, BUTTONS + b * BUTTON_SIZE + 1)] = 1 + (b + p) % 12  # functionCode
    path = work / "profiles.bin"
    path.write_bytes(bytes(block))
    monitor.load(path)
    monitor.send(harness.WM_MONITOR_RELOAD)


def measure_tool(rounds):
    """The cross-process figures of one tool run beside the monitor."""
    case = ToolRun()
    case.setUp()
    try:
        times = case.work / "apply-times.txt"
        monitor, _ = case.start_main(monitor_args=("--times", harness.winpath(times)))
        distinct_profiles(monitor, case.work)
        folder = case.program_folder

        def center(key):
            return harness.skin_center(folder, MAIN_INI, key)

        labels = [where for key, where in page_controls(BASIC_INI) if key in FUNCTION_LABELS]
        # The tool starts on profile 1 and the basic page: the first click of each goes elsewhere.
        profiles = [center(k) for k in PROFILE_KEYS[1:] + PROFILE_KEYS[:1]]
        found = {"idle": timer(["idle", rounds])}
        found["pages"] = timer(["pages", rounds] + flat([center(BASIC_TAB), center(ADVANCED_TAB)]))
        found["profiles"] = timer(["profiles", rounds] + flat(profiles))
        found["menus"] = timer(["menus", rounds] + flat(labels))
        found["apply"] = timer(["apply", rounds, *center(APPLY), *center(OK), harness.winpath(times)])
        return found
    finally:
        case.doCleanups()


def measure_in_process(rounds):
    exe = harness.bin_dir().parent / "bench" / "bench_basic_page.exe"
    if not exe.is_file():
        raise harness.HarnessError(f"{exe} is missing: build the Windows target first")
    code, out = harness.run_program(exe, [rounds], timeout=600)
    switch = re.search(r"profile switch .*?median ([\d.]+) ms", out)
    menu = re.search(r"function menu open to idle median ([\d.]+) ms", out)
    if code != 0 or not switch or not menu:
        raise harness.HarnessError(f"bench_basic_page failed (exit {code}): {out.strip()}")
    print("  " + out.strip().replace("\n", "\n  "), flush=True)
    return float(switch.group(1)), float(menu.group(1))


def row(measure, how, figure, goal, ratio):
    return f"| {measure} | {how} | {figure} | {goal} | {ratio} |"


def table(start, tool, in_process, rounds, starts):
    trivial, main = start[startup.TRIVIAL_TITLE], start[harness.TOOL_TITLE]
    observer = tool["idle"]["settle_median_us"] / 1000

    def ms(figures, name):
        return figures[f"{name}_median_us"] / 1000

    def frame_row(measure, how, value):
        return row(measure, how, f"{value:.2f} ms", f"{FRAME_MS:.0f} ms", f"{value / FRAME_MS:.2f}")

    start_ratio = main / trivial
    apply = tool["apply"]
    lines = [
        "| measure | how | median | goal | ratio to goal |",
        "| --- | --- | --- | --- | --- |",
        row("start to visible main window", f"{starts} starts each, launch_timer",
            f"{main:.0f} ms (trivial window {trivial:.0f} ms, {start_ratio:.2f}x)",
            f"{STARTUP_GOAL_RATIO}x trivial", f"{start_ratio / STARTUP_GOAL_RATIO:.2f}"),
        frame_row("page switch: tab click to the new page painted", f"real tool, {2 * rounds} clicks",
                  ms(tool["pages"], "switch")),
        frame_row("profile switch: click to the page repainted", f"real tool, {rounds} clicks",
                  ms(tool["profiles"], "switch")),
        frame_row("profile switch: basic page refresh and repaint", "in-process, page class alone",
                  in_process[0]),
        frame_row("function menu: click to the menu painted", f"real tool, {rounds} clicks",
                  ms(tool["menus"], "open")),
        frame_row("function menu: open to idle", "in-process, page class alone", in_process[1]),
        row("Apply (a): click to the monitor holding the new block, without the redraws of OK and Apply "
            "done before the copy", f"real tool and monitor, {rounds} clicks",
            f"{ms(apply, 'click_to_held_less_redraws'):.2f} ms (with them {ms(apply, 'click_to_held'):.2f} ms; "
            f"the redraws {ms(apply, 'redraws_before_copy'):.2f} ms)",
            f"{APPLY_GOAL_MS:.0f} ms + redraws", f"{ms(apply, 'click_to_held_less_redraws') / APPLY_GOAL_MS:.2f}"),
        row("Apply (b): the redraws after Apply (answer to OK and Apply repainted)",
            f"real tool and monitor, {rounds} clicks", f"{ms(apply, 'answer_to_painted'):.2f} ms",
            "printed beside (a)", "-"),
    ]
    floor = start[startup.FLOOR_TITLE]
    notes = [
        f"Start-up floor: the trivial window started with the manifest, common controls, OLE and GDI+ "
        f"the tool starts before its first skin takes {floor:.0f} ms ({floor / trivial:.2f}x trivial); "
        f"the tool's own work beyond it is {main - floor:.0f} ms, against {STARTUP_GOAL_RATIO * trivial - floor:.0f} ms "
        f"left by the goal.",
        f"Apply in parts: click to the tool taking the release {ms(apply, 'click_to_taken'):.2f} ms, "
        f"click to 1224 received {ms(apply, 'click_to_received'):.2f} ms, received to block "
        f"held {ms(apply, 'received_to_held'):.2f} ms, click to everything repainted after the answer "
        f"{ms(apply, 'click_to_painted'):.2f} ms.",
        f"Clicks on a button label that opened no menu (made again): {tool['menus']['missed']:.0f}.",
        f"Page switch each way: to the advanced page {ms(tool['pages'], 'to_second'):.2f} ms, back to the "
        f"basic page {ms(tool['pages'], 'to_first'):.2f} ms.",
        f"Real-tool figures end when the tool took the probe's question; asking an idle tool takes "
        f"{observer:.2f} ms, so a figure can be late by about that much (plus up to 1 ms between questions).",
    ]
    return lines, notes


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=30, help="clicks per figure of the real tool")
    parser.add_argument("--starts", type=int, default=10, help="starts of each program")
    options = parser.parse_args()
    harness.ensure_environment()
    if harness.find_window(harness.MONITOR_TITLE) or harness.find_window(harness.TOOL_TITLE):
        print("a monitor or tool window already exists in this Wine prefix; stop it first", file=sys.stderr)
        return 1
    began = time.strftime("%Y-%m-%d %H:%M UTC", time.gmtime())
    loads = [load()]
    try:
        print("start to visible window:", flush=True)
        out, start = startup.measure(options.starts)
        print("  " + out.strip().replace("\n", "\n  "), flush=True)
        loads.append(load())
        print("the real tool beside the monitor:", flush=True)
        tool = measure_tool(options.rounds)
        loads.append(load())
        print("in-process:", flush=True)
        in_process = measure_in_process(max(15, options.rounds))
        loads.append(load())
    except harness.HarnessError as error:
        print(f"full interface: could not run: {error}", file=sys.stderr)
        return 1
    lines, notes = table(start, tool, in_process, options.rounds, options.starts)
    print()
    print(f"Performance with the full interface, {began}. Load average (1, 5, 15 min) at the start "
          f"{loads[0]}, after the start-up part {loads[1]}, after the real tool {loads[2]}, at the end {loads[3]}.")
    print()
    print("\n".join(lines))
    print("(a ratio of 1 or less meets the goal)")
    print()
    for note in notes:
        print(f"- {note}")
    return 0


if __name__ == "__main__":
    unittest.TestCase.maxDiff = None
    sys.exit(main())
