"""Paths of the real tool that a user or the monitor meets less often: the monitor's mutex missing,
held or abandoned, a monitor started after the tool, the macro file rewritten at every exit,
removing a profile file, captions against their text numbers, the minimize and web buttons,
the ignored system commands, and tooltips."""

import os
import struct
import time
import unittest

from harness import (TOOL_TITLE, WM_CLOSE, WM_SETTINGS_APPLIED, WMSG_EXE, HarnessError, artifact_path, find_window,
                     load_image, make_block, post_message, popup_windows, run_program, screenshot, section_read, send_keys,
                     type_text, wait_for, wait_window, wait_window_gone, window_info, wine, winpath)
from mainwindow_support import (ADVANCED_TAB, APPLY, BASIC_TAB, CANCEL, CLOSE, IMPORT, MINIMIZE, OK, PROFILE_KEYS,
                                REMOVE, WEB, MainWindowCase, apply_buttons_enabled, config_data_path, control_rect,
                                current_profile, file_attributes, park_pointer, POINTER_FIELDS, press, set_current_profile,
                                wait_apply_buttons, wait_apply_buttons_before_bound, with_flags)
from harness import child_windows, mouse_move, profile_offset

WM_SYSCOMMAND = 0x0112
SC_MINIMIZE = 0xF020
SC_MAXIMIZE = 0xF030
SC_CLOSE = 0xF060
# Generous: the tool's mutex waits are bounded to a few seconds.
MUTEX_PATIENCE = 15.0
WARNING_TITLE = "Warning"
MONITOR_NOT_RESPONDING = ("The monitor did not respond, so the mouse was not updated. Your settings are saved; "
                          "press Apply to try again.")
PROFILE_NOT_REMOVED = ("The profile file could not be deleted, so it is left as it was; close any program that is "
                       "using it and try again.")


def monitor_block(seed, profile):
    return with_flags(make_block(seed=seed, current_profile=profile), 1)


