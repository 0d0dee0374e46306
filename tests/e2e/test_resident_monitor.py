"""The resident monitor Thrymax2Monitor.exe under Wine: one instance per session, the settings it
starts from, every apply answered (hostile blocks too) with the change flags cleared, its own
changes saved and announced, the Windows pointer settings of the active profile and the user's
own back after pause and exit, and the tool started before or after it."""

import struct
import unittest

from harness import (BLOCK_SIZE, CURRENT_DPI_STAGE, CURRENT_PROFILE, MONITOR_TITLE, REAL_MONITOR_EXE, TOOL_TITLE,
                     WM_MONITOR_APPLY_DONE, WM_MONITOR_DEVICE_STATE, WM_MONITOR_RELOAD_REDRAW,
                     WM_SETTINGS_APPLIED, E2ETestCase, HarnessError, find_window, get_i32, list_windows,
                     post_message, profile_offset, reg_query, reg_set, run_program, section_read, section_write,
                     send_message, set_i32, wait_for, wait_window_gone, winpath, WMSG_EXE)
from mainwindow_support import (APPLY, DOUBLE_CLICK_LEVEL, ENHANCE_PRECISION, POINTER_SPEED_LEVEL, WHEEL_BY_PAGE,
                                WHEEL_LINES, MainWindowCase, apply_buttons_enabled, press, wait_apply_buttons)
from input_support import monitor_notice
from robustness_support import hostile_blocks

WM_COMMAND = 0x0111
COMMAND_PROFILE_FIRST = 0x100  # + profile index: the tray menu's profile entries
COMMAND_PAUSE = 0x111
COMMAND_EXIT = 0x112
SHOW_STATUS = 0x8000 + 2  # WM_APP + 2

# The change flags: allChanged and the 115 flag bytes at the end of the block.
FLAGS = 83568
# Fields of a profile record (the pointer fields come from mainwindow_support).
NAME = 0
DPI_ENABLED = 1540

MOUSE = r"HKCU\Control Panel\Mouse"
DESKTOP = r"HKCU\Control Panel\Desktop"
POINTER_VALUES = [(MOUSE, "MouseSensitivity"), (MOUSE, "DoubleClickSpeed"), (MOUSE, "MouseSpeed"),
                  (MOUSE, "MouseThreshold1"), (MOUSE, "MouseThreshold2"), (DESKTOP, "WheelScrollLines")]


def pointer_registry():
    """The pointer values as another process reads them from the registry. One screen per wheel
    notch (WHEEL_PAGESCROLL) reads "-1" on Windows; Wine writes the same value unsigned."""
    values = {name: reg_query(key, name) for key, name in POINTER_VALUES}
    if values["WheelScrollLines"] == "4294967295":
        values["WheelScrollLines"] = "-1"
    return values


class ResidentCase(E2ETestCase):
    """Runs the real monitor in the test's program folder; the prefix's pointer settings are put
    back after the test whatever it did."""

    def setUp(self):
        super().setUp()
        saved = pointer_registry()

        def restore():
            for key, name in POINTER_VALUES:
                if saved[name] is not None:
                    reg_set(key, name, saved[name])
        self.addCleanup(restore)

    def config(self):
        return self.program_folder / "Config" / "Config.data"

    def monitor_block(self):
        return section_read(self.unique_path("section", ".bin"))

    def command(self, command_id):
        post_message(MONITOR_TITLE, WM_COMMAND, command_id, 0)


class SingleInstance(ResidentCase):
    def test_a_second_start_tells_the_first_and_ends_with_0(self):
        first = self.start_real_monitor()
        before = self.monitor_block()
        code, _ = run_program(self.program_folder / REAL_MONITOR_EXE, [])
        self.assertEqual(code, 0, "the second start ends with 0")
        self.assertEqual(len(list_windows(MONITOR_TITLE)), 1, "one monitor window")
        self.assertTrue(first.running())
        self.assertEqual(self.monitor_block(), before, "the running monitor's section is untouched")
        # The running one shows its status when asked by a second start.
        wait_for(lambda: (monitor_notice(MONITOR_TITLE) or {}).get("visible"), 10,
                 "the status notice of the running monitor")
        self.assertEqual(run_program(self.program_folder / REAL_MONITOR_EXE, ["--exit"])[0], 0)
        self.assertEqual(first.wait(), 0)
        self.assertIsNone(find_window(MONITOR_TITLE))


