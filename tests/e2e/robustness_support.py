"""Hostile input for the real tool: files beside the program that are missing, cut short, of the
wrong kind or locked, and settings blocks with every field at its extremes. Shared by the
end-to-end tests (a few cases each) and bench/robustness (all cases, many random blocks).

A run of the tool "survives" when it keeps running and answering through every click, ends with
status 0 when closed, and Wine reported no unhandled exception on its standard error."""

import random
import struct
import subprocess
from pathlib import Path

from harness import (BLOCK_SIZE, CURRENT_PROFILE, PROFILE_SIZE, PROFILES, TOOL_TITLE, WM_CLOSE, WMSG_EXE,
                     HarnessError, bin_dir, child_windows, client_to_screen, find_window, popup_windows, post_message,
                     read_ini, send_keys, send_message, skin_center, skin_pos, wait_for, wait_window_gone, winpath)
from mainwindow_support import (ADVANCED_TAB, APPLY, BASIC_TAB, IMPORT, MAIN_INI, PAGE_AREA, PROFILE_KEYS, REMOVE,
                                config_data_path, park_pointer)
from test_basic_page_dialogs import (DIALOG_CLASS, KEY_INI, SELECT_INI, WARN_INI, dialog_point, screen_click,
                                     skin_size)

WM_NULL = 0
IDCANCEL = 2
BASIC_INI = "skin_button_page.ini"
ADVANCED_INI = "skin_advance_setting.ini"
CRASH_SIGNS = ("Unhandled exception", "Unhandled page fault", "wine: Assertion", "backtrace:")
MACRO_RECORD = 216
# The title of the tool's message box (a save that failed).
WARNING_TITLE = "Warning"

# Where the controls are: the skins as built (a case may have damaged the program folder's copy;
# a person still clicks where the control would be).
def layout():
    return bin_dir()


# Main-window controls a person can click without ending or hiding the tool (not OK, Cancel,
# Close, Minimize or the web link), in the order clicked; Apply comes last and on its own.
MAIN_CONTROLS = (*PROFILE_KEYS, ADVANCED_TAB, BASIC_TAB, IMPORT, REMOVE)
# The ones that show a block: the profile buttons and the tabs.
VIEW_CONTROLS = (*PROFILE_KEYS, ADVANCED_TAB, BASIC_TAB)


def macro_data_path(program_folder):
    return Path(program_folder) / "Config" / "macro.data"


# ---------------------------------------------------------------------------------------------
# Driving the tool


def open_popups():
    """The tool's visible menus and dialogs (tooltips do not count)."""
    return [w for w in popup_windows(TOOL_TITLE)
            if w.get("visible") in (1, "1") and "tooltip" not in w.get("class", "").lower()]


# The tool's skinned dialogs (found by their size) and the skin key of the Cancel every one of
# them has. They take no Escape: a person answers them with a click.
SKINNED_DIALOGS = (WARN_INI, KEY_INI, SELECT_INI)
SKINNED_CANCEL = 2
# How long a closed window may take to go (Wine under Xvfb hides it after about 2 s).
CLOSE_TIMEOUT = 10


def skinned_dialog(window):
    """The skin file the tool's dialog `window` is drawn from, or None for another window."""
    if window.get("class") != DIALOG_CLASS:
        return None
    left, top, right, bottom = window["rect"]
    for ini in SKINNED_DIALOGS:
        try:
            if skin_size(Path(layout()), ini) == (right - left, bottom - top):
                return ini
        except (OSError, KeyError, struct.error):
            continue
    return None


