#!/usr/bin/env python3
"""Same pixels: the tool of one build against the tool of another, looked at the same way.

Starts each build's tool (a fresh copy of its program folder, no monitor) under the warm Wine of
the end-to-end tests and takes the same screenshots of its main window, as a person meets it:
as it first shows, the pointer on a profile button, a profile button held down, another profile
chosen, the pointer on a DPI row's button and on a label, the advanced page. Each pair of pictures
must be equal pixel for pixel; the script prints each step's result and exits 1 when one differs
(the pictures of the last run are kept in build/same-pixels/).

    python3 bench/e2e/same_pixels.py --before <bin folder> [--after <bin folder>]

--after defaults to build/win/bin. Made to check that work on how the tool starts leaves what it
draws unchanged.
"""

import argparse
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "e2e"))

import harness  # noqa: E402
import mainwindow_support as main  # noqa: E402

BUTTON_PAGE_INI = "skin_button_page.ini"
OUT = harness.ROOT / "build" / "same-pixels"


def page_point(folder, key, offset=(0, 0)):
    """The main window's client point of a basic-page control (its skin key), plus an offset."""
    area = harness.skin_pos(folder, main.MAIN_INI, main.PAGE_AREA)
    pos = harness.skin_pos(folder, BUTTON_PAGE_INI, key)
    return area["left"] + pos["left"] + offset[0], area["top"] + pos["top"] + offset[1]


def steps(folder):
    """(name, action) in order; each action acts on the visible tool."""
    title = harness.TOOL_TITLE

    def xdo(*args):
        harness._xdotool(*args)

    def down_on(point):
        sx, sy = harness.client_to_screen(title, *point)
        xdo("mousemove", sx, sy, "sleep", "0.1", "mousedown", 1)

    def up_away():
        sx, sy = harness.client_to_screen(title, 5, 5)
        xdo("mousemove", sx, sy, "sleep", "0.1", "mouseup", 1)

    return [
        ("as it shows", lambda: None),
        ("pointer on profile 5", lambda: harness.mouse_move(title, *main.control_center(folder, main.PROFILE_KEYS[4]))),
        ("profile 4 held down", lambda: down_on(main.control_center(folder, main.PROFILE_KEYS[3]))),
        ("released away from it", up_away),
        ("profile 3 chosen", lambda: harness.click(title, *main.control_center(folder, main.PROFILE_KEYS[2]))),
        ("pointer on DPI row 2's button", lambda: harness.mouse_move(title, *page_point(folder, 73, (20, 22)))),
        ("pointer on the first label", lambda: harness.mouse_move(title, *page_point(folder, 1, (40, 12)))),
        ("pointer on Apply", lambda: harness.mouse_move(title, *main.control_center(folder, main.APPLY))),
        ("advanced page", lambda: harness.click(title, *main.control_center(folder, main.ADVANCED_TAB))),
        ("basic page again", lambda: harness.click(title, *main.control_center(folder, main.BASIC_TAB))),
    ]


def pictures(bin_folder, name):
    """Runs the steps on the tool of `bin_folder`; returns {step: Image}."""
    work = Path(tempfile.mkdtemp(prefix="thrymax-same-pixels-"))
    taken = {}
    process = None
    try:
        folder = work / "program"
        shutil.copytree(bin_folder, folder)
        main.park_pointer()
        process = harness.start_program(folder / harness.TOOL_EXE, (), cwd=folder, log_dir=work, name=name,
                                        marker=str(work))
        harness.wait_window(harness.TOOL_TITLE, 30)
        for index, (step, act) in enumerate(steps(folder)):
            act()
            # A pointer resting on a control brings its tooltip a moment later: wait for it (a
            # control without one lets the wait run out), so both builds are shot with it.
            try:
                harness.wait_for(lambda: any(w["visible"] and w["class"].lower() == "tooltips_class32"
                                             for w in harness.popup_windows(harness.TOOL_TITLE)), 3,
                                 "a tooltip", 0.2)
            except harness.HarnessError:
                pass
            path = OUT / f"{name}-{index:02d}.png"
            taken[step] = harness.screenshot_window_image(harness.TOOL_TITLE, path, settle=True, timeout=20)
        harness.post_message(harness.TOOL_TITLE, harness.WM_CLOSE)
        process.wait(20)
        harness.wait_window_gone(harness.TOOL_TITLE, 20)
    finally:
        if process is not None and process.running():
            process.kill()
        subprocess.run(["xdotool", "mouseup", "1"], capture_output=True, timeout=10)
        shutil.rmtree(work, ignore_errors=True)
    return taken


def main_():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--before", required=True, type=Path)
    parser.add_argument("--after", type=Path, default=harness.bin_dir())
    args = parser.parse_args()
    harness.ensure_environment()
    OUT.mkdir(parents=True, exist_ok=True)
    before = pictures(args.before, "before")
    after = pictures(args.after, "after")
    differing = 0
    for step in before:
        a, b = before[step], after.get(step)
        if b is None or (a.width, a.height) != (b.width, b.height):
            print(f"{step}: the window's size differs")
            differing += 1
            continue
        count = sum(1 for i in range(0, len(a.rgb), 3) if a.rgb[i:i + 3] != b.rgb[i:i + 3])
        print(f"{step}: {'same pixels' if count == 0 else f'{count} pixels differ'}")
        differing += count != 0
    print(f"same pixels: {len(before) - differing} of {len(before)} pictures equal (pictures in {OUT})")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main_())
