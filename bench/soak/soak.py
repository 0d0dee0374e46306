#!/usr/bin/env python3
"""Soak: one run of the real tool beside the monitor stand-in through 1,000 applies, 500 profile
switches, 500 function menus opened and closed and 200 page switches, all by real clicks (and
Escape for the menus; the pointer rests where it clicked). Prints the tool process's GDI objects,
USER objects and working set at the start, after a warm-up round and at the end, and the change
from the warm-up to the end.

The warm-up round does each kind of action once on every target the run uses (an apply, a switch
to each profile, each function menu, each page): the first time, the tool legitimately fills
bounded caches (the highlight pictures of the mouse decoded on first show, the skin text's font
cache, the menu windows). Whatever grows after the warm-up repeats with the actions: a leak.

Each action waits for what a person waits for:
- Apply: the monitor stand-in has taken the settings (its count of settings-applied messages in
  messages.log of its record folder went up), and the Apply button is enabled again (the end of
  the busy state).
- Profile switch: the profile button's mark is lit in a picture of the window.
- Function menu: the menu is open (a visible top-level window of the tool that is not a tooltip);
  then Escape, and the menu has gone.
- Page switch: the page shown at the page area is the clicked tab's.

How the figures are counted (Wine's GetGuiResources returns 0):
- GDI objects: the entries of the tool process's GDI handle table (the table its process block
  points at, the one the Windows tests read inside their own process), read from outside with
  ReadProcessMemory by `wmsg gdi` and counted by object type (dc, bitmap, font, ...); stock
  objects are in the table too, a constant part.
- USER objects: the windows of the tool's process: the main window, its descendants and its
  other top-level windows (menus, tooltips, dialogs, the IME window), listed by wmsg.
- Working set: VmRSS of the tool's Linux process (/proc/<pid>/status), in KB.

The looks at windows go through one `wmsg serve` process for the whole run (a Wine process per
look would cost more than the actions).

    python3 bench/soak/soak.py [--scale F] [--actions applies,switches,menus,pages]
    (F = 1 for the full counts; 0.05 for a quick look; --actions runs only some kinds, for finding
    which action makes a count grow)
"""

import argparse
import re
import subprocess
import sys
import time
import unittest
from collections import Counter
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))

from harness import (TOOL_TITLE, HarnessError, WindowLooks, _grab, artifact_path, screenshot, wait_for,  # noqa: E402
                     x_window_id)
from mainwindow_support import (ADVANCED_TAB, APPLY, BASIC_TAB, PAGE_AREA, PROFILE_KEYS, MainWindowCase,  # noqa: E402
                                accent_pixels, control_center, control_rect, park_pointer)
from robustness_support import BASIC_INI, page_controls  # noqa: E402

SETTINGS_APPLIED = 1224
FUNCTION_BUTTONS = ("1", "2", "3", "4", "5", "6", "7", "8")  # keys of the basic page's button labels
ACTIONS = ("applies", "switches", "menus", "pages")
FULL_COUNTS = {"applies": 1000, "switches": 500, "menus": 500, "pages": 200}
NAMES = {"applies": "applies", "switches": "profile switches", "menus": "function menus", "pages": "page switches"}
# Accent pixels of a lit profile mark (as mainwindow_support counts them).
MARK_PIXELS = 12
STEP_TIMEOUT = 30
# The basic page takes no click on a menu button for 200 ms after a menu closed or the page
# showed another profile (a click meant for the closing menu must not open the next one): the
# driver lets that much, and a margin, pass after it saw the menu close or the profile change
# before it clicks a label, as a person's hand does.
MENU_REOPEN_PAUSE = 0.2 + 0.15


class Soak(MainWindowCase):
    def runTest(self):
        pass


class Looks(WindowLooks):
    """The looks of the run, all at the tool's main window."""

    def info(self):
        return super().info(TOOL_TITLE)

    def at(self, point):
        return super().at(TOOL_TITLE, point)

    def children(self):
        return super().children(TOOL_TITLE)

    def popups(self):
        return super().popups(TOOL_TITLE)

    def open_popups(self):
        """The tool's visible menus and dialogs (tooltips do not count)."""
        return [w for w in self.popups() if w["visible"] and "tooltip" not in w["class"].lower()]

    def gdi(self):
        return super().gdi(TOOL_TITLE)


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


class Figures:
    def __init__(self, looks, work):
        # Once two looks in a row agree: a repaint under way holds a device context for a moment.
        looks_seen = [None]

        def settled():
            gdi = looks.gdi()
            same = gdi == looks_seen[0]
            looks_seen[0] = gdi
            return gdi if same else None

        self.gdi = wait_for(settled, STEP_TIMEOUT, "the GDI objects to settle", interval=0.05)
        windows = looks.children() + looks.popups()
        self.user = 1 + len(windows)
        self.classes = Counter(w["class"] for w in windows)
        self.rss = working_set_kb(work)

    def line(self, label):
        kinds = ", ".join(f"{k} {v}" for k, v in self.gdi.items() if k != "total")
        return (f"  {label:8} GDI objects {self.gdi.get('total')} ({kinds}), USER objects {self.user}, "
                f"working set {self.rss if self.rss is not None else '?'} KB")


