"""The advanced page of the real tool as a user meets it, with the monitor stand-in: a macro
recorded with real keys and delivered by Apply in the side button that carries it, all defaults
restored through the skinned confirmation, and pictures of the page while recording and with the
event menu open. Every click leaves the pointer where it clicked."""

import struct
import subprocess
import time
import unittest
from pathlib import Path

from harness import (child_windows, pictures_wanted, CURRENT_PROFILE, PROFILE_COUNT, PROFILE_SIZE, PROFILES, TOOL_TITLE, wait_window_gone, HarnessError, artifact_path, click, focus, get_i32, popup_windows,
                     profile_offset, screenshot, set_i32, skin_pos, wait_for, window_info)
import test_basic_page_dialogs as basic_dialogs
from mainwindow_support import (ADVANCED_TAB, BASIC_TAB, ALL_CHANGED, APPLY, FLAGS_END, FLAGS_START, MAIN_INI, OK, PAGE_AREA,
                                POINTER_SPEED_LEVEL, MainWindowCase, press, wait_apply_buttons)

PAGE_INI = "skin_advance_setting.ini"
PROFILES_END = PROFILES + PROFILE_COUNT * PROFILE_SIZE
WARN_INI = "skin_warn.ini"
# Skin keys of the page's controls.
RESTORE = 9
RECORD = 15
STOP = 16
MACRO_LIST = 13
EVENT_LIST = 14
LIST_ROW_HEIGHT = 20

BUTTONS = 1752  # ButtonRecord[20] within a profile
BUTTON_SIZE = 748
FORWARD_BUTTON = 4  # the forward side button's record
MACRO_FUNCTION = 16
MACRO_RECORD_SIZE = 216
USAGE_A, USAGE_B = 4, 5
PRESS, RELEASE = 1, 2


def page_point(program_folder, key, row=None):
    """Main-window client point in the page control `key`: its centre, or the middle of list row
    `row`."""
    area = skin_pos(program_folder, MAIN_INI, PAGE_AREA)
    pos = skin_pos(program_folder, PAGE_INI, key)
    x = (pos["left"] + pos["right"]) // 2
    y = (pos["top"] + pos["bottom"]) // 2 if row is None else pos["top"] + row * LIST_ROW_HEIGHT + LIST_ROW_HEIGHT // 2
    return area["left"] + x, area["top"] + y


def macro_record(name, events=(), repeat=1):
    """One 216-byte macro record: the name, the repeat count, (usage, action, delay) events."""
    words = [usage | action << 8 | delay << 16 for usage, action, delay in events]
    words += [0] * (40 - len(words))
    return (name.encode("utf-16-le").ljust(48, b"\0") + struct.pack("<ii", repeat, len(events))
            + struct.pack("<40I", *words))


def macro_events(record, count=None):
    n = struct.unpack_from("<i", record, 52)[0] if count is None else count
    words = struct.unpack_from(f"<{n}I", record, 56)
    return [(w & 0xFF, w >> 8 & 0xFF, w >> 16) for w in words]


def xdotool(*args):
    done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, timeout=30)
    if done.returncode != 0:
        raise HarnessError(f"xdotool {args} failed")


