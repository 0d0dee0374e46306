"""The basic page of the real tool as a user meets it, with the monitor stand-in: a button given
another function from its menu, a DPI stage set with its slider, and edits in another profile that
Apply sends and Cancel drops. Every click leaves the pointer where it clicked; each step waits for
what it should have done (a menu open or closed, a block at the monitor)."""

import subprocess
import unittest

from harness import (BLOCK_SIZE, CURRENT_PROFILE, TOOL_TITLE, WM_SETTINGS_APPLIED, HarnessError, click, focus, get_i32,
                     make_block, pictures_wanted, popup_windows, profile_offset, set_i32, skin_pos, wait_for, wait_window_gone)
from mainwindow_support import (APPLY, CANCEL, MAIN_INI, PAGE_AREA, PROFILE_KEYS, MainWindowCase, flag_bytes,
                                wait_apply_buttons, with_flags)

PAGE_INI = "skin_button_page.ini"
DPI_VALUES = 1548  # int32[8] within a profile
BUTTONS = 1752  # ButtonRecord[20] within a profile
BUTTON_SIZE = 748
PERF_CHANGED = 83569
SELECTOR_CHANGED = 83574
BUTTON_CHANGED = 83584
TRACK_LEFT, TRACK_TOP = 35, 14  # the slider inside a stage row
STAGE_ROW_KEY = 72  # + stage
LABEL_KEY = 1  # + button
SELECTOR_KEY = 68  # + index
SELECTOR_INDEX = 1660  # within a profile
MENU_CLASS = "#32768"


