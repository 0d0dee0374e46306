"""The pointer settings of the advanced page in the real tool with the monitor stand-in, as a user
meets them: a slider clicked, a toggle clicked, Apply pressed, and what the monitor received and
"Config.data" hold; and after a profile switch, a reload from the monitor and Restore Defaults, the
page shows the values of the profile that is active then, and an edit goes into that profile.

What the page shows is read from the window: the thumb of each slider (a child window placed by
the value), whether the wheel-lines slider takes input, and whether each toggle is drawn with the
skin's pressed picture."""

import unittest
from pathlib import Path

from harness import (CURRENT_PROFILE, PROFILE_COUNT, TOOL_TITLE, WM_MONITOR_RELOAD, HarnessError, artifact_path,
                     child_windows, click, get_i32, load_image, mouse_move, popup_windows, profile_offset, read_ini,
                     screenshot_window_image, set_i32, skin_pos, wait_for, wait_shown)
from mainwindow_support import (ADVANCED_TAB, ALL_CHANGED, DOUBLE_CLICK_LEVEL, ENHANCE_PRECISION, FLAGS_END,
                                FLAGS_START, MAIN_INI, PAGE_AREA, POINTER_SPEED_LEVEL, PROFILE_KEYS, WHEEL_BY_PAGE,
                                WHEEL_LINES, MainWindowCase, config_data_path, pages, park_pointer,
                                press)

PAGE_INI = "skin_advance_setting.ini"
WARN_INI = "skin_warn.ini"
ACCEL_VALUE = 1516

# The page's sliders: field, skin key, identifier, range.
SLIDERS = {
    "speed": (POINTER_SPEED_LEVEL, 1, 204, 1, 11),
    "wheel": (WHEEL_LINES, 4, 202, 1, 11),
    "double": (DOUBLE_CLICK_LEVEL, 7, 203, 0, 10),
}
# The page's toggles: field, skin key.
TOGGLES = {
    "precision": (ENHANCE_PRECISION, 2),
    "by page": (WHEEL_BY_PAGE, 5),
}
RESTORE = 9


def page_origin(program_folder):
    area = skin_pos(program_folder, MAIN_INI, PAGE_AREA)
    return area["left"], area["top"]


def slider_windows(children, ident):
    """(track, thumb) child windows of the slider with this identifier."""
    windows = sorted((c for c in children if c["id"] == ident and c["class"] == "ThrymaxWnd" and c["visible"]),
                     key=lambda c: c["rect"][2] - c["rect"][0])
    if len(windows) != 2:
        raise HarnessError(f"slider {ident}: expected a track and a thumb, found {windows}")
    return windows[1], windows[0]


def shown_slider_value(children, name):
    """The value the slider's thumb stands at (the thumb's left edge runs linearly over the track)."""
    _, _, ident, low, high = SLIDERS[name]
    track, thumb = slider_windows(children, ident)
    travel = (track["rect"][2] - track["rect"][0]) - (thumb["rect"][2] - thumb["rect"][0])
    return low + round((thumb["rect"][0] - track["rect"][0]) * (high - low) / travel)


def slider_point(children, name, value):
    """Main-window client point on the slider's track where the thumb's middle stands for value."""
    _, _, ident, low, high = SLIDERS[name]
    track, thumb = slider_windows(children, ident)
    width = thumb["rect"][2] - thumb["rect"][0]
    travel = (track["rect"][2] - track["rect"][0]) - width
    x = track["rect"][0] + (value - low) * travel // (high - low) + width // 2
    return x, (track["rect"][1] + track["rect"][3]) // 2


def pointer_values(block, profile):
    """The five pointer fields of a profile, by name, as the page shows them."""
    values = {name: get_i32(block, profile_offset(profile, field)) for name, (field, *_) in SLIDERS.items()}
    values.update({name: get_i32(block, profile_offset(profile, field)) for name, (field, _) in TOGGLES.items()})
    return values


def set_pointer_values(block, profile, values):
    for name, value in values.items():
        field = SLIDERS[name][0] if name in SLIDERS else TOGGLES[name][0]
        set_i32(block, profile_offset(profile, field), value)


