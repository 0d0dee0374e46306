"""Files the tool cannot write: "Config.data" or "macro.data" taken by a folder or locked by another
program (a read-only file cannot be made here: Wine lets root write it).
The tool says so once per run in one sentence of its own, keeps what is in memory (an apply still
reaches the monitor), never crashes, and does not say it again at the next save."""

import shutil
import unittest

from harness import (ROOT, TOOL_TITLE, WMSG_EXE, child_windows, make_block, popup_windows, send_keys, wait_window,
                     wait_window_gone, winpath)
from mainwindow_support import (APPLY, CANCEL, OK, PROFILE_KEYS, MainWindowCase, config_data_path, current_profile,
                                press, wait_apply_buttons, with_flags)

WARNING_TITLE = "Warning"
SAVE_FAILED = ("Your settings or macros could not be saved in the Config folder beside the program; check that the "
               "folder and its files can be written to, or your changes will be lost when the tool closes.")
PATIENCE = 20.0
MACROS = ROOT / "tests" / "fuzz" / "seeds" / "macro_data" / "two.data"


class SaveFailures(MainWindowCase):
    def answer_warning(self, owned_by_tool):
        """Waits for the tool's warning, checks its sentence and answers it with Enter."""
        box = wait_window(WARNING_TITLE, PATIENCE)
        if owned_by_tool:
            self.assertIn(box["hwnd"], [p["hwnd"] for p in popup_windows(TOOL_TITLE)], "the box is the tool's")
        self.assertIn(SAVE_FAILED, [c["text"] for c in child_windows(WARNING_TITLE)])
        send_keys(WARNING_TITLE, "Return")
        wait_window_gone(WARNING_TITLE, PATIENCE)

    def lock(self, path):
        """Another program holds the file open with no sharing until the case ends."""
        self.start(WMSG_EXE, "lock", winpath(path), name="file lock").wait_output("locked")

    def test_settings_that_cannot_be_saved_are_reported_once(self):
        # (name, how Config.data is blocked, with a monitor)
        cases = [
            ("Config.data is a folder, no monitor", "folder", False),
            ("Config.data is locked by another program, with a monitor", "locked", True),
        ]
        for name, blocked, with_monitor in cases:
            with self.case(name):
                config = config_data_path(self.program_folder)
                if config.parent.exists():
                    shutil.rmtree(config.parent)
                on_disk = with_flags(make_block(seed=120, current_profile=1), 0)
                config.parent.mkdir(parents=True)
                if blocked == "folder":
                    config.mkdir()
                else:
                    config.write_bytes(on_disk)
                    self.lock(config)
                block = with_flags(make_block(seed=121, current_profile=1), 1) if with_monitor else None
                watch = self.watch_windows(WARNING_TITLE)
                monitor, tool = self.start_main(block=block, monitor=with_monitor)
                # The monitor's block, or the factory defaults when the file cannot be read.
                self.wait_selected_profiles([1 if with_monitor else 0], "save-failure-start.png")

                # The first save that fails is reported; the edit is still applied.
                press(self.program_folder, PROFILE_KEYS[3])
                self.wait_selected_profiles([3], "save-failure-switched.png")
                press(self.program_folder, APPLY)
                self.answer_warning(owned_by_tool=True)
                wait_apply_buttons(self.program_folder, enabled=True, timeout=PATIENCE)
                if monitor is not None:
                    applied = monitor.wait_blocks(1)[0]
                    self.assertEqual(current_profile(applied), 3, "the monitor got the edit")
                self.assertTrue(tool.running())

                # Later saves fail as well, silently: Apply once more, then OK.
                press(self.program_folder, APPLY)
                if monitor is not None:
                    monitor.wait_blocks(2)
                wait_apply_buttons(self.program_folder, enabled=True, timeout=PATIENCE)
                press(self.program_folder, OK)
                self.assertEqual(tool.wait(PATIENCE), 0, "the tool ends normally, without a second box")
                self.assertEqual(len(watch.result()), 1, "one warning in the whole run")
                if blocked == "folder":
                    self.assertTrue(config.is_dir(), "the folder is left alone")
                else:
                    self.assertEqual(config.read_bytes(), on_disk, "the locked file is left alone")

    def test_macros_that_cannot_be_saved_at_close_are_reported(self):
        for name, closing in (("Cancel", CANCEL), ("OK", OK)):
            with self.case(name):
                macro_data = self.program_folder / "Config" / "macro.data"
                if macro_data.parent.exists():
                    shutil.rmtree(macro_data.parent)
                macro_data.parent.mkdir(parents=True)
                macro_data.write_bytes(MACROS.read_bytes())
                watch = self.watch_windows(WARNING_TITLE)
                _, tool = self.start_main(monitor=False)
                # The tool has read its macros; then a folder takes the file's place.
                macro_data.unlink()
                macro_data.mkdir()
                press(self.program_folder, closing)
                self.answer_warning(owned_by_tool=False)
                self.assertEqual(tool.wait(PATIENCE), 0)
                self.assertEqual(len(watch.result()), 1, "one warning in the whole run")
                self.assertTrue(macro_data.is_dir(), "the folder is left alone")

    def test_a_macro_file_unreadable_at_start_is_not_written_over(self):
        # Without macros of its own the run has nothing to lose and says nothing; the folder in
        # the file's place stays.
        macro_data = self.program_folder / "Config" / "macro.data"
        macro_data.mkdir(parents=True)
        watch = self.watch_windows(WARNING_TITLE)
        _, tool = self.start_main(monitor=False)
        press(self.program_folder, OK)
        self.assertEqual(tool.wait(PATIENCE), 0)
        wait_window_gone(TOOL_TITLE, PATIENCE)
        self.assertEqual(watch.result(), [], "no warning")
        self.assertTrue(macro_data.is_dir(), "the folder is left alone")


if __name__ == "__main__":
    unittest.main()