def page_point(program_folder, key, dx=None, dy=None):
    """Client point of the main window inside the page control `key`: its centre, or (dx, dy)
    from its top-left corner."""
    area = skin_pos(program_folder, MAIN_INI, PAGE_AREA)
    pos = skin_pos(program_folder, PAGE_INI, key)
    x = pos["left"] + (dx if dx is not None else (pos["right"] - pos["left"]) // 2)
    y = pos["top"] + (dy if dy is not None else (pos["bottom"] - pos["top"]) // 2)
    return area["left"] + x, area["top"] + y


def main_point(program_folder, key):
    pos = skin_pos(program_folder, MAIN_INI, key)
    return (pos["left"] + pos["right"]) // 2, (pos["top"] + pos["bottom"]) // 2


def menu_keys(*keys):
    """Keys for an open popup menu: Wine's menu loop reads them wherever the X focus is."""
    done = subprocess.run(["xdotool", "key", "--delay", "80", *keys], capture_output=True, timeout=20)
    if done.returncode != 0:
        raise HarnessError(f"xdotool could not send {keys}")


def open_menus():
    return [w for w in popup_windows(TOOL_TITLE) if w["class"] == MENU_CLASS and w["visible"]]


def expected_flags(set_bytes):
    """The change flags of a block where exactly these flag bytes are 1."""
    block = bytearray(BLOCK_SIZE)
    for offset in set_bytes:
        block[offset] = 1
    return flag_bytes(block)


class BasicPage(MainWindowCase):
    def apply(self, monitor, count):
        click(TOOL_TITLE, *main_point(self.program_folder, APPLY))
        blocks = monitor.wait_blocks(count)
        wait_apply_buttons(self.program_folder, enabled=True, timeout=30)
        return blocks[count - 1]

    def test_a_side_button_gets_another_function_from_its_menu(self):
        profile = 1
        block = bytearray(with_flags(make_block(seed=71, current_profile=profile), 0))
        block[profile_offset(profile, BUTTONS) + 1] = 1  # a left click stays on button 0
        monitor, tool = self.start_main(block=block)
        # Forward side button (record 4): its label opens the function menu; the fourth entry is
        # "Back" (command 1006, code 7). The keys reach the menu through the window's X focus.
        focus(TOOL_TITLE)
        click(TOOL_TITLE, *page_point(self.program_folder, LABEL_KEY + 4))
        wait_for(open_menus, 10, "the function menu to open", 0.1)
        if pictures_wanted():
            self.picture("basic-page-menu-open.png")
        menu_keys("Down", "Down", "Down", "Down", "Return")
        wait_for(lambda: not open_menus(), 10, "the menu to close", 0.1)
        record = profile_offset(profile, BUTTONS + 4 * BUTTON_SIZE)

        sent = self.apply(monitor, 1)
        self.assertEqual(sent[record + 1], 7, "the Back code")
        self.assertEqual(flag_bytes(sent), expected_flags([BUTTON_CHANGED + 20 * profile + 4]),
                         "exactly that button's flag")
        self.assertEqual(sent[record + 2:record + 4], block[record + 2:record + 4],
                         "modifiers and key are kept")
        self.assertEqual(sent[record + 64:record + 226], bytes(162), "event count and events cleared")
        self.assertEqual(sent[record + 12:record + 60], bytes(48), "macro name cleared")
        self.assertEqual([m for m in monitor.messages() if m[0] == WM_SETTINGS_APPLIED], [(WM_SETTINGS_APPLIED, 0, 0)])
        if pictures_wanted():
            self.picture("basic-page-after-menu.png")

    def test_dpi_stage_3_set_to_4000_sends_only_the_performance_flag(self):
        profile = 3
        block = bytearray(with_flags(make_block(seed=72, current_profile=profile), 0))
        for stage in range(8):  # values the rows can show, the third at 10,000 DPI
            set_i32(block, profile_offset(profile, DPI_VALUES + 4 * stage), 100 if stage == 2 else 8 + stage)
        monitor, tool = self.start_main(block=block)
        # A click on the track at x maps 1 + 123 * x / 265, rounded: x = 84 gives 40.
        click(TOOL_TITLE, *page_point(self.program_folder, STAGE_ROW_KEY + 2, TRACK_LEFT + 84, TRACK_TOP + 6))

        # The window handles the click on Apply after the one on the track: the block shows it.
        sent = self.apply(monitor, 1)
        value = profile_offset(profile, DPI_VALUES + 8)
        self.assertEqual(int.from_bytes(sent[value:value + 4], "little"), 40, "stage 3 at 4000 DPI")
        self.assertEqual(flag_bytes(sent), expected_flags([PERF_CHANGED + profile]),
                         "exactly the performance flag of that profile")
        for other in range(5):
            start = profile_offset(other, DPI_VALUES)
            if other != profile:
                self.assertEqual(sent[start:start + 32], block[start:start + 32], f"profile {other} keeps its stages")
        if pictures_wanted():
            self.picture("basic-page-dpi.png")

    def test_edits_in_profile_2_reach_the_monitor_with_apply_and_nothing_with_cancel(self):
        # The same clicks end once with Apply, which shows that they edited profile 2, and once
        # with Cancel, which must drop them.
        block = bytearray(with_flags(make_block(seed=73, current_profile=0), 0))
        set_i32(block, profile_offset(1, SELECTOR_INDEX), 2)
        for stage in range(8):
            set_i32(block, profile_offset(1, DPI_VALUES + 4 * stage), 8 + stage)
        for ending in ("Apply", "Cancel"):
            with self.case(ending):
                monitor, tool = self.start_main(block=block)
                click(TOOL_TITLE, *main_point(self.program_folder, PROFILE_KEYS[1]))
                click(TOOL_TITLE, *page_point(self.program_folder, SELECTOR_KEY + 0))
                # x = 200 on the track maps to 1 + 123 * 200 / 265, rounded: 94.
                click(TOOL_TITLE, *page_point(self.program_folder, STAGE_ROW_KEY + 1, TRACK_LEFT + 200, TRACK_TOP + 6))
                if ending == "Apply":
                    sent = self.apply(monitor, 1)
                    self.assertEqual(get_i32(sent, CURRENT_PROFILE), 1, "profile 2 is current")
                    self.assertEqual(get_i32(sent, profile_offset(1, SELECTOR_INDEX)), 0, "the first selector")
                    self.assertEqual(get_i32(sent, profile_offset(1, DPI_VALUES + 4)), 94, "stage 2 at 9400 DPI")
                    continue
                click(TOOL_TITLE, *main_point(self.program_folder, CANCEL))
                self.assertEqual(tool.wait(), 0)
                wait_window_gone(TOOL_TITLE)
                self.assertEqual(monitor.blocks(), [], "no block reached the monitor")
                self.assertEqual([m for m in monitor.messages() if m[0] == WM_SETTINGS_APPLIED], [])

if __name__ == "__main__":
    unittest.main()
