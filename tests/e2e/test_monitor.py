"""The monitor stand-in, driven as the tool drives it: the section, the mutex, the window, the
answer to a settings-applied message, and the requests a test makes of a running monitor."""

import time
import unittest

from harness import (BLOCK_SIZE, CURRENT_DPI_STAGE, MONITOR_EXE, MONITOR_TITLE, ROOT, SELECTOR_INDEX, TOOL_TITLE,
                     WM_MONITOR_APPLY_DONE, WM_MONITOR_DEVICE_STATE, WM_MONITOR_RELOAD, WM_MONITOR_RELOAD_REDRAW,
                     WM_SETTINGS_APPLIED, E2ETestCase, Monitor, find_window, get_i32, make_block, post_message,
                     WMSG_EXE, profile_offset, run_program, section_read, section_write, set_i32, tools_dir, wait_for,
                     winpath, wmsg)


class StandInCase(E2ETestCase):
    """The stand-in's own tests make their requests through its control invocations."""

    monitor_requests = "program"


class MonitorAnswersApply(StandInCase):
    def apply(self, block):
        """What the tool's apply does: the block into the section under the mutex, then 1224."""
        path = self.unique_path("apply", ".bin")
        path.write_bytes(bytes(block))
        section_write(path)
        post_message(MONITOR_TITLE, WM_SETTINGS_APPLIED)

    def test_each_apply_is_answered_with_1258_and_its_block_recorded(self):
        monitor = self.start_monitor()
        tool = self.start_fake_tool()
        self.assertEqual(find_window(MONITOR_TITLE)["visible"], 0, "the monitor's window stays hidden")

        first = make_block(seed=1, current_profile=2)
        second = make_block(seed=2, current_profile=4)
        self.apply(first)
        tool.wait_message(WM_MONITOR_APPLY_DONE)
        self.assertEqual(monitor.blocks(), [bytes(first)])
        self.apply(second)
        tool.wait_message(WM_MONITOR_APPLY_DONE, count=2)

        self.assertEqual(monitor.blocks(), [bytes(first), bytes(second)], "blocks recorded in order, whole")
        self.assertEqual(monitor.messages(), [(WM_SETTINGS_APPLIED, 0, 0)] * 2)
        self.assertEqual(tool.messages(), [(WM_MONITOR_APPLY_DONE, 0, 0)] * 2, "one answer per apply, nothing else")

    def test_received_messages_are_logged_with_their_parameters(self):
        monitor = self.start_monitor()
        tool = self.start_fake_tool()
        post_message(MONITOR_TITLE, WM_SETTINGS_APPLIED, 5, 7)
        post_message(MONITOR_TITLE, 1300, 1, -2)
        monitor.wait_messages(2)
        tool.wait_message(WM_MONITOR_APPLY_DONE)
        self.assertEqual(monitor.messages(), [(WM_SETTINGS_APPLIED, 5, 7), (1300, 1, -2)])
        self.assertEqual(len(monitor.blocks()), 1, "only 1224 records a block")

    def test_apply_without_tool_window_is_recorded(self):
        monitor = self.start_monitor()
        block = make_block(seed=3)
        self.apply(block)
        self.assertEqual(monitor.wait_blocks(1), [bytes(block)])
        self.assertIsNotNone(find_window(MONITOR_TITLE), "the monitor keeps running")

    def test_no_answer_never_posts_1258(self):
        monitor = self.start_monitor("--no-answer")
        tool = self.start_fake_tool()
        self.apply(make_block(seed=4))
        monitor.wait_blocks(1)
        # The monitor handles requests after the 1224 it recorded: an answer would come first.
        monitor.send(WM_MONITOR_RELOAD)
        tool.wait_message(WM_MONITOR_RELOAD)
        self.assertEqual(tool.messages(), [(WM_MONITOR_RELOAD, 0, 0)], "no 1258 before the later request")
        monitor.send(WM_MONITOR_APPLY_DONE)  # a test can still end the busy state by hand
        self.assertEqual(tool.wait_message(WM_MONITOR_APPLY_DONE), [(WM_MONITOR_APPLY_DONE, 0, 0)])

    def test_answer_delay_answers_every_apply_later(self):
        monitor = self.start_monitor("--answer-delay", "2500")
        tool = self.start_fake_tool()
        post_message(MONITOR_TITLE, WM_SETTINGS_APPLIED)
        post_message(MONITOR_TITLE, WM_SETTINGS_APPLIED)
        monitor.wait_blocks(2)
        self.assertEqual(tool.messages(), [], "no answer before the delay")
        tool.wait_message(WM_MONITOR_APPLY_DONE, count=2)
        self.assertEqual(tool.messages(), [(WM_MONITOR_APPLY_DONE, 0, 0)] * 2)

    def test_times_notes_each_apply_in_order_on_the_shared_clock(self):
        cases = [("answered at once", [], True), ("never answered: no answer time", ["--no-answer"], False)]
        for name, args, answered in cases:
            with self.case(name):
                times = self.unique_path("times", ".txt")
                monitor = self.start_monitor("--times", winpath(times), *args)
                tool = self.start_fake_tool()
                for count in (1, 2):
                    self.apply(make_block(seed=count))
                    monitor.wait_blocks(count)

                def noted():
                    lines = times.read_text().splitlines()
                    return lines if len(lines) == 3 else None

                lines = wait_for(noted, what="a line for each apply")
                word, frequency = lines[0].split()
                self.assertEqual((word, int(frequency) > 0), ("frequency", True))
                applies = [[int(v) for v in line.split()] for line in lines[1:]]
                for received, held, answer in applies:
                    self.assertTrue(0 < received <= held, f"received, then held: {applies}")
                    if answered:
                        self.assertGreaterEqual(answer, held, "answered once held")
                    else:
                        self.assertEqual(answer, 0, "no answer was posted")
                self.assertLess(applies[0][0], applies[1][0], "in the order of the applies")
                if answered:
                    # The times are noted once the answer is posted, not once it has arrived.
                    tool.wait_message(WM_MONITOR_APPLY_DONE, count=2)
                    self.assertEqual(tool.messages(), [(WM_MONITOR_APPLY_DONE, 0, 0)] * 2)
                else:
                    # A later request arrives after any answer the monitor could have posted.
                    monitor.send(WM_MONITOR_RELOAD)
                    tool.wait_message(WM_MONITOR_RELOAD)
                    self.assertEqual(tool.messages(), [(WM_MONITOR_RELOAD, 0, 0)], "no answer was posted")
                self.assertEqual(monitor.quit(), 0)