class AdvancedPage(MainWindowCase):
    def factory_block(self):
        """The block the monitor stand-in starts with when it is given none."""
        monitor = self.start_monitor(record=False)
        block = bytearray(monitor.dump(self.unique_path("defaults", ".bin")))
        monitor.quit()
        return block

    def write_macros(self, *records):
        path = Path(self.program_folder) / "Config" / "macro.data"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(b"".join(records))
        return path

    def wait_recording(self, on):
        """Waits until a recording runs (on) or has ended: while it runs, the macro list takes
        no input."""
        x, y = page_point(self.program_folder, MACRO_LIST, row=0)

        def list_enabled():
            under = [c for c in child_windows(TOOL_TITLE) if c["visible"] and c["rect"][0] <= x < c["rect"][2]
                     and c["rect"][1] <= y < c["rect"][3]]
            if not under:
                return False
            smallest = min(under, key=lambda c: (c["rect"][2] - c["rect"][0]) * (c["rect"][3] - c["rect"][1]))
            return smallest["enabled"] == (0 if on else 1)

        wait_for(list_enabled, 10, f"the recording to {'start' if on else 'end'}", 0.1)

    def open_advanced_page(self):
        press(self.program_folder, ADVANCED_TAB)
        time.sleep(0.3)

    def test_a_recorded_macro_reaches_the_side_button_carrying_it_on_apply(self):
        # The forward side button of profile 1 carries the macro "Jump"; the library holds it
        # (the assignment comes from the data, as the basic page's macro dialog would leave it).
        block = self.factory_block()
        button = profile_offset(0, BUTTONS + FORWARD_BUTTON * BUTTON_SIZE)
        block[button + 1] = MACRO_FUNCTION
        block[button + 12:button + 60] = "Jump".encode("utf-16-le").ljust(48, b"\0")
        macro_file = self.write_macros(macro_record("Jump", [(USAGE_B, PRESS, 0), (USAGE_B, RELEASE, 0)], 3))
        monitor, _ = self.start_main(block=block)
        self.open_advanced_page()

        click(TOOL_TITLE, *page_point(self.program_folder, RECORD))
        self.wait_recording(True)
        focus(TOOL_TITLE)
        xdotool("key", "--delay", 120, "a", "b")
        time.sleep(0.5)
        if pictures_wanted():
            self.picture("advanced-page-recording.png")
        click(TOOL_TITLE, *page_point(self.program_folder, STOP))
        self.wait_recording(False)

        sent = self.apply_and_record(monitor, 1)
        expected = [(USAGE_A, PRESS, 0), (USAGE_A, RELEASE, 0), (USAGE_B, PRESS, 0), (USAGE_B, RELEASE, 0)]
        self.assertEqual(sent[button + 1], MACRO_FUNCTION)
        self.assertEqual(struct.unpack_from("<h", sent, button + 64)[0], 4, "event count")
        words = struct.unpack_from("<4I", sent, button + 66)
        self.assertEqual([(w & 0xFF, w >> 8 & 0xFF, w >> 16) for w in words], expected)
        self.assertEqual(get_i32(sent, button + 60), 3, "repeat count")
        self.assertEqual(sent[83584 + FORWARD_BUTTON], 1, "the button's change flag")

        # OK closes the tool; the library file holds the recording.
        press(self.program_folder, OK)
        wait_window_gone(TOOL_TITLE)
        records = macro_file.read_bytes()
        self.assertEqual(len(records), MACRO_RECORD_SIZE)
        self.assertEqual(macro_events(records), expected)

    def test_a_recorded_macro_chosen_for_a_side_button_on_the_basic_page_reaches_the_monitor(self):
        block = self.factory_block()
        self.write_macros(macro_record("Spare", [(USAGE_B, PRESS, 0)]), macro_record("Jump"))
        monitor, _ = self.start_main(block=block)
        self.open_advanced_page()
        click(TOOL_TITLE, *page_point(self.program_folder, MACRO_LIST, row=1))
        time.sleep(0.3)
        click(TOOL_TITLE, *page_point(self.program_folder, RECORD))
        self.wait_recording(True)
        focus(TOOL_TITLE)
        xdotool("key", "--delay", 120, "a", "b")
        time.sleep(0.5)
        click(TOOL_TITLE, *page_point(self.program_folder, STOP))
        self.wait_recording(False)

        # The basic page: the forward side button's menu, its macro entry, "Jump" in the dialog.
        press(self.program_folder, BASIC_TAB)
        menu = basic_dialogs.BasicPageDialogs.open_function_menu(self, FORWARD_BUTTON)
        basic_dialogs.BasicPageDialogs.choose_in_menu(self, menu, 1018)  # a macro
        rect = basic_dialogs.wait_dialog(self.program_folder, basic_dialogs.SELECT_INI)
        row = 1 + basic_dialogs.LIST_ROW_HEIGHT * 1 + basic_dialogs.LIST_ROW_HEIGHT // 2
        basic_dialogs.screen_click(*basic_dialogs.dialog_point(self.program_folder, rect, basic_dialogs.SELECT_INI, 4,
                                                               dy=row))
        time.sleep(0.2)
        basic_dialogs.screen_click(*basic_dialogs.dialog_point(self.program_folder, rect, basic_dialogs.SELECT_INI, 1))
        wait_for(lambda: window_info(TOOL_TITLE)["enabled"], 10, "the main window to take input again", 0.1)

        sent = self.apply_and_record(monitor, 1)
        button = profile_offset(0, BUTTONS + FORWARD_BUTTON * BUTTON_SIZE)
        self.assertEqual(sent[button + 1], MACRO_FUNCTION)
        self.assertEqual(sent[button + 12:button + 60], "Jump".encode("utf-16-le").ljust(48, b"\0"))
        self.assertEqual(struct.unpack_from("<h", sent, button + 64)[0], 4, "event count")
        words = struct.unpack_from("<4I", sent, button + 66)
        self.assertEqual([(w & 0xFF, w >> 8 & 0xFF, w >> 16) for w in words],
                         [(USAGE_A, PRESS, 0), (USAGE_A, RELEASE, 0), (USAGE_B, PRESS, 0), (USAGE_B, RELEASE, 0)])

    def test_restore_all_defaults_asks_with_the_skinned_dialog_and_applies_at_once(self):
        factory = bytes(self.factory_block())
        block = bytearray(factory)
        set_i32(block, CURRENT_PROFILE, 2)
        set_i32(block, profile_offset(2, POINTER_SPEED_LEVEL), 3)
        set_i32(block, profile_offset(4, POINTER_SPEED_LEVEL), 9)
        monitor, _ = self.start_main(block=block)
        self.open_advanced_page()

        click(TOOL_TITLE, *page_point(self.program_folder, RESTORE))
        dialog = wait_for(lambda: next((w for w in popup_windows(TOOL_TITLE)
                                        if w["visible"] and w["class"] == "#32770"), None),
                          what="the restore confirmation")
        ok = skin_pos(self.program_folder, WARN_INI, 1)
        left, top = dialog["rect"][0], dialog["rect"][1]
        if pictures_wanted():
            time.sleep(0.3)
            self.save_screen("dialog-restore-open.png")
        xdotool("mousemove", left + (ok["left"] + ok["right"]) // 2, top + (ok["top"] + ok["bottom"]) // 2,
                "sleep", "0.1", "click", "1")

        sent = monitor.wait_blocks(1)[0]
        wait_apply_buttons(self.program_folder, enabled=True, timeout=30)
        self.assertEqual(get_i32(sent, CURRENT_PROFILE), 0)
        self.assertEqual(sent[ALL_CHANGED], 1)
        self.assertEqual(sent[FLAGS_START:FLAGS_END], bytes([1]) * (FLAGS_END - FLAGS_START), "every flag")
        self.assertBlockEqual(sent[PROFILES:PROFILES_END], factory[PROFILES:PROFILES_END],
                              "all five profiles back at their factory values")

    def test_the_event_menu_inserts_a_left_click_before_the_selected_event(self):
        macro_file = self.write_macros(macro_record("Jump", [(USAGE_A, PRESS, 120), (USAGE_A, RELEASE, 0),
                                                (240, PRESS, 0), (240, RELEASE, 0)]))
        self.start_main()
        self.open_advanced_page()
        click(TOOL_TITLE, *page_point(self.program_folder, EVENT_LIST, row=2))
        time.sleep(0.3)
        click(TOOL_TITLE, *page_point(self.program_folder, EVENT_LIST, row=2), button=3)
        menu = wait_for(lambda: next((w for w in popup_windows(TOOL_TITLE)
                                      if w["visible"] and w["class"] == "#32768"), None),
                        what="the event menu")
        self.assertGreaterEqual(menu["rect"][2] - menu["rect"][0], 220)
        # The mouse-event entry opens its sub-menu, and the left button's below it.
        xdotool("key", "--delay", 150, "Down", "Down", "Down", "Down", "Right", "Right")
        wait_for(lambda: len([w for w in popup_windows(TOOL_TITLE) if w["visible"] and w["class"] == "#32768"]) == 3,
                 what="the mouse-event sub-menus")
        if pictures_wanted():
            time.sleep(0.5)
            self.save_screen("advanced-page-event-menu.png")
        # The left button's click: a press and a release row after the selected event.
        xdotool("key", "--delay", 150, "Down", "Down", "Return")
        wait_for(lambda: not [w for w in popup_windows(TOOL_TITLE) if w["visible"] and w["class"] == "#32768"],
                 what="the menu to close")
        press(self.program_folder, OK)
        wait_window_gone(TOOL_TITLE)
        self.assertEqual(macro_events(macro_file.read_bytes()),
                         [(USAGE_A, PRESS, 120), (240, PRESS, 0), (240, RELEASE, 0), (USAGE_A, RELEASE, 0),
                          (240, PRESS, 0), (240, RELEASE, 0)])

    def save_screen(self, name):
        info = window_info(TOOL_TITLE)["window"]
        return screenshot(artifact_path(name), (info[0], info[1], info[2] + 200, info[3]))


if __name__ == "__main__":
    unittest.main()
