"""The tool started from a program folder whose path is longer than 260 characters (plain nested
folders, no "\\\\?\\" prefix), from a working directory elsewhere: it finds its skins and texts there
and keeps Config.data in that folder's Config, nowhere else."""

import shutil
import unittest

from harness import TOOL_EXE, TOOL_TITLE, bin_dir, start_program, wait_window, winpath
from mainwindow_support import (APPLY, CAPTIONED, PROFILE_KEYS, MainWindowCase, config_data_path, current_profile,
                                park_pointer, press, skin_state_images, text_pixels, wait_apply_buttons, wait_file_changed)

MIN_PATH = 300


class LongProgramFolder(MainWindowCase):
    def setUp(self):
        super().setUp()
        folder = self.work / "long"
        k = 0
        while len(winpath(folder / TOOL_EXE)) <= MIN_PATH:
            k += 1
            folder = folder / f"a-rather-long-folder-name-{k:02d}"
        shutil.copytree(bin_dir(), folder, ignore=shutil.ignore_patterns("Config"))
        self.program_folder = folder
        self.elsewhere = self.work / "elsewhere"
        self.elsewhere.mkdir()

    def test_skins_texts_and_data_file_come_from_the_long_folder(self):
        self.assertGreater(len(winpath(self.program_folder / TOOL_EXE)), MIN_PATH)
        park_pointer()
        tool = start_program(self.program_folder / TOOL_EXE, cwd=self.elsewhere, log_dir=self.logs,
                             marker=str(self.work))
        self.processes.append(tool)
        wait_window(TOOL_TITLE, 60)

        # The skin is drawn (profile 1 of the factory defaults shown selected) and the captions
        # come from lan.dll in the long folder.
        self.wait_selected_profiles([0], "long-path-start.png")
        picture = self.picture("long-path-start.png")
        states = skin_state_images(self.program_folder)
        for key in CAPTIONED:
            self.assertGreater(text_pixels(picture.image, states, key, self.program_folder), 20,
                               f"control {key} shows its caption")

        # The first start wrote the defaults into the long folder's Config; an apply saves there.
        data_file = config_data_path(self.program_folder)
        self.assertTrue(data_file.is_file(), "Config.data in the program folder's Config")
        before = data_file.read_bytes()
        press(self.program_folder, PROFILE_KEYS[2])
        self.wait_selected_profiles([2], "long-path-switched.png")
        press(self.program_folder, APPLY)
        wait_file_changed(data_file, before)
        wait_apply_buttons(self.program_folder, enabled=True)
        self.assertEqual(current_profile(data_file.read_bytes()), 2)
        self.assertEqual(list(self.elsewhere.iterdir()), [], "nothing written to the working directory")
        self.assertTrue(tool.running())


if __name__ == "__main__":
    unittest.main()
