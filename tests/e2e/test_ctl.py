"""Thrymax2Ctl.exe, the command line of the running monitor, as a script meets it under Wine: every
command with its output and exit code, without a monitor and with the real one; --status read as
JSON; --load of settings backups written by thrymax-inspect (refused with the first problem named
and nothing changed, or taken whole); and the ways out (--exit, --pause, --profile) releasing a
key a macro holds. The monitor answers before the command ends, so what a command changed is
checked as soon as it returns."""

import json
import subprocess
import unittest

from harness import (BLOCK_SIZE, CURRENT_DPI_STAGE, CURRENT_PROFILE, MONITOR_TITLE,
                     WM_MONITOR_APPLY_DONE, WM_MONITOR_DEVICE_STATE, WM_MONITOR_RELOAD_REDRAW, WM_SETTINGS_APPLIED,
                     E2ETestCase, HarnessError, bin_dir, ensure_environment, find_window, get_i32, post_message,
                     click, profile_offset, run_program, run_wine, section_read, section_write, send_message,
                     set_i32, start_program, wait_for, winpath)
from input_support import X_FORWARD, factory_block, line_count, set_macro, test_tools_dir
from test_monitor_input import InputEngineCase, keep_pointer_settings, resident_monitor_built
from mainwindow_support import (DOUBLE_CLICK_LEVEL, ENHANCE_PRECISION, POINTER_SPEED_LEVEL, WHEEL_BY_PAGE,
                                WHEEL_LINES)
from test_resident_monitor import NAME, pointer_registry

CTL_EXE = "Thrymax2Ctl.exe"
NO_MONITOR = "Thrymax2Ctl: no Thrymax 2 Monitor is running\n"
STATUS_KEYS = {"profile", "dpiStage", "dpi", "paused", "linksEnabled", "foregroundProgram", "profileFromLink", "links"}

KEY_A = 0x04
# Two test programs of the program links' tests.
GAME_EXE = "ProgramWindow.exe"
OTHER_EXE = "OtherProgramWindow.exe"
GAME_TITLE = "Thrymax Linked Game"


def ctl_built():
    return resident_monitor_built() and (bin_dir() / CTL_EXE).is_file()


def run_ctl(folder, *args, cwd=None, timeout=60):
    """Runs Thrymax2Ctl.exe of `folder` as a shell does; returns (exit code, stdout, stderr)."""
    ensure_environment()
    try:
        code, out, err = run_wine([folder / CTL_EXE, *args], cwd or folder, timeout)
    except subprocess.TimeoutExpired:
        raise HarnessError(f"{CTL_EXE} {' '.join(map(str, args))} did not end within {timeout} s") from None
    return code, out.decode("utf-8"), err.decode("utf-8", errors="replace")


@unittest.skipUnless(ctl_built(), "Thrymax2Ctl.exe is not built")
class CtlCase(E2ETestCase):
    def setUp(self):
        super().setUp()
        keep_pointer_settings(self)

    def ctl(self, *args, cwd=None):
        return run_ctl(self.program_folder, *args, cwd=cwd)

    def ctl_done(self, *args):
        code, out, err = self.ctl(*args)
        self.assertEqual((code, err), (0, ""), f"{CTL_EXE} {' '.join(args)}")
        return out

    def status(self):
        status = json.loads(self.ctl_done("--status"))
        self.assertEqual(set(status), STATUS_KEYS)
        return status

    def config(self):
        return self.program_folder / "Config" / "Config.data"

    def config_bytes(self):
        return self.config().read_bytes() if self.config().is_file() else None

    def section(self):
        return section_read(self.unique_path("section", ".bin"))

    def backup(self, block):
        """A settings backup as a user makes one: thrymax-inspect FILE > FILE.json."""
        path = self.unique_path("block", ".data")
        path.write_bytes(bytes(block))
        code, out = run_program(self.program_folder / "thrymax-inspect.exe", ["--type=block", winpath(path)],
                                timeout=60)
        self.assertEqual(code, 0, "thrymax-inspect")
        return json.loads(out)

    def write_json(self, doc, name="backup.json"):
        path = self.work / name
        path.write_text(json.dumps(doc, indent=1), encoding="utf-8")
        return path


