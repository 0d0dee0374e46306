"""The monitor's input engine under real input: xdotool presses the mouse buttons and turns the
wheel over a recording test window while the engine runs, and the window reports exactly what
reached it. Each case gives a side button one function, presses it once and checks the whole
sequence the window received; a native click after it shows that nothing else came and nothing
is held down."""

import unittest

from harness import (MONITOR_TITLE, REAL_MONITOR_EXE, ROOT, TOOL_TITLE, WM_MONITOR_APPLY_DONE, WM_SETTINGS_APPLIED,
                     E2ETestCase, HarnessError, bin_dir, click, find_window, focus, post_message, reg_set,
                     run_program, section_read, section_write, set_i32, start_program, wait_for, wait_window,
                     window_info, winpath, _xdotool)
from input_support import (CURRENT_DPI_STAGE, HOST_EXE, HOST_PAUSE, HOST_RELOAD, HOST_TITLE, PROFILES, RECORDER_EXE,
                           RECORDER_TITLE, SENSITIVITY_X, SENSITIVITY_Y, X_BACK, X_FORWARD, XTest, button_offset,
                           factory_block, line_count, point_at, recorded_events, set_code, set_macro, test_tools_dir,
                           tools_built)

BACK, FORWARD = 3, 4
KEY_A = 0x04
SENTINEL = ["button down middle", "button up middle"]


@unittest.skipUnless(tools_built(), "the input test tools are not built (build/win/testtools)")
class InputEngineCase(E2ETestCase):
    """A recording window with the pointer over it, and the engine running on a block."""

    def setUp(self):
        super().setUp()
        self.recorder = self.start_tool_program(RECORDER_EXE, name="recorder")
        self.recorder.wait_output("ready")
        point_at(RECORDER_TITLE)
        # Keys go to Wine's active window: the recorder gets the X focus and a click, and a
        # probe key shows that keys reach it.
        focus(RECORDER_TITLE)
        _xdotool("click", 1)
        self.recorder.wait_output("button up left")
        _xdotool("key", "shift")
        self.recorder.wait_output("key up 0x10")
        self.block_path = self.unique_path("block", ".bin")
        self.host = None

    def start_tool_program(self, exe, *args, name=None):
        process = start_program(test_tools_dir() / exe, args, cwd=self.work, log_dir=self.logs, name=name,
                                marker=str(self.work))
        self.processes.append(process)
        return process

    def start_engine(self, block):
        self.block_path.write_bytes(bytes(block))
        self.host = self.start_tool_program(HOST_EXE, winpath(self.block_path), name="engine")
        self.host.wait_output("ready")

    def use_block(self, block):
        """Hands the engine a new block, as an apply does, and waits until it took it."""
        before = self.host.stdout().count("profile\n")
        self.block_path.write_bytes(bytes(block))
        post_message(HOST_TITLE, HOST_RELOAD)
        wait_for(lambda: self.host.stdout().count("profile\n") > before, what="the engine to take the block")

    def events_since(self, mark):
        return [text for _, text in recorded_events(self.recorder, mark)
                if not text.startswith("move") and not text.startswith("char")]

    def press(self, button, hold=None):
        """xdotool presses a mouse button (and releases it after `hold` when given)."""
        if hold is None:
            _xdotool("click", button)
        else:
            _xdotool("mousedown", button)
            hold()
            _xdotool("mouseup", button)

    def received(self, action, until=None):
        """Runs `action`, waits until the window received `until` (a list ending the expected
        sequence) and then a native middle click, and returns everything received before it."""
        mark = line_count(self.recorder)
        action()
        if until:
            try:
                wait_for(lambda: self._ends_with(self.events_since(mark), until), what="the window's input")
            except HarnessError:
                self.fail(f"the window received {self.events_since(mark)}, not {until}")
        _xdotool("click", 2)
        wait_for(lambda: self._ends_with(self.events_since(mark), SENTINEL), what="the native middle click")
        events = self.events_since(mark)
        return events[:-2]

    @staticmethod
    def _ends_with(events, tail):
        return any(events[i:i + len(tail)] == tail for i in range(len(events) - len(tail) + 1))

    def assert_balanced(self, events):
        """Every key and button that went down came up again."""
        held = {}
        for text in events:
            parts = text.split()
            if len(parts) >= 3 and parts[1] in ("down", "up"):
                key = (parts[0].replace("syskey", "key"), parts[2])
                held[key] = held.get(key, 0) + (1 if parts[1] == "down" else -1)
        self.assertEqual({k: v for k, v in held.items() if v}, {}, f"left held down: {events}")


