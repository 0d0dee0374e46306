"""Start-up of the real tool: one instance per session, clean restarts after a normal end or a
killed process, a start without the language library, and input that comes as the window shows."""

import os
import time
import unittest

from mainwindow_support import (CAPTIONED, PAGE_AREA, PROFILE_KEYS, MainWindowCase, control_center, control_rect,
                                park_pointer, skin_state_images,
                                text_pixels)
from harness import (_xdotool, pictures_wanted, winpath, TOOL_EXE, TOOL_TITLE, WM_CLOSE, E2ETestCase, artifact_path, list_windows, load_image,
                     post_message, run_program, screenshot_window, send_message, wait_window_gone, window_info,
                     wine)

WM_NULL = 0


class SingleInstance(E2ETestCase):
    def test_second_start_ends_at_once_without_a_window_and_the_first_keeps_running(self):
        first = self.start_tool()
        before = window_info(TOOL_TITLE)
        if pictures_wanted():
            screenshot_window(TOOL_TITLE, artifact_path("main-window.png"))
        watch = self.watch_windows(TOOL_TITLE)
        second = self.start(TOOL_EXE, name="second instance")
        second.wait(15)  # ends by itself; its exit code is the platform's default
        seen = watch.result()

        self.assertEqual([w["hwnd"] for w in seen], [before["hwnd"]],
                         "the only window with the tool's title is the first instance's")
        self.assertTrue(first.running(), "the first instance keeps running")
        after = window_info(TOOL_TITLE)
        self.assertEqual((after["hwnd"], after["pid"], after["visible"], after["window"]),
                         (before["hwnd"], before["pid"], 1, before["window"]), "the first window is unchanged")
        self.assertIsNotNone(send_message(TOOL_TITLE, WM_NULL), "the first instance still answers messages")

    def test_a_new_start_succeeds_after_the_first_instance_ended(self):
        for ending in ("closed", "killed", "taskkill"):
            with self.case(ending):
                first = self.start_tool()
                if ending == "closed":
                    post_message(TOOL_TITLE, WM_CLOSE)
                    self.assertEqual(first.wait(), 0, "a normal end")
                elif ending == "killed":
                    first.kill()
                else:
                    pid = window_info(TOOL_TITLE)["pid"]
                    code, out = run_program(wine(), ["taskkill", "/f", "/pid", pid])
                    self.assertEqual(code, 0, out)
                    first.wait()
                wait_window_gone(TOOL_TITLE, 10)

                again = self.start_tool()
                self.assertEqual(len(list_windows(TOOL_TITLE)), 1)
                self.assertIsNotNone(send_message(TOOL_TITLE, WM_NULL), "the new instance answers messages")
                self.assertTrue(again.running(), "the new instance stays up")


class MissingLanguageLibrary(MainWindowCase):
    def test_tool_starts_and_closes_without_lan_dll_and_shows_no_texts(self):
        states = skin_state_images(self.program_folder)
        pictures = {}
        for run in ("with lan.dll", "without lan.dll"):
            if run == "without lan.dll":
                (self.program_folder / "lan.dll").unlink()
            _, tool = self.start_main(monitor=False)
            info = window_info(TOOL_TITLE)
            self.assertEqual(info["visible"], 1)
            name = "main-window-without-lan.png" if run == "without lan.dll" else "main-window-with-lan.png"
            image = self.picture(name).image
            wl, wt, wr, wb = info["window"]
            self.assertEqual((image.width, image.height), (wr - wl, wb - wt), "the window is on the screen")
            pictures[run] = image
            self.assertTrue(tool.running(), "no crash after the window appeared")
            post_message(TOOL_TITLE, WM_CLOSE)
            self.assertEqual(tool.wait(), 0)
            wait_window_gone(TOOL_TITLE)

        for key in CAPTIONED:
            with self.subTest(control=key):
                # The skin pictures stand for the control without its caption.
                self.assertGreater(text_pixels(pictures["with lan.dll"], states, key, self.program_folder), 20,
                                   "with the library the control shows its caption")
                self.assertEqual(text_pixels(pictures["without lan.dll"], states, key, self.program_folder), 0,
                                 "without the library the control shows no text")
        # Everything but the captions and the page area (whose pages have texts of their own) is
        # drawn as with the library.
        skip = [control_rect(self.program_folder, key) for key in CAPTIONED + (PAGE_AREA,)]
        with_lan, without_lan = pictures["with lan.dll"], pictures["without lan.dll"]
        stride = with_lan.width * 3
        differing = [(x, y) for y in range(with_lan.height)
                     if with_lan.rgb[y * stride:(y + 1) * stride] != without_lan.rgb[y * stride:(y + 1) * stride]
                     for x in range(with_lan.width)
                     if not any(l <= x < r and t <= y < b for l, t, r, b in skip)
                     and with_lan.pixel(x, y) != without_lan.pixel(x, y)]
        self.assertEqual(differing[:10], [], "pixels outside the captions differ between the runs")


class InputAsTheWindowShows(MainWindowCase):
    """The tool makes the pictures and windows its first paint does not show once it is idle; a
    person may click or point before that."""

    def test_a_click_and_a_pointer_in_the_first_moment_work_as_later_ones(self):
        third, fifth = (control_center(self.program_folder, PROFILE_KEYS[k]) for k in (2, 4))
        stamps = self.work / "stamps.txt"
        park_pointer()
        os.environ["THRYMAX_STARTUP_STAMPS"] = winpath(stamps)
        try:
            tool = self.start_tool(wait=False)
        finally:
            del os.environ["THRYMAX_STARTUP_STAMPS"]
        # xdotool waits for the window to be mapped itself and then acts at once: no look through
        # Wine comes in between. The main window sits at the screen's corner, client area and all.
        code, out = _xdotool("search", "--sync", "--onlyvisible", "--name", f"^{TOOL_TITLE}$",
                             "mousemove", third[0], third[1], "click", 1, "mousemove", fifth[0], fifth[1],
                             timeout=60)
        self.assertEqual(code, 0, out)

        self.wait_selected_profiles([2], "early-click.png")
        picture = self.picture("early-click.png")
        self.assertTrue(picture.shows_accent(PROFILE_KEYS[4]), "the button under the pointer shows its hover look")
        self.assertFalse(picture.shows_accent(PROFILE_KEYS[0]), "the first profile no longer looks selected")

        post_message(TOOL_TITLE, WM_CLOSE)
        self.assertEqual(tool.wait(), 0)
        # Whether the click came before the idle work, for whoever reads the log (the machine's
        # speed decides it, so it is told, not checked).
        # A stamp's line: its name, its moment, then figures of memory.
        lines = (dict(line.split("\t")[:2] for line in stamps.read_text().splitlines() if "\t" in line)
                 if stamps.is_file() else {})
        click, done = lines.get("first profile button click handled"), lines.get("first paint done")
        if click and done:
            print(f"\n  the click was handled {'before' if int(click) < int(done) else 'after'} the first paint ended")


if __name__ == "__main__":
    unittest.main()
