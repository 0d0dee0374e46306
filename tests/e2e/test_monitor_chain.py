"""The resident monitor under real input, with the real tool beside it where the tool has something
to show: a mouse button that steps the DPI stage or the profile goes through the monitor (1257,
1254) to the tool, which marks the new stage or profile, and the pointer then moves at the new
stage and the system holds the new profile's pointer settings; sniper mode while its button is
held; everything the monitor holds let go when the session is locked or switched away; the notice
a profile or stage button shows.

xdotool presses the buttons over a recording window (tests/tools/inputrecorder) placed below the
tool's window, so that the tool's page stays in view for the screenshots that read it."""

import unittest
from pathlib import Path

import test_monitor_input as engine_tests
from harness import (CURRENT_DPI_STAGE, CURRENT_PROFILE, MONITOR_TITLE, WM_SETTINGS_APPLIED, WMSG_EXE, HarnessError,
                     artifact_path, focus, get_i32, load_image, post_message, profile_offset, read_ini, run_program,
                     screenshot_window_image, section_read, section_write, set_i32, skin_pos, start_program,
                     tools_dir, wait_for, wait_shown, _xdotool)
from input_support import (DPI_ENABLED, DPI_VALUES, RECORDER_EXE, RECORDER_TITLE, SENSITIVITY_X, SENSITIVITY_Y,
                           X_BACK, X_FORWARD, XTest, button_offset, line_count, monitor_notice, point_at,
                           pointer_location, recorded_events, set_macro, settle_pointer, test_tools_dir, tools_built,
                           walk_pointer)
from mainwindow_support import (APPLY, MAIN_INI, PAGE_AREA, MainWindowCase, park_pointer, press, wait_apply_buttons,
                                wait_started)

BACK, FORWARD, MIDDLE = 3, 4, 2
X_MIDDLE = 2
# Function codes.
RIGHT_CLICK = 2
DPI_CYCLE, DPI_UP = 13, 14
PROFILE_CYCLE, PROFILE_NEXT, PROFILE_PREVIOUS = 18, 19, 20
FIRE_KEY = 21
SENSITIVITY_UP, SENSITIVITY_DOWN = 44, 46
SNIPER = 24
KEY_A = 0x04

ALL_CHANGED = 83568
# Pointer fields of a profile record.
DOUBLE_CLICK_LEVEL = 1500
WHEEL_LINES = 1504
WHEEL_BY_PAGE = 1508
POINTER_SPEED_LEVEL = 1512
ENHANCE_PRECISION = 1520

# The recorder's place: below the tool's window (which opens at 0, 0).
RECORDER_AT = (100, 620)

WM_COMMAND = 0x0111
COMMAND_PROFILE_FIRST = 0x100  # + profile index: the tray menu's profile entries
WM_WTSSESSION_CHANGE = 0x02B1
WTS_CONSOLE_DISCONNECT = 0x2
WTS_REMOTE_DISCONNECT = 0x4
WTS_SESSION_LOGOFF = 0x6
WTS_SESSION_LOCK = 0x7


def built():
    return tools_built() and engine_tests.resident_monitor_built()


def system_pointer_settings():
    """The pointer settings as a new program of the session gets them from the system."""
    code, out = run_program(tools_dir() / WMSG_EXE, ["pointer"])
    if code != 0:
        raise HarnessError(f"wmsg pointer: exit {code}")
    values = {name: int(value) for name, value in (item.split("=") for item in out.split())}
    # One screen per wheel notch: Wine keeps WHEEL_PAGESCROLL as the unsigned text "4294967295"
    # (Windows: "-1") and a new process reads that text back through a signed 32-bit parse.
    if values["wheel"] == 0x7FFFFFFF:
        values["wheel"] = -1
    return values


def expected_pointer_settings(speed_level, double_click_level, wheel_lines, by_page, precision):
    """What the system holds for a profile's pointer fields (the monitor's conversions)."""
    return {"speed": 1 if speed_level == 1 else 2 * (speed_level - 1),
            "threshold1": 6 if precision else 0, "threshold2": 10 if precision else 0,
            "acceleration": 1 if precision else 0,
            "wheel": -1 if by_page else wheel_lines,
            "doubleclick": 900 - 70 * double_click_level}