def keys(*codes):
    """key down for each code in order, then key up in reverse."""
    return [f"key down 0x{c:02X}" for c in codes] + [f"key up 0x{c:02X}" for c in reversed(codes)]


class ButtonFunctionsOnASideButton(InputEngineCase):
    def test_each_group_of_codes_on_the_forward_button(self):
        self.start_engine(factory_block())
        cases = [
            # (name, code, modifiers, key, expected sequence)
            ("key combination Ctrl+Shift+K", 5, 0x03, 0x0E,
             ["key down 0x11", "key down 0x10", "key down 0x4B", "key up 0x4B", "key up 0x10", "key up 0x11"]),
            ("key combination Win+F5", 5, 0x08, 0x3E, keys(0x5B, 0x74)[:2] + ["key up 0x74", "key up 0x5B"]),
            ("right click", 2, 0, 0, ["button down right", "button up right"]),
            ("left click", 1, 0, 0, ["button down left", "button up left"]),
            ("back", 7, 0, 0, ["button down back", "button up back"]),
            ("double click", 4, 0, 0, ["button down left", "button up left"] * 2),
            ("triple click", 23, 0, 0, ["button down left", "button up left"] * 3),
            ("burst fire", 22, 0, 0, ["button down left", "button up left"] * 3),
            ("scroll up", 9, 0, 0, ["wheel 120"]),
            ("scroll down", 10, 0, 0, ["wheel -120"]),
            ("scroll left", 11, 0, 0, ["hwheel -120"]),
            ("scroll right", 12, 0, 0, ["hwheel 120"]),
            ("play / pause", 25, 0, 0, keys(0xB3)),
            ("volume up", 29, 0, 0, keys(0xAF)),
            ("browser back", 36, 0, 0, keys(0xA6)),
            ("copy", 65, 0, 0, keys(0x11, 0x43)),
            ("select all", 69, 0, 0, keys(0x11, 0x41)),
            ("disabled", 6, 0, 0, []),
            ("lighting", 48, 0, 0, []),
            ("polling rate", 43, 0, 0, []),
            ("no function", 60, 0, 0, []),
        ]
        for name, code, modifiers, key, expected in cases:
            with self.subTest(name):
                block = factory_block()
                set_code(block, FORWARD, code, modifiers, key)
                self.use_block(block)
                events = self.received(lambda: self.press(X_FORWARD), expected or None)
                self.assertEqual(events, expected)
                self.assert_balanced(events)

    def test_a_button_on_its_own_function_reaches_the_window_itself(self):
        self.start_engine(factory_block())
        for name, button, expected in [("back", X_BACK, ["button down back", "button up back"]),
                                       ("forward", X_FORWARD, ["button down forward", "button up forward"]),
                                       ("right", 3, ["button down right", "button up right"]),
                                       ("wheel up", 4, ["wheel 120"]),
                                       ("wheel down", 5, ["wheel -120"])]:
            with self.subTest(name):
                self.assertEqual(self.received(lambda: self.press(button), expected), expected)

    def test_held_click_on_another_button_follows_it(self):
        block = factory_block()
        set_code(block, BACK, 2)
        self.start_engine(block)
        mark = line_count(self.recorder)
        events = self.received(lambda: self.press(X_BACK, hold=lambda: wait_for(
            lambda: "button down right" in self.events_since(mark), what="the right button down")),
            ["button up right"])
        self.assertEqual(events, ["button down right", "button up right"])

    def test_fire_key_clicks_while_held_and_stops_with_the_button_up(self):
        block = factory_block()
        set_code(block, FORWARD, 21)
        self.start_engine(block)
        mark = line_count(self.recorder)
        self.press(X_FORWARD, hold=lambda: wait_for(
            lambda: self.events_since(mark).count("button up left") >= 3, what="three clicks"))
        # A native middle click once the button is up (clicks the player sent before it took the
        # release may still come in between), then another one, before which nothing may come.
        _xdotool("click", 2)
        wait_for(lambda: "button up middle" in self.events_since(mark), what="the native middle click")
        self.assertEqual(self.received(lambda: None), [], "no click after the button came up")
        events = [e for e in self.events_since(mark) if "left" in e]
        self.assertGreaterEqual(len(events), 6)
        self.assertEqual(events, ["button down left", "button up left"] * (len(events) // 2))
        self.assertEqual(self.received(lambda: None), [], "no click after the button came up")

    def test_wheel_carries_functions_too(self):
        block = factory_block()
        set_code(block, 18, 5, 0x01, KEY_A)  # wheel up: Ctrl+A
        set_code(block, 19, 7)  # wheel down: back
        self.start_engine(block)
        self.assertEqual(self.received(lambda: self.press(4), keys(0x11, 0x41)), keys(0x11, 0x41))
        self.assertEqual(self.received(lambda: self.press(5), ["button up back"]),
                         ["button down back", "button up back"])

    def test_left_button_stays_a_left_click_whatever_the_block_says(self):
        block = factory_block()
        set_code(block, 0, 5, 0x01, KEY_A)  # no record 0..4 keeps code 1
        self.start_engine(block)
        expected = ["button down left", "button up left"]
        self.assertEqual(self.received(lambda: self.press(1), expected), expected)

    def test_requests_reach_the_monitor(self):
        block = factory_block()
        set_code(block, FORWARD, 19)  # next profile
        set_code(block, BACK, 13)  # DPI cycle
        self.start_engine(block)
        self.assertEqual(self.received(lambda: self.press(X_FORWARD)), [])
        self.host.wait_output("request 5")
        self.press(X_BACK)
        self.host.wait_output("request 1")


class MacrosInEachPlayMode(InputEngineCase):
    EVENTS = [(KEY_A, 1, 40), (KEY_A, 2, 40)]

    def key_downs(self, mark):
        return self.events_since(mark).count("key down 0x41")

    def test_count_mode_plays_the_set_number_of_times(self):
        block = factory_block()
        set_macro(block, FORWARD, self.EVENTS + [(0x05, 1, 0), (0x05, 2, 10)], mode=0, repeat=3)
        self.start_engine(block)
        once = ["key down 0x41", "key up 0x41", "key down 0x42", "key up 0x42"]
        events = self.received(lambda: self.press(X_FORWARD), once * 3)
        self.assertEqual(events, once * 3)

    def settled(self, mark):
        """Once the button that stops the macro was pressed or let go: a native click, which
        reaches the engine's hook after that button did, then the macro letting go of A (the
        player answers the button on its own thread, so the release of a key it held at that
        moment may reach the window after the click), then another native click before which
        nothing may come. Returns what the window received since `mark` without the clicks."""
        self.received(lambda: None)
        wait_for(lambda: self.key_downs(mark) == self.events_since(mark).count("key up 0x41"),
                 what="the macro to let go of A")
        events = self.events_since(mark)
        first = next(i for i in range(len(events) - 1) if events[i:i + 2] == SENTINEL)
        self.assertIn(events[first + 2:], ([], ["key up 0x41"]),
                      f"after the button only the release of a held key: {events}")
        self.assertEqual(self.received(lambda: None), [], "nothing plays on")
        return events[:first] + events[first + 2:]

    def test_while_held_mode_repeats_until_the_button_comes_up(self):
        block = factory_block()
        set_macro(block, FORWARD, self.EVENTS, mode=1, repeat=1)
        self.start_engine(block)
        mark = line_count(self.recorder)
        self.press(X_FORWARD, hold=lambda: wait_for(lambda: self.key_downs(mark) >= 3, what="three passes"))
        events = self.settled(mark)
        self.assertGreaterEqual(events.count("key down 0x41"), 3)
        self.assertEqual(events, ["key down 0x41", "key up 0x41"] * (len(events) // 2))

    def test_toggle_mode_starts_on_one_press_and_stops_on_the_next(self):
        block = factory_block()
        set_macro(block, FORWARD, self.EVENTS, mode=2, repeat=1)
        self.start_engine(block)
        mark = line_count(self.recorder)
        self.press(X_FORWARD)
        wait_for(lambda: self.key_downs(mark) >= 3, what="three passes")
        self.press(X_FORWARD)
        events = self.settled(mark)
        self.assertEqual(events, ["key down 0x41", "key up 0x41"] * (len(events) // 2))

    def test_stop_macro_stops_a_playing_macro(self):
        block = factory_block()
        set_macro(block, FORWARD, self.EVENTS, mode=2, repeat=1)
        set_code(block, BACK, 17)
        self.start_engine(block)
        mark = line_count(self.recorder)
        self.press(X_FORWARD)
        wait_for(lambda: self.key_downs(mark) >= 2, what="two passes")
        self.press(X_BACK)
        events = self.settled(mark)
        self.assertEqual(events, ["key down 0x41", "key up 0x41"] * (len(events) // 2))


class HeldKeysAreReleased(InputEngineCase):
    """A macro that holds A down for a minute: every way out releases it at once."""

    def start_holding(self):
        block = factory_block()
        set_macro(block, FORWARD, [(KEY_A, 1, 60000), (KEY_A, 2, 0)], mode=0, repeat=1)
        self.start_engine(block)
        self.mark = line_count(self.recorder)
        self.press(X_FORWARD)
        wait_for(lambda: "key down 0x41" in self.events_since(self.mark), what="A held down by the macro")
        return block

    def assert_released(self):
        wait_for(lambda: "key up 0x41" in self.events_since(self.mark), what="A released")
        self.assertEqual(self.events_since(self.mark).count("key up 0x41"), 1)

    def test_exit_releases(self):
        self.start_holding()
        post_message(HOST_TITLE, 0x0010)  # WM_CLOSE
        self.assertEqual(self.host.wait(), 0)
        self.assert_released()

    def test_pause_releases_and_buttons_act_as_the_system_makes_them(self):
        self.start_holding()
        post_message(HOST_TITLE, HOST_PAUSE, 1)
        self.assert_released()
        expected = ["button down forward", "button up forward"]
        self.assertEqual(self.received(lambda: self.press(X_FORWARD), expected), expected)

    def test_a_changed_record_stops_its_macro(self):
        block = self.start_holding()
        set_code(block, FORWARD, 8)
        self.use_block(block)
        self.assert_released()


class PointerMotion(InputEngineCase):
    """The DPI stage and the sensitivities scale relative moves; the pointer is placed absolutely,
    and the X pointer follows it under Wine. Moves of less than a pixel (carried, tested without
    windows) are left out here, and so is sniper mode (its factor is tested without windows): under
    Wine the X pointer moves on by itself when the engine holds a move back, so a move that comes
    while the factor changes can be counted twice."""

    def pointer(self):
        _, out = _xdotool("getmouselocation", "--shell")
        values = dict(line.split("=") for line in out.split())
        return int(values["X"]), int(values["Y"])

    def assert_arrives(self, expected):
        try:
            wait_for(lambda: self.pointer() == expected, timeout=5, what=f"the pointer at {expected}")
        except HarnessError:
            self.fail(f"the pointer went to {self.pointer()}, not {expected}")

    def sync_pointer(self, xtest):
        """One move at the factory stage, which the engine does not scale: Wine's pointer and the
        X pointer agree from here on."""
        self.move(xtest, 1, 1, 1, 120, 120)

    def move(self, xtest, dx, dy, times, factor_x, factor_y):
        """Moves the X pointer by (dx, dy) `times` times and checks where the pointer lands after
        each move: the engine's factor (numerator over 120) with the remainders carried. Each move
        waits for the one before: under Wine the X pointer moves on its own while the engine
        places the Windows pointer, so a move that comes before the last placing is done would be
        counted twice (on Windows the pointer stays where the engine put it)."""
        x, y = start = self.pointer()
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
                self.assert_arrives((x, y))
        return start, (x, y)

    def test_stage_and_sensitivity_scale_relative_moves(self):
        xtest = XTest()
        self.addCleanup(xtest.close)
        self.start_engine(factory_block())
        self.sync_pointer(xtest)
        cases = [
            # (name, stage, sensitivity x, y, step, count, expected total x, y)
            ("1200 DPI moves as the system does", 1, 10, 10, 10, 4, 40, 40),
            ("2400 DPI doubles", 2, 10, 10, 10, 4, 80, 80),
            ("4800 DPI", 3, 10, 10, 5, 4, 80, 80),
            ("600 DPI halves", 0, 10, 10, 10, 4, 20, 20),
            ("sensitivities scale each axis", 1, 15, 5, 10, 4, 60, 20),
        ]
        values = [6, 12, 24, 48]
        for name, stage, sens_x, sens_y, step, count, total_x, total_y in cases:
            with self.subTest(name):
                block = factory_block()
                set_i32(block, PROFILES + CURRENT_DPI_STAGE, stage)
                set_i32(block, PROFILES + SENSITIVITY_X, sens_x)
                set_i32(block, PROFILES + SENSITIVITY_Y, sens_y)
                self.use_block(block)
                factor_x, factor_y = values[stage] * sens_x, values[stage] * sens_y
                start, end = self.move(xtest, step, step, count, factor_x, factor_y)
                self.assertEqual((end[0] - start[0], end[1] - start[1]), (total_x, total_y))
                self.move(xtest, -step, -step, count, factor_x, factor_y)

    def first_move(self, xtest, dx, dy):
        """A scaled move whose size is not checked (Wine's pointer and the X pointer may disagree
        before it); it ends when the engine has placed the pointer, not when the X pointer took
        the move by itself."""
        before = self.pointer()
        xtest.move_by(dx, dy)
        unplaced = {before, (before[0] + dx, before[1] + dy)}
        wait_for(lambda: self.pointer() not in unplaced, what="the engine to place the pointer")

    def test_dpi_cycle_changes_the_scale(self):
        xtest = XTest()
        self.addCleanup(xtest.close)
        block = factory_block()
        set_code(block, FORWARD, 13)  # DPI cycle: 1200 -> 2400
        self.start_engine(block)
        self.sync_pointer(xtest)
        self.press(X_FORWARD)
        self.host.wait_output("stage 2")
        self.first_move(xtest, 10, 0)
        start, end = self.move(xtest, 10, 0, 3, 240, 240)
        self.assertEqual(end[0] - start[0], 60)


def resident_monitor_built():
    """The resident monitor is built from its sources (not a stale program of an older build)."""
    return (ROOT / "src" / "monitor" / "ResidentMonitor.cpp").is_file() and (bin_dir() / REAL_MONITOR_EXE).is_file()


def keep_pointer_settings(case):
    """The monitor makes the active profile's pointer settings the system's; the prefix gets its
    own back after the test, however the monitor ended."""
    from test_resident_monitor import POINTER_VALUES, pointer_registry
    saved = pointer_registry()

    def restore():
        for key, name in POINTER_VALUES:
            if saved[name] is not None:
                reg_set(key, name, saved[name])
    case.addCleanup(restore)


@unittest.skipUnless(tools_built() and resident_monitor_built(), "the resident monitor is not built")
class ResidentMonitorInput(InputEngineCase):
    """The engine inside the real monitor, given its blocks as the tool gives them: the block into
    the section under the mutex, then 1224."""

    def setUp(self):
        super().setUp()
        keep_pointer_settings(self)

    def start_monitor_with(self, block):
        self.tool = self.start_fake_tool()
        self.monitor = self.start(REAL_MONITOR_EXE, name="resident monitor")
        wait_window(MONITOR_TITLE, visible=False)
        self.apply(block)

    def apply(self, block):
        answered = len([m for m in self.tool.messages() if m[0] == WM_MONITOR_APPLY_DONE])
        path = self.unique_path("apply", ".bin")
        path.write_bytes(bytes(block))
        section_write(path)
        post_message(MONITOR_TITLE, WM_SETTINGS_APPLIED)
        self.tool.wait_message(WM_MONITOR_APPLY_DONE, count=answered + 1)

    def test_an_applied_key_combination_reaches_the_focused_window(self):
        block = factory_block()
        set_code(block, FORWARD, 5, 0x03, 0x0E)  # Ctrl+Shift+K
        self.start_monitor_with(block)
        expected = keys(0x11, 0x10, 0x4B)
        self.assertEqual(self.received(lambda: self.press(X_FORWARD), expected), expected)
        # The next apply gives the button back its own function.
        self.apply(factory_block())
        expected = ["button down forward", "button up forward"]
        self.assertEqual(self.received(lambda: self.press(X_FORWARD), expected), expected)

    def test_exit_releases_a_key_held_by_a_macro(self):
        block = factory_block()
        set_macro(block, FORWARD, [(KEY_A, 1, 60000), (KEY_A, 2, 0)], mode=0, repeat=1)
        self.start_monitor_with(block)
        mark = line_count(self.recorder)
        self.press(X_FORWARD)
        wait_for(lambda: "key down 0x41" in self.events_since(mark), what="A held down by the macro")
        self.assertEqual(run_program(self.program_folder / REAL_MONITOR_EXE, ["--exit"])[0], 0)
        wait_for(lambda: "key up 0x41" in self.events_since(mark), what="A released")
        self.monitor.wait()


@unittest.skipUnless(tools_built() and resident_monitor_built(), "the resident monitor is not built")
class ResidentMonitorJourney(E2ETestCase):
    def setUp(self):
        super().setUp()
        keep_pointer_settings(self)

    def test_forward_gets_ctrl_shift_k_through_the_tools_dialogs_and_types_it(self):
        # The basic page's dialog steps of its own tests (menus picked with clicks, the shortcut
        # dialog's keys); imported here so that its tests are not collected twice.
        from mainwindow_support import APPLY, park_pointer
        from test_basic_page import main_point
        from test_basic_page_dialogs import SHORTCUT_TITLE, BasicPageDialogs, key

        self.start(REAL_MONITOR_EXE, name="resident monitor")
        wait_window(MONITOR_TITLE, visible=False)
        park_pointer()
        self.start_tool()
        dialogs = BasicPageDialogs("test_a_side_button_gets_ctrl_alt_k_from_the_shortcut_dialog")
        dialogs.program_folder = self.program_folder
        menu = dialogs.open_function_menu(FORWARD)
        dialogs.choose_in_menu(menu, 1017)  # "Key Combination..."
        wait_for(lambda: (find_window(SHORTCUT_TITLE) or {}).get("visible"), 15, "the shortcut dialog", 0.1)
        click(SHORTCUT_TITLE, *dialogs.shortcut_point(5))  # Ctrl
        click(SHORTCUT_TITLE, *dialogs.shortcut_point(6))  # Shift
        focus(SHORTCUT_TITLE)
        empty = dialogs.key_field_pixels()
        key("k")
        wait_for(lambda: dialogs.key_field_pixels() != empty, 10, "the key field to show the key", 0.1)
        click(SHORTCUT_TITLE, *dialogs.shortcut_point(1))  # OK
        wait_for(lambda: window_info(TOOL_TITLE)["enabled"], 10, "the main window to take input again", 0.1)
        click(TOOL_TITLE, *main_point(self.program_folder, APPLY))
        record = button_offset(0, FORWARD)
        wait_for(lambda: section_read(self.unique_path("section", ".bin"))[record + 1:record + 4] ==
                 bytes([5, 0x03, 0x0E]), what="the monitor to hold Ctrl+Shift+K on the forward button")

        recorder = start_program(test_tools_dir() / RECORDER_EXE, (), cwd=self.work, log_dir=self.logs,
                                 name="recorder", marker=str(self.work))
        self.processes.append(recorder)
        recorder.wait_output("ready")
        point_at(RECORDER_TITLE)
        focus(RECORDER_TITLE)
        _xdotool("click", 1)
        recorder.wait_output("button up left")
        mark = line_count(recorder)
        _xdotool("click", X_FORWARD)
        expected = keys(0x11, 0x10, 0x4B)

        def typed():
            return [text for _, text in recorded_events(recorder, mark) if text.startswith("key")]
        try:
            wait_for(lambda: typed() == expected, what="Ctrl+Shift+K at the recorder")
        except HarnessError:
            self.fail(f"the recorder received {typed()}, not {expected}")


if __name__ == "__main__":
    unittest.main()
