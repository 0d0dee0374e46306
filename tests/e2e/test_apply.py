"""The tool's link to the monitor as a user and the monitor meet it: the block taken over at start,
Apply sending it back with fresh change flags, the busy state, Cancel and closing, and the
monitor's reload and device-state messages."""

import time
import unittest

from harness import (pictures_wanted, CURRENT_DPI_STAGE, SELECTOR_INDEX, TOOL_TITLE, WM_MONITOR_APPLY_DONE, WM_MONITOR_RELOAD,
                     WM_MONITOR_RELOAD_REDRAW, WM_SETTINGS_APPLIED, find_window, get_i32, make_block,
                     artifact_path, profile_offset, screenshot, send_keys, set_i32, wait_for, wait_window_gone, window_info)
from mainwindow_support import (APPLY, APPLY_ANSWER_BOUND, CANCEL, CLOSE, OK, PROFILE_KEYS, MainWindowCase,
                                apply_buttons_enabled, config_data_path, current_profile, flag_bytes, press,
                                set_current_profile, wait_apply_buttons, wait_apply_buttons_before_bound,
                                with_flags)


def monitor_block(seed, profile):
    """A distinctive block as a monitor would hold it, with the change flags of an earlier apply
    still set (an apply must replace them)."""
    return with_flags(make_block(seed=seed, current_profile=profile), 1)


class ApplyWithMonitor(MainWindowCase):
    def test_block_is_taken_over_and_apply_sends_it_back_with_fresh_flags(self):
        block = monitor_block(41, 2)
        monitor, tool = self.start_main(block=block)
        self.wait_selected_profiles([2], "apply-taken-over.png")

        recorded = self.apply_and_record(monitor, 1)

        expected = with_flags(block, 0)  # nothing was edited: no group differs from the snapshot
        self.assertBlockEqual(recorded, expected, "block the monitor received")
        self.assertEqual(flag_bytes(recorded), flag_bytes(expected), "every change flag is 0")
        self.assertEqual(recorded[83568], block[83568], "allChanged is left as the monitor had it")
        self.assertEqual(monitor.messages(), [(WM_SETTINGS_APPLIED, 0, 0)], "exactly one 1224, wParam 0, lParam 0")
        self.assertBlockEqual(config_data_path(self.program_folder).read_bytes(), expected, "Config.data")
        self.assertTrue(tool.running())

    def test_ok_applies_and_closes_without_waiting_for_the_monitor(self):
        # The monitor answers long after the tool's own bound and after Wine's ~2 s to hide a
        # closed window: a tool that waited for the answer, or for its bound, closes too late.
        answer_delay = 15.0
        block = monitor_block(49, 3)
        monitor, tool = self.start_main(block=block, monitor_args=["--answer-delay", int(answer_delay * 1000)])
        pressed_at = press(self.program_folder, OK)
        wait_window_gone(TOOL_TITLE, answer_delay)
        gone_after = time.monotonic() - pressed_at
        self.assertLess(gone_after, answer_delay, "the window went before the monitor answered")
        self.assertLess(gone_after, APPLY_ANSWER_BOUND, "the window went without waiting for the apply's bound")
        self.assertEqual(tool.wait(), 0, "a normal end")

        expected = with_flags(block, 0)
        self.assertBlockEqual(monitor.wait_blocks(1)[0], expected, "block the monitor received")
        self.assertEqual(monitor.messages(), [(WM_SETTINGS_APPLIED, 0, 0)])
        self.assertBlockEqual(config_data_path(self.program_folder).read_bytes(), expected, "Config.data")
        self.assertTrue(monitor.process.running())
        self.assertEqual(monitor.send(WM_MONITOR_RELOAD, expect=None), 4, "no tool window to tell")

    def test_buttons_stay_disabled_until_the_apply_ends(self):
        # Each end must bring the buttons back before the tool's own bound could have (see
        # wait_apply_buttons_before_bound), so a tool that ignored it would fail.
        # (name, monitor options, what ends the busy state, whether it ends the whole busy state)
        cases = [
            ("monitor answers after 1.5 s", ["--answer-delay", "1500"], None, True),
            ("1258 sent by hand", ["--no-answer"], lambda m: m.send(WM_MONITOR_APPLY_DONE), True),
            # 1257 enables the buttons but leaves capture and cursor; the bound then ends the rest.
            ("device state enables the buttons", ["--no-answer"], lambda m: m.device_state(3, 1), False),
        ]
        # Cases with the same monitor options share one start: a case that ends with an apply
        # the monitor never answers ends its busy state by hand for the next one.
        running = {}
        for index, (name, monitor_args, end, whole) in enumerate(cases):
            with self.subTest(name):
                block = monitor_block(42, 1)
                if tuple(monitor_args) not in running:
                    self.stop_processes()
                    running = {tuple(monitor_args): self.start_main(block=block, monitor_args=monitor_args)}
                monitor, tool = running[tuple(monitor_args)]
                applied = len(monitor.blocks())
                self.assertEqual(apply_buttons_enabled(self.program_folder), (1, 1))
                window = window_info(TOOL_TITLE)["hwnd"]

                pressed_at = press(self.program_folder, APPLY)
                monitor.wait_blocks(applied + 1)
                self.assertEqual(apply_buttons_enabled(self.program_folder), (0, 0),
                                 "OK and Apply are disabled while the monitor has not answered")
                self.assertEqual(window_info(TOOL_TITLE)["capture"], window, "the busy window holds the capture")
                if pictures_wanted():
                    screenshot(artifact_path(f"apply-busy-{index}.png"), window_info(TOOL_TITLE)["window"])
                if end:
                    end(monitor)
                wait_apply_buttons_before_bound(self.program_folder, pressed_at, name)
                if whole:
                    wait_for(lambda: window_info(TOOL_TITLE)["capture"] != window, 2,
                             "the capture to be given back with the answer")
                    self.assertLess(time.monotonic() - pressed_at, APPLY_ANSWER_BOUND, "before the bound")
                else:
                    self.assertEqual(window_info(TOOL_TITLE)["capture"], window,
                                     "the device state leaves the capture to the bound")
                    wait_for(lambda: window_info(TOOL_TITLE)["capture"] != window, APPLY_ANSWER_BOUND + 10,
                             "the bound to give the capture back")
                self.assertTrue(tool.running())
                self.assertEqual([m for m in monitor.messages() if m[0] == WM_SETTINGS_APPLIED],
                                 [(WM_SETTINGS_APPLIED, 0, 0)] * (applied + 1))
                # The window took its capture back: a second Apply is a plain click again.
                press(self.program_folder, APPLY)
                monitor.wait_blocks(applied + 2)
                self.assertEqual(len([m for m in monitor.messages() if m[0] == WM_SETTINGS_APPLIED]), applied + 2)
                if "--no-answer" in monitor_args:
                    monitor.send(WM_MONITOR_APPLY_DONE)
                    wait_apply_buttons(self.program_folder, enabled=True, timeout=APPLY_ANSWER_BOUND + 10)
                    wait_for(lambda: window_info(TOOL_TITLE)["capture"] != window, APPLY_ANSWER_BOUND + 10,
                             "the capture to be given back")