class MonitorMutex(MainWindowCase):
    def test_a_mutex_held_a_while_delays_but_does_not_lose_the_block(self):
        block = monitor_block(100, 3)
        monitor = self.start_monitor(block=block)
        # Held from before the tool starts until a second after it named its window, which it does
        # just before its start-up wait for the mutex (bounded to 3 s): however slowly Wine starts
        # the tool, the wait meets the held mutex.
        holder = self.start(WMSG_EXE, "hold-mutex", TOOL_TITLE, 1000, name="mutex holder")
        holder.wait_output("held")
        park_pointer()
        tool = self.start_tool(wait=False)
        self.assertEqual(holder.wait(MUTEX_PATIENCE * 4), 0, "the tool named its window")
        self.assertIn("visible=0", holder.stdout(), "the tool did not show itself while the mutex was held")
        wait_window(TOOL_TITLE, MUTEX_PATIENCE)
        self.wait_selected_profiles([3], "mutex-held-a-while.png")
        recorded = self.apply_and_record(monitor, 1)
        self.assertBlockEqual(recorded, with_flags(block, 0), "block applied once the mutex was free")

    def test_missing_or_abandoned_mutex_neither_hangs_nor_crashes_the_tool(self):
        for name, option in (("no mutex", "--no-mutex"), ("abandoned mutex", "--abandon-mutex")):
            with self.case(name):
                block = monitor_block(101, 2)
                monitor, tool = self.start_main(block=block, monitor_args=[option])
                if option == "--abandon-mutex":
                    # The abandoned mutex is ours at start-up: the tool shows the monitor's block.
                    self.wait_selected_profiles([2], "abandoned-start.png")
                press(self.program_folder, APPLY)
                monitor.wait_messages(1, timeout=MUTEX_PATIENCE)  # the apply got as far as telling it
                wait_apply_buttons(self.program_folder, enabled=True, timeout=MUTEX_PATIENCE)
                written = config_data_path(self.program_folder).read_bytes()
                section = monitor.dump(self.unique_path("section", ".bin"))
                if option == "--no-mutex":
                    self.assertBlockEqual(section, block, "without the mutex the section is never written")
                else:
                    # The abandoned mutex is taken over and given back: the apply's copy goes through.
                    self.assertBlockEqual(section, written, "the section holds what the tool applied")
                self.assertTrue(tool.running())
                press(self.program_folder, CANCEL)
                self.assertEqual(tool.wait(MUTEX_PATIENCE), 0)

    def start_with_held_mutex(self, hold, on_disk, section):
        """Starts the monitor holding its mutex (`hold`: milliseconds or "forever") with `section`,
        and the tool, whose start-up wait for the mutex must give up in time."""
        path = config_data_path(self.program_folder)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(on_disk)
        monitor = self.start_monitor("--hold-mutex", str(hold), block=section)
        park_pointer()
        tool = self.start_tool(timeout=MUTEX_PATIENCE)
        # The block the tool could not take is replaced by the data file's, not left empty.
        self.wait_selected_profiles([current_profile(on_disk)], "mutex-held-start.png")
        return monitor, tool

    def apply_not_let_through(self, monitor):
        """Presses Apply while the monitor holds its mutex: the tool says so in a message box of
        its own, the monitor is not told, and the section keeps what it held."""
        before = monitor.dump(self.unique_path("section-before", ".bin"))
        data_file = config_data_path(self.program_folder)
        old_time = 1_000_000_000  # 2001: the apply's save gives the file a new time
        os.utime(data_file, (old_time, old_time))
        pressed_at = press(self.program_folder, APPLY)
        box = wait_window(WARNING_TITLE, MUTEX_PATIENCE)
        self.assertLess(time.monotonic() - pressed_at, MUTEX_PATIENCE)
        self.assertIn(box["hwnd"], [p["hwnd"] for p in popup_windows(TOOL_TITLE)], "the box is the tool's")
        texts = [c["text"] for c in child_windows(WARNING_TITLE)]
        self.assertIn(MONITOR_NOT_RESPONDING, texts)
        self.assertEqual(monitor.messages(), [], "the monitor is not told of a block it never got")
        self.assertBlockEqual(monitor.dump(self.unique_path("section", ".bin")), before,
                              "the section the tool could not lock is not written")
        wait_apply_buttons(self.program_folder, enabled=True, timeout=MUTEX_PATIENCE)
        self.assertGreater(data_file.stat().st_mtime, old_time + 1, "the apply saved the data file")
        send_keys(WARNING_TITLE, "Return")
        wait_window_gone(WARNING_TITLE)

    def test_a_mutex_held_for_ever_does_not_freeze_the_tool(self):
        on_disk = with_flags(make_block(seed=102, current_profile=3), 0)
        monitor, tool = self.start_with_held_mutex("forever", on_disk, monitor_block(105, 1))
        self.apply_not_let_through(monitor)
        self.assertEqual(current_profile(config_data_path(self.program_folder).read_bytes()), 3,
                         "the saved file holds the settings shown")
        self.assertTrue(tool.running())
        press(self.program_folder, CANCEL)
        self.assertEqual(tool.wait(MUTEX_PATIENCE), 0)

    def test_an_apply_the_monitor_did_not_let_through_goes_out_with_the_next_apply(self):
        # Held long enough for the tool's start-up wait and one apply's wait to give up.
        on_disk = with_flags(make_block(seed=106, current_profile=3), 0)
        monitor, tool = self.start_with_held_mutex(16000, on_disk, monitor_block(107, 1))
        press(self.program_folder, PROFILE_KEYS[4])  # an edit the first apply cannot deliver
        self.wait_selected_profiles([4], "mutex-held-switched.png")
        self.apply_not_let_through(monitor)
        wait_for(lambda: section_readable(self.unique_path("released", ".bin")), 30,
                 "the monitor to release its mutex")
        recorded = self.apply_and_record(monitor, 1)
        expected = set_current_profile(on_disk, 4)
        for field in POINTER_FIELDS:  # read from the registry at start-up, as without a monitor
            at = profile_offset(3, field)
            expected[at:at + 4] = recorded[at:at + 4]
        # Change flags against the data file's block the tool started from: none, as no profile
        # setting changed (an empty start-up block would have flagged every group).
        self.assertBlockEqual(recorded, bytes(expected), "the edit reaches the monitor with the next apply")
        self.assertEqual(monitor.messages(), [(WM_SETTINGS_APPLIED, 0, 0)])


def section_readable(path):
    try:
        section_read(path)
        return True
    except HarnessError:
        return False


class MonitorStartedLater(MainWindowCase):
    def test_a_monitor_started_after_the_tool_is_told_of_the_apply(self):
        on_disk = with_flags(make_block(seed=103, current_profile=4), 1)
        _, tool = self.start_main(config=on_disk, monitor=False)
        self.wait_selected_profiles([4], "monitor-later-start.png")
        section = monitor_block(104, 0)
        monitor = self.start_monitor(block=section)

        pressed_at = press(self.program_folder, APPLY)
        self.assertEqual(monitor.wait_messages(1), [(WM_SETTINGS_APPLIED, 0, 0)], "the new monitor is told")
        wait_apply_buttons_before_bound(self.program_folder, pressed_at, "the new monitor's answer")
        written = config_data_path(self.program_folder).read_bytes()
        self.assertEqual(current_profile(written), 4, "the file's settings were applied")
        self.assertBlockEqual(monitor.dump(self.unique_path("section", ".bin")), section,
                              "a section the tool never mapped is not written")
        self.assertTrue(tool.running())


