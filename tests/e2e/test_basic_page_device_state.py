"""The DPI stages and the selector of the basic page in the real tool with the monitor stand-in, as
a user sees them: the stages a profile has switched off show as disabled (their select button,
slider and value take no input), in the profile shown and after a profile switch; and when the
device reports another stage or selector (1257), the page marks them at once and an Apply sends
them.

What the page shows is read from the windows: whether each stage's controls take input, which
stage's switch is held (the current stage cannot be switched off), and which selector button,
stage select button and stage colour button are drawn with the skin's pressed picture."""

import unittest
from pathlib import Path

from harness import (CURRENT_DPI_STAGE, CURRENT_PROFILE, SELECTOR_INDEX, TOOL_TITLE, artifact_path,
                     child_windows, get_i32, load_image, mouse_move, profile_offset, read_ini, screenshot_window_image, set_i32,
                     skin_pos, wait_shown)
from mainwindow_support import MAIN_INI, PAGE_AREA, PROFILE_KEYS, MainWindowCase, pages, park_pointer, press

PAGE_INI = "skin_button_page.ini"
DPI_ENABLED = 1540  # uint8[8] within a profile
SHOWN_STAGES = 5  # stage rows 0..4 have controls; 5..7 have empty layouts
STAGE_KEY = 72  # + stage
SELECTOR_KEY = 68  # + index
COLOUR_KEY = 89  # + stage
SELECT_BUTTON = (7, 8, 35, 36)  # inside a stage row


