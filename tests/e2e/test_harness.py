"""The harness's own tools: input reaches a window at the client coordinates a test names, keys
reach the focused window, screenshots show what is on the screen, skin values parse as the windows
parse them."""

import unittest

from harness import (TOOL_TITLE, E2ETestCase, WindowLooks, click, double_click, drag, find_window, load_image, parse_skin_pos,
                     read_ini, reg_query, registry_values, screenshot_window, send_keys, window_info, x_window_id)

from mainwindow_support import MainWindowCase

WM_KEYDOWN, WM_KEYUP = 0x100, 0x101
WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK = 0x201, 0x202, 0x203
WM_RBUTTONDOWN, WM_RBUTTONUP = 0x204, 0x205
VK_RETURN, VK_ESCAPE = 0x0D, 0x1B
FAKE_TITLE = "Thrymax2 harness check"
FILL = (40, 170, 100)


def at(x, y):
    return (y << 16) | x


class InputAndScreen(E2ETestCase):
    def setUp(self):
        super().setUp()
        self.tool = self.start_fake_tool(title=FAKE_TITLE, show=True)
        x_window_id(FAKE_TITLE)  # mapped on the X side

    def input_messages(self):
        return [(n, w, l) for n, w, l in self.tool.messages() if n < 0x400]

    def wait_inputs(self, count):
        return self.tool.wait_message_count(count, lambda m: m[0] < 0x400)

    def test_clicks_arrive_at_the_named_client_coordinates(self):
        cases = [
            ("left", lambda: click(FAKE_TITLE, 30, 20), [(WM_LBUTTONDOWN, 1, at(30, 20)), (WM_LBUTTONUP, 0, at(30, 20))]),
            ("right", lambda: click(FAKE_TITLE, 5, 7, button=3),
             [(WM_RBUTTONDOWN, 2, at(5, 7)), (WM_RBUTTONUP, 0, at(5, 7))]),
            ("double", lambda: double_click(FAKE_TITLE, 50, 40),
             [(WM_LBUTTONDOWN, 1, at(50, 40)), (WM_LBUTTONUP, 0, at(50, 40)), (WM_LBUTTONDBLCLK, 1, at(50, 40)),
              (WM_LBUTTONUP, 0, at(50, 40))]),
            ("drag", lambda: drag(FAKE_TITLE, 10, 10, 100, 60),
             [(WM_LBUTTONDOWN, 1, at(10, 10)), (WM_LBUTTONUP, 0, at(100, 60))]),
        ]
        for name, action, expected in cases:
            with self.subTest(name):
                before = len(self.input_messages())
                action()
                got = self.wait_inputs(before + len(expected))[before:]
                self.assertEqual(got, expected)

    def test_keys_reach_the_focused_window(self):
        send_keys(FAKE_TITLE, "Return", "Escape")
        got = [(n, w) for n, w, _ in self.wait_inputs(4)]
        self.assertEqual(got, [(WM_KEYDOWN, VK_RETURN), (WM_KEYUP, VK_RETURN), (WM_KEYDOWN, VK_ESCAPE),
                               (WM_KEYUP, VK_ESCAPE)])

    def test_window_screenshot_shows_the_client_area(self):
        info = window_info(FAKE_TITLE)
        image = load_image(screenshot_window(FAKE_TITLE, self.work / "window.png"))
        wl, wt, wr, wb = info["window"]
        cl, ct, cr, cb = info["client"]
        self.assertEqual((image.width, image.height), (wr - wl, wb - wt))
        for x, y in ((cl, ct), (cr - 1, cb - 1), ((cl + cr) // 2, (ct + cb) // 2)):
            self.assertEqual(image.pixel(x - wl, y - wt), FILL, f"screen pixel {x},{y}")


class LooksThroughOneProcess(MainWindowCase):
    def test_one_wmsg_answers_many_looks_and_counts_the_gdi_objects_of_the_window_process(self):
        self.start_main()
        fake = self.start_fake_tool(title=FAKE_TITLE)
        looks = WindowLooks()
        self.addCleanup(looks.close)
        expected = find_window(FAKE_TITLE)
        for _ in range(3):  # answers keep coming from the same process
            self.assertEqual(looks.info(FAKE_TITLE)["hwnd"], expected["hwnd"])
        self.assertIsNone(looks.at(FAKE_TITLE, (5, 5)), "the fake tool has no child windows")
        self.assertEqual(looks.ask("info", "no window has this title")[0], 1)
        # Commands that would not return are refused, and the process goes on answering.
        self.assertEqual(looks.ask("idle")[0], 2)
        gdi = looks.gdi(FAKE_TITLE)
        self.assertGreater(gdi["total"], 0)
        self.assertEqual(gdi["total"], sum(n for kind, n in gdi.items() if kind != "total"))
        # Each window's own process is counted: the tool holds its skin's pictures cut into
        # hundreds of bitmaps, the stand-in window a few objects.
        tool = looks.gdi(TOOL_TITLE)
        self.assertGreater(tool.get("bitmap", 0), 100)
        self.assertLess(gdi["total"], tool["total"] // 4)
        fake.close()
        self.assertEqual(looks.ask("gdi", FAKE_TITLE)[0], 1, "no window, no count")
        looks.close()
        self.assertEqual(looks.process.returncode, 0)


class Registry(unittest.TestCase):
    def test_registry_values_are_set_for_a_block_and_restored(self):
        key = "HKCU\\Software\\Thrymax2 harness check"
        with registry_values(key, {"Kept": "first"}):
            with registry_values(key, {"Kept": "second", "Added": "x y"}):
                self.assertEqual((reg_query(key, "Kept"), reg_query(key, "Added")), ("second", "x y"))
            self.assertEqual((reg_query(key, "Kept"), reg_query(key, "Added")), ("first", None))
        self.assertIsNone(reg_query(key, "Kept"))


class SkinValues(unittest.TestCase):
    def test_parse_skin_pos_reads_values_as_the_windows_do(self):
        cases = [
            ("label, 10, 20, 30, 40", ("label", 10, 20, 40, 60, "40")),
            ("label,10,20,30,40,  a phrase  ", ("label", 10, 20, 40, 60, "a phrase")),
            ("  no commas here ", ("", 0, 0, 0, 0, "no commas here")),
            ("b,5,6", ("b", 5, 6, 5, 6, "6")),
        ]
        for value, (label, left, top, right, bottom, text) in cases:
            with self.subTest(value):
                pos = parse_skin_pos(value)
                self.assertEqual((pos["label"], pos["left"], pos["top"], pos["right"], pos["bottom"], pos["text"]),
                                 (label, left, top, right, bottom, text))

    def test_read_ini_ignores_case_and_reads_utf16(self):
        import tempfile
        from pathlib import Path
        text = "[Screen]\r\nNormal=a.bmp\r\n[ButtonPos]\r\n1=x,1,2,3,4,tip\r\n"
        with tempfile.TemporaryDirectory() as folder:
            for name, data in (("ansi.ini", text.encode()), ("wide.ini", "\ufeff".encode("utf-16-le") +
                                                             text.encode("utf-16-le"))):
                path = Path(folder) / name
                path.write_bytes(data)
                ini = read_ini(path)
                self.assertEqual(ini["screen"]["normal"], "a.bmp", name)
                self.assertEqual(ini["buttonpos"]["1"], "x,1,2,3,4,tip", name)


if __name__ == "__main__":
    unittest.main()