class WithoutAMonitor(CtlCase):
    def test_commands_answer_3_and_bad_arguments_2(self):
        good = self.write_json(self.backup(factory_block()))
        broken = self.write_json({"kind": "settings block"}, "broken.json")
        cases = [
            (["--status"], 3, NO_MONITOR),
            (["--profile", "2"], 3, NO_MONITOR),
            (["--dpi-stage", "1"], 3, NO_MONITOR),
            (["--pause"], 3, NO_MONITOR),
            (["--resume"], 3, NO_MONITOR),
            (["--exit"], 3, NO_MONITOR),
            (["--link", r"C:\Games\game.exe", "2"], 3, NO_MONITOR),
            (["--unlink", r"C:\Games\game.exe"], 3, NO_MONITOR),
            (["--load", winpath(good)], 3, NO_MONITOR),
            # The file is read and checked before the monitor is looked for.
            (["--load", winpath(broken)], 4, "Thrymax2Ctl: " + winpath(broken) + ": "),
            (["--load", winpath(self.work / "missing.json")], 4, "Thrymax2Ctl: cannot open "),
            ([], 2, "Thrymax2Ctl: no command given\n"),
            (["--frobnicate"], 2, "Thrymax2Ctl: unknown command --frobnicate\n"),
            (["--profile"], 2, "Thrymax2Ctl: usage: --profile N\n"),
            (["--profile", "6"], 2, "Thrymax2Ctl: --profile: 6 is not a profile (1..5)\n"),
            (["--profile", "two"], 2, "Thrymax2Ctl: --profile: two is not a profile (1..5)\n"),
            (["--dpi-stage", "9"], 2, "Thrymax2Ctl: --dpi-stage: 9 is not a DPI stage (1..8)\n"),
            (["--status", "--exit"], 2, "Thrymax2Ctl: usage: --status\n"),
            (["--load"], 2, "Thrymax2Ctl: usage: --load FILE.json\n"),
            (["--link", r"C:\Games\game.exe"], 2, "Thrymax2Ctl: usage: --link PROGRAM N\n"),
        ]
        for args, expected_code, expected_err in cases:
            with self.case(" ".join(args) or "nothing"):
                code, out, err = self.ctl(*args)
                self.assertEqual(code, expected_code)
                self.assertEqual(out, "")
                self.assertTrue(err.startswith(expected_err), err)
                if expected_code == 2:
                    self.assertTrue(err.endswith("Try Thrymax2Ctl --help.\n"), err)
        self.assertIsNone(self.config_bytes(), "nothing wrote settings")

        with self.case("a window with the monitor's title that takes no commands"):
            self.start_monitor()  # the stand-in
            self.assertEqual(self.ctl("--status"), (5, "", "Thrymax2Ctl: the program with the monitor's window does "
                                                           "not take commands\n"))

        code, out, err = self.ctl("--help")
        self.assertEqual((code, err), (0, ""))
        for command in ("--profile N", "--dpi-stage N", "--pause", "--resume", "--exit", "--status",
                        "--load FILE.json", "--link PROGRAM N", "--unlink PROGRAM", "Exit codes"):
            self.assertIn(command, out)