class StageMarks:
    """The basic page's DPI stages as the page shows them, read as the device-state tests read
    them (which stages take input, whose switch is held, which select and colour buttons are
    drawn marked)."""

    def __init__(self, program_folder):
        # Imported here so that the device-state tests are not collected twice.
        from test_basic_page_device_state import PAGE_INI, SHOWN_STAGES, DeviceState
        self.shown_stages = SHOWN_STAGES
        self.page = DeviceState("test_switched_off_stages_show_disabled_and_the_marks_follow_the_device")
        self.page.program_folder = program_folder
        skins = Path(program_folder) / "skins"
        ini = read_ini(skins / PAGE_INI)["screen"]
        self.page.normal_image = load_image(skins / ini["normal"])
        self.page.down_image = load_image(skins / ini["down"])
        area = skin_pos(program_folder, MAIN_INI, PAGE_AREA)
        self.page.origin = area["left"], area["top"]

    def wait_stage(self, enabled, stage, what):
        expected = {"enabled stages": list(enabled[:self.shown_stages]), "held switch": [stage],
                    "stage marks": [s == stage for s in range(self.shown_stages)],
                    "colour marks": [s == stage for s in range(self.shown_stages)]}

        def look():
            shown = self.page.shown()
            return {name: shown[name] for name in expected}
        wait_shown(look, expected, 15, what)


class MonitorChainCase(MainWindowCase):
    """The real monitor started on a block of the test's, the tool beside it when wanted, and the
    recording window with the pointer resting over it."""

    received = engine_tests.InputEngineCase.received
    events_since = engine_tests.InputEngineCase.events_since
    _ends_with = staticmethod(engine_tests.InputEngineCase._ends_with)
    assert_balanced = engine_tests.InputEngineCase.assert_balanced
    press = engine_tests.InputEngineCase.press

    def setUp(self):
        super().setUp()
        engine_tests.keep_pointer_settings(self)

    def start_monitor_with(self, edit):
        """Starts the monitor, hands it its own factory block changed by `edit(block)` as an apply
        does (the block into the section, 1224) and waits until it took it (it clears
        `allChanged`); returns the block."""
        self.monitor = self.start_real_monitor()
        block = bytearray(section_read(self.unique_path("factory", ".bin")))
        edit(block)
        block[ALL_CHANGED] = 1
        path = self.unique_path("apply", ".bin")
        path.write_bytes(bytes(block))
        section_write(path)
        post_message(MONITOR_TITLE, WM_SETTINGS_APPLIED)
        wait_for(lambda: section_read(self.unique_path("section", ".bin"))[ALL_CHANGED] == 0,
                 what="the monitor to take the block")
        block[ALL_CHANGED] = 0
        return block

    def monitor_block(self):
        return section_read(self.unique_path("section", ".bin"))

    def start_tool_beside(self):
        park_pointer()
        self.start_tool()
        wait_started(self.program_folder)

    def start_recorder(self, moves=False):
        """The recording window below the tool, active, with the pointer resting over it; with
        moves, it records the pointer's moves too."""
        args = ["--at", *RECORDER_AT] + (["--moves"] if moves else [])
        self.recorder = start_program(test_tools_dir() / RECORDER_EXE, [str(a) for a in args], cwd=self.work,
                                      log_dir=self.logs, name="recorder", marker=str(self.work))
        self.processes.append(self.recorder)
        self.recorder.wait_output("ready")
        point_at(RECORDER_TITLE)
        focus(RECORDER_TITLE)
        _xdotool("click", 1)
        self.recorder.wait_output("button up left")
        _xdotool("key", "shift")
        self.recorder.wait_output("key up 0x10")


def set_button(block, profile, button, code):
    block[button_offset(profile, button, 1)] = code
    block[button_offset(profile, button, 2)] = 0
    block[button_offset(profile, button, 3)] = 0