def platform_cancel(window):
    """The screen centre of the Cancel button of a platform dialog (a file or colour dialog), or
    None for any other window."""
    title = window.get("text")
    if window.get("class") != DIALOG_CLASS or not title:
        return None
    try:
        button = next((c for c in child_windows(title) if c["id"] == IDCANCEL and c["visible"]), None)
        if button is None:
            return None
        left, top, right, bottom = button["rect"]
        return client_to_screen(title, (left + right) // 2, (top + bottom) // 2)
    except HarnessError:
        return None  # gone meanwhile


def answer_popups(limit=4):
    """Answers what the tool has open, as a person does: a click on Cancel of a skinned dialog
    or of a file or colour dialog, Escape for a menu. Returns the skin files of the skinned dialogs
    answered and the classes of any popups still open afterwards."""
    answered = []
    for _ in range(limit):
        left = open_popups()
        if not left:
            return answered, []
        dialog = next(((w, ini) for w in left if (ini := skinned_dialog(w))), None)
        cancel = None if dialog else next(filter(None, map(platform_cancel, left)), None)
        if dialog:
            window, ini = dialog
            answered.append(ini)
            screen_click(*dialog_point(Path(layout()), window["rect"], ini, SKINNED_CANCEL))
        elif cancel:
            # A dialog that appeared a moment after the click that opened it need not have the
            # keyboard: a person clicks its Cancel.
            screen_click(*cancel)
        else:
            subprocess.run(["xdotool", "key", "Escape"], capture_output=True, timeout=10)
        try:
            wait_for(lambda: len(open_popups()) < len(left), CLOSE_TIMEOUT, "a popup to close", interval=0.1)
        except HarnessError:
            break  # the answer did not close it; a second one would not either
    return answered, [f"{w.get('class')} {w.get('text')!r}" for w in open_popups()]


def dismiss_popups(limit=4):
    """Answers what the tool has open; returns the classes of any popups still open afterwards."""
    return answer_popups(limit)[1]


class Survival:
    """Checks after each step that the tool still runs and answers; collects what went wrong."""

    def __init__(self, tool):
        self.tool = tool
        self.origin = None  # the screen point of the main window's client area, once known
        self.faults = []
        self.notices = []

    def check(self, step, answer=False):
        """The tool still runs after `step`; with answer, it also still answers a message."""
        if not self.tool.running():
            self.faults.append(f"ended with status {self.tool.exit_code()} after {step}")
            return False
        if answer and send_message(TOOL_TITLE, WM_NULL) is None:
            self.faults.append(f"stopped answering after {step}")
            return False
        return True

    def close(self):
        """Closes the window as a person does, answering any message the tool shows on the way
        (a save that failed is reported once); the tool must end with status 0 and without a
        crash report. The messages answered are kept in `notices`."""
        left = dismiss_popups()
        if left:
            self.faults.append(f"{left} still open at the end")
        if self.check("the last click", answer=True):
            post_message(TOOL_TITLE, WM_CLOSE)
            for _ in range(4):
                try:
                    wait_for(lambda: not self.tool.running() or find_window(WARNING_TITLE), 30, "the tool to end")
                except HarnessError as error:
                    self.faults.append(str(error))
                    return self.faults
                if not self.tool.running():
                    break
                self.notices += [c["text"] for c in child_windows(WARNING_TITLE) if c["text"]]
                send_keys(WARNING_TITLE, "Return")
                wait_window_gone(WARNING_TITLE, 20)
            try:
                code = self.tool.wait(30)
            except HarnessError as error:
                self.faults.append(str(error))
                return self.faults
            if code != 0:
                self.faults.append(f"ended with status {code} when closed")
            wait_window_gone(TOOL_TITLE, 15)
        crash = [line for line in self.tool.stderr().splitlines() if any(s in line for s in CRASH_SIGNS)]
        if crash:
            self.faults.append("crash report: " + crash[0].strip())
        return self.faults


def page_controls(ini):
    """Centres of every control of a page's skin file, in main-window client coordinates."""
    program_folder = layout()
    area = skin_pos(program_folder, MAIN_INI, PAGE_AREA)
    keys = read_ini(Path(program_folder) / "skins" / ini).get("buttonpos", {})
    centres = []
    for key in sorted(keys, key=lambda k: int(k) if k.isdigit() else 0):
        try:
            centres.append((key, skin_center(program_folder, ini, key, (area["left"], area["top"]))))
        except (HarnessError, KeyError, ValueError):
            continue
    return centres


# Controls that open a dialog, with how long the drive waits for it after the click (it may show
# a moment later): the file dialogs, the colour dialog of the basic page's stage and light colour
# buttons (the hidden stages' buttons lie under the last shown one), and the advanced page's
# Restore Defaults and Delete, which ask first (Delete only with a macro selected). Record and
# Export show a notice when there is no macro.
BASIC_COLOUR_BUTTONS = range(89, 98)
DIALOG_OPENERS = {(MAIN_INI, IMPORT): 10, (MAIN_INI, REMOVE): 10, (ADVANCED_INI, 9): 10, (ADVANCED_INI, 11): 2,
                  (ADVANCED_INI, 23): 10, (ADVANCED_INI, 24): 10, (ADVANCED_INI, 15): 2,
                  **{(BASIC_INI, key): 5 for key in BASIC_COLOUR_BUTTONS}}
ADVANCED_RECORD = 15
ADVANCED_STOP = 16


def click_and_check(survival, where, step, wait=0):
    """Clicks `where`, waits up to `wait` seconds for a dialog, answers whatever opened. Returns
    the skin files of the skinned dialogs answered, or None when the tool stopped or something
    stayed open."""
    if survival.origin is None:
        survival.origin = client_to_screen(TOOL_TITLE, 0, 0)  # the main window does not move
    screen_click(survival.origin[0] + where[0], survival.origin[1] + where[1])
    if wait:
        try:
            wait_for(open_popups, wait, "a dialog to open", interval=0.1)
        except HarnessError:
            pass
    answered, left = answer_popups()
    if left:
        # The rest of the drive would click a window that takes no input.
        survival.faults.append(f"{step} left {left} open after it was answered")
        return None
    # The next click comes once the tool answers again, as a person's would once it has reacted.
    return answered if survival.check(step, answer=True) else None


def click_main_controls(survival, keys=MAIN_CONTROLS):
    for key in keys:
        if click_and_check(survival, skin_center(layout(), MAIN_INI, key), f"a click on main control {key}",
                           DIALOG_OPENERS.get((MAIN_INI, key), 0)) is None:
            return False
    return True


def click_page_controls(survival):
    """Every control of both pages, each page shown by its tab first. A recording that Record
    started is ended with a click on Stop at once."""
    controls = {ini: dict(page_controls(ini)) for ini in (BASIC_INI, ADVANCED_INI)}
    for tab, ini in ((BASIC_TAB, BASIC_INI), (ADVANCED_TAB, ADVANCED_INI)):
        if click_and_check(survival, skin_center(layout(), MAIN_INI, tab), f"the tab of {ini}") is None:
            return False
        for key, where in controls[ini].items():
            step = f"a click on {ini} control {key}"
            answered = click_and_check(survival, where, step, DIALOG_OPENERS.get((ini, int(key)), 0))
            if answered is None:
                return False
            if (ini, int(key)) == (ADVANCED_INI, ADVANCED_RECORD) and not answered:
                stop = controls[ini].get(str(ADVANCED_STOP))
                if stop and click_and_check(survival, stop, f"Stop after {step}") is None:
                    return False
    return True


def click_apply(survival):
    return click_and_check(survival, skin_center(layout(), MAIN_INI, APPLY), "a click on Apply") is not None


# ---------------------------------------------------------------------------------------------
# Hostile files beside the program


def write_bmp(path, width, height, colour):
    """A 24-bit bitmap of one colour."""
    row = bytes(colour) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    Path(path).write_bytes(header + info + pixels)


def bmp_size(path):
    data = Path(path).read_bytes()
    width, height = struct.unpack_from("<ii", data, 18)
    return width, abs(height)


def _truncate(path, size):
    Path(path).write_bytes(Path(path).read_bytes()[:size])


def _foreign_dll(program_folder):
    system = Path(__import__("os").environ["WINEPREFIX"]) / "drive_c" / "windows" / "system32"
    for name in ("version.dll", "msimg32.dll", "shfolder.dll"):
        if (system / name).is_file():
            (Path(program_folder) / "lan.dll").write_bytes((system / name).read_bytes())
            return
    raise HarnessError(f"no system DLL in {system} to stand in as a foreign lan.dll")


def _hold(test, path):
    """Holds `path` open with no sharing from another Windows process for the rest of the case
    (noted in test.held_files when the test keeps that list)."""
    test.start(WMSG_EXE, "lock", winpath(path), name="file lock").wait_output("locked")
    if isinstance(getattr(test, "held_files", None), list):
        test.held_files.append(Path(path))


def _user_data(program_folder, block, macros):
    """A Config folder with the user's settings and macros."""
    config = config_data_path(program_folder)
    config.parent.mkdir(parents=True, exist_ok=True)
    config.write_bytes(bytes(block))
    macro_data_path(program_folder).write_bytes(bytes(macros))


def _main_mask(program_folder):
    folder = Path(program_folder) / "skins"
    screen = read_ini(folder / MAIN_INI).get("screen", {})
    name = next((v for k, v in screen.items() if "mask" in k.lower()), "main_mask.bmp")
    return folder / name


# Each case: (name, prepare(test, program_folder, block, macros), runs with the monitor).
# prepare changes the program folder; the user's data files are written before it runs.
FILE_CASES = (
    ("missing main window skin image", lambda t, f, b, m: (Path(f) / "skins" / "main_normal.bmp").unlink(), True),
    ("truncated page skin image", lambda t, f, b, m: _truncate(Path(f) / "skins" / "button_page_normal.bmp", 100), True),
    ("missing page skin file", lambda t, f, b, m: (Path(f) / "skins" / BASIC_INI).unlink(), True),
    ("truncated main skin file", lambda t, f, b, m: _truncate(Path(f) / "skins" / MAIN_INI, 200), True),
    ("main mask of the wrong size", lambda t, f, b, m: write_bmp(_main_mask(f), 10, 7, (255, 255, 255)), True),
    ("main mask with no white pixel",
     lambda t, f, b, m: write_bmp(_main_mask(f), *bmp_size(_main_mask(f)), (0, 0, 0)), True),
    ("zero-byte lan.dll", lambda t, f, b, m: (Path(f) / "lan.dll").write_bytes(b""), True),
    ("foreign lan.dll", lambda t, f, b, m: _foreign_dll(f), True),
    ("missing font", lambda t, f, b, m: [p.unlink() for p in (Path(f) / "Font").rglob("*") if p.is_file()], True),
    ("truncated Config.data", lambda t, f, b, m: _truncate(config_data_path(f), 1000), False),
    ("Config.data is a folder", lambda t, f, b, m: (config_data_path(f).unlink(), config_data_path(f).mkdir()), False),
    ("locked Config.data", lambda t, f, b, m: _hold(t, config_data_path(f)), False),
    ("truncated macro.data", lambda t, f, b, m: _truncate(macro_data_path(f), MACRO_RECORD + 84), True),
    ("macro.data is a folder", lambda t, f, b, m: (macro_data_path(f).unlink(), macro_data_path(f).mkdir()), True),
    ("locked macro.data", lambda t, f, b, m: _hold(t, macro_data_path(f)), True),
)


def user_files(program_folder):
    """The bytes of every file in the Config folder (None for a folder in a data file's place)."""
    config = Path(program_folder) / "Config"
    return {p.name: (p.read_bytes() if p.is_file() else None) for p in sorted(config.iterdir())} \
        if config.is_dir() else {}


def data_faults(before, after):
    """How the user's data files changed: each one dropped or changed is a fault. A partial record
    at the end of macro.data may go (the tool keeps whole records)."""
    faults = []
    for name, old in before.items():
        new = after.get(name, "missing")
        if isinstance(new, str):
            faults.append(f"{name} was removed")
        elif old is None or new is None:
            if old != new:
                faults.append(f"{name} changed between file and folder")
        elif name.lower() == "macro.data" and len(old) % MACRO_RECORD:
            whole = len(old) - len(old) % MACRO_RECORD
            if new[:whole] != old[:whole]:
                faults.append(f"{name}: its whole records changed")
        elif new != old:
            faults.append(f"{name} changed ({len(old)} bytes before, {len(new)} after)")
    return faults


# ---------------------------------------------------------------------------------------------
# Hostile settings blocks


INT32_FIELDS = (4, 1500, 1504, 1508, 1512, 1516, 1520, 1524, 1528, 1532, 1536, 1616, 1656, 1660, 1664, 1668, 1672,
                1676, 1748)  # currentProfile, then a profile's 32-bit fields (offsets within the record)
BUTTON_SIZE = 748
BUTTONS = 1752
EXTREMES = (-2**31, -1, 0, 1, 4, 5, 7, 8, 10, 11, 40, 41, 124, 125, 255, 256, 2**31 - 1)


def adversarial_block(rng, extreme):
    """Every index field of every profile, button and the header at one extreme value; names
    without terminators; macro event counts past 40; change flags set."""
    block = bytearray(rng.getrandbits(8) for _ in range(BLOCK_SIZE))
    struct.pack_into("<i", block, CURRENT_PROFILE, extreme)
    for p in range(5):
        base = PROFILES + p * PROFILE_SIZE
        for offset in INT32_FIELDS[1:]:
            struct.pack_into("<i", block, base + offset, extreme)
        block[base:base + 500] = ("X" * 250).encode("utf-16-le")  # name without terminator
        for b in range(20):
            button = base + BUTTONS + b * BUTTON_SIZE
            block[button] = extreme & 0xFF  # buttonIndex
            block[button + 1] = rng.choice((0, 5, 16, 45, 255, extreme & 0xFF))  # functionCode
            struct.pack_into("<ii", block, button + 4, extreme, extreme)  # macroIndex, macroPlayMode
            block[button + 12:button + 60] = ("M" * 24).encode("utf-16-le")
            struct.pack_into("<h", block, button + 64, rng.choice((41, 255, 32767, -1, -32768)))
    return block


def hostile_blocks(count, seed=1):
    """Adversarial blocks for every extreme first (every currentProfile among them), then
    random ones: (name, bytes)."""
    rng = random.Random(seed)
    blocks = [(f"every index field {e}", adversarial_block(rng, e)) for e in EXTREMES]
    while len(blocks) < count:
        blocks.append((f"random {len(blocks)}", bytearray(rng.getrandbits(8) for _ in range(BLOCK_SIZE))))
    return blocks[:count]
