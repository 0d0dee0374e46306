"""Profiles that follow the program in front, with the real monitor under Wine: two programs
(two executables) brought to the front by a click as a person does, the profile and its pointer
settings following them; nothing switching while the configuration tool runs and the link taking
effect once it closes; a links file the monitor refuses left as it was; a link made from the tray
keeping the refused file as programs.json.bad."""

import json
import unittest

from harness import (BLOCK_SIZE, CURRENT_PROFILE, MONITOR_TITLE, HarnessError, _xdotool, click, get_i32, popup_windows,
                     post_message, profile_offset, send_message, start_program, wait_for, winpath)
from input_support import test_tools_dir
from test_resident_monitor import POINTER_SPEED_LEVEL, WM_COMMAND, ResidentCase, pointer_registry

GAME_EXE = "ProgramWindow.exe"
OTHER_EXE = "OtherProgramWindow.exe"
GAME_TITLE = "Thrymax Linked Game"
OTHER_TITLE = "Thrymax Other Program"
COMMAND_LINKS_ENABLED = 0x113
COMMAND_LINK_FIRST = 0x120  # + profile index: "Use profile N for <program>"
COMMAND_FORGET_LINK = 0x125
TRAY_CALLBACK = 0x8000 + 1  # WM_APP + 1: the tray icon's mouse messages (lParam)
WM_RBUTTONUP = 0x0205
MENU_BORDER = 3  # a menu's frame, each side
MENU_SEPARATOR = 9  # a separator line's height
# Pointer speed level of each profile in the test's settings, and the system speed it becomes
# (level n: 1 for n = 1, 2(n - 1) above).
SPEED_LEVELS = [6, 2, 3, 9, 11]
SYSTEM_SPEED = ["10", "2", "4", "16", "20"]


def programs_text(links, version=1):
    return json.dumps({"version": version, "links": [{"program": p, "profile": n} for p, n in links]})


class ProgramLinksCase(ResidentCase):
    def setUp(self):
        super().setUp()
        # Settings whose profiles each set another pointer speed, profile 1 active; a monitor
        # started without a file would hold the factory profiles, so one is started once to
        # take its block.
        self.start_real_monitor()
        block = bytearray(self.monitor_block())
        self.stop_real_monitor()
        for index, level in enumerate(SPEED_LEVELS):
            block[profile_offset(index, POINTER_SPEED_LEVEL):profile_offset(index, POINTER_SPEED_LEVEL) + 4] = \
                level.to_bytes(4, "little", signed=True)
        self.settings = bytes(block)
        self.config().parent.mkdir(exist_ok=True)
        self.config().write_bytes(self.settings)
        self.game_path = winpath(test_tools_dir() / GAME_EXE)
        self.other_path = winpath(test_tools_dir() / OTHER_EXE)

    def programs(self):
        return self.program_folder / "Config" / "programs.json"

    def start_window(self, exe, title, x):
        process = start_program(test_tools_dir() / exe, ("--title", title, "--at", x, 80), cwd=self.work,
                                log_dir=self.logs, name=title, marker=str(self.work))
        self.processes.append(process)
        process.wait_output("ready")
        return process

    def bring_to_front(self, process, title):
        """Clicks the window as a person does and waits until it is the active one."""
        seen = process.stdout().count("active")
        click(title, 150, 100)
        wait_for(lambda: process.stdout().count("active") > seen, 20, f"{title} in front")

    def active_profile(self):
        return get_i32(self.monitor_block(), CURRENT_PROFILE)

    def wait_profile(self, index, what):
        """Waits until profile `index` is in effect: in the section, in Config.data and as the
        system's pointer speed read from another process."""
        wait_for(lambda: self.active_profile() == index, 20, f"{what}: profile {index + 1} in the section")
        wait_for(lambda: pointer_registry()["MouseSensitivity"] == SYSTEM_SPEED[index], 20,
                 f"{what}: profile {index + 1}'s pointer speed")
        wait_for(lambda: len(self.config().read_bytes()) == BLOCK_SIZE
                 and get_i32(self.config().read_bytes(), CURRENT_PROFILE) == index, 20,
                 f"{what}: Config.data with profile {index + 1}")


