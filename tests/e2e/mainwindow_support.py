"""Helpers for the tests of the tool's main window: its controls by skin key, what a screenshot says
about the selected profile and tab, the settings block's flag bytes, the pointer settings of the
test prefix's registry, the data file and file attributes.

The main window places itself at (0, 0) and its client area is the whole window, so skin
rectangles are client coordinates and, on a screenshot of the window, picture coordinates.
"""

import contextlib
import json
import re
import subprocess
import time
from pathlib import Path

from harness import (BLOCK_SIZE, CURRENT_PROFILE, DEFAULT_TIMEOUT, TOOL_TITLE, E2ETestCase, HarnessError, artifact_path,
                     child_windows, click, client_to_screen, get_i32, load_image, profile_offset, reg_query,
                     read_ini, reg_set, reg_delete, run_program, screenshot_window_image, set_i32, skin_center, skin_pos, wait_for,
                     window_info, wine, winpath)

MAIN_INI = "skin_main.ini"

# Skin keys of the main window's controls (section BUTTONPOS of skin_main.ini).
BASIC_TAB = 1
ADVANCED_TAB = 2
OK = 3
CANCEL = 4
APPLY = 5
MINIMIZE = 6
CLOSE = 7
WEB = 8
PAGE_AREA = 9
PROFILE_KEYS = (10, 11, 12, 13, 14)
IMPORT = 16
REMOVE = 17

# Change flags at the end of the block.
ALL_CHANGED = 83568
FLAGS_START = 83569  # perfChanged[5], selectorChanged[5], lightChanged[5], buttonChanged[5][20]
FLAGS_END = BLOCK_SIZE
FLAG_GROUPS = {"perfChanged": (83569, 5), "selectorChanged": (83574, 5), "lightChanged": (83579, 5),
               "buttonChanged": (83584, 100)}

# Pointer fields of a profile record.
DOUBLE_CLICK_LEVEL = 1500
WHEEL_LINES = 1504
WHEEL_BY_PAGE = 1508
POINTER_SPEED_LEVEL = 1512
ENHANCE_PRECISION = 1520

MOUSE_KEY = r"HKCU\Control Panel\Mouse"
DESKTOP_KEY = r"HKCU\Control Panel\Desktop"

# A pixel of the accent colour: what a selected profile button or tab shows (border, text, mark).
ACCENT_MIN_PIXELS = 100
# Accent pixels of a lit profile mark (a dot of about 6 by 6 pixels).
PROFILE_MARK_MIN_PIXELS = 12


# ---------------------------------------------------------------------------------------------
# Controls


def control_center(program_folder, key):
    return skin_center(program_folder, MAIN_INI, key)


def control_rect(program_folder, key):
    pos = skin_pos(program_folder, MAIN_INI, key)
    return pos["left"], pos["top"], pos["right"], pos["bottom"]


# The tool ends the busy state of an apply the monitor never answers this long after the press
# (seconds). A test that sees the buttons come back before this much time has passed since the
# press knows that the monitor's answer, not the bound, brought them back.
APPLY_ANSWER_BOUND = 5.0

# How long a picture may take to settle after the last input: repaints after a click, a hover
# or a message are immediate, so a window still changing after this long is a fault. The bound
# allows for a busy 2-core machine, where Wine alone can take seconds to deliver a repaint.
PICTURE_SETTLE = 8.0


def park_pointer():
    """Puts the pointer in the screen's bottom-right corner, away from where the main window
    opens, as before a start (a test's pointer is otherwise left where it last clicked)."""
    subprocess.run(["xdotool", "mousemove", "1279", "1023"], capture_output=True, timeout=10)


def press(program_folder, key):
    """Clicks the main window's control of this skin key and leaves the pointer on it, as a person
    does. Returns the monotonic time just before the click."""
    started = time.monotonic()
    click(TOOL_TITLE, *control_center(program_folder, key))
    return started


def control_window(program_folder, key, children=None):
    """The child window (wmsg children entry) that sits at exactly the control's rectangle."""
    rect = control_rect(program_folder, key)
    matches = [c for c in children or child_windows(TOOL_TITLE) if c["rect"] == rect]
    if len(matches) != 1:
        raise HarnessError(f"{len(matches)} child windows at the rectangle of key {key}: {rect}")
    return matches[0]