# The factory defaults as a block (the fuzz seed of the data-file reader holds exactly them).
DEFAULTS = (ROOT / "tests" / "fuzz" / "seeds" / "config_data" / "defaults.data").read_bytes()


class MonitorSection(StandInCase):
    def test_without_block_the_section_holds_the_factory_defaults_or_a_config_file(self):
        config = bytearray(make_block(seed=15, current_profile=3))
        cases = [
            ("nothing given: factory defaults", [], DEFAULTS),
            ("a Config.data", ["--config", config], bytes(config)),
            ("a Config.data of 100 bytes: the rest keeps the defaults", ["--config", config[:100]],
             bytes(config[:100]) + DEFAULTS[100:]),
        ]
        self.assertEqual(get_i32(DEFAULTS, profile_offset(3, SELECTOR_INDEX)), 2, "the defaults file is sound")
        for name, args, expected in cases:
            with self.case(name):
                if args:
                    path = self.unique_path("Config", ".data")
                    path.write_bytes(bytes(args[1]))
                    args = [args[0], winpath(path)]
                monitor = self.start_monitor(*args)
                self.assertEqual(section_read(self.unique_path("read", ".bin")), expected, "as the tool opens it")
                self.assertEqual(monitor.quit(), 0)

    def test_initial_block_is_what_the_section_holds(self):
        block = make_block(seed=10)
        cases = [
            ("no block file", None, DEFAULTS),
            ("full block", block, bytes(block)),
            ("short file, rest zero", block[:1000], bytes(block[:1000]) + bytes(BLOCK_SIZE - 1000)),
            ("long file, cut", block + b"tail", bytes(block)),
        ]
        for name, initial, expected in cases:
            with self.case(name):
                monitor = self.start_monitor(block=initial)
                self.assertEqual(section_read(self.work / "read.bin"), expected, "as the tool opens it")
                self.assertEqual(monitor.dump(self.work / "dump.bin"), expected, "as the monitor sees it")
                self.assertEqual(monitor.quit(), 0)

    def test_size_option_makes_a_smaller_section(self):
        small = make_block(seed=11)[:4096]
        monitor = self.start_monitor("--size", "4096", block=small)
        self.assertEqual(section_read(self.work / "read.bin"), bytes(small), "nothing past 4096 bytes")
        post_message(MONITOR_TITLE, WM_SETTINGS_APPLIED)
        self.assertEqual(monitor.wait_blocks(1), [bytes(small)])

    def test_load_replaces_the_section_and_posts_nothing(self):
        monitor = self.start_monitor(block=make_block(seed=12))
        tool = self.start_fake_tool()
        replacement = make_block(seed=13, current_profile=1)
        (self.work / "load.bin").write_bytes(bytes(replacement))
        monitor.load(self.work / "load.bin")
        self.assertEqual(section_read(self.work / "read.bin"), bytes(replacement))
        monitor.send(WM_MONITOR_RELOAD)
        tool.wait_message(WM_MONITOR_RELOAD)
        self.assertEqual(tool.messages(), [(WM_MONITOR_RELOAD, 0, 0)], "--load itself posts nothing")

    def test_load_of_a_missing_file_fails_and_keeps_the_section(self):
        original = make_block(seed=14)
        monitor = self.start_monitor(block=original)
        self.assertEqual(monitor.load(self.work / "missing.bin", expect=None), 5)
        self.assertEqual(section_read(self.work / "read.bin"), bytes(original))