class ApplyBound(MainWindowCase):
    def test_a_monitor_that_never_answers_keeps_the_tool_busy_until_the_bound(self):
        monitor, tool = self.start_main(block=monitor_block(50, 1), monitor_args=["--no-answer"])
        window = window_info(TOOL_TITLE)["hwnd"]
        pressed_at = press(self.program_folder, APPLY)
        monitor.wait_blocks(1)
        time.sleep(max(0.0, pressed_at + APPLY_ANSWER_BOUND - 1.5 - time.monotonic()))
        self.assertEqual((apply_buttons_enabled(self.program_folder), window_info(TOOL_TITLE)["capture"]),
                         ((0, 0), window),
                         f"still busy {APPLY_ANSWER_BOUND - 1.5:.1f} s after Apply without an answer")
        wait_apply_buttons(self.program_folder, enabled=True, timeout=APPLY_ANSWER_BOUND + 10)
        wait_for(lambda: window_info(TOOL_TITLE)["capture"] != window, 2, "the capture to be given back")
        self.assertTrue(tool.running())
        # The bound gave the capture back: a second Apply is a plain click again.
        press(self.program_folder, APPLY)
        monitor.wait_blocks(2)
        self.assertEqual([m for m in monitor.messages() if m[0] == WM_SETTINGS_APPLIED],
                         [(WM_SETTINGS_APPLIED, 0, 0)] * 2)


class CancelWritesNothing(MainWindowCase):
    def test_cancel_and_close_leave_the_device_and_the_data_file_unchanged(self):
        # (name, closing control, profile button pressed first or None)
        cases = [
            ("Cancel", CANCEL, None),
            ("Cancel after switching from profile 0 to 3", CANCEL, 3),
            ("close button after switching to profile 4", CLOSE, 4),
        ]
        for name, closer, switch_to in cases:
            with self.case(name):
                block = monitor_block(43, 0)
                on_disk = make_block(seed=44, current_profile=1)
                monitor, tool = self.start_main(block=block, config=on_disk)
                self.wait_selected_profiles([0], "cancel-start.png")
                if switch_to is not None:
                    press(self.program_folder, PROFILE_KEYS[switch_to])
                    self.wait_selected_profiles([switch_to], "cancel-switched.png")

                press(self.program_folder, closer)
                self.assertEqual(tool.wait(), 0, "the window closes normally")
                wait_window_gone(TOOL_TITLE)

                self.assertEqual(monitor.blocks(), [], "no block reached the monitor")
                self.assertEqual(monitor.messages(), [], "no message reached the monitor")
                self.assertBlockEqual(monitor.dump(self.unique_path("section", ".bin")), block,
                                      "the section after closing")
                self.assertBlockEqual(config_data_path(self.program_folder).read_bytes(), on_disk,
                                      "Config.data after closing")

    def test_profile_switch_then_cancel_without_monitor_leaves_the_data_file(self):
        _, tool = self.start_main(monitor=False)
        path = config_data_path(self.program_folder)
        first = path.read_bytes()  # written with the defaults at the first start
        press(self.program_folder, PROFILE_KEYS[3])
        self.wait_selected_profiles([3], "cancel-no-monitor.png")
        press(self.program_folder, CANCEL)
        self.assertEqual(tool.wait(), 0)
        self.assertBlockEqual(path.read_bytes(), first, "Config.data after Cancel")

        # The next start shows the profile the file holds, not the one switched to.
        self.start_tool()
        self.wait_selected_profiles([current_profile(first)], "cancel-no-monitor-restart.png")