class FollowingTheProgramInFront(ProgramLinksCase):
    def test_the_profile_follows_the_program_in_front_and_comes_back_to_the_users_own(self):
        self.programs().write_text(programs_text([(self.game_path, 3)]))
        self.start_real_monitor()
        game = self.start_window(GAME_EXE, GAME_TITLE, 40)
        other = self.start_window(OTHER_EXE, OTHER_TITLE, 420)
        self.wait_profile(0, "at start")

        self.bring_to_front(game, GAME_TITLE)
        self.wait_profile(2, "the linked game in front")
        self.bring_to_front(other, OTHER_TITLE)
        self.wait_profile(0, "a program without a link in front")

        with self.subTest("a link made from the tray for the program in front"):
            post_message(MONITOR_TITLE, WM_COMMAND, COMMAND_LINK_FIRST + 4)
            self.wait_profile(4, "the other program linked to profile 5")
            saved = json.loads(self.programs().read_text())
            self.assertEqual(saved["version"], 1)
            self.assertEqual([(link["program"].lower(), link["profile"]) for link in saved["links"]],
                             [(self.game_path.lower(), 3), (self.other_path.lower(), 5)])
            self.bring_to_front(game, GAME_TITLE)
            self.wait_profile(2, "back to the game")

        with self.subTest("a choice of the user's own is where unlinked programs come back to"):
            post_message(MONITOR_TITLE, WM_COMMAND, COMMAND_LINKS_ENABLED)  # off: back to profile 1
            self.wait_profile(0, "links off")
            self.assertFalse(json.loads(self.programs().read_text())["switchByProgram"])
            self.bring_to_front(other, OTHER_TITLE)
            send_message(MONITOR_TITLE, 0)
            self.assertEqual(self.active_profile(), 0, "links off switch nothing")
            post_message(MONITOR_TITLE, WM_COMMAND, COMMAND_LINKS_ENABLED)  # on again
            self.wait_profile(4, "links on again")
            post_message(MONITOR_TITLE, WM_COMMAND, COMMAND_FORGET_LINK)
            self.wait_profile(0, "the other program's link forgotten")
            self.assertEqual(len(json.loads(self.programs().read_text())["links"]), 1)


def open_tray_menu():
    """Right-clicks the monitor's icon where Wine shows it without a window manager (its own
    "Wine System Tray" window, the monitor's icon the only one there). Where no such window shows
    up, the icon's right click is posted instead, which is what the icon sends."""
    def tray():
        code, out = _xdotool("search", "--onlyvisible", "--name", "^Wine System Tray$")
        return out.split()[0] if code == 0 and out.split() else None
    try:
        window = wait_for(tray, 10, "Wine's tray window", 0.1)
    except HarnessError:
        post_message(MONITOR_TITLE, TRAY_CALLBACK, 0, WM_RBUTTONUP)
        return
    _, shell = _xdotool("getwindowgeometry", "--shell", window)
    geometry = dict(line.split("=", 1) for line in shell.split())
    icon = int(geometry["HEIGHT"]) // 2
    _xdotool("mousemove", int(geometry["X"]) + icon, int(geometry["Y"]) + icon, "sleep", "0.2", "click", 3)


def menus():
    return [w for w in popup_windows(MONITOR_TITLE) if w["class"] == "#32768" and w["visible"]]


