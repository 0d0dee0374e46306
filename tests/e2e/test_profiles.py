"""Profile files as a user meets them: importing a file through the open-file dialog copies it into
the data folder as the active profile's hidden "DefaultN.gmp" and changes no setting."""

import random
import unittest

from harness import (make_block, run_program, send_keys, type_text, wait_for, wait_window,
                     wait_window_gone, wine, winpath)
from mainwindow_support import (IMPORT, PROFILE_KEYS, MainWindowCase, config_data_path, file_attributes, press,
                                with_flags)

OPEN_DIALOG_TITLE = "Open"


class ImportProfileFile(MainWindowCase):
    def choose_in_open_dialog(self, path):
        """Types the path into the open-file dialog's file-name field and confirms with Enter."""
        wait_window(OPEN_DIALOG_TITLE, 30)
        type_text(OPEN_DIALOG_TITLE, winpath(path))
        send_keys(OPEN_DIALOG_TITLE, "Return")
        wait_window_gone(OPEN_DIALOG_TITLE, 30)

    def test_import_while_profile_2_is_active_creates_hidden_default2(self):
        # (name, monitor block or None, profile button pressed before importing, earlier copy or None)
        cases = [
            ("profile 2 active in the monitor's block", with_flags(make_block(seed=90, current_profile=2), 1),
             None, None),
            ("profile 2 chosen with its button, without monitor, earlier copy replaced", None, 2,
             b"an earlier profile file\r\n" * 40),
        ]
        for name, block, switch_to, earlier in cases:
            with self.case(name):
                config = self.program_folder / "Config"
                target = config / "Default2.gmp"
                for old in config.glob("*.gmp") if config.exists() else []:
                    old.unlink()
                monitor, tool = self.start_main(block=block, monitor=block is not None)
                if earlier is not None:
                    target.write_bytes(earlier)
                    run_program(wine(), ["cmd", "/c", "attrib", "+h", winpath(target)])
                    self.assertIn("H", file_attributes(target))
                if switch_to is not None:
                    press(self.program_folder, PROFILE_KEYS[switch_to])
                self.wait_selected_profiles([2], "import-before.png")
                data_file = config_data_path(self.program_folder)
                data_before = data_file.read_bytes() if data_file.exists() else None

                chosen = self.unique_path("chosen profile", ".gmp")
                content = random.Random(91).randbytes(3000)
                chosen.write_bytes(content)
                press(self.program_folder, IMPORT)
                self.choose_in_open_dialog(chosen)

                wait_for(lambda: target.is_file() and target.read_bytes() == content, 20,
                         "Default2.gmp with the chosen file's content")
                self.assertEqual(sorted(p.name for p in config.glob("*.gmp")), ["Default2.gmp"],
                                 "only the active profile's copy")
                self.assertTrue({"H", "A"} <= file_attributes(target), "the copy is hidden and archived")
                self.assertEqual(chosen.read_bytes(), content, "the chosen file is left as it was")
                self.wait_selected_profiles([2], "import-after.png")
                self.assertTrue(tool.running())

                # An import changes no setting: nothing was written, and Apply sends the block unchanged.
                if data_before is not None:
                    self.assertEqual(data_file.read_bytes(), data_before, "Config.data untouched by the import")
                if monitor is not None:
                    self.assertEqual(monitor.messages(), [])
                    recorded = self.apply_and_record(monitor, 1)
                    self.assertBlockEqual(recorded, with_flags(block, 0), "block applied after the import")


if __name__ == "__main__":
    unittest.main()