class MonitorMessages(MainWindowCase):
    def test_reload_drops_unapplied_edits(self):
        replacement = monitor_block(46, 1)
        # (message, block the monitor puts into the section before posting it, or None)
        cases = [
            ("1255", WM_MONITOR_RELOAD, None),
            ("1254", WM_MONITOR_RELOAD_REDRAW, None),
            ("1255 after the monitor changed the section", WM_MONITOR_RELOAD, replacement),
        ]
        # One start for every case: each later case begins with the start's block reloaded.
        block = monitor_block(45, 2)
        monitor, _ = self.start_main(block=block)
        start_path = self.unique_path("start", ".bin")
        start_path.write_bytes(block)
        applied = 0
        for name, message, new_section in cases:
            with self.subTest(name):
                if applied:
                    press(self.program_folder, PROFILE_KEYS[0])  # shown until the reload below
                    self.wait_selected_profiles([0], "reload-before.png")
                    monitor.load(start_path)
                    monitor.send(WM_MONITOR_RELOAD)
                    self.wait_selected_profiles([current_profile(block)], "reload-start.png")
                press(self.program_folder, PROFILE_KEYS[4])  # the unapplied edit
                self.wait_selected_profiles([4], "reload-edited.png")
                section = block
                if new_section is not None:
                    path = self.unique_path("section", ".bin")
                    path.write_bytes(new_section)
                    monitor.load(path)
                    section = new_section

                monitor.send(message)
                self.wait_selected_profiles([current_profile(section)], "reload-done.png")
                applied += 1
                recorded = self.apply_and_record(monitor, applied)

                self.assertEqual(current_profile(recorded), current_profile(section),
                                 "the monitor's profile, not the switched one")
                self.assertBlockEqual(recorded, with_flags(section, 0), "block applied after the reload")

    def test_device_state_keeps_unapplied_edits_and_changes_only_two_fields(self):
        block = bytearray(monitor_block(47, 2))
        for profile in range(5):
            set_i32(block, profile_offset(profile, CURRENT_DPI_STAGE), 1)
            set_i32(block, profile_offset(profile, SELECTOR_INDEX), 0)
        monitor, _ = self.start_main(block=block)
        press(self.program_folder, PROFILE_KEYS[4])  # unapplied edit: profile 4 active
        self.wait_selected_profiles([4], "device-state-edited.png")

        monitor.device_state(5, 3)  # the device switched stage and selector on its profile 2
        recorded = self.apply_and_record(monitor, 1)  # a click after the posted 1257: handled after it
        self.wait_selected_profiles([4], "device-state-done.png")

        expected = set_current_profile(block, 4)
        set_i32(expected, profile_offset(2, CURRENT_DPI_STAGE), 5)
        set_i32(expected, profile_offset(2, SELECTOR_INDEX), 3)
        self.assertBlockEqual(recorded, with_flags(expected, 0), "block applied after the device state")
        self.assertEqual(get_i32(recorded, profile_offset(4, CURRENT_DPI_STAGE)), 1, "profile 4 is not touched")


class KeysChangeNothing(MainWindowCase):
    def test_enter_and_escape_neither_close_nor_write(self):
        # (name, profile button pressed before the keys, so that a child has the focus)
        for name, focus_key in (("keys at start", None), ("keys after a click on a profile button", 0)):
            with self.case(name):
                block = monitor_block(48, 0)
                monitor, tool = self.start_main(block=block)
                if focus_key is not None:
                    press(self.program_folder, PROFILE_KEYS[focus_key])
                send_keys(TOOL_TITLE, "Return", "Escape", "KP_Enter", "Return", "Escape")
                # Input is handled in order: once a later click has taken effect, so have the keys.
                press(self.program_folder, PROFILE_KEYS[2])
                self.wait_selected_profiles([2], "keys-after.png")

                self.assertIsNotNone(find_window(TOOL_TITLE), "the window stays")
                self.assertTrue(tool.running())
                self.assertEqual(monitor.messages(), [], "nothing was applied")
                self.assertFalse(config_data_path(self.program_folder).exists(), "no Config.data was written")

                # The keys did reach the window: Alt+F4 on the same path closes it, still unapplied.
                send_keys(TOOL_TITLE, "alt+F4")
                self.assertEqual(tool.wait(), 0)
                self.assertEqual(monitor.messages(), [])
                self.assertFalse(config_data_path(self.program_folder).exists())


if __name__ == "__main__":
    unittest.main()