def macro_record(name, repeat, events):
    """One 216-byte macro record: UTF-16 name in 24 characters, repeat count, event count and 40
    events of (usage, action, delay)."""
    data = bytearray(216)
    encoded = name.encode("utf-16-le")
    data[:len(encoded)] = encoded
    struct.pack_into("<ii", data, 48, repeat, len(events))
    for k, (usage, action, delay) in enumerate(events):
        struct.pack_into("<BBH", data, 56 + 4 * k, usage, action, delay)
    return bytes(data)


class MacroFileAtExit(MainWindowCase):
    def test_macro_data_is_rewritten_unchanged_at_every_exit(self):
        stored = (macro_record("Jump", 1, [(0x2C, 1, 30), (0x2C, 2, 0)])
                  + macro_record("Reload", 3, [(0x15, 1, 50), (0x15, 2, 10), (0xF0, 1, 5), (0xF0, 2, 0)])
                  + macro_record("Empty", 1, []))
        old_time = 1_000_000_000  # 2001: any rewrite gives the file a new time
        # (how the window is left)
        cases = [
            ("Cancel", lambda: press(self.program_folder, CANCEL)),
            ("OK", lambda: press(self.program_folder, OK)),
            ("close button", lambda: press(self.program_folder, CLOSE)),
            ("WM_CLOSE", lambda: post_message(TOOL_TITLE, WM_CLOSE)),
        ]
        for name, leave in cases:
            with self.case(name):
                path = self.program_folder / "Config" / "macro.data"
                path.parent.mkdir(exist_ok=True)
                path.write_bytes(stored)
                os.utime(path, (old_time, old_time))
                _, tool = self.start_main(monitor=False)
                leave()
                self.assertEqual(tool.wait(), 0)
                self.assertGreater(path.stat().st_mtime, old_time + 1, "macro.data was written at the exit")
                self.assertEqual(path.read_bytes(), stored, "a sound macro file comes back byte for byte")


def set_attributes(path, *changes):
    """Sets DOS attributes with `attrib` (e.g. "+h")."""
    code, out = run_program(wine(), ["cmd", "/c", "attrib", *changes, winpath(path)])
    if code != 0:
        raise HarnessError(f"attrib {' '.join(changes)} failed on {path}: {out.strip()!r}")


class RemoveProfileFile(MainWindowCase):
    def choose_to_remove(self, path):
        """Remove, the path typed into the save dialog, the replace question answered Yes."""
        press(self.program_folder, REMOVE)
        dialog = wait_window_with_prefix("Save", 30)
        type_text(dialog, winpath(path))
        send_keys(dialog, "Return")
        return dialog

    def test_remove_deletes_the_chosen_file_only(self):
        _, tool = self.start_main(monitor=False)
        victim = self.unique_path("old profile", ".gmp")
        victim.write_bytes(b"profile data\r\n" * 20)
        set_attributes(victim, "+h")  # hidden, as the tool's own copies are: deleted as it is
        neighbour = victim.with_name("neighbour.gmp")
        neighbour.write_bytes(b"keep me")
        dialog = self.choose_to_remove(victim)
        # The dialog asks before "replacing" an existing file: the user confirms.
        wait_for(lambda: not victim.exists() or confirm_overwrite(dialog), 30, "the replace question")
        wait_for(lambda: not victim.exists(), 30, f"{victim.name} to be deleted")
        self.assertEqual(neighbour.read_bytes(), b"keep me", "only the chosen file goes")
        self.assertTrue(tool.running())
        self.assertEqual(apply_buttons_enabled(self.program_folder), (1, 1))

    def test_a_file_another_program_holds_is_left_as_it_was_and_the_user_is_told(self):
        _, tool = self.start_main(monitor=False)
        victim = self.unique_path("held profile", ".gmp")
        content = b"profile data\r\n" * 20
        victim.write_bytes(content)
        set_attributes(victim, "+h")
        self.assertEqual(file_attributes(victim) & {"H", "R"}, {"H"})
        # Another program reads the file, letting others read it too but not delete it.
        self.start(WMSG_EXE, "lock", winpath(victim), "--share-read", name="file reader").wait_output("locked")
        watch = self.watch_windows(WARNING_TITLE)
        dialog = self.choose_to_remove(victim)
        wait_for(lambda: confirm_overwrite(dialog), 30, "the replace question")
        box = wait_window(WARNING_TITLE, 30)
        self.assertIn(box["hwnd"], [p["hwnd"] for p in popup_windows(TOOL_TITLE)], "the box is the tool's")
        self.assertIn(PROFILE_NOT_REMOVED, [c["text"] for c in child_windows(WARNING_TITLE)])
        send_keys(WARNING_TITLE, "Return")
        wait_window_gone(WARNING_TITLE, 30)
        self.assertEqual(victim.read_bytes(), content)
        self.assertEqual(file_attributes(victim) & {"H", "R"}, {"H"}, "its attributes are as they were")
        self.assertEqual(len(watch.result()), 1, "told once")
        self.assertTrue(tool.running())
        self.assertEqual(apply_buttons_enabled(self.program_folder), (1, 1))


