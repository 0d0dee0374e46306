"""Hostile files beside the program: missing or cut-short skins, masks of the wrong size or with
no white pixel, an empty or foreign lan.dll, a missing font, and data files that are cut short,
locked or folders. In each case the tool starts and shows its window, survives a click on each
main-window control and Apply, ends normally, and leaves the user's data files as they were, but
for what Apply promises to write into Config.data: the block it applied, which is the user's block
(the bytes of a cut-short file, the rest zero) with only the edits the clicks made (a damaged
main window may leave Apply out of reach: the file then stays as it was). A Config.data that is locked or a folder is left exactly as it was. The file dialogs of
Import and Remove are opened in one case only."""

import shutil

from harness import (BLOCK_SIZE, CURRENT_PROFILE, ROOT, _run_output, bin_dir, get_i32, profile_offset, set_i32)
from mainwindow_support import (FLAGS_START, IMPORT, POINTER_FIELDS, REMOVE, MainWindowCase, config_data_path,
                                differences, park_pointer, wait_started)
from robustness_support import (FILE_CASES, MAIN_CONTROLS, Survival, click_apply, click_main_controls, data_faults,
                                macro_data_path, user_files, _hold, _user_data)

SEEDS = ROOT / "tests" / "fuzz" / "seeds"


def factory_block():
    return (SEEDS / "config_data" / "defaults.data").read_bytes()


DPI_VALUES = 1548  # int32[8] within a profile


def user_block():
    """The factory settings with edits of the user's own (a tool that wrote the defaults over
    them would show)."""
    block = bytearray(factory_block())
    set_i32(block, CURRENT_PROFILE, 2)
    for profile in range(5):
        set_i32(block, profile_offset(profile, DPI_VALUES), 20 + profile)
    return bytes(block)


def user_macros():
    return (SEEDS / "macro_data" / "two.data").read_bytes()


def fresh_program_folder(test):
    """A fresh copy of the program folder for the next case."""
    shutil.rmtree(test.program_folder, ignore_errors=True)
    shutil.copytree(bin_dir(), test.program_folder, ignore=_run_output)


# The case whose drive also opens (and cancels) the file dialogs of Import and Remove.
FILE_DIALOG_CASE = FILE_CASES[0][0]
# The last profile button the drive clicks (MAIN_CONTROLS): the profile Apply sends as current.
LAST_PROFILE = 4


def loaded_block(config_bytes):
    """What the tool makes of a Config.data: its bytes, the rest of the block as it was (zero)."""
    return bytes(config_bytes[:BLOCK_SIZE]).ljust(BLOCK_SIZE, b"\0")


def applied_block_faults(written, loaded):
    """How `written` (what Apply put into Config.data) differs from `loaded` beyond the edits the
    drive made: the current profile, the change flags, and the pointer settings of the profile
    the tool started on (read from the system at start)."""
    expected = bytearray(loaded)
    # The profile buttons clicked: the last one, or an earlier one when a click did not reach
    # the window (seen under heavy load); any other current profile is not an edit of theirs.
    current = get_i32(written, CURRENT_PROFILE) if len(written) == BLOCK_SIZE else LAST_PROFILE
    set_i32(expected, CURRENT_PROFILE, current if 0 <= current <= LAST_PROFILE else LAST_PROFILE)
    start_profile = get_i32(loaded, CURRENT_PROFILE)
    for field in POINTER_FIELDS:
        if 0 <= start_profile < 5:
            at = profile_offset(start_profile, field)
            expected[at:at + 4] = written[at:at + 4]
    expected[FLAGS_START:] = written[FLAGS_START:]
    if len(written) != BLOCK_SIZE or bytes(written) != bytes(expected):
        return [f"Config.data is not the user's block with the clicks' edits: {differences(bytes(written), bytes(expected))}"]
    return []


def run_file_case(test, prepare, with_monitor, before_close=None, controls=None):
    """Runs one case in the test's program folder; returns the list of faults (empty: passed).
    before_close, when given, runs after the clicks and before the window is closed; controls are
    the main-window controls clicked before Apply (default: all but Import and Remove)."""
    folder = test.program_folder
    block, macros = user_block(), user_macros()
    _user_data(folder, block, macros)
    test.held_files = []
    prepare(test, folder, block, macros)
    before = user_files(folder)
    config_folder = config_data_path(folder)
    listing = sorted(p.name for p in config_folder.iterdir()) if config_folder.is_dir() else None
    locked = config_folder in test.held_files
    monitor = test.start_monitor(block=block) if with_monitor else None
    park_pointer()
    tool = test.start_tool()
    try:
        wait_started(folder, timeout=5)
    except AssertionError:
        pass  # a damaged skin may leave a page out; the drive goes on
    survival = Survival(tool)
    if click_main_controls(survival, controls or tuple(k for k in MAIN_CONTROLS if k not in (IMPORT, REMOVE))):
        click_apply(survival)
    if before_close is not None:
        before_close()
    faults = survival.close()
    after = user_files(folder)
    old, new = before.get("Config.data"), after.get("Config.data")
    if old is None or locked:
        # A folder in its place or a file another program holds: left exactly as it was.
        if new != old:
            faults.append("Config.data changed although the tool could not use it")
        if old is None and (not config_folder.is_dir() or sorted(p.name for p in config_folder.iterdir()) != listing):
            faults.append("the folder named Config.data changed")
    elif new != old:
        faults += applied_block_faults(new, monitor.blocks()[-1] if monitor is not None and monitor.blocks()
                                       else loaded_block(old))
        if monitor is not None and monitor.blocks() and new != monitor.blocks()[-1]:
            faults.append("Config.data is not the block the monitor was sent")
    faults += [f for f in data_faults(before, after) if not f.startswith("Config.data changed")]
    return faults


class HostileFiles(MainWindowCase):
    def test_each_hostile_file_leaves_a_working_tool_and_the_data_intact(self):
        for name, prepare, with_monitor in FILE_CASES:
            with self.case(name):
                fresh_program_folder(self)
                controls = MAIN_CONTROLS if name == FILE_DIALOG_CASE else None
                self.assertEqual(run_file_case(self, prepare, with_monitor, controls=controls), [])

    def test_macro_data_locked_while_the_tool_starts_keeps_its_macros(self):
        # The tool reads no macros from a file another program holds while it starts; the file is
        # released before the tool ends, and the empty library must not be written over it.
        holder = []

        def prepare(test, folder, block, macros):
            _hold(test, macro_data_path(folder))
            holder.append(test.processes[-1])

        fresh_program_folder(self)
        self.assertEqual(run_file_case(self, prepare, True, before_close=lambda: holder[0].kill()), [])