def apply_buttons_enabled(program_folder):
    """(OK enabled, Apply enabled) as the windows report it."""
    children = child_windows(TOOL_TITLE)  # one look for both
    return (control_window(program_folder, OK, children)["enabled"],
            control_window(program_folder, APPLY, children)["enabled"])


def wait_apply_buttons(program_folder, enabled, timeout=DEFAULT_TIMEOUT):
    state = (1, 1) if enabled else (0, 0)
    wait_for(lambda: apply_buttons_enabled(program_folder) == state, timeout,
             f"OK and Apply to be {'enabled' if enabled else 'disabled'}", interval=0.1)


def wait_apply_buttons_before_bound(program_folder, pressed_at, what):
    """Waits for OK and Apply to come back before APPLY_ANSWER_BOUND has passed since pressed_at
    (the time press() returned for Apply): only `what`, not the bound, can then have ended the
    busy state. Each look is timed after it returned, so a late look counts as late."""
    while True:
        state = apply_buttons_enabled(program_folder)
        seen_at = time.monotonic()
        if state == (1, 1) and seen_at < pressed_at + APPLY_ANSWER_BOUND:
            return seen_at - pressed_at
        if seen_at >= pressed_at + APPLY_ANSWER_BOUND:
            raise HarnessError(f"OK and Apply were still {state} {seen_at - pressed_at:.1f} s after Apply: "
                               f"{what} did not end the busy state before the tool's own bound")
        time.sleep(0.05)


def pages(program_folder, timeout=20):
    """(basic page, advanced page): the two dialogs placed on the page area, in creation order.
    The advanced page is made once the first screen has been painted: wait for it."""
    rect = control_rect(program_folder, PAGE_AREA)
    found = []
    failed = []

    def both():
        # A look that could not be taken (the listing program failed) sees nothing this time; the
        # next one looks again. The last such failure is told if the pages never show.
        try:
            children = child_windows(TOOL_TITLE)
        except HarnessError as error:
            failed[:] = [str(error)]
            found.clear()
            return False
        found[:] = [c for c in children if c["class"] == "#32770" and c["rect"] == rect]
        return len(found) == 2

    try:
        wait_for(both, timeout, "both pages", interval=0.1)
    except HarnessError:
        last = f"; the last look that failed: {failed[0]}" if failed else ""
        raise HarnessError(f"expected two page dialogs at {rect}, found {len(found)}{last}") from None
    return found[0], found[1]


def wait_started(program_folder, timeout=20):
    """Waits until the tool has finished starting: it makes the advanced page once its window
    has been painted, and input that comes while it does waits for it (a drag then starts late).
    A person's first click comes after that; so does a test's."""
    pages(program_folder, timeout)


def drag_window(start, delta, steps=10, hold=0.4, step_pause=0.05):
    """Presses the left button at client point `start`, waits `hold` seconds, moves by `delta` in
    steps and releases. With hold=0 and short pauses it is a quick flick of the hand: the pointer
    has moved on before the tool handled the press."""
    sx, sy = client_to_screen(TOOL_TITLE, *start)
    args = ["mousemove", sx, sy, "sleep", "0.1", "mousedown", 1]
    if hold:
        args += ["sleep", hold]
    for i in range(1, steps + 1):
        args += ["mousemove", sx + delta[0] * i // steps, sy + delta[1] * i // steps]
        if step_pause:
            args += ["sleep", step_pause]
    args += ["sleep", "0.3", "mouseup", 1]
    done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, timeout=30)
    if done.returncode != 0:
        raise HarnessError(f"xdotool could not drag: {done.stderr.decode(errors='replace').strip()}")
    time.sleep(0.3)


# ---------------------------------------------------------------------------------------------
# Screenshots


def accent_pixels(image, rect):
    """Number of pixels of the accent red inside rect of a window screenshot."""
    left, top, right, bottom = rect
    count = 0
    for y in range(top, bottom):
        for x in range(left, right):
            r, g, b = image.pixel(x, y)
            if r >= 150 and g <= 90 and b <= 90:
                count += 1
    return count


SKIN_STATES = ("normal", "over", "down", "disable")
# Captioned controls of the main window (skin keys) and the bitmap buttons without a caption.
CAPTIONED = (BASIC_TAB, ADVANCED_TAB, OK, CANCEL, APPLY) + PROFILE_KEYS + (IMPORT, REMOVE)
UNCAPTIONED = (MINIMIZE, CLOSE, WEB)


