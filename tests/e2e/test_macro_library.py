"""The macro library of the real tool as a user meets it: a recording still running when the user
presses OK or closes the window, a macro exported and imported through the platform's file dialogs
and deleted through the tool's own question (Cancel keeps it), and macros made in a run whose
"macro.data" could not be read at start. Every effect is read from "macro.data", the exported file
or the windows on screen."""

import shutil
import unittest

from harness import (TOOL_TITLE, WMSG_EXE, artifact_path, child_windows, click, focus, screenshot_window_image,
                     send_keys, type_text, wait_for, window_info, wait_window, wait_window_gone, winpath)
from mainwindow_support import ADVANCED_TAB, CLOSE, OK, MainWindowCase, pages, press
import test_advanced_page as advanced
from test_advanced_page import (MACRO_LIST, MACRO_RECORD_SIZE, PRESS, RECORD, RELEASE, USAGE_A, USAGE_B,
                                macro_events, macro_record, page_point, xdotool)
from test_basic_page_dialogs import dialog_point, screen_click, wait_dialog
import test_journeys
from test_journeys import NEW_MACRO
from test_save_failures import SAVE_FAILED, WARNING_TITLE
from test_tool_paths import confirm_overwrite, wait_window_with_prefix

DELETE_MACRO = 11
IMPORT_MACRO = 23
EXPORT_MACRO = 24
WARN_INI = "skin_warn.ini"
WARN_OK, WARN_CANCEL = 1, 2
OPEN_DIALOG_TITLE = "Open"
PATIENCE = 20.0


def macro_name(record):
    return record[:48].decode("utf-16-le").split("\0")[0]


def records(data):
    return [data[i:i + MACRO_RECORD_SIZE] for i in range(0, len(data), MACRO_RECORD_SIZE)]


def macro_file_record(text):
    """The 216 bytes a macro file holds in key "0" of section "Macros", after checking its
    layout and checksum."""
    lines = text.split("\r\n")
    assert lines[0] == "[Macros]" and lines[1].startswith("0="), f"a macro file: {text!r}"
    digits = lines[1][2:]
    assert len(digits) == 434, f"{len(digits)} digits"
    data = bytes.fromhex(digits[:432])
    assert sum(data) % 256 == int(digits[432:], 16), "the checksum"
    return data