@unittest.skipUnless(built(), "the resident monitor or the input test tools are not built")
class DpiStageButtons(MonitorChainCase):
    def test_a_stage_button_moves_the_tools_stage_mark_and_the_pointer_moves_at_that_stage(self):
        enabled = [1, 1, 1, 0, 0, 0, 0, 0]  # 800, 1200, 2400; stages 4 and 5 switched off

        def edit(block):
            block[profile_offset(0, DPI_ENABLED):profile_offset(0, DPI_ENABLED) + 8] = bytes(enabled)
            set_i32(block, profile_offset(0, CURRENT_DPI_STAGE), 1)
            set_i32(block, profile_offset(0, SENSITIVITY_X), 10)
            set_i32(block, profile_offset(0, SENSITIVITY_Y), 10)
            set_button(block, 0, FORWARD, DPI_CYCLE)
            set_button(block, 0, BACK, DPI_UP)
        block = self.start_monitor_with(edit)
        values = [get_i32(block, profile_offset(0, DPI_VALUES + 4 * s)) for s in range(8)]
        self.assertEqual(values[1], 12, "the factory's active stage is the engine's reference")
        self.start_tool_beside()
        marks = StageMarks(self.program_folder)
        marks.wait_stage(enabled, 1, "stage 2 marked at start")
        self.start_recorder()
        xtest = XTest()
        self.addCleanup(xtest.close)
        # At the reference stage the pointer moves as the X pointer does: from here on the two agree.
        walk_pointer(xtest, 1, 1, 1, 120, 120)

        mark = line_count(self.recorder)
        steps = [("DPI cycle: 2 -> 3", X_FORWARD, 2), ("DPI cycle wraps past the switched-off stages: 3 -> 1",
                                                        X_FORWARD, 0),
                 ("DPI up: 1 -> 2", X_BACK, 1), ("DPI up: 2 -> 3", X_BACK, 2)]
        for name, button, stage in steps:
            with self.subTest(name):
                self.press(button)
                wait_for(lambda: get_i32(self.monitor_block(), profile_offset(0, CURRENT_DPI_STAGE)) == stage,
                         what=f"stage {stage + 1} in the monitor's block")
                marks.wait_stage(enabled, stage, f"the tool's page marking stage {stage + 1}")
        self.assertEqual(self.received(lambda: None), [], "the stage buttons reach no window")

        # 2,400 DPI against the reference of 1,200: twice the move.
        factor = values[2] * 10
        settle_pointer(xtest, 10, 0)
        start, end = walk_pointer(xtest, 10, 0, 3, factor, factor)
        self.assertEqual(end[0] - start[0], 60)
        start, end = walk_pointer(xtest, 0, -5, 3, factor, factor)
        self.assertEqual(end[1] - start[1], -30)
        self.assertEqual(self.events_since(mark), engine_tests.SENTINEL, "nothing else reached the window")