def wait_window_with_prefix(prefix, timeout):
    """The title of the tool's first top-level pop-up whose title starts with prefix."""
    def found():
        for w in popup_windows(TOOL_TITLE):
            if w["visible"] and w["text"].startswith(prefix):
                return w["text"]
        return None
    return wait_for(found, timeout, f"a window titled {prefix}...", 0.2)


def confirm_overwrite(dialog_title):
    """Answers the save dialog's replace question with Yes when it is shown; false until then."""
    for w in popup_windows(TOOL_TITLE):
        if w["visible"] and w["class"] == "#32770" and w["text"] != dialog_title:
            send_keys(w["text"], "y")
            return True
    return False


class WindowCommands(MainWindowCase):
    def test_minimize_and_maximize_commands_are_ignored_and_the_minimize_button_works(self):
        self.start_main(monitor=False)
        before = window_info(TOOL_TITLE)
        post_message(TOOL_TITLE, WM_SYSCOMMAND, SC_MINIMIZE)
        post_message(TOOL_TITLE, WM_SYSCOMMAND, SC_MAXIMIZE)
        # Posted messages are handled before later input: once a click has taken effect, so have they.
        press(self.program_folder, PROFILE_KEYS[3])
        self.wait_selected_profiles([3], "syscommands-ignored.png")
        after = window_info(TOOL_TITLE)
        self.assertEqual((after["iconic"], after["window"]), (0, before["window"]),
                         "neither minimized nor maximized")
        press(self.program_folder, MINIMIZE)
        wait_for(lambda: window_info(TOOL_TITLE)["iconic"] == 1, 10, "the window to be minimized")

    def test_other_system_commands_get_default_processing(self):
        _, tool = self.start_main(monitor=False)
        post_message(TOOL_TITLE, WM_SYSCOMMAND, SC_CLOSE)
        self.assertEqual(tool.wait(), 0, "SC_CLOSE closes the window")

    def test_web_button_opens_the_skins_web_address_only(self):
        record = self.unique_path("opened", ".txt")
        program = self.unique_path("program", ".bat")
        program.write_text(f'@echo program>> "{winpath(record)}"\r\n')
        command = f'C:\\windows\\system32\\cmd.exe /c echo %1>> "{winpath(record)}"'
        # (the skin's address, what the shell must be asked to open, or None). The program path
        # comes first: had it been started, it has written its line by the time the web address
        # of the next start has arrived.
        cases = [
            ("a program path", winpath(program), None),
            ("web address", "https://www.braskgaming.com/", "https://www.braskgaming.com/"),
        ]
        with url_handler(command):
            for name, url, opened in cases:
                with self.case(name):
                    ini = self.program_folder / "skins" / "skin_main.ini"
                    text = ini.read_text()
                    ini.write_text(text[:text.lower().index("url=")] + f"Url={url}\n")
                    self.start_main(monitor=False)
                    press(self.program_folder, WEB)
                    if opened is not None:
                        wait_for(lambda: opened in read_record(record), 30, "the shell to open the web address")
                    else:
                        # Input is handled in order: once a later click has taken effect, so has WEB.
                        press(self.program_folder, PROFILE_KEYS[2])
                        self.wait_selected_profiles([2], "web-program-path.png")
                    self.assertIsNotNone(find_window(TOOL_TITLE))
        self.assertNotIn("program", read_record(record), "no program was started for a path")


def read_record(path):
    try:
        return path.read_text(errors="replace")
    except OSError:
        return ""