class PointerPage(MainWindowCase):
    def setUp(self):
        super().setUp()
        ini = read_ini(Path(self.program_folder) / "skins" / PAGE_INI)["screen"]
        skins = Path(self.program_folder) / "skins"
        self.normal_image = load_image(skins / ini["normal"])
        self.down_image = load_image(skins / ini["down"])

    def start_with(self, make):
        """Starts the monitor with its factory block, lets `make` edit a copy, loads that copy into
        the section, starts the tool and opens the advanced page. Returns (monitor, factory)."""
        monitor = self.start_monitor()
        factory = bytes(monitor.dump(self.unique_path("factory", ".bin")))
        block = bytearray(factory)
        make(block)
        path = self.unique_path("start", ".bin")
        path.write_bytes(bytes(block))
        monitor.load(path)
        park_pointer()
        self.start_tool()
        pages(self.program_folder)  # a click before both pages exist comes too early
        press(self.program_folder, ADVANCED_TAB)
        self.wait_shown(pointer_values(block, get_i32(block, CURRENT_PROFILE)), "the advanced page at start")
        return monitor, factory

    def toggle_checked(self, image, name):
        """Whether the toggle is drawn with the pressed picture of the skin (more of its pixels
        match the pressed picture than the normal one); None while it shows neither (a hover
        look that has not gone yet)."""
        pos = skin_pos(self.program_folder, PAGE_INI, TOGGLES[name][1])
        ox, oy = page_origin(self.program_folder)
        down = normal = 0
        for y in range(pos["top"], pos["bottom"]):
            for x in range(pos["left"], pos["right"]):
                seen = image.pixel(ox + x, oy + y)
                down += seen == self.down_image.pixel(x, y)
                normal += seen == self.normal_image.pixel(x, y)
        return None if down == normal else int(down > normal)

    def shown(self):
        """What the page shows: the sliders' values, the toggles' states and whether the
        wheel-lines slider takes input."""
        children = child_windows(TOOL_TITLE)
        values = {name: shown_slider_value(children, name) for name in SLIDERS}
        image = screenshot_window_image(TOOL_TITLE, artifact_path("advanced-pointer.png"), settle=False)
        values.update({name: self.toggle_checked(image, name) for name in TOGGLES})
        track, _ = slider_windows(children, SLIDERS["wheel"][2])
        values["wheel slider enabled"] = track["enabled"]
        return values

    def wait_shown(self, values, what):
        expected = dict(values, **{"wheel slider enabled": int(not values["by page"])})
        wait_shown(self.shown, expected, 15, what)

    def rest_pointer(self):
        """Moves the pointer off the page's controls, onto the main window's top edge, as a person
        moves the hand away after a click (so no control keeps a hover look)."""
        mouse_move(TOOL_TITLE, 300, 8)

    def set_slider(self, name, value):
        click(TOOL_TITLE, *slider_point(child_windows(TOOL_TITLE), name, value))

    def click_toggle(self, name):
        pos = skin_pos(self.program_folder, PAGE_INI, TOGGLES[name][1])
        ox, oy = page_origin(self.program_folder)
        click(TOOL_TITLE, ox + (pos["left"] + pos["right"]) // 2, oy + (pos["top"] + pos["bottom"]) // 2)

    def apply(self, monitor):
        count = len(monitor.blocks())
        return self.apply_and_record(monitor, count + 1)

    def assert_profiles(self, block, expected, what):
        for profile, values in expected.items():
            self.assertEqual(pointer_values(block, profile), values, f"{what}: profile {profile + 1}")

    def test_each_pointer_setting_reaches_the_applied_block_and_the_data_file(self):
        start = {"speed": 6, "wheel": 3, "double": 6, "precision": 0, "by page": 0}
        monitor, factory = self.start_with(lambda block: (set_i32(block, CURRENT_PROFILE, 1),
                                                          set_pointer_values(block, 1, start)))
        # One edit of each control, each as the user makes it; the page shows it at once.
        edits = [("speed", 10), ("wheel", 7), ("double", 2), ("precision", 1), ("by page", 1)]
        expected = dict(start)
        for name, value in edits:
            with self.subTest(edit=name):
                if name in SLIDERS:
                    self.set_slider(name, value)
                else:
                    self.click_toggle(name)
                expected[name] = value
                self.rest_pointer()
                self.wait_shown(expected, f"the page after the {name} edit")

        sent = self.apply(monitor)
        written = config_data_path(self.program_folder).read_bytes()
        for what, block in (("applied block", sent), ("Config.data", written)):
            with self.subTest(what):
                self.assertEqual(get_i32(block, CURRENT_PROFILE), 1)
                self.assertEqual(pointer_values(block, 1), expected)
                self.assertEqual(get_i32(block, profile_offset(1, ACCEL_VALUE)), 8, "precision on sets 8")
                others = {p: pointer_values(factory, p) for p in range(PROFILE_COUNT) if p != 1}
                self.assert_profiles(block, others, what)
        self.assertEqual(sent[FLAGS_START:FLAGS_END], bytes(FLAGS_END - FLAGS_START),
                         "pointer fields raise no change flag")

        # Switched off again, precision writes 0 twice; the wheel slider takes input again.
        self.click_toggle("precision")
        self.click_toggle("by page")
        expected.update({"precision": 0, "by page": 0})
        self.rest_pointer()
        self.wait_shown(expected, "the page with both toggles off")
        sent = self.apply(monitor)
        self.assertEqual(pointer_values(sent, 1), expected)
        self.assertEqual(get_i32(sent, profile_offset(1, ACCEL_VALUE)), 0)
        self.assertEqual(pointer_values(config_data_path(self.program_folder).read_bytes(), 1), expected)

    def test_the_page_follows_the_active_profile_after_a_switch_a_reload_and_restore_defaults(self):
        values = {p: {"speed": 2 + p, "wheel": 9 - p, "double": 1 + 2 * p, "precision": p % 2, "by page": p // 3}
                  for p in range(PROFILE_COUNT)}

        def make(block):
            for p in range(PROFILE_COUNT):
                set_pointer_values(block, p, values[p])

        monitor, factory = self.start_with(make)

        # A profile switch shows profile 4; an edit goes into profile 4 only.
        press(self.program_folder, PROFILE_KEYS[3])
        self.rest_pointer()
        self.wait_shown(values[3], "the page after switching to profile 4")
        self.set_slider("speed", 11)
        values[3]["speed"] = 11
        self.rest_pointer()
        self.wait_shown(values[3], "profile 4 after the speed edit")
        sent = self.apply(monitor)
        self.assertEqual(get_i32(sent, CURRENT_PROFILE), 3)
        self.assert_profiles(sent, values, "after the edit in profile 4")

        # The monitor reloads the section with other values and profile 3 active.
        reloaded = bytearray(sent)
        set_i32(reloaded, CURRENT_PROFILE, 2)
        values[2] = {"speed": 9, "wheel": 2, "double": 10, "precision": 1, "by page": 1}
        set_pointer_values(reloaded, 2, values[2])
        path = self.unique_path("reloaded", ".bin")
        path.write_bytes(bytes(reloaded))
        monitor.load(path)
        monitor.send(WM_MONITOR_RELOAD)
        self.wait_shown(values[2], "the page after the monitor's reload")
        self.click_toggle("by page")
        self.set_slider("wheel", 5)
        values[2].update({"by page": 0, "wheel": 5})
        self.rest_pointer()
        self.wait_shown(values[2], "profile 3 after the wheel edits")
        sent = self.apply(monitor)
        self.assertEqual(get_i32(sent, CURRENT_PROFILE), 2)
        self.assert_profiles(sent, values, "after the edits in profile 3")

        # Restore Defaults, confirmed in its dialog: profile 1 with the factory values.
        self.restore_defaults()
        restored = monitor.wait_blocks(len(monitor.blocks()) + 1)[-1]
        self.assertEqual(restored[ALL_CHANGED], 1)
        defaults = pointer_values(factory, 0)
        self.rest_pointer()
        self.wait_shown(defaults, "the page after Restore Defaults")
        self.set_slider("double", 3)
        defaults["double"] = 3
        self.rest_pointer()
        self.wait_shown(defaults, "profile 1 after the double-click edit")
        sent = self.apply(monitor)
        self.assertEqual(get_i32(sent, CURRENT_PROFILE), 0)
        self.assert_profiles(sent, {0: defaults, **{p: pointer_values(factory, p) for p in range(1, PROFILE_COUNT)}},
                             "after the edit that followed Restore Defaults")
        self.assertEqual(pointer_values(config_data_path(self.program_folder).read_bytes(), 0), defaults)

    def restore_defaults(self):
        ox, oy = page_origin(self.program_folder)
        pos = skin_pos(self.program_folder, PAGE_INI, RESTORE)
        click(TOOL_TITLE, ox + (pos["left"] + pos["right"]) // 2, oy + (pos["top"] + pos["bottom"]) // 2)
        dialog = wait_for(lambda: next((w for w in popup_windows(TOOL_TITLE)
                                        if w["visible"] and w["class"] == "#32770"), None),
                          what="the restore confirmation")
        ok = skin_pos(self.program_folder, WARN_INI, 1)
        from test_basic_page_dialogs import screen_click
        screen_click(dialog["rect"][0] + (ok["left"] + ok["right"]) // 2,
                     dialog["rect"][1] + (ok["top"] + ok["bottom"]) // 2)


if __name__ == "__main__":
    unittest.main()
