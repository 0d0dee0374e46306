"""The basic page's skin files as the page reads them: every key it places a control with, the
stage rows the size of the mask they share, the slider thumb narrower than its track and no
taller than the row leaves it, and the mouse picture with its highlights as JPEG files of the
mouse rectangle's size. Checked on the program folder without starting a program."""

import struct
import unittest
from pathlib import Path

from harness import bin_dir, parse_skin_pos, read_ini

PAGE_INI = "skin_button_page.ini"
KEYS = [*range(1, 21), *range(67, 80), 87, 88, *range(89, 98), 107]
STAGE_KEYS = range(72, 80)
TRACK = (35, 14, 300, 30)  # left, top, right, bottom inside a shown stage row
HIGHLIGHTS = ["mouse.jpg", "Mouse/mouse.jpg", *[f"Mouse/mouse{n}.jpg" for n in range(1, 9)]]


def bitmap_size(path):
    data = Path(path).read_bytes()[:26]
    if len(data) < 26 or data[:2] != b"BM":
        raise AssertionError(f"{path} is not a bitmap file")
    width, height = struct.unpack_from("<ii", data, 18)
    return width, abs(height)


def jpeg_size(path):
    """(width, height) from a JPEG file's frame header; fails for anything else."""
    data = Path(path).read_bytes()
    if data[:2] != b"\xff\xd8":
        raise AssertionError(f"{path} is not a JPEG file")
    i = 2
    while i + 9 < len(data):
        if data[i] != 0xFF:
            raise AssertionError(f"{path}: broken marker at {i}")
        marker = data[i + 1]
        length = struct.unpack_from(">H", data, i + 2)[0]
        if marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack_from(">HH", data, i + 5)
            return width, height
        i += 2 + length
    raise AssertionError(f"{path} has no frame header")


class BasicPageSkin(unittest.TestCase):
    def setUp(self):
        self.skins = bin_dir() / "skins"
        self.positions = read_ini(self.skins / PAGE_INI)["buttonpos"]

    def rect(self, key):
        self.assertIn(str(key), self.positions, f"[BUTTONPOS] {key}")
        pos = parse_skin_pos(self.positions[str(key)])
        return pos["left"], pos["top"], pos["right"], pos["bottom"]

    def test_every_key_lies_inside_the_page(self):
        width, height = bitmap_size(self.skins / read_ini(self.skins / PAGE_INI)["screen"]["mask"])
        for key in KEYS:
            with self.subTest(key=key):
                left, top, right, bottom = self.rect(key)
                self.assertTrue(0 <= left < right <= width and 0 <= top < bottom <= height)

    def test_stage_rows_share_the_mask_size_and_hold_the_thumb(self):
        mask = bitmap_size(self.skins / "DPI_Window_Mask.bmp")
        for key in STAGE_KEYS:
            with self.subTest(key=key):
                left, top, right, bottom = self.rect(key)
                self.assertEqual((right - left, bottom - top), mask)
        thumb = bitmap_size(self.skins / "scroll_arrow_down.bmp")
        self.assertLess(thumb[0], TRACK[2] - TRACK[0], "the thumb is narrower than its track")
        self.assertLessEqual(TRACK[1] + thumb[1], mask[1], "the row shows the whole thumb")
        self.assertGreaterEqual(mask[0], TRACK[2], "the row holds the slider")

    def test_mouse_pictures_are_jpeg_files_of_the_mouse_rectangle(self):
        left, top, right, bottom = self.rect(107)
        for name in HIGHLIGHTS:
            with self.subTest(name):
                self.assertEqual(jpeg_size(self.skins / name), (right - left, bottom - top))


if __name__ == "__main__":
    unittest.main()