class StartingSettings(ResidentCase):
    def test_it_trusts_only_a_whole_block_with_a_profile_in_range(self):
        trusted = bytearray(BLOCK_SIZE)
        self.start_real_monitor()
        defaults = self.monitor_block()
        self.stop_real_monitor()
        self.assertEqual(get_i32(defaults, CURRENT_PROFILE), 0)
        self.assertEqual(defaults[profile_offset(3, NAME):profile_offset(3, NAME) + 16],
                         "Default4".encode("utf-16-le"), "factory defaults without a file")
        self.assertFalse(self.config().exists(), "no file is written before the first change")

        trusted[:] = defaults
        set_i32(trusted, CURRENT_PROFILE, 3)
        set_i32(trusted, profile_offset(3, POINTER_SPEED_LEVEL), 9)
        bad_profile = bytearray(trusted)
        set_i32(bad_profile, CURRENT_PROFILE, 5)
        cases = [
            ("missing", None, defaults),
            ("short", bytes(trusted[:100]), defaults),
            ("one byte long", bytes(trusted) + b"\0", defaults),
            ("profile 5", bytes(bad_profile), defaults),
            ("negative profile", bytes(trusted[:4]) + struct.pack("<i", -1) + bytes(trusted[8:]), defaults),
            ("trusted", bytes(trusted), bytes(trusted)),
        ]
        for name, content, expected in cases:
            with self.case(name):
                bad = self.config().with_name("Config.data.bad")
                for path in (self.config(), bad):
                    path.unlink(missing_ok=True)
                if content is not None:
                    self.config().parent.mkdir(exist_ok=True)
                    self.config().write_bytes(content)
                self.start_real_monitor()
                self.assertEqual(self.monitor_block(), expected)
                untrusted = content is not None and expected is defaults
                self.assertEqual(bad.is_file(), untrusted, "an untrusted file is kept as Config.data.bad")
                if untrusted:
                    self.assertEqual(bad.read_bytes(), content)
                # The first change the monitor makes itself replaces the file.
                target = 1 if get_i32(expected, CURRENT_PROFILE) != 1 else 2
                self.command(COMMAND_PROFILE_FIRST + target)
                saved = wait_for(lambda: self.config().is_file() and len(self.config().read_bytes()) == BLOCK_SIZE
                                 and get_i32(self.config().read_bytes(), CURRENT_PROFILE) == target
                                 and self.config().read_bytes(), 20, "Config.data saved by the monitor")
                switched = bytearray(expected)
                set_i32(switched, CURRENT_PROFILE, target)
                self.assertEqual(saved, bytes(switched))
                if untrusted:
                    self.assertEqual(bad.read_bytes(), content, "the kept file stays")
                self.stop_real_monitor()


class Applies(ResidentCase):
    def test_every_apply_is_answered_and_its_flags_cleared_hostile_blocks_too(self):
        monitor = self.start_real_monitor()
        tool = self.start_fake_tool()
        block = bytearray(self.monitor_block())
        set_i32(block, profile_offset(0, CURRENT_DPI_STAGE), 3)
        block[FLAGS:] = b"\x01" * (BLOCK_SIZE - FLAGS)
        blocks = [("ordinary, every flag set", block)] + hostile_blocks(20)
        for count, (name, data) in enumerate(blocks, start=1):
            with self.subTest(name):
                path = self.unique_path("apply", ".bin")
                path.write_bytes(bytes(data))
                section_write(path)
                post_message(MONITOR_TITLE, WM_SETTINGS_APPLIED)
                tool.wait_message(WM_MONITOR_APPLY_DONE, count, timeout=30)
                self.assertTrue(monitor.running(), f"the monitor runs on after {name}")
                taken = self.monitor_block()
                self.assertEqual(taken[FLAGS:], bytes(BLOCK_SIZE - FLAGS), "flags and allChanged cleared")
                self.assertEqual(taken[:FLAGS], bytes(data[:FLAGS]), "the settings are kept as applied")
        self.assertEqual(len([m for m in tool.messages() if m[0] == WM_MONITOR_APPLY_DONE]), len(blocks),
                         "one answer per apply")