@unittest.skipUnless(built(), "the resident monitor or the input test tools are not built")
class ProfileButtons(MonitorChainCase):
    # Each profile's pointer fields: speed level, double-click level, wheel lines, one screen per
    # notch, enhanced precision.
    POINTER = {0: (6, 6, 3, 0, 0), 1: (3, 2, 9, 0, 1), 2: (9, 4, 5, 0, 0), 3: (11, 8, 1, 0, 1),
               4: (1, 1, 3, 1, 0)}

    def test_a_profile_button_switches_the_tools_profile_and_the_systems_pointer_settings(self):
        def edit(block):
            set_i32(block, CURRENT_PROFILE, 0)
            for profile, fields in self.POINTER.items():
                for field, value in zip((POINTER_SPEED_LEVEL, DOUBLE_CLICK_LEVEL, WHEEL_LINES, WHEEL_BY_PAGE,
                                         ENHANCE_PRECISION), fields):
                    set_i32(block, profile_offset(profile, field), value)
                set_button(block, profile, FORWARD, PROFILE_NEXT)
                set_button(block, profile, BACK, PROFILE_PREVIOUS)
                set_button(block, profile, MIDDLE, PROFILE_CYCLE)
        self.start_monitor_with(edit)
        wait_for(lambda: system_pointer_settings() == expected_pointer_settings(*self.POINTER[0]),
                 what="profile 1's pointer settings in the system")
        self.start_tool_beside()
        self.wait_selected_profiles([0], "monitor-chain-profile.png")
        self.start_recorder()

        mark = line_count(self.recorder)
        steps = [("next: 1 -> 2", X_FORWARD, 1), ("previous: 2 -> 1", X_BACK, 0),
                 ("previous wraps: 1 -> 5", X_BACK, 4), ("cycle wraps: 5 -> 1", X_MIDDLE, 0),
                 ("the new profile's own button, next: 1 -> 2", X_FORWARD, 1)]
        for name, button, profile in steps:
            with self.subTest(name):
                self.press(button)
                # The wait covers the monitor's switch as well as the tool's repaint.
                self.wait_selected_profiles([profile], "monitor-chain-profile.png", timeout=20)
                self.assertEqual(get_i32(self.monitor_block(), CURRENT_PROFILE), profile)
                expected = expected_pointer_settings(*self.POINTER[profile])
                seen = []
                try:
                    wait_for(lambda: seen.append(system_pointer_settings()) or seen[-1] == expected,
                             what=f"profile {profile + 1}'s pointer settings in the system")
                except HarnessError:
                    self.fail(f"the system holds {seen[-1]}, not {expected}")
        self.assertEqual(self.events_since(mark), [], "the profile buttons reach no window")


@unittest.skipUnless(built(), "the resident monitor or the input test tools are not built")
class SensitivityButtons(MonitorChainCase):
    def test_sensitivity_buttons_scale_the_pointer_and_an_apply_in_the_tool_keeps_what_they_set(self):
        # 1,000 DPI at sensitivity 10 moves the pointer at 10/12 of the system's motion; two steps
        # up (sensitivity 12) give the system's own, where xdotool's clicks land where they aim.
        def edit(block):
            set_i32(block, profile_offset(0, DPI_VALUES + 4), 10)
            set_i32(block, profile_offset(0, CURRENT_DPI_STAGE), 1)
            set_i32(block, profile_offset(0, SENSITIVITY_X), 10)
            set_i32(block, profile_offset(0, SENSITIVITY_Y), 10)
            set_button(block, 0, FORWARD, SENSITIVITY_UP)
            set_button(block, 0, BACK, SENSITIVITY_DOWN)

        def sensitivities():
            block = self.monitor_block()
            return (get_i32(block, profile_offset(0, SENSITIVITY_X)), get_i32(block, profile_offset(0, SENSITIVITY_Y)))
        # The pointer rests over the window before the motion is scaled (the engine scales
        # xdotool's jumps too); the tool opens above it without moving it.
        self.start_recorder()
        self.start_monitor_with(edit)
        self.start_tool()
        wait_started(self.program_folder)
        xtest = XTest()
        self.addCleanup(xtest.close)
        mark = line_count(self.recorder)
        settle_pointer(xtest, 12, 0)
        start, end = walk_pointer(xtest, 12, 0, 3, 100, 100)
        self.assertEqual(end[0] - start[0], 30, "1,000 DPI at sensitivity 10")
        for expected in (11, 12):
            self.press(X_FORWARD)
            wait_for(lambda: sensitivities() == (expected, expected), what=f"sensitivity {expected} in the block")
        start, end = walk_pointer(xtest, 10, 0, 3, 120, 120)
        self.assertEqual(end[0] - start[0], 30, "sensitivity 12 at 1,000 DPI moves as the system does")
        self.assertEqual(self.events_since(mark), [], "the sensitivity buttons reach no window")

        # The tool took the block the monitor changed (1254): its Apply sends sensitivity 12 back,
        # not the 10 it started with.
        press(self.program_folder, APPLY)
        wait_apply_buttons(self.program_folder, enabled=True, timeout=30)
        self.assertEqual(sensitivities(), (12, 12), "the tool's Apply keeps what the buttons set")
        start, end = walk_pointer(xtest, 10, 0, 3, 120, 120)
        self.assertEqual(end[0] - start[0], 30)

        # One step down, over the tool's window: 11/12 of the system's motion.
        self.press(X_BACK)
        wait_for(lambda: sensitivities() == (11, 11), what="sensitivity 11 in the block")
        settle_pointer(xtest, -12, 0)
        start, end = walk_pointer(xtest, -12, 0, 3, 110, 110)
        self.assertEqual(end[0] - start[0], -33)