def change_line(before, after):
    kinds = sorted(set(before.gdi) | set(after.gdi) - {"total"})
    by_kind = ", ".join(f"{k} {after.gdi.get(k, 0) - before.gdi.get(k, 0):+d}" for k in kinds
                        if k != "total" and after.gdi.get(k, 0) != before.gdi.get(k, 0))
    windows = ", ".join(f"{name} {after.classes[name] - before.classes[name]:+d}"
                        for name in sorted(set(before.classes) | set(after.classes))
                        if after.classes[name] != before.classes[name])
    rss = f"{after.rss - before.rss:+d}" if None not in (after.rss, before.rss) else "?"
    return (f"GDI objects {after.gdi['total'] - before.gdi['total']:+d}"
            f"{f' ({by_kind})' if by_kind else ''}, USER objects {after.user - before.user:+d}"
            f"{f' ({windows})' if windows else ''}, working set {rss} KB")


class Driver:
    """Real clicks on the tool and waits for their effects."""

    def __init__(self, case, looks, monitor):
        self.folder = case.program_folder
        self.looks = looks
        self.monitor = monitor
        info = looks.info()
        self.origin = info["client"][:2]  # the main window does not move
        self.window = info["window"]
        self.x_window = x_window_id(TOOL_TITLE)
        self.applies = self.applied()
        self.profile = None
        self.menu_closed_at = 0.0  # when a menu closed or another profile showed, as seen
        self.labels = [where for key, where in page_controls(BASIC_INI) if key in FUNCTION_BUTTONS]
        self.apply_point = control_center(self.folder, APPLY)
        self.page_point = control_center(self.folder, PAGE_AREA)
        # The two pages, in creation order: basic, then advanced.
        area = control_rect(self.folder, PAGE_AREA)
        found = []

        def both():  # the advanced page is made once the first screen has been painted
            found[:] = [c["hwnd"] for c in looks.children() if c["class"] == "#32770" and c["rect"] == area]
            return len(found) == 2

        wait_for(both, 20, f"two page dialogs at {area}", interval=0.1)
        self.pages = dict(zip((BASIC_TAB, ADVANCED_TAB), found))

    def click(self, point):
        """Moves the pointer to a client point of the main window, waits until the main window is
        what the pointer is on (a menu just closed may still cover the point on the screen for a
        moment) and clicks; the pointer stays there."""
        x, y = self.origin[0] + point[0], self.origin[1] + point[1]

        def on_main_window():
            done = subprocess.run(["xdotool", "mousemove", str(x), str(y), "sleep", "0.02", "getmouselocation",
                                   "--shell"], capture_output=True, text=True, timeout=20)
            found = re.search(r"^WINDOW=(\d+)$", done.stdout, re.M)
            return found.group(1) if found else None

        try:
            wait_for(lambda: on_main_window() == self.x_window, STEP_TIMEOUT, f"the main window at {x},{y}",
                     interval=0.02)
        except HarnessError as error:
            other = on_main_window()
            name = subprocess.run(["xdotool", "getwindowname", str(other)], capture_output=True, text=True,
                                  timeout=20).stdout.strip() if other else ""
            picture = artifact_path("soak-covered.png")
            screenshot(picture)
            raise HarnessError(f"{error}: the pointer is on X window {other} {name!r}; the tool's open popups: "
                               f"{self.looks.open_popups()}; the screen: {picture}") from None
        done = subprocess.run(["xdotool", "click", "1"], capture_output=True, timeout=20)
        if done.returncode != 0:
            raise HarnessError(f"xdotool could not click at {x},{y}")

    def applied(self):
        """The monitor's count of settings-applied messages."""
        try:
            text = (self.monitor.record_folder / "messages.log").read_text()
        except OSError:
            return 0
        return sum(1 for line in text.splitlines() if line.split()[:1] == [str(SETTINGS_APPLIED)])

    def apply(self):
        self.click(self.apply_point)
        self.applies += 1
        wait_for(lambda: self.applied() >= self.applies, STEP_TIMEOUT, f"apply {self.applies} at the monitor",
                 interval=0.01)
        wait_for(lambda: (self.looks.at(self.apply_point) or {}).get("enabled") == 1, STEP_TIMEOUT,
                 "Apply to be enabled again", interval=0.01)

    def selected_profiles(self):
        image = _grab(self.window)
        selected = []
        for k, key in enumerate(PROFILE_KEYS):
            left, top, _, bottom = control_rect(self.folder, key)
            middle = (top + bottom) // 2
            if accent_pixels(image, (left + 9, middle - 5, left + 19, middle + 5)) >= MARK_PIXELS:
                selected.append(k)
        return selected

    def switch_profile(self):
        """Clicks the profile after the one shown (the first time, the one after the shown one)."""
        if self.profile is None:
            shown = self.selected_profiles()
            self.profile = shown[0] if len(shown) == 1 else 0
        self.profile = (self.profile + 1) % len(PROFILE_KEYS)
        self.click(control_center(self.folder, PROFILE_KEYS[self.profile]))
        wait_for(lambda: self.selected_profiles() == [self.profile], STEP_TIMEOUT,
                 f"profile {self.profile + 1} to be shown selected", interval=0.02)
        self.menu_closed_at = time.monotonic()

    def menu(self, i):
        time.sleep(max(0.0, self.menu_closed_at + MENU_REOPEN_PAUSE - time.monotonic()))
        self.click(self.labels[i % len(self.labels)])
        wait_for(self.looks.open_popups, STEP_TIMEOUT, f"function menu {i % len(self.labels) + 1} to open",
                 interval=0.01)
        done = subprocess.run(["xdotool", "key", "Escape"], capture_output=True, timeout=20)
        if done.returncode != 0:
            raise HarnessError("xdotool could not press Escape")
        wait_for(lambda: not self.looks.open_popups(), STEP_TIMEOUT, "the menu to close", interval=0.01)
        self.menu_closed_at = time.monotonic()

    def page(self, tab):
        self.click(control_center(self.folder, tab))
        wait_for(lambda: (self.looks.at(self.page_point) or {}).get("hwnd") == self.pages[tab], STEP_TIMEOUT,
                 "the page to show", interval=0.01)

    def run(self, kind, count):
        """`count` actions of one kind; the run ends on the basic page."""
        if kind == "applies":
            for _ in range(count):
                self.apply()
        elif kind == "switches":
            for _ in range(count):
                self.switch_profile()
        elif kind == "menus":
            for i in range(count):
                self.menu(i)
        elif kind == "pages":
            for i in range(count):
                self.page(ADVANCED_TAB if i % 2 == 0 else BASIC_TAB)
            if count % 2:
                self.page(BASIC_TAB)

    def warm_up(self, kinds, report):
        """Each kind of action once on every target the run uses; report(kind) after each kind."""
        for kind in kinds:
            if kind == "applies":
                self.apply()
            elif kind == "switches":
                for _ in PROFILE_KEYS:
                    self.switch_profile()
            elif kind == "menus":
                for i in range(len(self.labels)):
                    self.menu(i)
            elif kind == "pages":
                self.run("pages", 2)
            report(kind)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--actions", default=",".join(ACTIONS),
                        help="comma-separated kinds to run: " + ", ".join(ACTIONS))
    options = parser.parse_args()
    kinds = [k.strip() for k in options.actions.split(",") if k.strip()]
    unknown = [k for k in kinds if k not in ACTIONS]
    if unknown:
        parser.error(f"unknown action kinds: {', '.join(unknown)}")
    counts = {kind: max(1, int(FULL_COUNTS[kind] * options.scale)) for kind in ACTIONS if kind in kinds}
    print(f"soak, {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}: " +
          ", ".join(f"{n} {NAMES[kind]}" for kind, n in counts.items()), flush=True)
    case = Soak()
    case.setUp()
    looks = None
    try:
        monitor = case.start_monitor()
        park_pointer()
        tool = case.start_tool()
        looks = Looks()
        driver = Driver(case, looks, monitor)
        start = Figures(looks, case.work)
        print(start.line("start"), flush=True)
        began = time.monotonic()
        seen = [start]

        def report(kind):
            seen.append(Figures(looks, case.work))
            print(f"    warm-up {NAMES[kind]}: {change_line(seen[-2], seen[-1])}", flush=True)

        driver.warm_up([kind for kind in ACTIONS if kind in kinds], report)
        warm = seen[-1]
        print(warm.line("warm-up"), flush=True)
        timings = []
        for kind, count in counts.items():
            started = time.monotonic()
            driver.run(kind, count)
            timings.append(f"{count} {NAMES[kind]} {time.monotonic() - started:.0f} s")
        end = Figures(looks, case.work)
        print(end.line("end"), flush=True)
        print(f"  change from the warm-up to the end: {change_line(warm, end)}")
        print(f"  change from the start to the end: {change_line(start, end)}")
        print(f"  {'; '.join(timings)}; {time.monotonic() - began:.0f} s in all; "
              f"tool running: {tool.running()}; applies seen by the monitor: {driver.applied()}")
        return 0
    finally:
        if looks is not None:
            looks.close()
        case.doCleanups()


if __name__ == "__main__":
    unittest.TestCase.maxDiff = None
    sys.exit(main())