class MonitorMutex(StandInCase):
    """The options that let a test give the tool a missing, held or abandoned mutex. wmsg's
    section-read opens the section and the mutex as the tool does and waits up to 10 s."""

    def read_section(self):
        code, _ = wmsg("section-read", winpath(self.unique_path("read", ".bin")), timeout=30, check=False)
        return code

    def test_mutex_options(self):
        block = make_block(seed=16, current_profile=1)
        # (name, options, section-read exit code: 0 read, 3 the mutex was missing or not taken)
        cases = [
            ("ordinary", [], 0),
            ("no mutex", ["--no-mutex"], 3),
            ("abandoned: taken over by the next waiter", ["--abandon-mutex"], 0),
            ("held for 2 s: the reader waits", ["--hold-mutex", "2000"], 0),
            ("held for ever: the reader gives up", ["--hold-mutex", "forever"], 3),
        ]
        for name, options, expected in cases:
            with self.case(name):
                monitor = self.start_monitor(*options, block=block)
                self.assertEqual(self.read_section(), expected)
                # The monitor's own copies still work: it holds the mutex or needs none.
                self.assertEqual(monitor.dump(self.unique_path("dump", ".bin")), bytes(block))
                self.assertEqual(monitor.quit(), 0)

    def test_held_mutex_is_released_after_the_time_given(self):
        self.start_monitor("--hold-mutex", "1500")
        started = time.monotonic()
        self.assertEqual(wmsg("section-read", winpath(self.unique_path("read", ".bin")), timeout=30)[0], 0)
        self.assertGreater(time.monotonic() - started, 0.5, "the reader had to wait for the holder")

    def test_mutex_options_exclude_each_other(self):
        for args in (["--no-mutex", "--abandon-mutex"], ["--hold-mutex", "0"], ["--hold-mutex", "x"],
                     ["--block", "a", "--config", "b"]):
            with self.case(args=args):
                self.assertEqual(run_program(tools_dir() / MONITOR_EXE, args)[0], 1)


class MonitorDeviceState(StandInCase):
    def test_device_state_changes_only_the_two_fields_of_the_current_profile(self):
        # One stand-in for the cases: each later block is loaded into its section.
        monitor = tool = None
        for count, profile in enumerate((0, 2, 4), start=1):
            with self.subTest(profile=profile):
                original = make_block(seed=20 + profile, current_profile=profile)
                if monitor is None:
                    monitor = self.start_monitor(block=original)
                    tool = self.start_fake_tool()
                else:
                    path = self.unique_path("block", ".bin")
                    path.write_bytes(bytes(original))
                    monitor.load(path)
                monitor.device_state(6, 3)
                tool.wait_message(WM_MONITOR_DEVICE_STATE, count=count)

                after = section_read(self.work / "read.bin")
                expected = bytearray(original)
                set_i32(expected, profile_offset(profile, CURRENT_DPI_STAGE), 6)
                set_i32(expected, profile_offset(profile, SELECTOR_INDEX), 3)
                wrong = [i for i in range(BLOCK_SIZE) if after[i] != expected[i]]
                self.assertEqual(wrong, [], "offsets that differ from the block with only the two fields set")
                self.assertEqual(get_i32(after, profile_offset(profile, SELECTOR_INDEX)), 3)
                self.assertEqual(tool.messages(), [(WM_MONITOR_DEVICE_STATE, 0, 0)] * count)

    def test_device_state_writes_nothing_it_cannot_place(self):
        cases = [
            ("profile 5", make_block(seed=30, current_profile=5), []),
            ("profile -1", make_block(seed=31, current_profile=-1), []),
            ("section of 4096 bytes", make_block(seed=32, current_profile=1)[:4096], ["--size", "4096"]),
        ]
        # Cases with the same options share one stand-in: a later block is loaded into its section.
        running = {}
        for name, original, options in cases:
            with self.subTest(name):
                if tuple(options) not in running:
                    self.stop_processes()
                    running = {tuple(options): [self.start_monitor(*options, block=original),
                                                self.start_fake_tool(), 0]}
                else:
                    path = self.unique_path("block", ".bin")
                    path.write_bytes(bytes(original))
                    running[tuple(options)][0].load(path)
                entry = running[tuple(options)]
                monitor, tool = entry[0], entry[1]
                entry[2] += 1
                self.assertEqual(monitor.device_state(1, 1, expect=None), 9)
                # Posted anyway, so the tool's guard is testable.
                tool.wait_message(WM_MONITOR_DEVICE_STATE, count=entry[2])
                self.assertEqual(section_read(self.unique_path("read", ".bin")), bytes(original))