@unittest.skipUnless(built(), "the resident monitor or the input test tools are not built")
class SniperButton(MonitorChainCase):
    """While a button is held Wine does not move the X pointer to where the engine places the
    pointer (it cannot take the pointer grab that the X server gives the held button's window), so
    only the first move while the sniper button is held is seen as the engine made it: the
    recording window receives the pointer there. Later moves while held mix the X pointer's place
    with the engine's (on Windows the pointer stays where the engine put it)."""

    def test_sniper_moves_at_the_lowest_stage_while_held_and_lets_go_with_the_button(self):
        # Stages 600, 1200 and 2400 DPI, 2400 active; the x axis at twice the sensitivity.
        def edit(block):
            for stage, value in enumerate([6, 12, 24, 0, 0, 0, 0, 0]):
                block[profile_offset(0, DPI_ENABLED + stage)] = 1 if value else 0
                set_i32(block, profile_offset(0, DPI_VALUES + 4 * stage), value)
            set_i32(block, profile_offset(0, CURRENT_DPI_STAGE), 2)
            set_i32(block, profile_offset(0, SENSITIVITY_X), 20)
            set_i32(block, profile_offset(0, SENSITIVITY_Y), 10)
            set_button(block, 0, FORWARD, SNIPER)
        # The pointer is put over the window before the motion is scaled: the engine scales every
        # move the hook sees, xdotool's jumps too.
        self.start_recorder(moves=True)
        self.start_monitor_with(edit)
        xtest = XTest()
        self.addCleanup(xtest.close)
        self.addCleanup(xtest.button, X_FORWARD, False)  # a failed step leaves no button down
        mark = line_count(self.recorder)
        stage_x, stage_y = 24 * 20, 24 * 10  # 2400 DPI, over 120
        sniper_x, sniper_y = 6 * 20, 6 * 10  # 600 DPI
        # The moves at 2400 DPI go right and down, then back, then right again: the pointer stays
        # over the window with few moves (each is one more chance for a loaded machine to make
        # Wine count a move twice).
        for phase, name in enumerate(("2400 DPI before", "600 DPI while sniper is held",
                                      "2400 DPI again once it is let go", "sniper held a second time",
                                      "2400 DPI once it is let go again")):
            with self.subTest(name):
                if "held" in name:
                    xtest.button(X_FORWARD, True)
                    moves = line_count(self.recorder)
                    x, y = pointer_location()
                    xtest.move_by(8, 8)
                    placed = f"move {x + 8 * sniper_x // 120} {y + 8 * sniper_y // 120}"
                    try:
                        wait_for(lambda: placed in [e for _, e in recorded_events(self.recorder, moves)],
                                 5, "the first move while held to be scaled by the lowest stage")
                    except HarnessError:
                        self.fail(f"the window received {[e for _, e in recorded_events(self.recorder, moves)]} "
                                  f"after a move by 8, 8 from {x}, {y}; expected {placed!r}")
                else:
                    if phase:
                        xtest.button(X_FORWARD, False)
                    way = -1 if phase == 2 else 1
                    settle_pointer(xtest, 4 * way, 4 * way)
                    start, end = walk_pointer(xtest, 10 * way, 10 * way, 3, stage_x, stage_y)
                    self.assertEqual((end[0] - start[0], end[1] - start[1]), (way * stage_x // 4, way * stage_y // 4))
        # The sniper button never reached the window, and nothing is left held: a native middle
        # click comes alone.
        self.assertEqual(self.received(lambda: None), [])
        self.assertEqual(self.events_since(mark), engine_tests.SENTINEL)


@unittest.skipUnless(built(), "the resident monitor or the input test tools are not built")
class SessionChanges(MonitorChainCase):
    """What the monitor holds when the session is locked or switched away: a key held by a macro,
    a click held on another button, a fire key clicking. Wine locks no session and switches none:
    the test posts WM_WTSSESSION_CHANGE to the monitor's window as the platform sends it to a
    window registered for the session's notifications."""

    X_RIGHT = 3

    def test_a_locked_or_switched_session_lets_go_of_everything_the_monitor_holds(self):
        def edit(block):
            set_macro(block, FORWARD, [(KEY_A, 1, 60000), (KEY_A, 2, 0)], mode=0, repeat=1)
            set_button(block, 0, BACK, RIGHT_CLICK)
            set_button(block, 0, 1, FIRE_KEY)  # the right button
        self.start_recorder()
        self.start_monitor_with(edit)
        xtest = XTest()
        self.addCleanup(xtest.close)
        for button in (X_BACK, self.X_RIGHT):
            self.addCleanup(xtest.button, button, False)  # a failed case leaves no button down
        for name, event in [("locked", WTS_SESSION_LOCK), ("switched away at the console", WTS_CONSOLE_DISCONNECT),
                            ("its remote connection ended", WTS_REMOTE_DISCONNECT),
                            ("signed out", WTS_SESSION_LOGOFF)]:
            with self.subTest(name):
                mark = line_count(self.recorder)
                self.press(X_FORWARD)
                xtest.button(X_BACK, True)
                xtest.button(self.X_RIGHT, True)

                def holding():
                    events = self.events_since(mark)
                    return ("key down 0x41" in events and "button down right" in events
                            and events.count("button up left") >= 2)
                wait_for(holding, what="A held by the macro, the right button held by back, the fire key clicking")
                post_message(MONITOR_TITLE, WM_WTSSESSION_CHANGE, event, 1)
                try:
                    wait_for(lambda: {"key up 0x41", "button up right"} <= set(self.events_since(mark)),
                             what="the monitor to let go")
                except HarnessError:
                    events = self.events_since(mark)
                    xtest.button(X_BACK, False)
                    xtest.button(self.X_RIGHT, False)
                    self.fail(f"the session {name}: the monitor did not let go; the window received "
                              f"{len(events)} events, the first {events[:8]}, the last {events[-4:]}")
                # The buttons are still held: nothing plays on (a native middle click comes, then
                # another one with nothing between them), and letting go of them sends nothing.
                self.received(lambda: None)
                self.assertEqual(self.received(lambda: None), [], "nothing plays on while the buttons are held")
                xtest.button(X_BACK, False)
                xtest.button(self.X_RIGHT, False)
                self.assertEqual(self.received(lambda: None), [], "letting go of the buttons sends nothing")
                events = self.events_since(mark)
                let_go = events.index("key up 0x41")
                self.assertNotIn("button down left", events[let_go:], "no click after the monitor let go")
                self.assertEqual(events.count("key up 0x41"), 1)
                self.assert_balanced(events)


@unittest.skipUnless(built(), "the resident monitor or the input test tools are not built")
class ReleasedOnChange(MonitorChainCase):
    """A macro holds A for a minute on the forward button of profiles 1 and 2, which have the same
    buttons: a profile switch and an apply let go of it although no button record changed."""

    def test_a_profile_switch_or_an_apply_lets_go_of_what_the_monitor_holds(self):
        def edit(block):
            for profile in range(5):
                set_macro(block, FORWARD, [(KEY_A, 1, 60000), (KEY_A, 2, 0)], mode=0, repeat=1, profile=profile)
                set_button(block, profile, BACK, PROFILE_NEXT)
        self.start_recorder()
        self.start_monitor_with(edit)

        def switch_with_the_button():
            self.press(X_BACK)

        def switch_in_the_tray_menu():
            post_message(MONITOR_TITLE, WM_COMMAND, COMMAND_PROFILE_FIRST + 3)

        def apply_a_pointer_speed():
            applied = bytearray(self.monitor_block())
            profile = get_i32(applied, CURRENT_PROFILE)
            speed = get_i32(applied, profile_offset(profile, POINTER_SPEED_LEVEL))
            set_i32(applied, profile_offset(profile, POINTER_SPEED_LEVEL), 3 if speed != 3 else 4)
            applied[ALL_CHANGED] = 1
            path = self.unique_path("apply", ".bin")
            path.write_bytes(bytes(applied))
            section_write(path)
            post_message(MONITOR_TITLE, WM_SETTINGS_APPLIED)

        for name, change in [("a profile button", switch_with_the_button), ("the tray menu", switch_in_the_tray_menu),
                             ("an apply", apply_a_pointer_speed)]:
            with self.subTest(name):
                mark = line_count(self.recorder)
                self.press(X_FORWARD)
                wait_for(lambda: "key down 0x41" in self.events_since(mark), what="A held down by the macro")
                change()
                try:
                    wait_for(lambda: "key up 0x41" in self.events_since(mark), what="A let go")
                except HarnessError:
                    post_message(MONITOR_TITLE, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1)  # for the next case
                    self.fail(f"after {name} A is still held: the window received {self.events_since(mark)}")
                self.assertEqual(self.received(lambda: None), [], "nothing plays on")
                self.assert_balanced(self.events_since(mark))


@unittest.skipUnless(built(), "the resident monitor or the input test tools are not built")
class ButtonNotice(MonitorChainCase):
    # Pixels of the notice's light text.
    @staticmethod
    def text_columns(image):
        return [x for x in range(image.width) for y in range(image.height)
                if min(image.pixel(x, y)) >= 160]

    def test_a_stage_or_profile_button_shows_the_new_state_in_a_notice_that_takes_no_focus_and_goes(self):
        def edit(block):
            for profile in (0, 1):
                set_button(block, profile, FORWARD, DPI_CYCLE)
                set_button(block, profile, BACK, PROFILE_NEXT)
        self.start_recorder()
        self.start_monitor_with(edit)
        cases = [("DPI cycle", X_FORWARD, "Thrymax 2: Profile 1, DPI stage 3 (2400)"),
                 ("next profile", X_BACK, "Thrymax 2: Profile 2, DPI stage 2 (1200)"),
                 ("DPI cycle in that profile", X_FORWARD, "Thrymax 2: Profile 2, DPI stage 3 (2400)")]
        for number, (name, button, text) in enumerate(cases, start=1):
            with self.subTest(name):
                mark = line_count(self.recorder)
                self.press(button)
                seen = []
                try:
                    notice = wait_for(lambda: seen.append(monitor_notice(MONITOR_TITLE)) or
                                      (seen[-1] if seen[-1] and seen[-1]["visible"] and seen[-1]["text"] == text
                                       else None), 10, "the notice")
                except HarnessError:
                    self.fail(f"the notice is {seen[-1] if seen else None}, expected one showing {text!r}")
                # The whole text is drawn, at the work area's bottom right, within the screen.
                picture = artifact_path(f"monitor-notice-{number}.png")
                image = screenshot_window_image(text, picture)
                left, top, right, bottom = notice["rect"]
                self.assertTrue(0 <= left and right <= 1280 and bottom <= 1024, f"on the screen: {notice['rect']}")
                columns = self.text_columns(image)
                self.assertTrue(columns, f"no text in the notice (see {picture})")
                # At least 6 pixels a character: the whole text, not the start of it and "...".
                self.assertGreaterEqual(max(columns) - min(columns), 6 * len(text),
                                        f"the text is drawn whole (see {picture})")
                self.assertGreaterEqual(image.width - max(columns), 6, "the text ends before the window's edge")
                # It takes no focus: keys still go to the window the user works in.
                _xdotool("key", "shift")
                wait_for(lambda: "key up 0x10" in self.events_since(mark), what="a key to reach the active window")
                # It goes by itself.
                wait_for(lambda: not (monitor_notice(MONITOR_TITLE) or {}).get("visible"), 10,
                         "the notice to go by itself")
                self.assertEqual([e for e in self.events_since(mark) if not e.startswith("key")], [],
                                 "the button reached no window")


if __name__ == "__main__":
    unittest.main()
