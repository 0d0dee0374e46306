#!/usr/bin/env python3
"""Soak: one run of the real tool beside the monitor stand-in through 1,000 applies, 500 profile
switches, 500 function menus opened and closed and 200 page switches, all by real clicks (and
Escape for the menus). Prints, at the start and the end, the tool process's GDI objects, USER
objects and working set.

How they are counted (Wine's GetGuiResources returns 0):
- GDI objects: the tool runs with Wine's "gdi" debug channel on (WINEDEBUG=+gdi). Wine traces
  every GDI handle it allocates or frees with the process's count of live handles
  ("allocated NTGDI_OBJ_BITMAP 0x... 47/65536"); the figure is the count of the last such line
  once the tool is idle.
- USER objects: the windows of the process (the main window, its descendants and its other
  top-level windows: menus, tooltips, dialogs), listed through wmsg.
- Working set: VmRSS of the tool's Linux process (/proc/<pid>/status).

    python3 bench/soak/soak.py [--scale F]    (F = 1 for the full counts; 0.05 for a quick look)
"""

import argparse
import os
import re
import subprocess
import sys
import time
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from harness import (TOOL_TITLE, child_windows, click, popup_windows, skin_center, wait_for)  # noqa: E402
from mainwindow_support import (ADVANCED_TAB, APPLY, BASIC_TAB, MAIN_INI, PROFILE_KEYS, MainWindowCase,  # noqa: E402
                                park_pointer)
from robustness_support import BASIC_INI, dismiss_popups, open_popups, page_controls  # noqa: E402

LIVE_GDI = re.compile(r"(?:allocated|freed) \S+ \S+ (\d+)/\d+")
FUNCTION_BUTTONS = ("1", "2", "3", "4", "5", "6", "7", "8")  # keys of the basic page's button labels


class Soak(MainWindowCase):
    def runTest(self):
        pass


def gdi_objects(tool):
    """Live GDI handles of the tool as Wine's last allocation or release trace gives them."""
    text = tool.stderr()
    found = LIVE_GDI.findall(text[-20000:]) or LIVE_GDI.findall(text)
    return int(found[-1]) if found else None


def user_objects():
    return 1 + len(child_windows(TOOL_TITLE)) + len(popup_windows(TOOL_TITLE))


def working_set_kb(work):
    """VmRSS of the Linux process running the tool from this work folder."""
    marker = work.name
    for proc in Path("/proc").iterdir():
        if not proc.name.isdigit():
            continue
        try:
            cmdline = (proc / "cmdline").read_bytes().decode(errors="replace")
            if "Thrymax2.exe" in cmdline and marker in cmdline:
                status = (proc / "status").read_text()
                return int(re.search(r"VmRSS:\s+(\d+)", status).group(1))
        except (OSError, AttributeError):
            continue
    return None


def figures(case, tool, label):
    gdi, user, rss = gdi_objects(tool), user_objects(), working_set_kb(case.work)
    print(f"  {label:6} GDI objects {gdi}, USER objects {user}, working set {rss} KB", flush=True)
    return gdi, user, rss


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scale", type=float, default=1.0)
    options = parser.parse_args()
    counts = {name: max(1, int(n * options.scale)) for name, n in
              (("applies", 1000), ("profile switches", 500), ("menus", 500), ("page switches", 200))}
    print(f"soak, {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}: " +
          ", ".join(f"{n} {name}" for name, n in counts.items()))
    case = Soak()
    case.setUp()
    try:
        monitor = case.start_monitor()
        park_pointer()
        os.environ["WINEDEBUG"] = "-all,+gdi"
        try:
            tool = case.start_tool()
        finally:
            os.environ["WINEDEBUG"] = "-all"
        folder = case.program_folder
        started = time.monotonic()
        before = figures(case, tool, "start")

        def center(key):
            return skin_center(folder, MAIN_INI, key)

        for i in range(counts["applies"]):
            click(TOOL_TITLE, *center(APPLY))
            wait_for(lambda: len(list(monitor.record_folder.glob("block-*.bin"))) >= i + 1, 30,
                     f"apply {i + 1} at the monitor", interval=0.02)
        for i in range(counts["profile switches"]):
            click(TOOL_TITLE, *center(PROFILE_KEYS[i % len(PROFILE_KEYS)]))
        click(TOOL_TITLE, *center(BASIC_TAB))
        labels = [where for key, where in page_controls(BASIC_INI) if key in FUNCTION_BUTTONS]
        for i in range(counts["menus"]):
            click(TOOL_TITLE, *labels[i % len(labels)])
            wait_for(open_popups, 10, "a function menu to open", interval=0.02)
            dismiss_popups()
        for i in range(counts["page switches"]):
            click(TOOL_TITLE, *center(ADVANCED_TAB if i % 2 == 0 else BASIC_TAB))
        wait_for(lambda: not open_popups(), 10, "no menu left open")
        after = figures(case, tool, "end")
        print(f"  change  GDI objects {after[0] - before[0] if None not in (after[0], before[0]) else '?'}, "
              f"USER objects {after[1] - before[1]}, working set "
              f"{after[2] - before[2] if None not in (after[2], before[2]) else '?'} KB "
              f"in {time.monotonic() - started:.0f} s; tool running: {tool.running()}")
        return 0
    finally:
        case.doCleanups()


if __name__ == "__main__":
    unittest.TestCase.maxDiff = None
    sys.exit(main())
