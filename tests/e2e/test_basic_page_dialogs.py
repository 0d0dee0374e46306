"""The basic page's function menu and the dialogs it opens, in the real tool with the monitor
stand-in, driven as a person drives them: a label clicked, an entry of the menu clicked, the
dialog answered with clicks and a typed key, Apply pressed. The pointer rests where it clicked."""

import struct
import subprocess
import time
import unittest

from harness import (pictures_wanted, TOOL_TITLE, HarnessError, artifact_path, child_windows, click, find_window, focus, get_i32,
                     make_block, popup_windows, profile_offset, read_ini, screenshot, screenshot_window_image, send_keys,
                     set_i32, skin_pos, type_text, wait_for, window_info)
from mainwindow_support import (APPLY, PROFILE_KEYS, MainWindowCase, current_profile, flag_bytes, press,
                                wait_apply_buttons, with_flags)
from test_tool_paths import macro_record
from test_basic_page import (BUTTON_CHANGED, BUTTON_SIZE, BUTTONS, LABEL_KEY, expected_flags, main_point,
                             page_point)

MENU_CLASS = "#32768"
DIALOG_CLASS = "#32770"
MENU_ITEM_HEIGHT = 20
# The function menu's top level: 14 commands, then 6 submenus.
FUNCTION_MENU = (1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1017, 1018, 1019,
                 1020, 1024, 1028, 1037, 1051, 1103)
SHORTCUT_TITLE = "Shortcut Dialog"
KEY_INI = "skin_key.ini"
SELECT_INI = "skin_select_macro.ini"
WARN_INI = "skin_warn.ini"
LIST_ROW_HEIGHT = 20
MACRO_SIZE = 216
LIGHT_COLOUR_KEY = 97  # the basic page's light colour button
STAGE_COLOUR_KEY = 89  # + stage: its stage colour buttons
LIGHT_COLOR = 1680  # colour within a profile
COLOUR_DIALOG_TITLE = "Color"  # the platform's colour dialog
COLOUR_DIALOG_FIELDS = (706, 707, 708)  # its red, green and blue fields (fully opened)
COLOUR_DIALOG_OK = 1


def screen_click(x, y):
    """Moves the pointer to the screen point and clicks there; the pointer stays."""
    done = subprocess.run(["xdotool", "mousemove", str(x), str(y), "sleep", "0.05", "click", "1"],
                          capture_output=True, timeout=20)
    if done.returncode != 0:
        raise HarnessError(f"xdotool could not click at {x},{y}")


def key(name):
    done = subprocess.run(["xdotool", "key", name], capture_output=True, timeout=20)
    if done.returncode != 0:
        raise HarnessError(f"xdotool could not press {name}")


def tool_popups(kind):
    return [w for w in popup_windows(TOOL_TITLE) if w["class"] == kind and w["visible"]]


def skin_size(program_folder, ini_name):
    """Width and height of the normal screen a skinned dialog takes its size from."""
    normal = read_ini(program_folder / "skins" / ini_name)["screen"]["normal"]
    header = (program_folder / "skins" / normal).read_bytes()[:26]
    width, height = struct.unpack_from("<ii", header, 18)
    return width, abs(height)


def wait_dialog(program_folder, ini_name, timeout=15):
    """The screen rectangle of the tool's visible dialog drawn from this skin file."""
    width, height = skin_size(program_folder, ini_name)

    def found():
        for w in tool_popups(DIALOG_CLASS):
            left, top, right, bottom = w["rect"]
            if (right - left, bottom - top) == (width, height):
                return w["rect"]
        return None

    return wait_for(found, timeout, f"the dialog of {ini_name}", 0.1)


def dialog_point(program_folder, rect, ini_name, key_, dy=None):
    """Screen point of a dialog's control: its centre, or dy below its top."""
    pos = skin_pos(program_folder, ini_name, key_)
    y = pos["top"] + dy if dy is not None else (pos["top"] + pos["bottom"]) // 2
    return rect[0] + (pos["left"] + pos["right"]) // 2, rect[1] + y


