"""The light-effect and light-option menus of the basic page in the real tool with the monitor
stand-in: an entry chosen with the keys a person uses in an open menu reaches the block that Apply
sends (only the light fields of the active profile and its light flag change), and the two buttons'
labels change with each choice. Which text each entry carries is tested with the page itself
(tests/win/basic)."""

import time
import unittest

from harness import (BLOCK_SIZE, CURRENT_PROFILE, TOOL_TITLE, HarnessError, artifact_path, click, get_i32, mouse_move,
                     profile_offset, screenshot_window_image, set_i32, skin_pos, wait_for)
from mainwindow_support import ALL_CHANGED, MAIN_INI, PAGE_AREA, MainWindowCase, pages, park_pointer, with_flags
from test_basic_page import menu_keys
from test_basic_page_dialogs import MENU_CLASS, tool_popups

PAGE_INI = "skin_button_page.ini"
LIGHT_EFFECT_KEY, LIGHT_OPTION_KEY = 87, 88
LIGHT_EFFECT, LIGHT_RATE, LIGHT_COLOR_INDEX = 1664, 1672, 1676
LIGHT_CHANGED = 83579  # + profile
FLAGS_START = 83569


class LightMenus(MainWindowCase):
    def control_point(self, key):
        area = skin_pos(self.program_folder, MAIN_INI, PAGE_AREA)
        pos = skin_pos(self.program_folder, PAGE_INI, key)
        return area["left"] + (pos["left"] + pos["right"]) // 2, area["top"] + (pos["top"] + pos["bottom"]) // 2

    def labels(self):
        """The pixels of both light buttons, with the pointer away from them."""
        mouse_move(TOOL_TITLE, 300, 8)
        area = skin_pos(self.program_folder, MAIN_INI, PAGE_AREA)
        image = screenshot_window_image(TOOL_TITLE, artifact_path("basic-page-light.png"))
        pixels = []
        for key in (LIGHT_EFFECT_KEY, LIGHT_OPTION_KEY):
            pos = skin_pos(self.program_folder, PAGE_INI, key)
            pixels.append([image.pixel(area["left"] + x, area["top"] + y)
                           for y in range(pos["top"], pos["bottom"]) for x in range(pos["left"], pos["right"])])
        return pixels

    def choose(self, key, position, entries):
        """Clicks the light button, waits for its menu of `entries` entries and chooses the entry
        at `position` with the arrow keys and Enter."""
        time.sleep(0.25)  # a person's next click comes after the page's re-open guard
        click(TOOL_TITLE, *self.control_point(key))
        menu = wait_for(lambda: tool_popups(MENU_CLASS), 10, "the light menu to open", 0.1)[0]
        height = menu["rect"][3] - menu["rect"][1]
        self.assertTrue(20 * entries <= height < 20 * (entries + 1), f"a menu of {entries} entries: {menu['rect']}")
        menu_keys(*(["Down"] * (position + 1) + ["Return"]))
        wait_for(lambda: not tool_popups(MENU_CLASS), 10, "the light menu to close", 0.1)

    def test_light_menu_entries_reach_the_applied_block_and_the_labels_change(self):
        monitor = self.start_monitor()
        start = bytearray(with_flags(monitor.dump(self.unique_path("factory", ".bin")), 0))
        set_i32(start, CURRENT_PROFILE, 1)
        start[ALL_CHANGED] = 0
        path = self.unique_path("start", ".bin")
        path.write_bytes(bytes(start))
        monitor.load(path)
        park_pointer()
        self.start_tool()
        pages(self.program_folder)
        labels = self.labels()
        # (menu, position, entries in the menu, field written, value, labels that change: effect,
        # option). Breathing keeps the speed the option label showed; static light shows a colour.
        steps = [
            ("effect", 2, 4, LIGHT_EFFECT, 1, (0,)),  # breathing
            ("option", 2, 3, LIGHT_RATE, 1, (1,)),  # fast
            ("effect", 1, 4, LIGHT_EFFECT, 0, (0, 1)),  # static
            ("option", 3, 11, LIGHT_COLOR_INDEX, 3, (1,)),  # the fourth colour (the factory shows the last)
        ]
        expected = bytearray(start)
        for count, (menu, position, entries, field, value, changed) in enumerate(steps, 1):
            with self.subTest(menu=menu, position=position):
                self.choose(LIGHT_EFFECT_KEY if menu == "effect" else LIGHT_OPTION_KEY, position, entries)
                seen = []

                def label_changed():
                    try:
                        seen[:] = [self.labels()]
                    except HarnessError:
                        return False
                    return all(seen[0][i] != labels[i] for i in changed)

                wait_for(label_changed, 15, f"the label(s) to follow the {menu} entry", 0.2)
                labels = seen[0]
                sent = self.apply_and_record(monitor, count)
                set_i32(expected, profile_offset(1, field), value)
                self.assertEqual(get_i32(sent, profile_offset(1, field)), value)
                flags = bytearray(BLOCK_SIZE)
                flags[LIGHT_CHANGED + 1] = 1
                self.assertBlockEqual(sent, bytes(expected[:FLAGS_START]) + bytes(flags[FLAGS_START:]),
                                      "only the light field of profile 2 and its flag")
                expected = bytearray(sent)


if __name__ == "__main__":
    unittest.main()
