"""The skin files as the windows read them: every key a window reads exists, every region mask has
its control's size and every screen has its window's mask size. Checked on the program folder the
tests run, without starting a program, against the lists written down here."""

import struct
import unittest
from pathlib import Path

from harness import bin_dir, parse_skin_pos, read_ini

SCREEN_KEYS = ("mask", "normal", "over", "down", "disable")
# Skin description of each window and the BUTTONPOS keys it places controls with.
WINDOWS = {
    "skin_main.ini": [str(k) for k in (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17)],
    "skin_button_page.ini": [],
    "skin_advance_setting.ini": [],
}
# Region buttons of the main window: BUTTONPOS key and the mask the button's region comes from.
REGION_MASKS = {"1": "basic_mask.bmp", "2": "advanced_mask.bmp", "3": "ok_mask.bmp", "5": "ok_mask.bmp",
                "4": "cancel_mask.bmp"}
PAGE_AREA_KEY = "9"
PAGES = ("skin_button_page.ini", "skin_advance_setting.ini")


def bitmap_size(path):
    """(width, height) of a Windows bitmap file, read from its header."""
    data = Path(path).read_bytes()[:26]
    if len(data) < 26 or data[:2] != b"BM":
        raise AssertionError(f"{path} is not a bitmap file")
    width, height = struct.unpack_from("<ii", data, 18)
    return width, abs(height)


class SkinFiles(unittest.TestCase):
    def setUp(self):
        self.skins = bin_dir() / "skins"

    def ini(self, name):
        path = self.skins / name
        self.assertTrue(path.is_file(), f"{name} exists")
        return read_ini(path)

    def test_every_key_a_window_reads_exists(self):
        for name, keys in WINDOWS.items():
            with self.subTest(name):
                ini = self.ini(name)
                screen = ini.get("screen", {})
                for key in SCREEN_KEYS:
                    self.assertIn(key, screen, f"[SCREEN] {key} of {name}")
                    self.assertTrue((self.skins / screen[key]).is_file(), f"{screen[key]} named by {name}")
                positions = ini.get("buttonpos", {})
                for key in keys:
                    self.assertIn(key, positions, f"[BUTTONPOS] {key} of {name}")
                    pos = parse_skin_pos(positions[key])
                    self.assertGreater(pos["right"], pos["left"], f"{name} {key} has a width")
                    self.assertGreater(pos["bottom"], pos["top"], f"{name} {key} has a height")
        url = self.ini("skin_main.ini").get("web", {}).get("url", "")
        self.assertTrue(url.startswith(("https://", "http://")), f"[WEB] Url is a web address: {url!r}")

    def test_masks_match_their_rectangles_and_screens_their_masks(self):
        main = self.ini("skin_main.ini")
        positions = main["buttonpos"]
        for key, mask in REGION_MASKS.items():
            with self.subTest(key=key, mask=mask):
                pos = parse_skin_pos(positions[key])
                self.assertEqual(bitmap_size(self.skins / mask), (pos["right"] - pos["left"], pos["bottom"] - pos["top"]))
        area = parse_skin_pos(positions[PAGE_AREA_KEY])
        for name in WINDOWS:
            with self.subTest(name):
                screen = self.ini(name)["screen"]
                size = bitmap_size(self.skins / screen["mask"])
                for key in SCREEN_KEYS[1:]:
                    self.assertEqual(bitmap_size(self.skins / screen[key]), size, f"{screen[key]} and the mask")
                if name in PAGES:
                    self.assertEqual(size, (area["right"] - area["left"], area["bottom"] - area["top"]),
                                     "a page fills the main window's page area")
        window = bitmap_size(self.skins / main["screen"]["mask"])
        for key in WINDOWS["skin_main.ini"]:
            with self.subTest(key=key):
                pos = parse_skin_pos(positions[key])
                self.assertTrue(0 <= pos["left"] and pos["right"] <= window[0] and 0 <= pos["top"]
                                and pos["bottom"] <= window[1], f"control {key} lies inside the window")


if __name__ == "__main__":
    unittest.main()