class MacroLibrary(MainWindowCase):
    def write_macros(self, *records_):
        return advanced.AdvancedPage.write_macros(self, *records_)

    def event_rows(self):
        """How many rows of the event list show text (white pixels), i.e. which macro is shown."""
        image = screenshot_window_image(TOOL_TITLE, artifact_path("macro-event-list.png"), settle=False)
        left, top = page_point(self.program_folder, advanced.EVENT_LIST, row=0)
        rows = 0
        for row in range(10):
            y0 = top - advanced.LIST_ROW_HEIGHT // 2 + row * advanced.LIST_ROW_HEIGHT
            if any(min(image.pixel(x, y)) > 200 for y in range(y0 + 2, y0 + advanced.LIST_ROW_HEIGHT - 2)
                   for x in range(left - 50, left + 50)):
                rows += 1
        return rows

    def select_macro(self, row, event_rows):
        """Clicks the macro's row and waits until the event list shows that macro's rows."""
        self.click_page(MACRO_LIST, row=row)
        wait_for(lambda: self.event_rows() == event_rows, 10, f"the event list of macro row {row}", 0.2)

    def click_page(self, key, row=None):
        click(TOOL_TITLE, *page_point(self.program_folder, key, row=row))

    def test_ok_or_closing_the_window_while_recording_keeps_the_recording(self):
        spare = macro_record("Spare", [(USAGE_B, PRESS, 0)])
        for name, button in (("OK", OK), ("the close button", CLOSE)):
            with self.case(name):
                macro_file = self.write_macros(macro_record("Jump"), spare)
                _, tool = self.start_main(monitor=False)
                pages(self.program_folder)
                press(self.program_folder, ADVANCED_TAB)
                self.select_macro(0, 0)
                self.click_page(RECORD)
                test_journeys.Journeys.wait_advanced_control(self, NEW_MACRO, 0, "the recording to start (New set aside)")
                focus(TOOL_TITLE)
                xdotool("key", "--delay", 120, "a", "b")
                # The rows of the recorded events show before the user leaves.
                wait_for(lambda: self.event_rows() == 4, 10, "the four recorded events in the event list", 0.2)
                press(self.program_folder, button)
                self.assertEqual(tool.wait(PATIENCE), 0)
                wait_window_gone(TOOL_TITLE)
                kept = records(macro_file.read_bytes())
                self.assertEqual([macro_name(r) for r in kept], ["Jump", "Spare"])
                self.assertEqual(macro_events(kept[0]), [(USAGE_A, PRESS, 0), (USAGE_A, RELEASE, 0),
                                                         (USAGE_B, PRESS, 0), (USAGE_B, RELEASE, 0)])
                self.assertEqual(kept[1], spare, "the other macro as it was")
                shutil.rmtree(macro_file.parent)

    def test_export_import_and_delete_through_the_real_dialogs(self):
        jump = macro_record("Jump", [(USAGE_A, PRESS, 40), (USAGE_A, RELEASE, 0)], repeat=3)
        spare = macro_record("Spare", [(USAGE_B, PRESS, 0)])
        macro_file = self.write_macros(jump, spare)
        _, tool = self.start_main(monitor=False)
        pages(self.program_folder)
        press(self.program_folder, ADVANCED_TAB)

        # Export "Jump" through the save dialog, into a file that does not exist yet.
        exported = self.unique_path("jump", ".macro")
        self.select_macro(0, 3)  # A down, 40 ms, A up
        self.click_page(EXPORT_MACRO)
        dialog = wait_window_with_prefix("Save", 30)
        type_text(dialog, winpath(exported))
        send_keys(dialog, "Return")
        wait_window_gone(dialog, 30)
        wait_for(lambda: exported.is_file() and exported.stat().st_size > 0, 20, "the exported file")
        self.assertEqual(macro_file_record(exported.read_bytes().decode("ascii")), jump)

        # Export once more over that file: the dialog asks, the user says yes, the file is the same.
        self.click_page(EXPORT_MACRO)
        dialog = wait_window_with_prefix("Save", 30)
        type_text(dialog, winpath(exported))
        send_keys(dialog, "Return")
        wait_for(lambda: confirm_overwrite(dialog), 30, "the replace question")
        wait_window_gone(dialog, 30)
        self.assertEqual(macro_file_record(exported.read_bytes().decode("ascii")), jump)

        # Import it through the open dialog: a numbered copy, "Jump1", as the last row.
        self.click_page(IMPORT_MACRO)
        wait_window(OPEN_DIALOG_TITLE, 30)
        type_text(OPEN_DIALOG_TITLE, winpath(exported))
        send_keys(OPEN_DIALOG_TITLE, "Return")
        wait_window_gone(OPEN_DIALOG_TITLE, 30)

        # Delete "Spare", answered with Cancel: it stays. Delete "Jump", answered with OK: it goes.
        for row, event_rows, answer in ((1, 1, WARN_CANCEL), (0, 3, WARN_OK)):
            self.select_macro(row, event_rows)
            self.click_page(DELETE_MACRO)
            rect = wait_dialog(self.program_folder, WARN_INI)
            screen_click(*dialog_point(self.program_folder, rect, WARN_INI, answer))
            wait_for(lambda: not self.visible_dialogs(), 15, "the question to close", 0.2)
            wait_for(lambda: window_info(TOOL_TITLE)["enabled"], 10, "the main window to take input again", 0.1)

        press(self.program_folder, OK)
        self.assertEqual(tool.wait(PATIENCE), 0)
        wait_window_gone(TOOL_TITLE)
        kept = records(macro_file.read_bytes())
        self.assertEqual([macro_name(r) for r in kept], ["Spare", "Jump1"])
        self.assertEqual(kept[0], spare, "Cancel kept the macro as it was")
        self.assertEqual(kept[1][48:], jump[48:], "the imported copy holds the exported macro")
        self.assertEqual(macro_file_record(exported.read_bytes().decode("ascii")), jump, "the file is left alone")

    def visible_dialogs(self):
        from harness import popup_windows
        return [w for w in popup_windows(TOOL_TITLE) if w["visible"] and w["class"] == "#32770"]

    def test_macros_made_in_a_run_that_could_not_read_macro_data_are_reported_at_close(self):
        for name, blocked in (("a folder in its place", "folder"), ("locked by another program", "locked")):
            with self.case(name):
                macro_data = self.program_folder / "Config" / "macro.data"
                if macro_data.parent.exists():
                    shutil.rmtree(macro_data.parent)
                macro_data.parent.mkdir(parents=True)
                stored = macro_record("Stored", [(USAGE_A, PRESS, 0)])
                if blocked == "folder":
                    macro_data.mkdir()
                else:
                    macro_data.write_bytes(stored)
                    self.start(WMSG_EXE, "lock", winpath(macro_data), name="file lock").wait_output("locked")
                watch = self.watch_windows(WARNING_TITLE)
                _, tool = self.start_main(monitor=False)
                pages(self.program_folder)
                press(self.program_folder, ADVANCED_TAB)
                test_journeys.Journeys.new_macro(self, "Fresh")
                press(self.program_folder, OK)
                box = wait_window(WARNING_TITLE, PATIENCE)
                self.assertEqual(box["visible"], 1)
                self.assertIn(SAVE_FAILED, [c["text"] for c in child_windows(WARNING_TITLE)])
                send_keys(WARNING_TITLE, "Return")
                self.assertEqual(tool.wait(PATIENCE), 0)
                self.assertEqual(len(watch.result()), 1, "one warning")
                if blocked == "folder":
                    self.assertTrue(macro_data.is_dir(), "the folder is left alone")
                else:
                    self.stop_processes()  # the lock ends
                    self.assertEqual(macro_data.read_bytes(), stored, "the file's macros are not written over")


if __name__ == "__main__":
    unittest.main()