class OwnChanges(ResidentCase):
    def test_profile_and_stage_changes_reach_the_tool_and_the_file(self):
        self.start_real_monitor()
        tool = self.start_fake_tool()
        for index in (4, 0, 2):
            self.command(COMMAND_PROFILE_FIRST + index)
        tool.wait_message(WM_MONITOR_RELOAD_REDRAW, 3)
        self.assertEqual(get_i32(self.monitor_block(), CURRENT_PROFILE), 2)
        wait_for(lambda: self.config().is_file() and get_i32(self.config().read_bytes(), CURRENT_PROFILE) == 2,
                 20, "Config.data with profile 3 active")
        # Choosing the active profile again changes nothing and says nothing.
        self.command(COMMAND_PROFILE_FIRST + 2)
        self.command(COMMAND_PROFILE_FIRST + 7)  # no such profile
        self.command(COMMAND_PROFILE_FIRST + 1)
        tool.wait_message(WM_MONITOR_RELOAD_REDRAW, 4)
        self.assertEqual(len([m for m in tool.messages() if m[0] == WM_MONITOR_RELOAD_REDRAW]), 4)
        self.assertNotIn(WM_MONITOR_DEVICE_STATE, [m[0] for m in tool.messages()])

    def test_a_save_the_tool_blocks_leaves_the_section_the_truth_and_the_next_change_saves(self):
        self.start_real_monitor()
        self.command(COMMAND_PROFILE_FIRST + 1)
        first = wait_for(lambda: self.config().is_file() and get_i32(self.config().read_bytes(), CURRENT_PROFILE) == 1
                         and self.config().read_bytes(), 20, "Config.data with profile 2 active")
        lock = self.start(WMSG_EXE, "lock", winpath(self.config()), name="file lock")
        lock.wait_output("locked")
        self.command(COMMAND_PROFILE_FIRST + 3)
        wait_for(lambda: get_i32(self.monitor_block(), CURRENT_PROFILE) == 3, 20, "profile 4 in the section")
        send_message(MONITOR_TITLE, 0)  # answered once the change's first save attempt is over
        self.assertEqual(self.config().read_bytes(), first, "the held file is not replaced")
        lock.kill()
        self.command(COMMAND_PROFILE_FIRST + 4)
        wait_for(lambda: get_i32(self.config().read_bytes(), CURRENT_PROFILE) == 4, 20,
                 "the next change saves Config.data")
        self.assertEqual(self.config().read_bytes(), self.monitor_block())
        self.assertFalse(self.config().with_name("Config.data.new").exists(), "no new file is left behind")

    def test_exit_from_the_menu_ends_the_monitor_and_its_objects(self):
        monitor = self.start_real_monitor()
        self.command(COMMAND_EXIT)
        self.assertEqual(monitor.wait(30), 0)
        wait_window_gone(MONITOR_TITLE, 10)
        # A new monitor starts at once: nothing of the first is left.
        self.start_real_monitor()