class url_handler:
    """Points the prefix's https "open" verb at a command for a with-block, then puts the old one
    back."""
    KEY = r"HKCR\https\shell\open\command"

    def __init__(self, command):
        self.command = command
        self.old = None

    def _set(self, data):
        code, out = run_program(wine(), ["reg", "add", self.KEY, "/ve", "/d", data, "/f"])
        if code != 0:
            raise HarnessError(f"reg add {self.KEY}: {out}")

    def __enter__(self):
        code, out = run_program(wine(), ["reg", "query", self.KEY, "/ve"])
        for line in out.splitlines():
            if "REG_SZ" in line:
                self.old = line.split("REG_SZ", 1)[1].strip()
        self._set(self.command)

    def __exit__(self, *exc):
        self._set(self.old or r'"C:\windows\system32\winebrowser.exe" "%1"')


class Tooltips(MainWindowCase):
    def test_resting_on_a_bitmap_button_shows_its_tooltip(self):
        self.start_main(monitor=False)
        # (skin key of a bitmap button with a tooltip)
        for key in (MINIMIZE, WEB):
            with self.subTest(key=key):
                left, top, right, bottom = control_rect(self.program_folder, key)
                mouse_move(TOOL_TITLE, (left + right) // 2, (top + bottom) // 2)
                tip = wait_for(lambda: [w for w in popup_windows(TOOL_TITLE)
                                        if w["visible"] and w["class"].lower() == "tooltips_class32"], 10,
                               "a visible tooltip")[0]
                tl, tt, tr, tb = tip["rect"]
                self.assertGreater(tr - tl, 20, "the tooltip has room for its text")
                picture = load_image(screenshot(artifact_path(f"tooltip-{key}.png"), tip["rect"]))
                colours = {picture.pixel(x, y) for x in range(0, picture.width, 2) for y in range(picture.height)}
                self.assertGreater(len(colours), 2, "the tooltip shows text, not a blank box")
                park_pointer()
                wait_for(lambda: not [w for w in popup_windows(TOOL_TITLE)
                                      if w["visible"] and w["class"].lower() == "tooltips_class32"], 10,
                         "the tooltip to go when the pointer leaves")


if __name__ == "__main__":
    unittest.main()


# Texts of the language library and the controls that show them (text, skin key).
CAPTION_GROUPS = [
    [("OK", OK), ("Basic", BASIC_TAB), ("Import", IMPORT), ("Profile 1", PROFILE_KEYS[0])],
    [("Cancel", CANCEL), ("Advanced", ADVANCED_TAB), ("Export", REMOVE), ("Profile 2", PROFILE_KEYS[1])],
    [("Apply", APPLY), ("Profile 3", PROFILE_KEYS[2])],
]


def blank_texts(library, texts):
    """The language library's bytes with each text (a length-prefixed UTF-16 string of its string
    table, found exactly once) replaced by as many spaces."""
    data = bytearray(library)
    for text in texts:
        encoded = struct.pack("<H", len(text)) + text.encode("utf-16-le")
        at = data.find(encoded)
        if at < 0 or data.find(encoded, at + 1) >= 0:
            raise HarnessError(f"the text {text!r} is not in the language library exactly once")
        data[at:at + len(encoded)] = struct.pack("<H", len(text)) + (" " * len(text)).encode("utf-16-le")
    return bytes(data)


class Captions(MainWindowCase):
    def control_pictures(self, name):
        picture = self.picture(name).image
        pictures = {}
        for group in CAPTION_GROUPS:
            for _, key in group:
                left, top, right, bottom = control_rect(self.program_folder, key)
                pictures[key] = [picture.pixel(x, y) for y in range(top, bottom) for x in range(left, right)]
        return pictures

    def test_each_control_shows_the_text_of_its_number(self):
        library = (self.program_folder / "lan.dll").read_bytes()
        _, tool = self.start_main(monitor=False)
        normal = self.control_pictures("captions-normal.png")
        post_message(TOOL_TITLE, WM_CLOSE)
        tool.wait()
        wait_window_gone(TOOL_TITLE)
        for index, group in enumerate(CAPTION_GROUPS):
            with self.case(texts=[t for t, _ in group]):
                (self.program_folder / "lan.dll").write_bytes(blank_texts(library, [t for t, _ in group]))
                self.start_main(monitor=False)
                blanked = self.control_pictures(f"captions-blanked-{index}.png")
                keys = {key for _, key in group}
                for other in CAPTION_GROUPS:
                    for text, key in other:
                        changed = sum(1 for a, b in zip(blanked[key], normal[key]) if a != b)
                        if key in keys:
                            self.assertGreater(changed, 0, f"{text!r} is gone from control {key}")
                        else:
                            self.assertEqual(changed, 0, f"control {key} keeps {text!r}: it shows none of the "
                                                         f"blanked texts (pixels that changed)")
                post_message(TOOL_TITLE, WM_CLOSE)
                wait_window_gone(TOOL_TITLE)
