"""Support of the input engine's end-to-end tests and benchmarks: a recording test window
(InputRecorder.exe), the engine itself (the resident monitor, or InputHost.exe, which runs the
engine alone from a block file), factory blocks with chosen button functions, and real input
through the X test extension."""

import ctypes
import ctypes.util
import os
import struct
import time
from pathlib import Path

from harness import (BLOCK_SIZE, PROFILES, PROFILE_SIZE, ROOT, HarnessError, client_to_screen, post_message,
                     set_i32, wait_for, winpath, _xdotool)

RECORDER_EXE = "InputRecorder.exe"
HOST_EXE = "InputHost.exe"
RECORDER_TITLE = "Thrymax Input Recorder"
HOST_TITLE = "Thrymax Input Host"
WM_APP = 0x8000
HOST_RELOAD = WM_APP + 1
HOST_PAUSE = WM_APP + 2
HOST_RELEASE = WM_APP + 3

# Within a profile.
SENSITIVITY_X = 1528
SENSITIVITY_Y = 1532
DPI_ENABLED = 1540
DPI_VALUES = 1548
CURRENT_DPI_STAGE = 1616
BUTTONS = 1752
BUTTON_SIZE = 748
FACTORY_CODES = [1, 2, 3, 7, 8, 13] + [6] * 12 + [9, 10]

# X buttons: 1 left, 2 middle, 3 right, 4/5 wheel up/down, 8 back, 9 forward.
X_BACK = 8
X_FORWARD = 9


def test_tools_dir():
    return Path(os.environ.get("THRYMAX_TEST_TOOLS", ROOT / "build" / "win" / "testtools"))


def tools_built():
    folder = test_tools_dir()
    return (folder / RECORDER_EXE).is_file() and (folder / HOST_EXE).is_file()


def button_offset(profile, button, field=0):
    return PROFILES + profile * PROFILE_SIZE + BUTTONS + button * BUTTON_SIZE + field


def factory_block(profile=0):
    """Every profile with the factory buttons, DPI stages 600, 1200, 2400 and 4800 (stage 1, the
    engine's reference of 1200 DPI, current) and sensitivities 10."""
    block = bytearray(BLOCK_SIZE)
    set_i32(block, 4, profile)
    for p in range(5):
        base = PROFILES + p * PROFILE_SIZE
        set_i32(block, base + SENSITIVITY_X, 10)
        set_i32(block, base + SENSITIVITY_Y, 10)
        for stage, value in enumerate([6, 12, 24, 48, 0, 0, 0, 0]):
            block[base + DPI_ENABLED + stage] = 1 if value else 0
            set_i32(block, base + DPI_VALUES + 4 * stage, value)
        set_i32(block, base + CURRENT_DPI_STAGE, 1)
        for b, code in enumerate(FACTORY_CODES):
            block[button_offset(p, b)] = b
            block[button_offset(p, b, 1)] = code
    return block


def set_code(block, button, code, modifiers=0, key=0, profile=0):
    block[button_offset(profile, button, 1)] = code
    block[button_offset(profile, button, 2)] = modifiers
    block[button_offset(profile, button, 3)] = key


def set_macro(block, button, events, mode=0, repeat=1, profile=0):
    """events: (usage, action 1 press / 2 release, delay ms) tuples."""
    set_code(block, button, 16, profile=profile)
    struct.pack_into("<i", block, button_offset(profile, button, 8), mode)
    struct.pack_into("<i", block, button_offset(profile, button, 60), repeat)
    struct.pack_into("<h", block, button_offset(profile, button, 64), len(events))
    for i, (usage, action, delay) in enumerate(events):
        struct.pack_into("<BBH", block, button_offset(profile, button, 66 + 4 * i), usage, action, delay)


def recorded_events(process, start=0):
    """The recorder's event lines from line `start` on, as (microseconds, text) pairs."""
    events = []
    for line in process.stdout().splitlines()[start:]:
        stamp, _, text = line.partition(" ")
        if stamp.isdigit():
            events.append((int(stamp), text))
    return events


def line_count(process):
    return len(process.stdout().splitlines())


class XTest:
    """Button presses through the X test extension (no process start per event)."""

    def __init__(self):
        self.x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeRelativeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                           ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise HarnessError("cannot open the X display for XTest")

    def button(self, number, down):
        self.xtst.XTestFakeButtonEvent(self.display, number, 1 if down else 0, 0)
        self.x11.XFlush(self.display)

    def move_by(self, dx, dy):
        self.xtst.XTestFakeRelativeMotionEvent(self.display, dx, dy, 0)
        self.x11.XFlush(self.display)

    def close(self):
        if self.display:
            self.x11.XCloseDisplay(self.display)
            self.display = None


def monotonic_raw_us():
    """The clock Wine's performance counter runs on, in microseconds."""
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC_RAW) // 1000


def point_at(title, x=300, y=200):
    sx, sy = client_to_screen(title, x, y)
    _xdotool("mousemove", sx, sy, "sleep", "0.05")
    return sx, sy


def pointer_location():
    """Where the X pointer is, in screen pixels."""
    _, out = _xdotool("getmouselocation", "--shell")
    values = dict(line.split("=") for line in out.split())
    return int(values["X"]), int(values["Y"])


def wait_pointer_at(expected, timeout=5):
    try:
        wait_for(lambda: pointer_location() == expected, timeout, f"the pointer at {expected}")
    except HarnessError:
        raise HarnessError(f"the pointer went to {pointer_location()}, not {expected}") from None


def walk_pointer(xtest, dx, dy, times, factor_x, factor_y):
    """Moves the X pointer by (dx, dy) `times` times and checks where the pointer lands after each
    move at the engine's factor (numerator over 120, remainders carried); returns (start, end).
    Each move waits for the one before: under Wine the X pointer moves on its own while the engine
    places the Windows pointer, so a move that came before the last placing was done would be
    counted twice (on Windows the pointer stays where the engine put it)."""
    x, y = start = pointer_location()
    rest_x = rest_y = 0
    for _ in range(times):
        rest_x += dx * factor_x
        rest_y += dy * factor_y
        step_x, step_y = int(rest_x / 120), int(rest_y / 120)
        rest_x -= step_x * 120
        rest_y -= step_y * 120
        xtest.move_by(dx, dy)
        if step_x or step_y:
            x, y = x + step_x, y + step_y
            wait_pointer_at((x, y))
    return start, (x, y)


def settle_pointer(xtest, dx, dy, tries=3):
    """A move whose size is not checked, at a factor that scales, after the factor changed (Wine's
    pointer and the X pointer may disagree before it); it ends when the pointer has left its place
    and the X pointer's own place after the move, that is when the engine has placed it. Wine
    passes a move on untouched when the hook answers late (a loaded machine): then the move is
    made again, a bounded number of times."""
    for attempt in range(tries):
        before = pointer_location()
        xtest.move_by(dx, dy)
        unplaced = {before, (before[0] + dx, before[1] + dy)}
        try:
            wait_for(lambda: pointer_location() not in unplaced, 5, "the engine to place the pointer")
            return
        except HarnessError:
            if attempt == tries - 1:
                raise


NOTICE_CLASS = "Thrymax2MonitorNotice"


def monitor_notice(monitor_title):
    """The resident monitor's notice window (popups entry: class, visible, rect, text, the text it
    shows), or None while it has none."""
    from harness import popup_windows
    found = [w for w in popup_windows(monitor_title) if w["class"] == NOTICE_CLASS]
    return found[0] if found else None