class Commands(CtlCase):
    def test_profile_stage_pause_and_status(self):
        users_pointer = pointer_registry()
        self.start_real_monitor()
        tool = self.start_fake_tool()
        status = self.status()
        self.assertEqual(status, {"profile": 1, "dpiStage": 2, "dpi": 1200, "paused": False, "linksEnabled": True,
                                  "foregroundProgram": status["foregroundProgram"], "profileFromLink": False,
                                  "links": []})

        # Profile 3 gets pointer settings of its own (an apply, as the tool makes one).
        block = bytearray(self.section())
        for field, value in [(POINTER_SPEED_LEVEL, 3), (DOUBLE_CLICK_LEVEL, 2), (WHEEL_LINES, 9),
                             (WHEEL_BY_PAGE, 0), (ENHANCE_PRECISION, 1)]:
            set_i32(block, profile_offset(2, field), value)
        path = self.unique_path("apply", ".bin")
        path.write_bytes(bytes(block))
        section_write(path)
        post_message(MONITOR_TITLE, WM_SETTINGS_APPLIED)
        tool.wait_message(WM_MONITOR_APPLY_DONE)

        self.assertEqual(self.ctl_done("--profile", "3"), "")
        # Done before the command returned: the section, the file, the pointer settings.
        self.assertEqual(get_i32(self.section(), CURRENT_PROFILE), 2)
        self.assertEqual(get_i32(self.config_bytes(), CURRENT_PROFILE), 2)
        applied = {"MouseSensitivity": "4", "DoubleClickSpeed": "760", "MouseSpeed": "1",
                   "MouseThreshold1": "6", "MouseThreshold2": "10", "WheelScrollLines": "9"}
        self.assertEqual(pointer_registry(), applied)
        tool.wait_message(WM_MONITOR_RELOAD_REDRAW)

        self.assertEqual(self.ctl_done("--dpi-stage", "4"), "")
        self.assertEqual(get_i32(self.section(), profile_offset(2, CURRENT_DPI_STAGE)), 3)
        tool.wait_message(WM_MONITOR_DEVICE_STATE)
        self.assertEqual(self.status()["dpi"], 3200)
        self.assertEqual(self.ctl_done("--dpi-stage", "2"), "")
        tool.wait_message(WM_MONITOR_DEVICE_STATE, 2)
        status = self.status()
        self.assertEqual((status["profile"], status["dpiStage"], status["dpi"], status["paused"]), (3, 2, 1200, False))
        self.assertEqual(get_i32(self.config_bytes(), profile_offset(2, CURRENT_DPI_STAGE)), 1)

        before = self.section()
        code, out, err = self.ctl("--dpi-stage", "7")
        self.assertEqual((code, out, err), (4, "", "Thrymax2Ctl: DPI stage 7 is not enabled in profile 3\n"))
        self.assertEqual(self.section(), before, "a refused stage changes nothing")

        self.assertEqual(self.ctl_done("--pause"), "")
        self.assertTrue(self.status()["paused"])
        self.assertEqual(pointer_registry(), users_pointer, "the user's own pointer settings while paused")
        self.assertEqual(self.ctl_done("--resume"), "")
        self.assertFalse(self.status()["paused"])
        self.assertEqual(pointer_registry(), applied)

        # One message to the tool per change, none for the refused one.
        send_message(MONITOR_TITLE, 0)
        counts = [len([m for m in tool.messages() if m[0] == n])
                  for n in (WM_MONITOR_RELOAD_REDRAW, WM_MONITOR_DEVICE_STATE)]
        self.assertEqual(counts, [1, 2])

    def test_exit_ends_the_monitor_before_the_command_returns(self):
        monitor = self.start_real_monitor()
        self.assertEqual(self.ctl_done("--exit"), "")
        self.assertIsNone(find_window(MONITOR_TITLE), "the monitor's window is gone")
        self.assertEqual(monitor.wait(10), 0)
        self.assertEqual(self.ctl("--status")[:2], (3, ""))


class Load(CtlCase):
    def test_a_backup_is_checked_whole_and_then_becomes_the_settings(self):
        self.start_real_monitor()
        tool = self.start_fake_tool()
        self.ctl_done("--profile", "2")  # Config.data exists from here on
        tool.wait_message(WM_MONITOR_RELOAD_REDRAW)
        section_before = self.section()
        config_before = self.config_bytes()

        block = bytearray(section_before)
        set_i32(block, CURRENT_PROFILE, 3)
        name = profile_offset(3, NAME)
        block[name:name + 14] = "Geladen".encode("utf-16-le")
        set_i32(block, profile_offset(3, WHEEL_LINES), 7)
        good = self.backup(block)

        wrong_field = json.loads(json.dumps(good))
        wrong_field["profiles"][3]["wheelLines"] = "seven"
        outside = self.backup(block)
        outside["currentProfile"] = 9
        short = json.loads(json.dumps(good))
        short["size"] = BLOCK_SIZE - 1
        refused = [
            ("one wrong field", wrong_field, "profiles[3].wheelLines: "),
            ("not a whole block", short, "size: "),
            ("a profile the monitor refuses", outside, "currentProfile 9 is not a profile (0..4)"),
        ]
        for what, doc, problem in refused:
            with self.subTest(what):
                path = self.write_json(doc, "refused.json")
                code, out, err = self.ctl("--load", winpath(path))
                self.assertEqual((code, out), (4, ""))
                self.assertTrue(err.startswith("Thrymax2Ctl: "), err)
                self.assertIn(problem, err)
                self.assertEqual(err.count("\n"), 1, err)
                self.assertEqual(self.section(), section_before, "the section is unchanged")
                self.assertEqual(self.config_bytes(), config_before, "Config.data is unchanged")

        # The path as the shell gives it: relative to the current folder, not ASCII; the text as
        # Windows PowerShell's ">" writes it (UTF-16 with a byte order mark).
        (self.work / "Sicherung ü.json").write_bytes(json.dumps(good, indent=1).encode("utf-16"))
        code, out, err = self.ctl("--load", "Sicherung ü.json", cwd=self.work)
        self.assertEqual((code, out, err), (0, "", ""))
        self.assertEqual(self.section(), bytes(block))
        self.assertEqual(self.config_bytes(), bytes(block))
        tool.wait_message(WM_MONITOR_RELOAD_REDRAW, 2)
        self.assertEqual(self.status()["profile"], 4)
        send_message(MONITOR_TITLE, 0)
        self.assertEqual(len([m for m in tool.messages() if m[0] == WM_MONITOR_RELOAD_REDRAW]), 2,
                         "one reload for --profile, one for the load, none for the refused files")