class MonitorControl(StandInCase):
    def test_send_posts_each_monitor_message_to_the_tool(self):
        monitor = self.start_monitor()
        tool = self.start_fake_tool()
        sequence = [WM_MONITOR_RELOAD_REDRAW, WM_MONITOR_RELOAD, WM_MONITOR_DEVICE_STATE, WM_MONITOR_APPLY_DONE]
        for message in sequence:
            monitor.send(message)
        tool.wait_message_count(len(sequence))
        self.assertEqual(tool.messages(), [(m, 0, 0) for m in sequence], "in order, each once")
        self.assertEqual(monitor.messages(), [], "requests are not messages from the tool")

    def test_requests_report_why_they_failed(self):
        code_without_monitor, _ = run_program(tools_dir() / MONITOR_EXE, ["--send", WM_MONITOR_RELOAD])
        self.assertEqual(code_without_monitor, 2, "no monitor runs")
        monitor = self.start_monitor()
        self.assertEqual(monitor.send(WM_MONITOR_RELOAD, expect=None), 4, "no tool window")
        self.assertEqual(monitor.device_state(1, 1, expect=None), 4, "no tool window")

    def test_requests_sent_to_the_window_end_as_the_control_invocations_do(self):
        # The harness sends most tests' requests straight to the stand-in's window; each must end
        # with the exit code the control invocation has for it.
        def both(monitor, *args):
            served = Monitor(monitor.process, self.program_folder, None, "served")._control(*args, expect=None)
            program = Monitor(monitor.process, self.program_folder, None, "program")._control(*args, expect=None)
            return served, program

        monitor = self.start_monitor(block=make_block(seed=41, current_profile=7))
        cases = [("--send", WM_MONITOR_RELOAD), ("--device-state", 1, 1)]
        for args in cases:
            with self.subTest(args=args, tool="none"):
                self.assertEqual(both(monitor, *args), (4, 4))
        tool = self.start_fake_tool()
        for args, code in zip(cases, (0, 9)):
            with self.subTest(args=args, tool="fake"):
                self.assertEqual(both(monitor, *args), (code, code))
        tool.wait_message_count(4)
        self.assertEqual(Monitor(monitor.process, self.program_folder, None, "served").quit(), 0)
        self.assertEqual(both(monitor, "--send", WM_MONITOR_RELOAD), (2, 2), "no monitor runs")

    def test_bad_command_lines_are_refused(self):
        cases = [
            ["--bogus"],
            ["--size", "0"],
            ["--size", "12x"],
            ["--answer-delay", "-1"],
            ["--send", "1224"],
            ["--send"],
            ["--device-state", "1"],
            ["--device-state", "a", "b"],
            ["--send", "1255", "--quit"],
            ["--record", "x", "--send", "1255"],
            ["--times"],
            ["--times", "x", "--quit"],
        ]
        for args in cases:
            with self.case(args=args):
                code, _ = run_program(tools_dir() / MONITOR_EXE, args)
                self.assertEqual(code, 1)
        self.assertIsNone(find_window(MONITOR_TITLE), "no refused start left a monitor running")

    def test_second_monitor_is_refused_and_the_first_keeps_working(self):
        monitor = self.start_monitor()
        tool = self.start_fake_tool()
        code, _ = run_program(tools_dir() / MONITOR_EXE, [])
        self.assertEqual(code, 6)
        post_message(MONITOR_TITLE, WM_SETTINGS_APPLIED)
        tool.wait_message(WM_MONITOR_APPLY_DONE)
        self.assertTrue(monitor.process.running())

    def test_after_quit_or_kill_a_new_monitor_starts_with_a_fresh_section(self):
        for ending in ("quit", "kill"):
            with self.case(ending):
                monitor = self.start_monitor(block=make_block(seed=40))
                if ending == "quit":
                    self.assertEqual(monitor.quit(), 0)
                else:
                    monitor.process.kill()
                wait_for(lambda: find_window(MONITOR_TITLE) is None, 10, "the monitor window to go")
                fresh = self.start_monitor()
                self.assertEqual(section_read(self.work / "read.bin"), DEFAULTS)
                self.assertEqual(fresh.quit(), 0)

    def test_fake_tool_title_is_exclusive(self):
        self.start_fake_tool()
        code, out = run_program(tools_dir() / WMSG_EXE, ["fake-tool", winpath(self.work / "x.log")])
        self.assertEqual(code, 4, out)
        self.assertIsNotNone(find_window(TOOL_TITLE))


if __name__ == "__main__":
    unittest.main()
