"""Hostile files beside the program: missing or cut-short skins, masks of the wrong size or with
no white pixel, an empty or foreign lan.dll, a missing font, and data files that are cut short,
locked or folders. In each case the tool starts and shows its window, survives a click on each
main-window control and Apply, ends normally, and leaves the user's data files as they were
(Apply may write the block it applied into Config.data)."""

import shutil

from harness import BLOCK_SIZE, ROOT, _run_output, bin_dir
from mainwindow_support import MainWindowCase, config_data_path, park_pointer
from robustness_support import (FILE_CASES, Survival, click_apply, click_main_controls, data_faults, macro_data_path,
                                user_files, _hold, _user_data)

SEEDS = ROOT / "tests" / "fuzz" / "seeds"


def user_block():
    return (SEEDS / "config_data" / "defaults.data").read_bytes()


def user_macros():
    return (SEEDS / "macro_data" / "two.data").read_bytes()


def fresh_program_folder(test):
    """A fresh copy of the program folder for the next case."""
    shutil.rmtree(test.program_folder, ignore_errors=True)
    shutil.copytree(bin_dir(), test.program_folder, ignore=_run_output)


def run_file_case(test, prepare, with_monitor, before_close=None):
    """Runs one case in the test's program folder; returns the list of faults (empty: passed).
    before_close, when given, runs after the clicks and before the window is closed."""
    folder = test.program_folder
    block, macros = user_block(), user_macros()
    _user_data(folder, block, macros)
    prepare(test, folder, block, macros)
    before = user_files(folder)
    monitor = test.start_monitor(block=block) if with_monitor else None
    park_pointer()
    tool = test.start_tool()
    survival = Survival(tool)
    if click_main_controls(survival):
        click_apply(survival)
    if before_close is not None:
        before_close()
    faults = survival.close()
    after = user_files(folder)
    applied = monitor.blocks()[-1] if monitor is not None and monitor.blocks() else None
    for fault in data_faults(before, after):
        new = after.get("Config.data")
        if fault.startswith("Config.data changed") and isinstance(new, bytes) and len(new) == BLOCK_SIZE and \
                (applied is None or new == applied):
            continue  # Apply wrote the block it applied
        faults.append(fault)
    return faults


class HostileFiles(MainWindowCase):
    def test_each_hostile_file_leaves_a_working_tool_and_the_data_intact(self):
        for name, prepare, with_monitor in FILE_CASES:
            with self.case(name):
                fresh_program_folder(self)
                self.assertEqual(run_file_case(self, prepare, with_monitor), [])

    def test_macro_data_locked_while_the_tool_starts_keeps_its_macros(self):
        # The tool reads no macros from a file another program holds while it starts; the file is
        # released before the tool ends, and the empty library must not be written over it.
        holder = []

        def prepare(test, folder, block, macros):
            _hold(test, macro_data_path(folder))
            holder.append(test.processes[-1])

        fresh_program_folder(self)
        self.assertEqual(run_file_case(self, prepare, True, before_close=lambda: holder[0].kill()), [])
