"""The main window of the real tool as a user meets it: the first start without a monitor, the
tabs, dragging the window by its background, a monitor block whose active profile is out of range,
and a monitor section too small to hold a settings block."""

import time
import unittest

from harness import (pictures_wanted, BLOCK_SIZE, TOOL_TITLE, WM_MONITOR_RELOAD, WM_SETTINGS_APPLIED, HarnessError, double_click,
                     make_block, wait_for, window_info)
from mainwindow_support import (ADVANCED_TAB, APPLY, BASIC_TAB, PICTURE_SETTLE, DOUBLE_CLICK_LEVEL, ENHANCE_PRECISION,
                                POINTER_SPEED_LEVEL, PROFILE_KEYS, WHEEL_BY_PAGE, WHEEL_LINES, MainWindowCase,
                                apply_buttons_enabled, config_data_path, control_center, current_profile,
                                drag_window, inspect, pages, pointer_fields, pointer_registry, press,
                                wait_apply_buttons, wait_apply_buttons_before_bound, wait_file_changed, window_origin, with_flags,
                                with_pointer_fields)

# Registry texts of the test prefix and what they must become in the active profile.
POINTER_CASES = [
    ("enhanced precision, wheel by screen",
     {"DoubleClickSpeed": 550, "MouseSensitivity": 14, "MouseSpeed": 0, "MouseThreshold1": 0, "MouseThreshold2": 7,
      "WheelScrollLines": -1}),
    ("fastest double click and pointer, 7 wheel lines",
     {"DoubleClickSpeed": 200, "MouseSensitivity": 20, "MouseSpeed": 0, "MouseThreshold1": 0, "MouseThreshold2": 0,
      "WheelScrollLines": 7}),
]

# Longer than the platform's double-click time (500 ms): two clicks this far apart are two clicks.
DOUBLE_CLICK_TIME = 0.6

JSON_FIELDS = {DOUBLE_CLICK_LEVEL: "doubleClickLevel", WHEEL_LINES: "wheelLines", WHEEL_BY_PAGE: "wheelByPage",
               POINTER_SPEED_LEVEL: "pointerSpeedLevel", ENHANCE_PRECISION: "enhancePrecision"}
DEFAULT_POINTER = {"doubleClickLevel": 6, "wheelLines": 3, "wheelByPage": 0, "pointerSpeedLevel": 6,
                   "enhancePrecision": 0}


def pointer_json(profile):
    return {name: profile[name] for name in DEFAULT_POINTER}


class StartWithoutMonitor(MainWindowCase):
    def test_first_start_writes_defaults_and_apply_carries_the_pointer_settings(self):
        for name, values in POINTER_CASES:
            with self.case(name), pointer_registry(values):
                folder = self.program_folder / "Config"
                if folder.exists():
                    for f in folder.iterdir():
                        f.unlink()
                    folder.rmdir()
                _, tool = self.start_main(monitor=False)

                path = config_data_path(self.program_folder)
                self.assertTrue(folder.is_dir(), "the data folder was created")
                first = path.read_bytes()
                self.assertEqual(len(first), BLOCK_SIZE)
                written = inspect(self.program_folder, path, check=True)
                self.assertEqual(written["currentProfile"], 0)
                self.assertEqual([pointer_json(p) for p in written["profiles"]], [DEFAULT_POINTER] * 5,
                                 "the file holds the defaults, written before the pointer settings were read")
                self.wait_selected_profiles([0], "first-start.png")

                pressed_at = press(self.program_folder, APPLY)
                applied = wait_file_changed(path, first)
                # No monitor window to tell: the busy state ends with the apply itself.
                wait_apply_buttons_before_bound(self.program_folder, pressed_at, "an apply without a monitor")

                expected = {JSON_FIELDS[f]: v for f, v in pointer_fields(values).items()}
                profiles = inspect(self.program_folder, path, check=True)["profiles"]
                self.assertEqual(pointer_json(profiles[0]), expected, "profile 0 carries the registry's settings")
                self.assertEqual([pointer_json(p) for p in profiles[1:]], [DEFAULT_POINTER] * 4)
                self.assertBlockEqual(applied, with_flags(with_pointer_fields(first, 0, values), 0),
                                      "Config.data after Apply")
                self.assertTrue(tool.running())


class Tabs(MainWindowCase):
    def assertPageShown(self, page, picture_name):
        def shown():
            basic, advanced = pages(self.program_folder)
            return (basic["visible"], advanced["visible"]) == (page == "basic", page == "advanced")

        wait_for(shown, PICTURE_SETTLE, f"only the {page} page to be visible")
        wait_for(lambda: self.picture(picture_name).selected_tabs() == [page], PICTURE_SETTLE,
                 f"only the {page} tab to be shown selected (see {picture_name})", interval=0.2)

    def handled(self, profile):
        """Clicks a profile button and waits for its mark: input is handled in order, so the
        clicks before it have been handled too."""
        press(self.program_folder, PROFILE_KEYS[profile])
        self.wait_selected_profiles([profile], "tabs-sync.png")

    def test_advanced_tab_clicked_twice_stays_shown(self):
        cases = [
            # The second click comes after the first has shown its page and a double-click time.
            ("two clicks", lambda c: (press(self.program_folder, ADVANCED_TAB),
                                      self.assertPageShown("advanced", "tabs-advanced-once.png"),
                                      time.sleep(DOUBLE_CLICK_TIME), press(self.program_folder, ADVANCED_TAB))),
            ("a double click", lambda c: double_click(TOOL_TITLE, *c)),
        ]
        self.start_main(monitor=False)
        self.assertPageShown("basic", "tabs-start.png")
        for index, (name, click_twice) in enumerate(cases):
            with self.subTest(name):
                click_twice(control_center(self.program_folder, ADVANCED_TAB))
                self.handled(1 + index)
                self.assertPageShown("advanced", "tabs-advanced-twice.png")
                press(self.program_folder, BASIC_TAB)
                self.assertPageShown("basic", "tabs-basic-again.png")


