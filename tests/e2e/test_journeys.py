"""Whole user journeys through the real tool, each in a program folder of its own, driven as a
person drives it: the pointer rests where it clicked, keys go to the window that has the focus,
dialogs stay open until answered. In each the monitor reloads its settings (1254) and reports the
device's state (1257) at a moment that matters, and each ends the tool as a person does. Each
journey checks what reached the monitor stand-in and what "Config.data" holds byte for byte, and
reads the data file back through the inspector."""

import struct
import unittest

from harness import (BLOCK_SIZE, CURRENT_DPI_STAGE, SELECTOR_INDEX, TOOL_TITLE,
                     WM_MONITOR_RELOAD_REDRAW, WM_SETTINGS_APPLIED, artifact_path, child_windows, click, find_window,
                     focus, get_i32, make_block, mouse_move, popup_windows, profile_offset, screenshot_window_image,
                     send_keys, set_i32, skin_pos, type_text, wait_for, wait_window, wait_window_gone, window_info,
                     winpath)
from mainwindow_support import (ADVANCED_TAB, APPLY, BASIC_TAB, CLOSE, IMPORT, MAIN_INI, OK, PAGE_AREA, PROFILE_KEYS,
                                REMOVE, MainWindowCase, config_data_path, current_profile, file_attributes, flag_bytes,
                                inspect, pointer_registry, press, set_current_profile, wait_apply_buttons, with_flags,
                                with_pointer_fields)
from test_basic_page import (BUTTON_CHANGED, BUTTON_SIZE, BUTTONS, DPI_VALUES, LABEL_KEY, PAGE_INI, PERF_CHANGED,
                             STAGE_ROW_KEY, TRACK_LEFT, TRACK_TOP, expected_flags, page_point)
from test_basic_page_dialogs import (LIST_ROW_HEIGHT, SELECT_INI, SHORTCUT_TITLE, BasicPageDialogs, dialog_point, key,
                                     screen_click, wait_dialog)
import test_advanced_page as advanced
from test_tool_paths import confirm_overwrite, wait_window_with_prefix

DPI_ENABLED = 1540  # uint8[8] within a profile
DPI_COLORS = 1620  # colour[8] within a profile
COLOUR_KEY = 89  # + stage: the stage colour buttons of the basic page
COLOUR_TITLE = "Color"  # the platform's colour dialog
# Edit fields of the platform's colour dialog (fully opened) by their control ids.
COLOUR_FIELDS = {"red": 706, "green": 707, "blue": 708}
COLOUR_OK_ID = 1
TRACK_WIDTH = 265  # a click x pixels into a stage slider's track sets 1 + 123 * x / 265, rounded
OPEN_DIALOG_TITLE = "Open"
NEW_MACRO = 10  # the advanced page's New button
# The user's Windows pointer settings during a journey without monitor: the tool takes them into
# the active profile when it works from its own data file.
POINTER_SETTINGS = {"DoubleClickSpeed": 480, "MouseSensitivity": 12, "MouseSpeed": 1, "MouseThreshold1": 6,
                    "MouseThreshold2": 10, "WheelScrollLines": 5}


def track_x(value):
    """The pixel of a stage slider's track that a click sets `value` with."""
    return round((value - 1) * TRACK_WIDTH / 123)


def page_rect(program_folder, key_):
    """The rectangle of a basic-page control in main-window client coordinates."""
    area = skin_pos(program_folder, MAIN_INI, PAGE_AREA)
    pos = skin_pos(program_folder, PAGE_INI, key_)
    return (area["left"] + pos["left"], area["top"] + pos["top"], area["left"] + pos["right"],
            area["top"] + pos["bottom"])


def region(image, rect):
    left, top, right, bottom = rect
    stride = image.width * 3
    return b"".join(image.rgb[y * stride + left * 3:y * stride + right * 3] for y in range(top, bottom))


