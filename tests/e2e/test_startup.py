"""Start-up of the real tool: one instance per session, clean restarts after a normal end or a
killed process, and a start without the language library."""

import time
import unittest

from harness import (TOOL_EXE, TOOL_TITLE, WM_CLOSE, E2ETestCase, artifact_path, list_windows, load_image,
                     post_message, run_program, screenshot_window, send_message, wait_window_gone, window_info,
                     wine)

WM_NULL = 0


class SingleInstance(E2ETestCase):
    def test_second_start_ends_at_once_without_a_window_and_the_first_keeps_running(self):
        first = self.start_tool()
        before = window_info(TOOL_TITLE)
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
                time.sleep(0.5)
                self.assertTrue(again.running(), "the new instance stays up")


class MissingLanguageLibrary(E2ETestCase):
    def test_tool_starts_and_closes_without_lan_dll(self):
        (self.program_folder / "lan.dll").unlink()
        tool = self.start_tool()
        info = window_info(TOOL_TITLE)
        self.assertEqual(info["visible"], 1)
        time.sleep(1)
        image = load_image(screenshot_window(TOOL_TITLE, artifact_path("main-window-without-lan.png")))
        wl, wt, wr, wb = info["window"]
        self.assertEqual((image.width, image.height), (wr - wl, wb - wt), "the window is on the screen")
        self.assertTrue(tool.running(), "no crash after the window appeared")
        post_message(TOOL_TITLE, WM_CLOSE)
        self.assertEqual(tool.wait(), 0)


if __name__ == "__main__":
    unittest.main()
