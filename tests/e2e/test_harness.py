"""The harness's own tools: input reaches a window at the client coordinates a test names, keys
reach the focused window, screenshots show what is on the screen, skin values parse as the windows
parse them."""

import unittest

from harness import (E2ETestCase, click, double_click, drag, load_image, parse_skin_pos, read_ini, reg_query,
                     registry_values, screenshot_window, send_keys, window_info, x_window_id)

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