class DeviceState(MainWindowCase):
    def setUp(self):
        super().setUp()
        skins = Path(self.program_folder) / "skins"
        ini = read_ini(skins / PAGE_INI)["screen"]
        self.normal_image = load_image(skins / ini["normal"])
        self.down_image = load_image(skins / ini["down"])
        area = skin_pos(self.program_folder, MAIN_INI, PAGE_AREA)
        self.origin = area["left"], area["top"]

    def rest_pointer(self):
        """The hand moves away from the page's controls (no control keeps a hover look)."""
        mouse_move(TOOL_TITLE, 300, 8)

    def pressed(self, image, rect):
        """Whether the page rectangle is drawn with the skin's pressed picture (more of its
        pixels match it than the normal picture); None while it matches neither better."""
        left, top, right, bottom = rect
        down = normal = 0
        for y in range(top, bottom):
            for x in range(left, right):
                seen = image.pixel(self.origin[0] + x, self.origin[1] + y)
                down += seen == self.down_image.pixel(x, y)
                normal += seen == self.normal_image.pixel(x, y)
        return None if down == normal else down > normal

    def colour_marked(self, image, rect):
        """Whether a stage colour button is drawn marked: its colour reaches out over the frame,
        so the edge rows show the colour of the button's middle."""
        left, top, right, bottom = (v + self.origin[i % 2] for i, v in enumerate(rect))
        colour = image.pixel((left + right) // 2, (top + bottom) // 2)
        edge = [image.pixel(x, y) for y in (top, bottom - 1) for x in range(left + 2, right - 2)]
        return sum(p == colour for p in edge) > len(edge) // 2

    def key_rect(self, key):
        pos = skin_pos(self.program_folder, PAGE_INI, key)
        return pos["left"], pos["top"], pos["right"], pos["bottom"]

    def stage_windows(self, children):
        """For each stage row 0..4, its child windows in creation order: select button, switch,
        slider track, slider thumb, value label."""
        rows = {}
        for i, c in enumerate(children):
            if c["class"] == "ThrymaxWnd" and 500 <= c["id"] < 500 + SHOWN_STAGES and c["visible"]:
                rows[c["id"] - 500] = children[i + 1:i + 6]
        return [rows[s] for s in range(SHOWN_STAGES)]

    def shown(self):
        """What the page shows: the stages whose controls take input, the stage whose switch is
        held, the marked selector, the marked stage select buttons and stage colour buttons."""
        rows = self.stage_windows(child_windows(TOOL_TITLE))
        image = screenshot_window_image(TOOL_TITLE, artifact_path("basic-page-device-state.png"), settle=False)
        enabled = [int(all(w["enabled"] for i, w in enumerate(row) if i != 1)) for row in rows]
        held = [s for s, row in enumerate(rows) if not row[1]["enabled"]]
        selectors = [self.pressed(image, self.key_rect(SELECTOR_KEY + j)) for j in range(4)]
        marks = []
        for s in range(SHOWN_STAGES):
            left, top, _, bottom = self.key_rect(STAGE_KEY + s)
            # The button reaches below its row, which clips it.
            marks.append(self.pressed(image, (left + SELECT_BUTTON[0], top + SELECT_BUTTON[1],
                                              left + SELECT_BUTTON[2], min(bottom, top + SELECT_BUTTON[3]))))
        colours = [self.colour_marked(image, self.key_rect(COLOUR_KEY + s)) for s in range(SHOWN_STAGES)]
        return {"enabled stages": enabled, "held switch": held, "selector marks": selectors,
                "stage marks": marks, "colour marks": colours}

    def wait_shown(self, enabled, stage, selector, what):
        expected = {"enabled stages": list(enabled[:SHOWN_STAGES]), "held switch": [stage],
                    "selector marks": [j == selector for j in range(4)],
                    "stage marks": [s == stage for s in range(SHOWN_STAGES)],
                    "colour marks": [s == stage for s in range(SHOWN_STAGES)]}
        wait_shown(self.shown, expected, 15, what)

    def test_switched_off_stages_show_disabled_and_the_marks_follow_the_device(self):
        # Profile 3 uses stages 1, 3 and 4 (of the five shown); profile 5 uses 1, 2 and 5.
        profiles = {2: ([1, 0, 1, 1, 0, 0, 0, 0], 2, 0), 4: ([1, 1, 0, 0, 1, 0, 0, 0], 4, 3)}
        monitor = self.start_monitor()
        block = bytearray(monitor.dump(self.unique_path("factory", ".bin")))
        set_i32(block, CURRENT_PROFILE, 2)
        for profile, (enabled, stage, selector) in profiles.items():
            block[profile_offset(profile, DPI_ENABLED):profile_offset(profile, DPI_ENABLED) + 8] = bytes(enabled)
            set_i32(block, profile_offset(profile, CURRENT_DPI_STAGE), stage)
            set_i32(block, profile_offset(profile, SELECTOR_INDEX), selector)
        path = self.unique_path("start", ".bin")
        path.write_bytes(bytes(block))
        monitor.load(path)
        park_pointer()
        self.start_tool()
        pages(self.program_folder)
        enabled, stage, selector = profiles[2]
        self.wait_shown(enabled, stage, selector, "profile 3 at start")

        # The device reports another stage and selector: the page marks them; the switched-off
        # stages stay disabled.
        for stage, selector in ((3, 2), (0, 1), (2, 3)):
            with self.subTest(stage=stage, selector=selector):
                monitor.device_state(stage, selector)
                self.wait_shown(enabled, stage, selector, f"the page after the device reported stage {stage + 1} "
                                                          f"and selector {selector + 1}")

        # An Apply sends what the device reported last.
        sent = self.apply_and_record(monitor, 1)
        self.assertEqual((get_i32(sent, profile_offset(2, CURRENT_DPI_STAGE)),
                          get_i32(sent, profile_offset(2, SELECTOR_INDEX))), (2, 3))

        # Another profile shows its own switched-off stages and marks.
        press(self.program_folder, PROFILE_KEYS[4])
        self.rest_pointer()
        enabled, stage, selector = profiles[4]
        self.wait_shown(enabled, stage, selector, "profile 5 after the switch")


if __name__ == "__main__":
    unittest.main()