def skin_state_images(program_folder):
    """The main window's four state pictures (normal, over, down, disable) as the skin holds them."""
    ini = read_ini(Path(program_folder) / "skins" / MAIN_INI)
    names = [ini["screen"][state] for state in SKIN_STATES]
    return [load_image(Path(program_folder) / "skins" / name) for name in names]


def text_pixels(image, states, key, program_folder):
    """Pixels of the control's rectangle on a window picture that none of the four state pictures
    has at that place: what the control drew over its skin, its caption."""
    left, top, right, bottom = control_rect(program_folder, key)
    return sum(1 for y in range(top, bottom) for x in range(left, right)
               if all(state.pixel(x, y) != image.pixel(x, y) for state in states))


class WindowPicture:
    """A settled screenshot of the main window, saved for people to look at."""

    def __init__(self, program_folder, name):
        self.program_folder = program_folder
        # Taken where the user's pointer rests, once two shots in a row agree (bounded).
        self.path = artifact_path(name)
        self.image = screenshot_window_image(TOOL_TITLE, self.path, timeout=PICTURE_SETTLE)

    def shows_accent(self, key):
        return accent_pixels(self.image, control_rect(self.program_folder, key)) >= ACCENT_MIN_PIXELS

    def selected_profiles(self):
        """Indexes 0..4 of the profile buttons shown selected: their round mark left of the text
        is lit (a pointer resting on a button turns its border and text red, not its mark)."""
        selected = []
        for k, key in enumerate(PROFILE_KEYS):
            left, top, _, bottom = control_rect(self.program_folder, key)
            middle = (top + bottom) // 2
            mark = (left + 9, middle - 5, left + 19, middle + 5)
            if accent_pixels(self.image, mark) >= PROFILE_MARK_MIN_PIXELS:
                selected.append(k)
        return selected

    def selected_tabs(self):
        return [name for name, key in (("basic", BASIC_TAB), ("advanced", ADVANCED_TAB)) if self.shows_accent(key)]


# ---------------------------------------------------------------------------------------------
# Settings blocks


def with_flags(block, value=0):
    """The block with its 115 change flags (not allChanged) set to value."""
    out = bytearray(block)
    out[FLAGS_START:FLAGS_END] = bytes([value]) * (FLAGS_END - FLAGS_START)
    return bytes(out)


def flag_bytes(block):
    return {name: list(block[start:start + count]) for name, (start, count) in FLAG_GROUPS.items()}


def differences(actual, expected, limit=12):
    """A readable list of the first differing offsets, for assertion messages."""
    if len(actual) != len(expected):
        return f"sizes differ: {len(actual)} != {len(expected)}"
    offsets = [i for i in range(len(expected)) if actual[i] != expected[i]]
    shown = ", ".join(f"{i}: {actual[i]:#04x} (expected {expected[i]:#04x})" for i in offsets[:limit])
    return f"{len(offsets)} bytes differ: {shown}{' ...' if len(offsets) > limit else ''}"


def current_profile(block):
    return get_i32(block, CURRENT_PROFILE)


def set_current_profile(block, value):
    out = bytearray(block)
    set_i32(out, CURRENT_PROFILE, value)
    return out


def config_data_path(program_folder):
    return Path(program_folder) / "Config" / "Config.data"


def inspect(program_folder, path, check=False):
    """The inspector's JSON view of a settings block file; with check, also its anomalies."""
    args = (["--check"] if check else []) + ["--type=block", winpath(path)]
    code, out = run_program(Path(program_folder) / "thrymax-inspect.exe", args, timeout=60)
    if code not in (0, 1) or (check and code != 0):
        raise HarnessError(f"thrymax-inspect {' '.join(args)} exited {code}")
    return json.loads(out)


def wait_file_changed(path, old_bytes, timeout=DEFAULT_TIMEOUT):
    """Waits until the file exists with a full block that differs from old_bytes; returns it."""

    def changed():
        try:
            data = Path(path).read_bytes()
        except OSError:
            return None
        return data if len(data) == BLOCK_SIZE and data != old_bytes else None

    return wait_for(changed, timeout, f"{path} to be written")


# ---------------------------------------------------------------------------------------------
# Windows pointer settings (the conversions the tool applies to the registry's texts)


def double_click_level(ms):
    return int((900 - ms) / 70)  # truncation toward zero


def pointer_speed_level(sensitivity):
    if sensitivity == 1:
        return 1
    if 2 <= sensitivity <= 20 and sensitivity % 2 == 0:
        return sensitivity // 2 + 1
    return 6


