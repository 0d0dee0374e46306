"""Hostile settings blocks from the monitor: every index field at its extremes, names without
terminators, event counts past 40, random bytes. The tool shows each block, survives a click on
every control of both pages and applies without a crash; blocks loaded while it runs (the
monitor's reload message) are shown (the profile buttons show the block's current profile when
it names one) and applied: what reaches the monitor is the loaded block with only the
clicks' edits (the current profile) and fresh change flags."""

from harness import CURRENT_PROFILE, WM_MONITOR_RELOAD_REDRAW, get_i32, set_i32
from mainwindow_support import FLAGS_START, MainWindowCase, differences, park_pointer, wait_started
from robustness_support import (VIEW_CONTROLS, Survival, click_apply, click_main_controls, click_page_controls,
                                hostile_blocks, macro_data_path)
from test_tool_paths import macro_record


def run_block_case(test, first, later=(), every_control=True):
    """Starts the tool on `first`; clicks every control of both pages (or only the main window's),
    with a macro in the library for the advanced page's Delete, Record and Export to act on; then
    loads each of `later` through the monitor, has it reload, and applies. Returns faults."""
    if every_control:
        library = macro_data_path(test.program_folder)
        library.parent.mkdir(parents=True, exist_ok=True)
        library.write_bytes(macro_record("Jump", 2, [(4, 1, 0), (4, 2, 0)]))
    monitor = test.start_monitor(block=first)
    park_pointer()
    tool = test.start_tool()
    wait_started(test.program_folder)
    survival = Survival(tool)
    clicks = click_page_controls if every_control else click_main_controls
    applied = 0
    if clicks(survival) and click_apply(survival):
        applied += 1
        for index, block in enumerate(later):
            path = test.unique_path("later", ".bin")
            path.write_bytes(bytes(block))
            monitor.load(path)
            monitor.send(WM_MONITOR_RELOAD_REDRAW)
            survival.faults += shown_faults(test, block, f"later block {index}")
            if not (click_main_controls(survival, VIEW_CONTROLS) and click_apply(survival)):
                break
            applied += 1
            try:
                sent = monitor.wait_blocks(applied, timeout=30)[applied - 1]
            except AssertionError as error:
                survival.faults.append(f"later block {index} was not applied: {error}")
                break
            survival.faults += applied_faults(sent, block, f"later block {index}")
    if not survival.faults:
        try:
            monitor.wait_blocks(applied, timeout=30)
        except AssertionError as error:
            survival.faults.append(f"the monitor got fewer than {applied} applied blocks: {error}")
    return survival.close()


# The last profile button the view controls click: the profile Apply sends as current.
LAST_PROFILE = 4


def shown_faults(test, block, what):
    """The profile buttons must come to show the block's current profile when it names one (the
    previous step left profile 5 shown); for a block that names none they keep their mark."""
    profile = get_i32(block, CURRENT_PROFILE)
    if not 0 <= profile < 5:
        return []
    try:
        test.wait_selected_profiles([profile], "hostile-block-shown.png")
    except AssertionError as error:
        return [f"{what} not shown: {error}"]
    return []


def applied_faults(sent, block, what):
    expected = bytearray(block)
    # The profile buttons clicked: the last one, or an earlier one when a click did not reach
    # the window (seen under heavy load); any other current profile is not an edit of theirs.
    current = get_i32(sent, CURRENT_PROFILE)
    set_i32(expected, CURRENT_PROFILE, current if 0 <= current <= LAST_PROFILE else LAST_PROFILE)
    expected[FLAGS_START:] = sent[FLAGS_START:]
    if bytes(sent) != bytes(expected):
        return [f"{what}: the applied block is not the loaded one with a clicked profile current: "
                f"{differences(bytes(sent), bytes(expected))}"]
    return []


class HostileBlocks(MainWindowCase):
    def test_an_adversarial_block_survives_every_control_of_both_pages(self):
        name, block = hostile_blocks(1)[0]
        self.assertEqual(run_block_case(self, block), [], name)

    def test_blocks_loaded_while_running_are_shown_and_applied(self):
        blocks = hostile_blocks(20, seed=2)
        # Index fields below, at and past their ends, and a random block, one after the other.
        extremes = dict(blocks)
        chosen = [extremes[f"every index field {e}"] for e in (-1, 1, 5, 41, 2**31 - 1)] + [extremes["random 19"]]
        self.assertEqual(run_block_case(self, chosen[0], chosen[1:], every_control=False), [])
