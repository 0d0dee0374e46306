"""The texts of the basic and the advanced page in the real tool, by their numbers in the language
library: with a group of texts blanked in "lan.dll", exactly the places that show those numbers
change on screen, and every other place keeps its text. The numbers and texts come from the
library's source; the places are the controls of the skin files and the pages' own labels."""

import re
import struct
import unittest

from harness import (ROOT, TOOL_TITLE, WM_CLOSE, HarnessError, artifact_path, post_message, screenshot_window_image,
                     skin_pos, wait_window_gone)
from mainwindow_support import ADVANCED_TAB, MAIN_INI, PAGE_AREA, MainWindowCase, pages, press

BASIC_INI = "skin_button_page.ini"
ADVANCED_INI = "skin_advance_setting.ini"
STAGE_CAPTION = (35, 0, 310, 14)  # inside a stage row


def library_texts():
    """Text number -> text, from the language library's source."""
    source = (ROOT / "resources" / "lan" / "lan.rc").read_text(encoding="utf-8")
    return {int(n): t for n, t in re.findall(r'^\s*(\d+),\s*"((?:[^"\\]|\\.)*)"', source, re.M)}


def blanked(library, texts):
    """The library's bytes with every occurrence of each text (a length-prefixed UTF-16 string
    of its string table) replaced by as many spaces."""
    data = bytearray(library)
    for text in texts:
        encoded = struct.pack("<H", len(text)) + text.encode("utf-16-le")
        spaces = struct.pack("<H", len(text)) + (" " * len(text)).encode("utf-16-le")
        if data.find(encoded) < 0:
            raise HarnessError(f"the text {text!r} is not in the language library")
        data = data.replace(encoded, spaces)
    return bytes(data)


def rect_of(x, y, width, height):
    return x, y, x + width, y + height


# (text number, page, place in page pixels as left, top, right, bottom, or a skin key)
BASIC_PLACES = [
    (150, rect_of(297, 39, 178, 20)), (151, rect_of(524, 39, 154, 20)), (153, rect_of(524, 109, 154, 20)),
    (152, rect_of(524, 238, 154, 20)), (154, rect_of(520, 130, 110, 20)), (155, rect_of(520, 176, 110, 20)),
    (159, rect_of(710, 130, 150, 20)), (158, 67), (171, 87), (1091, 88),
    # The factory functions of the 20 buttons: left, right, middle click, back, forward, DPI
    # cycle, twelve disabled buttons, scroll up and down.
    (1003, 1), (1004, 2), (1005, 3), (1006, 4), (1007, 5), (1021, 6)]
BASIC_PLACES += [(1019, key) for key in range(7, 19)] + [(1008, 19), (1009, 20)]
BASIC_PLACES += [(160 + s, ("stage", s)) for s in range(5)]
ADVANCED_PLACES = [
    (200, rect_of(69, 42, 118, 30)), (201, rect_of(69, 179, 118, 30)), (202, rect_of(69, 316, 118, 30)),
    (203, rect_of(462, 42, 134, 30)), (204, rect_of(449, 96, 121, 41)), (205, rect_of(572, 96, 120, 41)),
    (206, rect_of(694, 96, 134, 41)), (207, rect_of(700, 209, 128, 30)), (1077, rect_of(449, 57, 380, 37)),
    (208, 2), (209, 5), (210, 9), (214, 10), (215, 11), (216, 23), (217, 24), (211, 15), (212, 16), (213, 19)]
# Blanked together in one start of the tool; every number is in exactly one group.
GROUPS = [
    [150, 158, 171, 1003, 1019, 160, 163, 200, 203, 207, 208, 214, 211, 1077],
    [151, 152, 1091, 1004, 1006, 1008, 161, 164, 201, 204, 209, 210, 215, 212],
    [153, 154, 155, 159, 1005, 1007, 1009, 1021, 162, 202, 205, 206, 216, 217, 213],
]


class PageTexts(MainWindowCase):
    def place_rect(self, ini, place):
        if isinstance(place, tuple) and place[0] == "stage":
            row = skin_pos(self.program_folder, BASIC_INI, 72 + place[1])
            return (row["left"] + STAGE_CAPTION[0], row["top"] + STAGE_CAPTION[1], row["left"] + STAGE_CAPTION[2],
                    row["top"] + STAGE_CAPTION[3])
        if isinstance(place, int):
            pos = skin_pos(self.program_folder, ini, place)
            return pos["left"], pos["top"], pos["right"], pos["bottom"]
        return place

    def page_pictures(self, name):
        """The pixels of every place of both pages: {(page, number, place index): pixels}."""
        area = skin_pos(self.program_folder, MAIN_INI, PAGE_AREA)
        pictures = {}
        for page, ini, places in (("basic", BASIC_INI, BASIC_PLACES), ("advanced", ADVANCED_INI, ADVANCED_PLACES)):
            if page == "advanced":
                press(self.program_folder, ADVANCED_TAB)
            image = screenshot_window_image(TOOL_TITLE, artifact_path(f"{name}-{page}.png"))
            for index, (number, place) in enumerate(places):
                left, top, right, bottom = self.place_rect(ini, place)
                pictures[(page, number, index)] = [image.pixel(area["left"] + x, area["top"] + y)
                                                   for y in range(top, bottom) for x in range(left, right)]
        return pictures

    def test_each_place_of_both_pages_shows_the_text_of_its_number(self):
        numbers = sorted(n for n, _ in BASIC_PLACES + ADVANCED_PLACES)
        self.assertEqual(sorted(set(numbers)), sorted(n for group in GROUPS for n in group), "every number once")
        texts = library_texts()
        library = (self.program_folder / "lan.dll").read_bytes()
        self.start_main(monitor=False)
        pages(self.program_folder)
        normal = self.page_pictures("texts-normal")
        post_message(TOOL_TITLE, WM_CLOSE)
        wait_window_gone(TOOL_TITLE)
        for index, group in enumerate(GROUPS):
            with self.case(group=group):
                (self.program_folder / "lan.dll").write_bytes(blanked(library, [texts[n] for n in group]))
                self.start_main(monitor=False)
                pages(self.program_folder)
                pictures = self.page_pictures(f"texts-blanked-{index}")
                for key, pixels in pictures.items():
                    page, number, _ = key
                    changed = sum(1 for a, b in zip(pixels, normal[key]) if a != b)
                    if number in group:
                        self.assertGreater(changed, 0, f"text {number} ({texts[number]!r}) is gone from the {page} "
                                                       f"page's place {key}")
                    else:
                        self.assertEqual(changed, 0, f"the {page} page's place of text {number} "
                                                     f"({texts[number]!r}) shows none of the blanked texts")
                post_message(TOOL_TITLE, WM_CLOSE)
                wait_window_gone(TOOL_TITLE)


if __name__ == "__main__":
    unittest.main()