POINTER_FIELDS = (DOUBLE_CLICK_LEVEL, WHEEL_LINES, WHEEL_BY_PAGE, POINTER_SPEED_LEVEL, ENHANCE_PRECISION)


def pointer_fields(values):
    """The profile fields the tool derives from the registry values (dict of value name -> int)."""
    lines = values["WheelScrollLines"]
    return {
        DOUBLE_CLICK_LEVEL: double_click_level(values["DoubleClickSpeed"]),
        POINTER_SPEED_LEVEL: pointer_speed_level(values["MouseSensitivity"]),
        ENHANCE_PRECISION: int(any(values[n] != 0 for n in ("MouseSpeed", "MouseThreshold1", "MouseThreshold2"))),
        WHEEL_LINES: 3 if lines == -1 else lines,
        WHEEL_BY_PAGE: 1 if lines == -1 else 0,
    }


def with_pointer_fields(block, profile, values):
    out = bytearray(block)
    for field, value in pointer_fields(values).items():
        set_i32(out, profile_offset(profile, field), value)
    return bytes(out)


MOUSE_VALUES = ("DoubleClickSpeed", "MouseSensitivity", "MouseSpeed", "MouseThreshold1", "MouseThreshold2")


@contextlib.contextmanager
def pointer_registry(values):
    """Sets the pointer settings of the test prefix's registry (as the decimal texts Windows keeps)
    for a with-block and restores the previous values afterwards."""
    places = [(MOUSE_KEY if name in MOUSE_VALUES else DESKTOP_KEY, name) for name in values]
    old = {place: reg_query(*place) for place in places}
    try:
        for key, name in places:
            reg_set(key, name, str(values[name]))
        yield
    finally:
        for (key, name), data in old.items():
            if data is None:
                reg_delete(key, name)
            else:
                reg_set(key, name, data)


# ---------------------------------------------------------------------------------------------
# Files


def file_attributes(path):
    """The DOS attribute letters of a file as `attrib` reports them (e.g. {"A", "H"})."""
    code, out = run_program(wine(), ["cmd", "/c", "attrib", winpath(path)])
    where = winpath(path).lower()
    for line in out.splitlines():
        at = line.lower().find(where)
        if at >= 0:
            return set(re.findall(r"[A-Z]", line[:at]))
    raise HarnessError(f"attrib did not list {path} (exit {code}): {out.strip()!r}")


def window_origin():
    left, top, _, _ = window_info(TOOL_TITLE)["window"]
    return left, top


# ---------------------------------------------------------------------------------------------
# Test base


class MainWindowCase(E2ETestCase):
    """Starts the real tool, with or without the monitor stand-in, in the test's program folder."""

    def start_main(self, block=None, monitor_args=(), config=None, monitor=True):
        """Optionally places `config` as Config\\Config.data, starts the monitor (with `block` and
        `monitor_args`) unless monitor is False, then the tool. Returns (monitor or None, tool)."""
        if config is not None:
            path = config_data_path(self.program_folder)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(bytes(config))
        running = self.start_monitor(*monitor_args, block=block) if monitor else None
        park_pointer()
        tool = self.start_tool()
        wait_started(self.program_folder)
        return running, tool

    def picture(self, name):
        return WindowPicture(self.program_folder, name)

    def wait_selected_profiles(self, expected, name, timeout=PICTURE_SETTLE):
        """Takes screenshots until the selected profile buttons are `expected` (for a bounded
        settle: the tool repaints at once); fails with the last picture's selection."""
        seen = []

        def matches():
            seen[:] = [self.picture(name).selected_profiles()]
            return seen[0] == list(expected)

        try:
            wait_for(matches, timeout, f"profile buttons {list(expected)} to be shown selected", interval=0.2)
        except HarnessError:
            self.fail(f"selected profile buttons {seen[0] if seen else '?'}, expected {list(expected)} "
                      f"(see {artifact_path(name)})")

    def assertBlockEqual(self, actual, expected, what):
        if bytes(actual) != bytes(expected):
            self.fail(f"{what}: {differences(bytes(actual), bytes(expected))}")

    def apply_and_record(self, monitor, count):
        """Presses Apply and waits for the `count`-th block at the monitor and for the end of the
        busy state; returns that block."""
        press(self.program_folder, APPLY)
        blocks = monitor.wait_blocks(count)
        wait_apply_buttons(self.program_folder, enabled=True, timeout=30)
        return blocks[count - 1]