class Links(CtlCase):
    def links(self):
        return [(link["program"].lower(), link["profile"]) for link in self.status()["links"]]

    def test_link_unlink_and_the_status_of_the_program_in_front(self):
        game_path = winpath(test_tools_dir() / GAME_EXE)
        other_path = winpath(test_tools_dir() / OTHER_EXE)
        self.start_real_monitor()
        self.assertEqual(self.links(), [])

        self.assertEqual(self.ctl_done("--link", game_path, "3"), "")
        # A program named relative to the current folder is linked by its full path.
        code, out, err = self.ctl("--link", OTHER_EXE, "5", cwd=test_tools_dir())
        self.assertEqual((code, out, err), (0, "", ""))
        expected = [(game_path.lower(), 3), (other_path.lower(), 5)]
        self.assertEqual(self.links(), expected)
        saved = json.loads((self.program_folder / "Config" / "programs.json").read_text())
        self.assertEqual([(link["program"].lower(), link["profile"]) for link in saved["links"]], expected)

        refused = [
            (["--link", winpath(self.program_folder / "Thrymax2.exe"), "1"], "the tool and the monitor never get links"),
            (["--link", winpath(self.program_folder / CTL_EXE).lower(), "2"], "the tool and the monitor never get links"),
            (["--unlink", r"C:\Nowhere\none.exe"], "no link for that program"),
        ]
        for args, reason in refused:
            with self.subTest(" ".join(args)):
                self.assertEqual(self.ctl(*args), (4, "", f"Thrymax2Ctl: {reason}\n"))
        self.assertEqual(self.links(), expected)

        game = start_program(test_tools_dir() / GAME_EXE, ("--title", GAME_TITLE, "--at", 40, 80), cwd=self.work,
                             log_dir=self.logs, name=GAME_TITLE, marker=str(self.work))
        self.processes.append(game)
        game.wait_output("ready")
        click(GAME_TITLE, 150, 100)
        wait_for(lambda: self.status()["profile"] == 3, 20, "the game's link to choose profile 3")
        status = self.status()
        self.assertTrue(status["profileFromLink"])
        self.assertEqual(status["foregroundProgram"].lower(), game_path.lower())
        self.assertTrue(status["linksEnabled"])

        # A profile chosen on the command line is the user's own, with the game still in front.
        self.ctl_done("--profile", "2")
        status = self.status()
        self.assertEqual((status["profile"], status["profileFromLink"]), (2, False))

        self.assertEqual(self.ctl_done("--unlink", other_path.upper()), "")
        self.assertEqual(self.links(), [(game_path.lower(), 3)])


@unittest.skipUnless(ctl_built(), "Thrymax2Ctl.exe is not built")
class CommandsReleaseHeldKeys(InputEngineCase):
    """A macro of profile 1 holds A down for a minute; a command that leaves the profile, pauses or
    ends the monitor releases it at once."""

    def setUp(self):
        super().setUp()
        keep_pointer_settings(self)

    def hold_then(self, *args):
        block = factory_block()
        set_macro(block, 4, [(KEY_A, 1, 60000), (KEY_A, 2, 0)], mode=0, repeat=1)
        tool = self.start_fake_tool()
        monitor = self.start_real_monitor()
        path = self.unique_path("apply", ".bin")
        path.write_bytes(bytes(block))
        section_write(path)
        post_message(MONITOR_TITLE, WM_SETTINGS_APPLIED)
        tool.wait_message(WM_MONITOR_APPLY_DONE)

        mark = line_count(self.recorder)
        self.press(X_FORWARD)
        wait_for(lambda: "key down 0x41" in self.events_since(mark), what="A held down by the macro")
        self.assertEqual(run_ctl(self.program_folder, *args), (0, "", ""))
        wait_for(lambda: "key up 0x41" in self.events_since(mark), what="A released")
        self.assertEqual(self.events_since(mark).count("key up 0x41"), 1)
        return monitor

    def test_exit_releases_a_held_key_and_ends(self):
        monitor = self.hold_then("--exit")
        self.assertEqual(monitor.wait(10), 0)

    def test_pause_releases_a_held_key(self):
        self.hold_then("--pause")

    def test_another_profile_releases_a_held_key(self):
        self.hold_then("--profile", "2")