class PointerSettings(ResidentCase):
    def test_the_active_profile_sets_the_pointer_and_pause_and_exit_give_the_users_back(self):
        user = {"MouseSensitivity": "14", "DoubleClickSpeed": "600", "MouseSpeed": "0",
                "MouseThreshold1": "0", "MouseThreshold2": "0", "WheelScrollLines": "7"}
        for key, name in POINTER_VALUES:
            reg_set(key, name, user[name])
        monitor = self.start_real_monitor()
        tool = self.start_fake_tool()
        # At start the active profile (factory values) is set.
        factory = {"MouseSensitivity": "10", "DoubleClickSpeed": "480", "MouseSpeed": "0",
                   "MouseThreshold1": "0", "MouseThreshold2": "0", "WheelScrollLines": "3"}
        wait_for(lambda: pointer_registry() == factory, 20, "the factory profile's pointer settings")

        block = bytearray(self.monitor_block())
        set_i32(block, CURRENT_PROFILE, 3)
        profile = [(POINTER_SPEED_LEVEL, 3), (DOUBLE_CLICK_LEVEL, 2), (WHEEL_LINES, 9), (WHEEL_BY_PAGE, 0),
                   (ENHANCE_PRECISION, 1)]
        for field, value in profile:
            set_i32(block, profile_offset(3, field), value)
        set_i32(block, profile_offset(4, WHEEL_BY_PAGE), 1)
        set_i32(block, profile_offset(4, POINTER_SPEED_LEVEL), 40)  # out of range: clamped to 11
        path = self.unique_path("apply", ".bin")
        path.write_bytes(bytes(block))
        section_write(path)
        post_message(MONITOR_TITLE, WM_SETTINGS_APPLIED)
        tool.wait_message(WM_MONITOR_APPLY_DONE)
        applied = {"MouseSensitivity": "4", "DoubleClickSpeed": "760", "MouseSpeed": "1",
                   "MouseThreshold1": "6", "MouseThreshold2": "10", "WheelScrollLines": "9"}
        wait_for(lambda: pointer_registry() == applied, 20, "profile 4's pointer settings")

        with self.subTest("a profile switch sets that profile's"):
            self.command(COMMAND_PROFILE_FIRST + 4)
            switched = dict(factory, MouseSensitivity="20", WheelScrollLines="-1")
            wait_for(lambda: pointer_registry() == switched, 20, "profile 5's pointer settings")

        with self.subTest("pause gives the user's back, resume the profile's"):
            self.command(COMMAND_PAUSE)
            wait_for(lambda: pointer_registry() == user, 20, "the user's own pointer settings while paused")
            self.command(COMMAND_PAUSE)
            wait_for(lambda: pointer_registry() == switched, 20, "the profile's again after resuming")

        with self.subTest("exit gives the user's back"):
            self.assertTrue((self.program_folder / "Config" / "PointerSettings.txt").is_file())
            self.assertEqual(run_program(self.program_folder / REAL_MONITOR_EXE, ["--exit"])[0], 0)
            self.assertEqual(monitor.wait(30), 0)
            self.assertEqual(pointer_registry(), user)
            self.assertFalse((self.program_folder / "Config" / "PointerSettings.txt").exists(),
                             "the kept copy goes with a clean end")

    def test_uninstall_puts_the_users_settings_back_after_a_monitor_was_killed(self):
        user = {"MouseSensitivity": "6", "DoubleClickSpeed": "900", "MouseSpeed": "1",
                "MouseThreshold1": "6", "MouseThreshold2": "10", "WheelScrollLines": "5"}
        for key, name in POINTER_VALUES:
            reg_set(key, name, user[name])
        monitor = self.start_real_monitor()
        wait_for(lambda: pointer_registry()["DoubleClickSpeed"] == "480", 20, "the profile's pointer settings")
        monitor.kill()
        wait_window_gone(MONITOR_TITLE, 10)
        # A new start keeps the user's settings it finds kept, not the profile's in the system.
        self.start_real_monitor()
        self.assertEqual(run_program(self.program_folder / REAL_MONITOR_EXE, ["--uninstall"])[0], 0)
        self.assertEqual(pointer_registry(), user)


class BesideTheTool(ResidentCase, MainWindowCase):
    def test_a_monitor_started_before_or_after_the_tool_answers_its_apply(self):
        for order in ("monitor first", "tool first"):
            with self.case(order):
                if order == "monitor first":
                    self.start_real_monitor()
                    self.start_tool()
                else:
                    self.start_tool()
                    self.start_real_monitor()
                wait_apply_buttons(self.program_folder, enabled=True)
                press(self.program_folder, APPLY)
                # Only the monitor's answer brings the buttons back this soon (the tool's own
                # bound is longer than the wait).
                wait_apply_buttons(self.program_folder, enabled=True, timeout=4)
                self.assertEqual(get_i32(self.monitor_block(), FLAGS), 0)
                self.stop_real_monitor()
                self.stop_processes()
                wait_window_gone(TOOL_TITLE, 10)

    def test_a_profile_chosen_in_the_monitor_is_shown_by_the_tool(self):
        self.start_real_monitor()
        self.start_tool()
        self.command(COMMAND_PROFILE_FIRST + 3)
        self.wait_selected_profiles([3], "resident-monitor-profile.png")


if __name__ == "__main__":
    unittest.main()