class Dragging(MainWindowCase):
    def test_dragging_the_background_moves_the_window(self):
        # (background spot in client coordinates, how far to drag, drag options)
        slow = {}
        # A quick flick of the hand: the pointer has moved on before the tool saw the press, and
        # the rest of the flick follows while the window moves. Wine's move loop measures the
        # move from where the pointer is when the loop begins, not from the press, so the window
        # may end short by what the pointer covered before then (at most the first few of the
        # flick's ten steps); it must still follow the flick most of the way.
        quick = {"hold": 0, "steps": 10, "step_pause": 0.02}
        cases = [
            ("header left of the title", (150, 30), (120, 90), slow),
            ("bottom strip between the file buttons and OK", (460, 540), (-60, -40), slow),
            ("gap between the tabs and the profile buttons", (376, 82), (200, 15), slow),
            ("quick drag of the header", (150, 30), (90, 60), quick),
        ]
        self.start_main(monitor=False)
        self.assertEqual(window_origin(), (0, 0), "the window places itself at the top-left corner")
        size = self._size()
        for name, spot, delta, options in cases:
            with self.subTest(name):
                before = window_origin()
                drag_window(spot, delta, **options)
                expected = (before[0] + delta[0], before[1] + delta[1])
                # As a person does, wait for the window to come to rest where the pointer left it.
                try:
                    wait_for(lambda: window_origin() == expected, timeout=5, what="the window to follow")
                except HarnessError:
                    pass
                if options is quick:
                    moved = [now - then for now, then in zip(window_origin(), before)]
                    for axis, (got, wanted) in enumerate(zip(moved, delta)):
                        self.assertTrue(0.5 <= got / wanted <= 1,
                                        f"the window followed the flick on axis {axis}: moved {moved} for {delta}")
                else:
                    self.assertEqual(window_origin(), expected, "the window followed the pointer")
                self.assertEqual(self._size(), size, "the window kept its size")
        if pictures_wanted():
            self.picture("dragged.png")

    def _size(self):
        left, top, right, bottom = window_info(TOOL_TITLE)["window"]
        return right - left, bottom - top


class ActiveProfileOutOfRange(MainWindowCase):
    def test_block_with_profile_outside_0_to_4_is_kept_and_applied(self):
        # The first block comes through the start-up path; the others are loaded into the running
        # tool with 1255.
        monitor = tool = None
        applied = 0
        for value in (5, 77, -1):
            with self.subTest(f"currentProfile {value}"):
                block = with_flags(make_block(seed=70 + value, current_profile=value), 1)
                if monitor is None:
                    monitor, tool = self.start_main(block=block)
                    self.wait_selected_profiles([], f"profile-{value}.png")
                else:
                    # The profile buttons keep the mark of the last profile shown: the applied
                    # block tells that this one was taken (Apply is handled after the 1255).
                    path = self.unique_path("block", ".bin")
                    path.write_bytes(block)
                    monitor.load(path)
                    monitor.send(WM_MONITOR_RELOAD)

                applied += 1
                recorded = self.apply_and_record(monitor, applied)
                self.assertEqual(current_profile(recorded), value, "sent back unchanged")
                self.assertBlockEqual(recorded, with_flags(block, 0), "block applied")

                # The device state names no profile: nothing is copied, the window carries on.
                monitor.device_state(3, 1, expect=9)
                monitor.send(WM_MONITOR_RELOAD)
                applied += 1
                recorded = self.apply_and_record(monitor, applied)  # clicked after both: handled after them
                if applied == 2:
                    self.wait_selected_profiles([], f"profile-{value}-reloaded.png")
                self.assertBlockEqual(recorded, with_flags(block, 0), "block applied after 1257 and 1255")

                # A profile button makes the block sound again.
                press(self.program_folder, PROFILE_KEYS[1])
                self.wait_selected_profiles([1], f"profile-{value}-switched.png")
                applied += 1
                recorded = self.apply_and_record(monitor, applied)
                self.assertEqual(current_profile(recorded), 1)
                self.assertTrue(tool.running())


class SmallSection(MainWindowCase):
    def test_section_smaller_than_a_block_is_not_used(self):
        values = POINTER_CASES[0][1]
        for size in (1000, 79588):
            with self.case(f"{size} bytes"), pointer_registry(values):
                section = make_block(seed=80, current_profile=1)
                on_disk = with_flags(make_block(seed=81, current_profile=3), 1)
                monitor, tool = self.start_main(block=section, monitor_args=["--size", size], config=on_disk)
                self.wait_selected_profiles([3], f"small-section-{size}.png")

                path = config_data_path(self.program_folder)
                press(self.program_folder, APPLY)
                applied = wait_file_changed(path, on_disk)
                wait_apply_buttons(self.program_folder, enabled=True, timeout=30)

                self.assertBlockEqual(applied, with_flags(with_pointer_fields(on_disk, 3, values), 0),
                                      "Config.data: the file's block with the active profile's pointer settings")
                self.assertEqual(monitor.dump(self.unique_path("section", ".bin")), bytes(section[:size]),
                                 "the section is neither read into the tool nor written")
                self.assertEqual([m for m in monitor.messages() if m[0] == WM_SETTINGS_APPLIED],
                                 [(WM_SETTINGS_APPLIED, 0, 0)], "the monitor's window is still told")
                self.assertEqual(apply_buttons_enabled(self.program_folder), (1, 1))
                self.assertTrue(tool.running())


if __name__ == "__main__":
    unittest.main()