class BasicPageDialogs(MainWindowCase):
    def apply(self, monitor, count):
        click(TOOL_TITLE, *main_point(self.program_folder, APPLY))
        blocks = monitor.wait_blocks(count)
        wait_apply_buttons(self.program_folder, enabled=True, timeout=30)
        return blocks[count - 1]

    def open_function_menu(self, button):
        """Clicks the label of `button` and waits for its menu; returns the menu's screen rect."""
        # A person's next click comes after the page's re-open guard (200 ms after a menu closed).
        time.sleep(0.25)
        focus(TOOL_TITLE)
        click(TOOL_TITLE, *page_point(self.program_folder, LABEL_KEY + button))
        menus = wait_for(lambda: tool_popups(MENU_CLASS), 10, "the function menu to open", 0.1)
        return menus[0]["rect"]

    def choose_in_menu(self, rect, command):
        """Clicks the entry of `command` in the open function menu."""
        left, top, right, bottom = rect
        margin = (bottom - top - MENU_ITEM_HEIGHT * len(FUNCTION_MENU)) // 2
        self.assertGreaterEqual(margin, 0, f"the menu {rect} holds {len(FUNCTION_MENU)} entries")
        index = FUNCTION_MENU.index(command)
        screen_click(left + 30, top + margin + MENU_ITEM_HEIGHT * index + MENU_ITEM_HEIGHT // 2)
        wait_for(lambda: not tool_popups(MENU_CLASS), 10, "the menu to close", 0.1)

    def picture_with(self, name, rect):
        """A picture of the main window and of `rect` (a menu reaching out of it)."""
        window = window_info(TOOL_TITLE)["window"]
        union = (min(window[0], rect[0]), min(window[1], rect[1]), max(window[2], rect[2]),
                 max(window[3], rect[3]))
        return screenshot(self.artifact(name), union)

    def artifact(self, name):
        return artifact_path(name)

    def side_button_block(self, profile, seed):
        block = bytearray(with_flags(make_block(seed=seed, current_profile=profile), 0))
        block[profile_offset(profile, BUTTONS) + 1] = 1  # a left click stays on button 0
        return block

    def test_a_side_button_gets_ctrl_alt_k_from_the_shortcut_dialog(self):
        profile = 2
        button = 4
        block = self.side_button_block(profile, 81)
        monitor, tool = self.start_main(block=block)
        menu = self.open_function_menu(button)
        if pictures_wanted():
            time.sleep(0.3)  # the page and menu finish painting for the picture
            self.picture_with("basic-page-function-menu.png", menu)
        self.choose_in_menu(menu, 1017)

        shown = wait_for(lambda: find_window(SHORTCUT_TITLE), 15, "the shortcut dialog", 0.1)
        self.assertTrue(shown["visible"])
        self.assertFalse(window_info(TOOL_TITLE)["enabled"], "the main window waits for the dialog")
        click(SHORTCUT_TITLE, *self.shortcut_point(5))  # Ctrl
        click(SHORTCUT_TITLE, *self.shortcut_point(7))  # Alt
        # The dialog opened active: a person's keys go to it (the X focus follows, no window manager).
        focus(SHORTCUT_TITLE)
        empty = self.key_field_pixels()
        key("k")
        # The field shows the key's name (its text cannot be read from outside the tool).
        wait_for(lambda: self.key_field_pixels() != empty, 10, "the key field to show the key", 0.1)
        if pictures_wanted():
            self.picture("basic-page-shortcut-dialog.png")
        click(SHORTCUT_TITLE, *self.shortcut_point(1))  # OK
        wait_for(lambda: window_info(TOOL_TITLE)["enabled"], 10, "the main window to take input again", 0.1)

        sent = self.apply(monitor, 1)
        record = profile_offset(profile, BUTTONS + button * BUTTON_SIZE)
        self.assertEqual(flag_bytes(sent), expected_flags([BUTTON_CHANGED + 20 * profile + button]),
                         "exactly that button's flag")
        self.assertEqual(sent[record + 1:record + 4], bytes([5, 0x05, 0x0E]), "code 5, Ctrl+Alt, K")
        self.assertEqual(struct.unpack_from("<h", sent, record + 64)[0], 1, "one event")
        self.assertEqual(sent[record + 12:record + 60], bytes(48), "macro name cleared")
        expected = bytearray(block[record:record + BUTTON_SIZE])
        expected[1:4] = bytes([5, 0x05, 0x0E])
        expected[12:60] = bytes(48)
        struct.pack_into("<h", expected, 64, 1)
        self.assertEqual(sent[record:record + BUTTON_SIZE], bytes(expected), "nothing else of the record")
        for other in range(5):
            if other != profile:
                start = profile_offset(other)
                self.assertEqual(sent[start:start + 100], block[start:start + 100])

    def test_the_colour_dialog_holds_the_main_window_and_its_colour_goes_to_its_profile(self):
        profile, other = 1, 3
        block = self.side_button_block(profile, 82)
        set_i32(block, profile_offset(profile, LIGHT_COLOR), 0x102030)
        set_i32(block, profile_offset(other, LIGHT_COLOR), 0x405060)
        watch = self.watch_windows(COLOUR_DIALOG_TITLE)
        monitor, tool = self.start_main(block=block)
        click(TOOL_TITLE, *page_point(self.program_folder, LIGHT_COLOUR_KEY))
        wait_for(lambda: (find_window(COLOUR_DIALOG_TITLE) or {}).get("visible"), 15, "the colour dialog", 0.1)
        self.assertFalse(window_info(TOOL_TITLE)["enabled"], "the main window waits for the colour dialog")

        # While it is open a person tries another profile, and the colour buttons behind it.
        press(self.program_folder, PROFILE_KEYS[other])
        click(TOOL_TITLE, *page_point(self.program_folder, LIGHT_COLOUR_KEY))
        click(TOOL_TITLE, *page_point(self.program_folder, STAGE_COLOUR_KEY + 2))

        # Then chooses a colour and confirms it.
        fields = {c["id"]: c["rect"] for c in child_windows(COLOUR_DIALOG_TITLE)}
        for field, value in zip(COLOUR_DIALOG_FIELDS, (0x12, 0xA4, 0x56)):
            left, top, right, bottom = fields[field]
            click(COLOUR_DIALOG_TITLE, right - 4, (top + bottom) // 2)
            send_keys(COLOUR_DIALOG_TITLE, "End", "shift+Home")
            type_text(COLOUR_DIALOG_TITLE, str(value))
        left, top, right, bottom = fields[COLOUR_DIALOG_OK]
        click(COLOUR_DIALOG_TITLE, (left + right) // 2, (top + bottom) // 2)
        wait_for(lambda: not (find_window(COLOUR_DIALOG_TITLE) or {}).get("visible"), 15,
                 "the colour dialog to close", 0.1)
        wait_for(lambda: window_info(TOOL_TITLE)["enabled"], 10, "the main window to take input again", 0.1)

        # Clicks are handled in order: once Apply has been, so has every click before it.
        sent = self.apply(monitor, 1)
        self.assertEqual(current_profile(sent), profile, "the profile did not switch under the dialog")
        self.assertEqual(get_i32(sent, profile_offset(profile, LIGHT_COLOR)), 0x56A412,
                         "the colour went to the profile the dialog was opened for")
        self.assertEqual(get_i32(sent, profile_offset(other, LIGHT_COLOR)), 0x405060)
        self.assertEqual(len(watch.result()), 1, "no second colour dialog was opened from behind the first")

        # Once it is closed the same click switches the profile, and that profile keeps its colour.
        press(self.program_folder, PROFILE_KEYS[other])
        self.wait_selected_profiles([other], "colour-dialog-then-profile.png")
        sent = self.apply(monitor, 2)
        self.assertEqual(current_profile(sent), other)
        self.assertEqual(get_i32(sent, profile_offset(other, LIGHT_COLOR)), 0x405060)
        self.assertEqual(get_i32(sent, profile_offset(profile, LIGHT_COLOR)), 0x56A412)
        self.assertTrue(tool.running())

    def shortcut_point(self, key_):
        pos = skin_pos(self.program_folder, KEY_INI, key_)
        return (pos["left"] + pos["right"]) // 2, (pos["top"] + pos["bottom"]) // 2

    def key_field_pixels(self):
        image = screenshot_window_image(SHORTCUT_TITLE, self.artifact("shortcut-key-field.png"), settle=False)
        pos = skin_pos(self.program_folder, KEY_INI, 4)
        stride = image.width * 3
        return b"".join(image.rgb[y * stride + pos["left"] * 3:y * stride + pos["right"] * 3]
                        for y in range(pos["top"], pos["bottom"]))

    def test_a_side_button_plays_a_macro_chosen_with_its_play_mode(self):
        profile = 0
        button = 3
        events = [(0x04 + k % 20, 1 + k % 2, 15 * k) for k in range(12)]
        macros = (macro_record("Jump", 1, [(0x2C, 1, 30), (0x2C, 2, 0)])
                  + macro_record("Reload burst", 4, events)
                  + macro_record("Spare", 2, [(0x05, 1, 5)]))
        data = self.program_folder / "Config" / "macro.data"
        data.parent.mkdir(exist_ok=True)
        data.write_bytes(macros)
        block = self.side_button_block(profile, 82)
        monitor, tool = self.start_main(block=block)
        menu = self.open_function_menu(button)
        self.choose_in_menu(menu, 1018)

        rect = wait_dialog(self.program_folder, SELECT_INI)
        list_top = 1 + LIST_ROW_HEIGHT * 1 + LIST_ROW_HEIGHT // 2  # the second macro's row
        screen_click(*dialog_point(self.program_folder, rect, SELECT_INI, 4, dy=list_top))
        screen_click(*dialog_point(self.program_folder, rect, SELECT_INI, 7))  # play mode 2
        if pictures_wanted():
            time.sleep(0.3)
            screenshot(self.artifact("basic-page-select-macro.png"), rect)
        screen_click(*dialog_point(self.program_folder, rect, SELECT_INI, 1))  # OK
        wait_for(lambda: window_info(TOOL_TITLE)["enabled"], 10, "the main window to take input again", 0.1)

        sent = self.apply(monitor, 1)
        record = profile_offset(profile, BUTTONS + button * BUTTON_SIZE)
        self.assertEqual(flag_bytes(sent), expected_flags([BUTTON_CHANGED + 20 * profile + button]))
        chosen = macros[MACRO_SIZE:2 * MACRO_SIZE]
        self.assertEqual(sent[record + 1], 16, "the macro code")
        self.assertEqual(struct.unpack_from("<ii", sent, record + 4), (1, 2), "library position 1, play mode 2")
        self.assertEqual(sent[record + 12:record + 60], chosen[:48], "the macro's name")
        self.assertEqual(struct.unpack_from("<ih", sent, record + 60), (4, 12), "repeat count and event count")
        self.assertEqual(sent[record + 66:record + 226], chosen[56:216], "the macro's 40 event words")

    def test_the_only_left_click_is_kept_with_a_warning(self):
        profile = 1
        block = bytearray(with_flags(make_block(seed=83, current_profile=profile), 0))
        for b in range(20):
            block[profile_offset(profile, BUTTONS + b * BUTTON_SIZE) + 1] = 1 if b == 0 else 2 + b % 5
        monitor, tool = self.start_main(block=block)
        menu = self.open_function_menu(0)
        self.choose_in_menu(menu, 1004)  # the left button would click right

        rect = wait_dialog(self.program_folder, WARN_INI)
        self.assertFalse(window_info(TOOL_TITLE)["enabled"], "the main window waits for the warning")
        if pictures_wanted():
            time.sleep(0.3)
            screenshot(self.artifact("basic-page-left-click-warning.png"), rect)
        screen_click(*dialog_point(self.program_folder, rect, WARN_INI, 1))  # OK
        wait_for(lambda: window_info(TOOL_TITLE)["enabled"], 10, "the main window to take input again", 0.1)
        self.assertEqual(tool_popups(MENU_CLASS), [], "no menu and no other dialog followed")

        # The page goes on: another button takes the left click, then button 0 may change.
        menu = self.open_function_menu(6)
        self.choose_in_menu(menu, 1003)
        menu = self.open_function_menu(0)
        self.choose_in_menu(menu, 1004)
        sent = self.apply(monitor, 1)
        first = profile_offset(profile, BUTTONS)
        self.assertEqual(sent[first + 1], 2, "button 0 clicks right")
        self.assertEqual(sent[first + 6 * BUTTON_SIZE + 1], 1, "button 6 clicks left")
        self.assertEqual(flag_bytes(sent), expected_flags([BUTTON_CHANGED + 20 * profile,
                                                           BUTTON_CHANGED + 20 * profile + 6]))


if __name__ == "__main__":
    unittest.main()
