"""The packaged tool: the portable zip holds the program folder, and the per-user installer,
run silently under Wine, installs it with a Start-menu entry, the installed tool starts and
shows its window beside the monitor stand-in, and the uninstaller removes the program files
while keeping the user's settings, or removing them when asked."""

import glob
import os
import re
import zipfile
from pathlib import Path

from harness import (MONITOR_TITLE, REAL_MONITOR_EXE, ROOT, TOOL_EXE, TOOL_TITLE, WM_CLOSE, E2ETestCase,
                     HarnessError, bin_dir, find_window, post_message, reg_query, run_program, start_program,
                     wait_for, wait_window_gone, winpath)

PRODUCT = "BRASK GAMING Thrymax 2"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall" + "\\" + PRODUCT
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
RUN_VALUE = PRODUCT + " Monitor"
RUN_OUTPUT = ("config", "logs")


def rc_version():
    text = (ROOT / "resources" / "Thrymax2.rc").read_text()
    return ".".join(re.search(r"^FILEVERSION (\d+),(\d+),(\d+),(\d+)", text, re.M).groups())


def package(kind):
    path = ROOT / "build" / "win" / f"Thrymax2-{rc_version()}-{kind}"
    if not path.is_file():
        raise HarnessError(f"{path} is missing: scripts/build.sh builds it (target package_windows)")
    return path


def program_files():
    """The program folder's files (relative, '/'-separated) without what a run leaves there."""
    folder = bin_dir()
    files = {}
    for path in folder.rglob("*"):
        relative = path.relative_to(folder).as_posix()
        if path.is_file() and relative.split("/")[0].lower() not in RUN_OUTPUT:
            files[relative] = path.read_bytes()
    return files


def start_menu_folder():
    prefix = Path(os.environ["WINEPREFIX"])
    found = glob.glob(str(prefix / "drive_c" / "users" / "*" / "AppData" / "Roaming" / "Microsoft" / "Windows" /
                          "Start Menu" / "Programs" / PRODUCT))
    return Path(found[0]) if found else None


class PortableZip(E2ETestCase):
    def test_zip_holds_the_program_folder_without_run_output(self):
        expected = program_files()
        with zipfile.ZipFile(package("portable.zip")) as archive:
            packed = {name[len("Thrymax2/"):]: archive.read(name) for name in archive.namelist()
                      if not name.endswith("/")}
        self.assertEqual(sorted(packed), sorted(expected))
        for name, data in expected.items():
            self.assertEqual(packed[name], data, name)


class Installer(E2ETestCase):
    def run_windows_program(self, exe, *args, name, timeout=120):
        process = start_program(exe, args, cwd=self.work, log_dir=self.logs, name=name, marker=str(self.work))
        self.processes.append(process)
        return process.wait(timeout)

    def install(self, folder):
        code = self.run_windows_program(package("setup.exe"), "/S", "/D=" + winpath(folder), name="setup")
        self.assertEqual(code, 0, "silent setup ends with status 0")

    def uninstall(self, folder, *args):
        # The uninstaller copies itself to the temporary folder and works from there, so the
        # first process ends at once: wait for its work, the files going.
        code = self.run_windows_program(folder / "uninstall.exe", "/S", *args, name="uninstall")
        self.assertEqual(code, 0)
        wait_for(lambda: not (folder / "uninstall.exe").exists() and not (folder / TOOL_EXE).exists(), 60,
                 "the uninstaller to remove the program files")
        wait_for(lambda: reg_query(UNINSTALL_KEY, "DisplayName") is None, 30,
                 "the uninstaller to remove its registry entry")

    def test_silent_install_start_close_and_uninstall(self):
        folder = self.work / "installed"
        expected = program_files()
        self.install(folder)

        for name, data in expected.items():
            path = folder / name
            self.assertTrue(path.is_file(), f"{name} is installed")
            self.assertEqual(path.read_bytes(), data, f"{name} is installed unchanged")
        self.assertTrue((folder / "uninstall.exe").is_file())
        menu = start_menu_folder()
        self.assertIsNotNone(menu, "a Start-menu folder")
        self.assertTrue((menu / f"{PRODUCT}.lnk").is_file(), "a Start-menu entry for the tool")
        self.assertEqual(reg_query(UNINSTALL_KEY, "DisplayVersion"), rc_version())
        self.assertEqual(reg_query(UNINSTALL_KEY, "InstallLocation"), winpath(folder))

        # Setup started the resident monitor and made it start at every sign-in.
        wait_for(lambda: find_window(MONITOR_TITLE), 30, "the monitor Setup started")
        monitor = folder / REAL_MONITOR_EXE
        self.assertEqual(reg_query(RUN_KEY, RUN_VALUE), f'"{winpath(monitor)}"')

        # The installed tool runs beside it, shows its window and ends normally.
        self.program_folder = folder
        tool = self.start_tool()
        post_message(TOOL_TITLE, WM_CLOSE)
        self.assertEqual(tool.wait(), 0, "the installed tool ends normally")
        wait_window_gone(TOOL_TITLE, 10)

        # A sign-in: the monitor is not running, the shell starts what the Run entry names.
        self.assertEqual(run_program(monitor, ["--exit"])[0], 0)
        wait_window_gone(MONITOR_TITLE, 10)
        self.stop_processes()
        command = reg_query(RUN_KEY, RUN_VALUE)
        self.assertTrue(command.startswith('"Z:') and command.endswith('"'), command)
        signed_in = start_program(command[3:-1].replace("\\", "/"), (), cwd=self.work, log_dir=self.logs,
                                  name="monitor at sign-in", marker=str(self.work))
        self.processes.append(signed_in)
        wait_for(lambda: find_window(MONITOR_TITLE), 30, "the monitor started from the Run entry")

        settings = folder / "Config"
        settings.mkdir(exist_ok=True)
        mine = settings / "kept.txt"
        mine.write_bytes(b"the user's own file")
        # The monitor keeps the user's own pointer settings beside the settings while it runs; the
        # uninstaller puts them back, and that file goes.
        kept_pointer = "Config/PointerSettings.txt"
        saved = {p.relative_to(folder).as_posix(): p.read_bytes() for p in settings.rglob("*") if p.is_file()}
        self.assertIn(kept_pointer, saved)
        del saved[kept_pointer]

        with self.case("silent uninstall ends the monitor and keeps the settings"):
            self.uninstall(folder)
            self.assertEqual(signed_in.wait(30), 0, "the monitor ended cleanly")
            self.assertIsNone(find_window(MONITOR_TITLE))
            self.assertIsNone(reg_query(RUN_KEY, RUN_VALUE), "the Run entry is gone")
            left = {p.relative_to(folder).as_posix(): p.read_bytes() for p in folder.rglob("*") if p.is_file()}
            self.assertEqual(left, saved, "only the Config folder is left, unchanged")
            self.assertFalse(start_menu_folder(), "the Start-menu folder is gone")

        with self.case("/REMOVESETTINGS removes them too"):
            self.install(folder)
            self.assertEqual(mine.read_bytes(), b"the user's own file", "a new installation keeps the settings")
            wait_for(lambda: find_window(MONITOR_TITLE), 30, "the monitor Setup started again")
            self.uninstall(folder, "/REMOVESETTINGS")
            wait_for(lambda: not folder.exists(), 30, "the installation folder to go")
            self.assertIsNone(find_window(MONITOR_TITLE), "the uninstaller ended the monitor")