def click_menu_row(menu, rows, row):
    """Clicks row `row` of an open menu whose rows are `rows` ("-" for a separator), as a person
    does: the row heights follow from the menu's height."""
    left, top, right, bottom = menu["rect"]
    items = len([r for r in rows if r != "-"])
    height = (bottom - top - 2 * MENU_BORDER - MENU_SEPARATOR * rows.count("-")) / items
    y = top + MENU_BORDER
    for index, kind in enumerate(rows):
        size = MENU_SEPARATOR if kind == "-" else height
        if index == row:
            _xdotool("mousemove", (left + right) // 2, int(y + size / 2), "sleep", "0.2", "click", 1)
            return
        y += size


class FromTheTrayMenu(ProgramLinksCase):
    def test_a_person_links_the_program_in_front_to_profile_3_from_the_tray_menu(self):
        self.start_real_monitor()
        game = self.start_window(GAME_EXE, GAME_TITLE, 40)
        self.bring_to_front(game, GAME_TITLE)
        open_tray_menu()
        main = wait_for(lambda: menus()[0] if len(menus()) == 1 else None, 20, "the tray menu")
        main_rows = ["profile"] * 5 + ["-", "switch", "programs", "-", "open", "pause", "-", "exit"]
        click_menu_row(main, main_rows, main_rows.index("programs"))
        programs = wait_for(lambda: [m for m in menus() if m["hwnd"] != main["hwnd"]], 20,
                            "the Programs submenu")[0]
        # "Use profile 1..5 for ProgramWindow.exe" (the game has no link yet, so no "Forget").
        click_menu_row(programs, ["use"] * 5, 2)
        wait_for(lambda: self.programs().is_file(), 20, "programs.json written")
        saved = json.loads(self.programs().read_text())
        self.assertEqual([(link["program"].lower(), link["profile"]) for link in saved["links"]],
                         [(self.game_path.lower(), 3)], "the link is the game's, not the tray's")
        wait_for(lambda: not menus(), 20, "the menu closed")
        # Back in the game, as after any visit to the taskbar, the mouse is on profile 3.
        self.bring_to_front(game, GAME_TITLE)
        self.wait_profile(2, "the game linked to profile 3 from the tray")


class WhileTheToolRuns(ProgramLinksCase):
    def test_links_switch_nothing_while_the_tool_runs_and_take_effect_when_it_closes(self):
        self.programs().write_text(programs_text([(self.game_path, 4)]))
        self.start_real_monitor()
        game = self.start_window(GAME_EXE, GAME_TITLE, 40)
        other = self.start_window(OTHER_EXE, OTHER_TITLE, 420)
        self.bring_to_front(other, OTHER_TITLE)
        tool = self.start_fake_tool()
        self.bring_to_front(game, GAME_TITLE)
        # The same link made again from the tray: once the file is written anew, the monitor has
        # looked at the game in front (a link command reads what is in front) and followed it.
        written = self.programs().stat()
        post_message(MONITOR_TITLE, WM_COMMAND, COMMAND_LINK_FIRST + 3)
        wait_for(lambda: (self.programs().stat().st_ino, self.programs().stat().st_mtime_ns)
                 != (written.st_ino, written.st_mtime_ns), 20, "programs.json written anew")
        self.assertEqual(self.active_profile(), 0, "nothing switches while the tool runs")
        self.assertNotIn(1254, [m[0] for m in tool.messages()], "the tool is not made to reload")
        tool.close()  # as the user closes it
        self.wait_profile(3, "the tool closed with the linked game in front")


class RefusedFiles(ProgramLinksCase):
    def test_a_file_the_monitor_refuses_is_left_as_it_was_and_kept_when_a_link_changes(self):
        cases = [
            ("malformed", '{"version": 1, "links": [{"program": '),
            ("another version", programs_text([(self.other_path, 5), (self.game_path, 3)], version=2)),
            ("profile 9", programs_text([(self.other_path, 5), (self.game_path, 9)])),
        ]
        for name, text in cases:
            with self.case(name):
                for path in (self.programs(), self.programs().with_name("programs.json.bad")):
                    path.unlink(missing_ok=True)
                content = text.encode()
                self.programs().write_bytes(content)
                self.config().write_bytes(self.settings)  # profile 1 active
                self.start_real_monitor()
                game = self.start_window(GAME_EXE, GAME_TITLE, 40)
                self.bring_to_front(game, GAME_TITLE)
                send_message(MONITOR_TITLE, 0)
                self.assertEqual(self.active_profile(), 0, "no link of a refused file switches")
                self.assertEqual(self.programs().read_bytes(), content, "the refused file is untouched")
                self.assertFalse(self.programs().with_name("programs.json.bad").exists())

                post_message(MONITOR_TITLE, WM_COMMAND, COMMAND_LINK_FIRST + 1)
                self.wait_profile(1, "the game linked from the tray")
                self.assertEqual(self.programs().with_name("programs.json.bad").read_bytes(), content,
                                 "the refused file is kept as programs.json.bad")
                saved = json.loads(self.programs().read_text())
                self.assertEqual([(link["program"].lower(), link["profile"]) for link in saved["links"]],
                                 [(self.game_path.lower(), 2)], "nothing of the refused file is taken")
                self.stop_real_monitor()


if __name__ == "__main__":
    unittest.main()