class Journeys(MainWindowCase):
    # -----------------------------------------------------------------------------------------
    # What the person sees and does

    def page_regions(self, name, keys):
        """The pixels of these basic-page controls on a settled picture of the main window."""
        image = screenshot_window_image(TOOL_TITLE, self.artifact(name))
        return {k: region(image, page_rect(self.program_folder, k)) for k in keys}

    def artifact(self, name):
        return artifact_path(name)

    def set_stage(self, stage, value):
        click(TOOL_TITLE, *page_point(self.program_folder, STAGE_ROW_KEY + stage, TRACK_LEFT + track_x(value),
                                      TRACK_TOP + 6))

    def wait_regions_change(self, before, name):
        """Waits until each of these page controls shows something else than `before`."""
        wait_for(lambda: all(v != before[k] for k, v in self.page_regions(name, before).items()), 15,
                 f"page controls {sorted(before)} to show the change", interval=0.2)

    def wait_regions_equal(self, expected, name):
        """Waits until each of these page controls shows exactly what `expected` holds."""
        seen = {}

        def same():
            seen.update(self.page_regions(name, expected))
            return seen == expected

        try:
            wait_for(same, 15, f"page controls {sorted(expected)} to show the expected picture", interval=0.2)
        except AssertionError:
            self.fail(f"page controls {sorted(k for k in expected if seen.get(k) != expected[k])} differ "
                      f"(see {self.artifact(name)})")

    def choose_colour(self, stage, rgb):
        """Opens the colour dialog of a stage, types the three components into its fields and
        confirms with its OK button."""
        click(TOOL_TITLE, *page_point(self.program_folder, COLOUR_KEY + stage))
        wait_for(lambda: (find_window(COLOUR_TITLE) or {}).get("visible"), 15, "the colour dialog", 0.1)
        fields = {c["id"]: c["rect"] for c in child_windows(COLOUR_TITLE)}
        for name, value in zip(("red", "green", "blue"), rgb):
            left, top, right, bottom = fields[COLOUR_FIELDS[name]]
            click(COLOUR_TITLE, right - 4, (top + bottom) // 2)
            send_keys(COLOUR_TITLE, "End", "shift+Home")  # the old number selected, then typed over
            type_text(COLOUR_TITLE, str(value))
        left, top, right, bottom = fields[COLOUR_OK_ID]
        click(COLOUR_TITLE, (left + right) // 2, (top + bottom) // 2)
        wait_for(lambda: not (find_window(COLOUR_TITLE) or {}).get("visible"), 15, "the colour dialog to close", 0.1)
        wait_for(lambda: window_info(TOOL_TITLE)["enabled"], 10, "the main window to take input again", 0.1)

    def apply(self, monitor, count):
        press(self.program_folder, APPLY)
        blocks = monitor.wait_blocks(count)
        wait_apply_buttons(self.program_folder, enabled=True, timeout=30)
        return blocks[count - 1]

    def close_by_button(self, tool):
        press(self.program_folder, CLOSE)
        self.assertEqual(tool.wait(), 0)
        wait_window_gone(TOOL_TITLE)

    # -----------------------------------------------------------------------------------------
    # What the files say

    def assertDataFile(self, expected, what):
        """Config.data holds exactly `expected`, and the inspector reads it as it reads `expected`."""
        path = config_data_path(self.program_folder)
        self.assertBlockEqual(path.read_bytes(), expected, what)
        reference = self.unique_path("expected", ".data")
        reference.write_bytes(bytes(expected))
        seen = inspect(self.program_folder, path)
        self.assertEqual(seen, inspect(self.program_folder, reference), what)
        return seen

    # -----------------------------------------------------------------------------------------
    # Journeys

    def test_1_first_start_without_monitor_a_dpi_stage_kept_over_a_restart(self):
        with pointer_registry(POINTER_SETTINGS):
            self.first_start_journey()

    def first_start_journey(self):
        stage, value = 1, 40
        _, tool = self.start_main(monitor=False)
        path = config_data_path(self.program_folder)
        first = wait_for(lambda: path.is_file() and len(path.read_bytes()) == BLOCK_SIZE and path.read_bytes(), 20,
                         "Config.data written at the first start")
        profile = current_profile(first)
        row, dropped_row = STAGE_ROW_KEY + stage, STAGE_ROW_KEY + 2
        before = self.page_regions("journey1-start.png", [row, dropped_row])

        # A first edit; meanwhile the monitor comes up. The tool took no link at its start, so the
        # monitor's reload gives it back what it read from its own file: the edit is dropped.
        self.set_stage(2, 90)
        self.wait_regions_change({dropped_row: before[dropped_row]}, "journey1-first-edit.png")
        monitor = self.start_monitor()
        section = bytearray(monitor.dump(self.unique_path("monitor-section", ".bin")))
        monitor.send(WM_MONITOR_RELOAD_REDRAW)
        mouse_move(TOOL_TITLE, *page_point(self.program_folder, row, 2, 2))  # on to the next stage
        self.wait_regions_equal({dropped_row: before[dropped_row]}, "journey1-reloaded.png")

        self.set_stage(stage, value)
        mouse_move(TOOL_TITLE, *page_point(self.program_folder, row, 2, 2))  # towards OK, over the row's edge
        self.wait_regions_change({row: before[row]}, "journey1-edited.png")
        # The device reports its state into the monitor's section, which the tool never mapped: the
        # tool keeps its own stage and selector, and the user's edit stays.
        monitor.device_state(3, 1)
        set_i32(section, profile_offset(current_profile(section), CURRENT_DPI_STAGE), 3)
        set_i32(section, profile_offset(current_profile(section), SELECTOR_INDEX), 1)
        edited = self.page_regions("journey1-edited.png", [row, dropped_row])
        self.assertEqual(edited[dropped_row], before[dropped_row], "the reloaded stage stays as it was")
        press(self.program_folder, OK)
        self.assertEqual(tool.wait(), 0)
        wait_window_gone(TOOL_TITLE)

        # The file written at the first start holds the factory defaults; the user's pointer
        # settings join the active profile in memory and reach the file with OK.
        expected = bytearray(with_pointer_fields(with_flags(first, 0), profile, POINTER_SETTINGS))
        set_i32(expected, profile_offset(profile, DPI_VALUES + 4 * stage), value)
        expected[PERF_CHANGED + profile] = 1
        seen = self.assertDataFile(expected, "Config.data after OK")
        shown = seen["profiles"][profile]["dpiStages"]
        self.assertEqual((shown[stage]["value"], shown[stage]["dpi"]), (value, value * 100))
        self.assertEqual(shown[2]["value"], get_i32(first, profile_offset(profile, DPI_VALUES + 8)))
        # The monitor's window was told of the new settings; its section, never mapped by the
        # tool, holds what it held.
        self.assertBlockEqual(monitor.wait_blocks(1)[0], section, "the monitor's section after OK")
        self.assertEqual([m for m in monitor.messages() if m[0] == WM_SETTINGS_APPLIED], [(WM_SETTINGS_APPLIED, 0, 0)])
        self.assertEqual(monitor.quit(), 0)

        # The next start, without monitor again, shows the stage as it was left, and writes the
        # file back unchanged.
        _, tool = self.start_main(monitor=False)
        mouse_move(TOOL_TITLE, *page_point(self.program_folder, row, 2, 2))
        self.wait_regions_equal(edited, "journey1-restart.png")
        self.close_by_button(tool)
        self.assertBlockEqual(path.read_bytes(), expected, "Config.data after the second run")

    def test_2_a_side_button_dpi_stages_and_two_stage_colours_applied_and_found_after_a_restart(self):
        profile, button = 2, 4
        monitor, tool = self.start_main(block=journey_block(201, profile))
        # The basic page's dialog steps (menus picked with clicks, the shortcut dialog's keys).
        dialogs = BasicPageDialogs("test_a_side_button_gets_ctrl_alt_k_from_the_shortcut_dialog")
        dialogs.program_folder = self.program_folder

        # A first edit, which the monitor's reload below drops.
        unedited = self.page_regions("journey2-start.png", [STAGE_ROW_KEY])
        self.set_stage(0, 90)
        self.wait_regions_change(unedited, "journey2-first-edit.png")
        menu = dialogs.open_function_menu(button)
        dialogs.choose_in_menu(menu, 1017)  # "key combination"
        wait_for(lambda: (find_window(SHORTCUT_TITLE) or {}).get("visible"), 15, "the shortcut dialog", 0.1)
        click(SHORTCUT_TITLE, *dialogs.shortcut_point(5))  # Ctrl
        click(SHORTCUT_TITLE, *dialogs.shortcut_point(7))  # Alt

        # The device changed meanwhile: the monitor puts another block into the section and asks
        # for a reload.
        section = journey_block(202, profile)
        path = self.unique_path("section", ".bin")
        path.write_bytes(section)
        monitor.load(path)
        monitor.send(WM_MONITOR_RELOAD_REDRAW)

        focus(SHORTCUT_TITLE)
        empty = dialogs.key_field_pixels()
        key("k")
        wait_for(lambda: dialogs.key_field_pixels() != empty, 10, "the key field to show the key", 0.1)
        click(SHORTCUT_TITLE, *dialogs.shortcut_point(1))  # OK
        wait_for(lambda: window_info(TOOL_TITLE)["enabled"], 10, "the main window to take input again", 0.1)

        reloaded = self.page_regions("journey2-reloaded.png", [STAGE_ROW_KEY + 1, STAGE_ROW_KEY + 2])
        self.set_stage(1, 71)
        self.set_stage(2, 100)
        self.wait_regions_change(reloaded, "journey2-stages.png")
        # With these edits unapplied, the device reports its DPI stage and selector: the tool takes
        # those two fields and keeps the edits.
        monitor.device_state(3, 1)
        set_i32(section, profile_offset(profile, CURRENT_DPI_STAGE), 3)
        set_i32(section, profile_offset(profile, SELECTOR_INDEX), 1)
        colours = {1: (0x12, 0xA4, 0x56), 2: (0xC8, 0x07, 0x9B)}
        for stage, colour in colours.items():
            self.choose_colour(stage, colour)
        sent = self.apply(monitor, 1)

        expected = bytearray(section)
        record = profile_offset(profile, BUTTONS + button * BUTTON_SIZE)
        expected[record + 1:record + 4] = bytes([5, 0x05, 0x0E])  # key combination Ctrl+Alt, K
        expected[record + 12:record + 60] = bytes(48)
        struct.pack_into("<h", expected, record + 64, 1)
        set_i32(expected, profile_offset(profile, DPI_VALUES + 4), 71)
        set_i32(expected, profile_offset(profile, DPI_VALUES + 8), 100)
        for stage, (red, green, blue) in colours.items():
            set_i32(expected, profile_offset(profile, DPI_COLORS + 4 * stage), red | green << 8 | blue << 16)
        expected[PERF_CHANGED + profile] = 1
        expected[BUTTON_CHANGED + 20 * profile + button] = 1
        self.assertBlockEqual(sent, expected, "the block the monitor received")
        self.assertEqual(flag_bytes(sent),
                         expected_flags([PERF_CHANGED + profile, BUTTON_CHANGED + 20 * profile + button]))
        self.assertEqual([m for m in monitor.messages() if m[0] == WM_SETTINGS_APPLIED], [(WM_SETTINGS_APPLIED, 0, 0)])
        seen = self.assertDataFile(expected, "Config.data after Apply")["profiles"][profile]
        shown = seen["buttons"][button]
        self.assertEqual((shown["functionCode"], shown["modifiers"], shown["keyCode"]), (5, 5, 0x0E))
        first_stage = get_i32(section, profile_offset(profile, DPI_VALUES))  # the reloaded value, not 90
        self.assertEqual([s["value"] for s in seen["dpiStages"][:3]], [first_stage, 71, 100])
        self.assertEqual([seen["dpiStages"][stage]["color"] for stage in colours], ["#12A456", "#C8079B"])

        keys = [LABEL_KEY + button, STAGE_ROW_KEY, STAGE_ROW_KEY + 1, STAGE_ROW_KEY + 2] + [COLOUR_KEY + s
                                                                                          for s in colours]
        applied = self.page_regions("journey2-applied.png", keys)
        image = screenshot_window_image(TOOL_TITLE, self.artifact("journey2-colour.png"))
        for stage, colour in colours.items():
            left, top, right, bottom = page_rect(self.program_folder, COLOUR_KEY + stage)
            self.assertEqual(image.pixel((left + right) // 2, (top + bottom) // 2), colour,
                             f"the colour button of stage {stage} shows its colour")
        self.close_by_button(tool)
        self.assertBlockEqual(config_data_path(self.program_folder).read_bytes(), expected, "Config.data after closing")

        # Started again, the tool shows everything as it was applied.
        tool = self.start_tool()
        mouse_move(TOOL_TITLE, *self.apply_point())
        self.wait_regions_equal(applied, "journey2-restart.png")
        sent = self.apply(monitor, 2)
        self.assertBlockEqual(sent, with_flags(expected, 0), "an Apply right after the restart changes nothing")
        self.close_by_button(tool)
        self.assertDataFile(sent, "Config.data after the second run")

    def test_3_a_profile_file_imported_into_profile_3_and_removed(self):
        block = journey_block(301, 0)
        monitor, tool = self.start_main(block=block)
        config = self.program_folder / "Config"
        target = config / "Default3.gmp"
        press(self.program_folder, PROFILE_KEYS[3])
        self.wait_selected_profiles([3], "journey3-profile-3.png")
        monitor.device_state(2, 3)  # the device reports its stage and selector on its profile 0
        set_i32(block, profile_offset(0, CURRENT_DPI_STAGE), 2)
        set_i32(block, profile_offset(0, SELECTOR_INDEX), 3)

        chosen = self.unique_path("tournament", ".gmp")
        content = bytes(range(256)) * 12
        chosen.write_bytes(content)
        press(self.program_folder, IMPORT)
        wait_window(OPEN_DIALOG_TITLE, 30)
        type_text(OPEN_DIALOG_TITLE, winpath(chosen))
        send_keys(OPEN_DIALOG_TITLE, "Return")
        wait_window_gone(OPEN_DIALOG_TITLE, 30)
        wait_for(lambda: target.is_file() and target.read_bytes() == content, 20,
                 "Default3.gmp with the file's content")
        self.assertTrue({"H", "A"} <= file_attributes(target), "the copy is hidden and archived")
        self.assertEqual(chosen.read_bytes(), content, "the chosen file is left as it was")
        self.wait_selected_profiles([3], "journey3-imported.png")

        # The monitor reloads: the unapplied switch to profile 3 is dropped, the imported file stays.
        monitor.send(WM_MONITOR_RELOAD_REDRAW)
        self.wait_selected_profiles([0], "journey3-reloaded.png")
        self.assertEqual(target.read_bytes(), content)
        press(self.program_folder, PROFILE_KEYS[3])
        self.wait_selected_profiles([3], "journey3-profile-3-again.png")

        press(self.program_folder, REMOVE)
        dialog = wait_window_with_prefix("Save", 30)
        type_text(dialog, winpath(target))
        send_keys(dialog, "Return")
        # The dialog asks before "replacing" the existing file: the user confirms.
        wait_for(lambda: not target.exists() or confirm_overwrite(dialog), 30, "the replace question")
        wait_for(lambda: not target.exists(), 30, "Default3.gmp to be deleted")
        self.assertEqual(chosen.read_bytes(), content, "only the imported copy goes")

        sent = self.apply(monitor, 1)
        self.assertBlockEqual(sent, set_current_profile(block, 3), "profile 3 active, nothing else changed")
        self.assertEqual(flag_bytes(sent), expected_flags([]))
        self.assertEqual(self.assertDataFile(sent, "Config.data after Apply")["currentProfile"], 3)
        self.assertEqual(list(config.glob("*.gmp")), [], "no profile file is left")

        # Closed, the tool leaves the applied settings and no profile file behind.
        self.close_by_button(tool)
        self.assertBlockEqual(config_data_path(self.program_folder).read_bytes(), sent, "Config.data after closing")
        self.assertEqual(list(config.glob("*.gmp")), [], "no profile file after closing")
        self.assertEqual(chosen.read_bytes(), content)

    def test_4_a_new_macro_recorded_on_two_buttons_in_two_profiles_follows_an_edit_then_defaults_restored(self):
        factory = bytes(advanced.AdvancedPage.factory_block(self))
        block = bytearray(factory)
        macro_file = advanced.AdvancedPage.write_macros(self, advanced.macro_record("Spare", [(5, 1, 0)]))
        spare = macro_file.read_bytes()
        monitor, tool = self.start_main(block=block)
        dialogs = BasicPageDialogs("test_a_side_button_gets_ctrl_alt_k_from_the_shortcut_dialog")
        dialogs.program_folder = self.program_folder

        # A new macro "Combo", named in place in the macro list, then A and B recorded into it.
        press(self.program_folder, ADVANCED_TAB)
        self.new_macro("Combo")
        click(TOOL_TITLE, *advanced.page_point(self.program_folder, advanced.RECORD))
        self.wait_advanced_control(NEW_MACRO, 0, "New to be set aside while recording")
        focus(TOOL_TITLE)
        advanced.xdotool("key", "--delay", 120, "a", "b")
        click(TOOL_TITLE, *advanced.page_point(self.program_folder, advanced.STOP))
        self.wait_advanced_control(NEW_MACRO, 1, "New to take input again after the recording")

        # The monitor reloads before the macro is given to any button: the page is filled again
        # from the library, which keeps the new macro.
        monitor.send(WM_MONITOR_RELOAD_REDRAW)

        # "Combo" on the forward side button of profile 1 in play mode 2, and on button 3 of
        # profile 4 in play mode 1 (the dialog's mode buttons "5", "6", "7" are modes 0, 1, 2).
        places = [(0, 4, 2), (3, 3, 1)]
        press(self.program_folder, BASIC_TAB)
        for profile, button, mode in places:
            press(self.program_folder, PROFILE_KEYS[profile])
            self.wait_selected_profiles([profile], f"journey4-profile-{profile}.png")
            menu = dialogs.open_function_menu(button)
            dialogs.choose_in_menu(menu, 1018)  # a macro
            rect = wait_dialog(self.program_folder, SELECT_INI)
            screen_click(*dialog_point(self.program_folder, rect, SELECT_INI, 4,
                                       dy=1 + LIST_ROW_HEIGHT + LIST_ROW_HEIGHT // 2))  # "Combo"
            screen_click(*dialog_point(self.program_folder, rect, SELECT_INI, 5 + mode))
            screen_click(*dialog_point(self.program_folder, rect, SELECT_INI, 1))  # OK
            wait_for(lambda: window_info(TOOL_TITLE)["enabled"], 10, "the main window to take input again", 0.1)
        monitor.device_state(2, 1)  # the device reports its stage and selector on its profile 0
        set_i32(block, profile_offset(0, CURRENT_DPI_STAGE), 2)
        set_i32(block, profile_offset(0, SELECTOR_INDEX), 1)

        # The edit: a pause before the second event ("A" released), from the event list's menu.
        press(self.program_folder, ADVANCED_TAB)
        click(TOOL_TITLE, *advanced.page_point(self.program_folder, advanced.MACRO_LIST, row=1))
        row = advanced.page_point(self.program_folder, advanced.EVENT_LIST, row=1)
        click(TOOL_TITLE, *row)
        click(TOOL_TITLE, *row, button=3)
        wait_for(lambda: self.open_menus(), 10, "the event menu")
        advanced.xdotool("key", "--delay", 150, "Down", "Down", "Down", "Return")  # insert a pause
        wait_for(lambda: not self.open_menus(), 10, "the event menu to close")

        sent = self.apply(monitor, 1)
        events = [(advanced.USAGE_A, 1, 1), (advanced.USAGE_A, 2, 0), (advanced.USAGE_B, 1, 0),
                  (advanced.USAGE_B, 2, 0)]
        expected = set_current_profile(block, 3)
        for profile, button, mode in places:
            record = profile_offset(profile, BUTTONS + button * BUTTON_SIZE)
            expected[record + 1] = advanced.MACRO_FUNCTION
            struct.pack_into("<ii", expected, record + 4, 1, mode)  # library position 1, the chosen mode
            expected[record + 12:record + 60] = "Combo".encode("utf-16-le").ljust(48, b"\0")
            struct.pack_into("<ih", expected, record + 60, 1, len(events))  # repeat once, four events
            words = [u | a << 8 | d << 16 for u, a, d in events] + [0] * (40 - len(events))
            struct.pack_into("<40I", expected, record + 66, *words)
            expected[BUTTON_CHANGED + 20 * profile + button] = 1
        self.assertBlockEqual(sent, expected, "both buttons carry the edited macro in their modes")
        seen = self.assertDataFile(sent, "Config.data after Apply")["profiles"]
        for profile, button, mode in places:
            shown = seen[profile]["buttons"][button]
            self.assertEqual((shown["functionCode"], shown["macroPlayMode"]), (advanced.MACRO_FUNCTION, mode))

        # The monitor reloads what was just applied: nothing the user applied changes, so the
        # next Apply sends the same settings with no change flag.
        monitor.send(WM_MONITOR_RELOAD_REDRAW)
        again = self.apply(monitor, 2)
        self.assertBlockEqual(again, with_flags(sent, 0), "an Apply after the reload")
        self.assertDataFile(again, "Config.data after the Apply that followed the reload")

        # Restore all defaults, confirmed in the skinned dialog: every flag, factory profiles.
        click(TOOL_TITLE, *advanced.page_point(self.program_folder, advanced.RESTORE))
        confirm = wait_dialog(self.program_folder, advanced.WARN_INI)
        screen_click(*dialog_point(self.program_folder, confirm, advanced.WARN_INI, 1))
        restored = monitor.wait_blocks(3)[2]
        wait_apply_buttons(self.program_folder, enabled=True, timeout=30)
        self.assertEqual(restored[advanced.ALL_CHANGED], 1)
        self.assertEqual(flag_bytes(restored), flag_bytes(bytes([1]) * BLOCK_SIZE), "every change flag")
        self.assertBlockEqual(restored[advanced.PROFILES:advanced.PROFILES_END],
                              factory[advanced.PROFILES:advanced.PROFILES_END], "all five profiles at their defaults")
        self.assertDataFile(restored, "Config.data after restoring the defaults")

        # OK applies once more and ends the tool; the library keeps the edited macro after "Spare".
        press(self.program_folder, OK)
        self.assertEqual(tool.wait(), 0)
        wait_window_gone(TOOL_TITLE)
        last = monitor.wait_blocks(4)[3]
        self.assertBlockEqual(last[advanced.PROFILES:advanced.PROFILES_END],
                              factory[advanced.PROFILES:advanced.PROFILES_END], "the defaults sent with OK")
        self.assertEqual(flag_bytes(last), flag_bytes(bytes(BLOCK_SIZE)), "nothing changed since the restore")
        self.assertDataFile(last, "Config.data after OK")
        library = macro_file.read_bytes()
        self.assertEqual(len(library), 2 * advanced.MACRO_RECORD_SIZE, "two macros")
        self.assertEqual(library[:advanced.MACRO_RECORD_SIZE], spare, "the first macro as it was")
        combo = library[advanced.MACRO_RECORD_SIZE:]
        self.assertEqual(combo[:48], "Combo".encode("utf-16-le").ljust(48, b"\0"))
        self.assertEqual(advanced.macro_events(combo), events, "the library keeps the edited macro")

    def wait_advanced_control(self, key_, enabled, what):
        """Waits until the advanced page's control of this skin key is enabled (or disabled)."""
        area = skin_pos(self.program_folder, MAIN_INI, PAGE_AREA)
        pos = skin_pos(self.program_folder, advanced.PAGE_INI, key_)
        rect = (area["left"] + pos["left"], area["top"] + pos["top"], area["left"] + pos["right"],
                area["top"] + pos["bottom"])
        wait_for(lambda: any(c["rect"] == rect and c["enabled"] == enabled for c in child_windows(TOOL_TITLE)), 10,
                 what, 0.1)

    def new_macro(self, name):
        """Presses New on the advanced page, types the name into the edit that opens in place over
        the new row of the macro list, and ends it with Enter; waits for the edit to close."""
        def edits():
            return [c["hwnd"] for c in child_windows(TOOL_TITLE) if c["class"].lower() == "edit" and c["visible"]]

        present = set(edits())
        click(TOOL_TITLE, *advanced.page_point(self.program_folder, NEW_MACRO))
        added = wait_for(lambda: set(edits()) - present, 10, "the name edit over the new row", 0.1)
        # A person types once the edit shows the caret: the keys go to the window with the focus.
        wait_for(lambda: window_info(TOOL_TITLE).get("focus") in added, 10, "the name edit to take the keys", 0.1)
        advanced.xdotool("type", "--delay", 80, name)
        advanced.xdotool("key", "Return")
        wait_for(lambda: not set(edits()) - present, 10, "the name edit to close", 0.1)

    def open_menus(self):
        return [w for w in popup_windows(TOOL_TITLE) if w["visible"] and w["class"] == "#32768"]

    def apply_point(self):
        pos = skin_pos(self.program_folder, MAIN_INI, APPLY)
        return (pos["left"] + pos["right"]) // 2, (pos["top"] + pos["bottom"]) // 2


def journey_block(seed, profile):
    """A block the monitor could hold: pseudo-random fields, no change flags, the left click on
    button 0 and DPI stages 0..4 in use in the active profile."""
    block = bytearray(with_flags(make_block(seed=seed, current_profile=profile), 0))
    block[profile_offset(profile, BUTTONS) + 1] = 1
    block[profile_offset(profile, DPI_ENABLED):profile_offset(profile, DPI_ENABLED) + 5] = bytes([1] * 5)
    return block


if __name__ == "__main__":
    unittest.main()
