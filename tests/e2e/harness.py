"""End-to-end test harness: runs the Windows programs of build/win/bin under Wine on an X display.

The environment comes from scripts/test.sh (WINE, WINEPREFIX, DISPLAY, WINEDEBUG). Run by hand
without them, the harness starts an Xvfb of its own and uses the project's Wine prefix
(build/wineprefix, created when missing).

Named kernel objects are shared by every process of one Wine prefix, so tests run one after the
other. Each test gets a fresh program folder (a copy of build/win/bin without the "Config" folder a
run there leaves) and every process it started is killed in tearDown.

Overview of the API:
  paths and names   ROOT, bin_dir(), tools_dir(), winpath(), TOOL_TITLE, MONITOR_TITLE, TOOL_EXE, MONITOR_EXE
                    (the stand-in), REAL_MONITOR_EXE, WMSG_EXE
  waiting           wait_for(predicate, timeout, what), wait_shown(look, expected, timeout, what)
  processes         WinProcess (wait, kill, running, stdout, stderr), start_program(), run_program()
  windows (Win32)   wmsg(), find_window(), window_info(), wait_window(), wait_window_gone(),
                    list_windows(), WindowWatch, child_windows(), popup_windows(), post_message(), send_message(), section_read(), section_write(),
                    WindowLooks (many looks through one wmsg process, GDI objects of a window's process),
                    served_looks() (the run's own WindowLooks, which wmsg() uses for SERVED_COMMANDS)
  registry          reg_query(), reg_set(), reg_delete(), registry_values() (restores)
  input (X)         x_window_id(), click(), double_click(), drag(), mouse_move(), send_keys(),
                    type_text()
  screenshots       screenshot(), screenshot_window(), screenshot_window_image(), write_png(),
                    load_image() -> Image.pixel(x, y),
                    artifact_path() (build/e2e-artifacts, kept after the run), pictures_wanted()
                    (THRYMAX_E2E_PICTURES=1: also the pictures no check reads)
  skins             read_ini(), parse_skin_pos(), skin_pos(), skin_center()
  settings block    BLOCK_SIZE, offsets, get_i32(), set_i32(), profile_offset(), make_block()
  test base         E2ETestCase: program_folder, start(), start_tool(), start_monitor() -> Monitor,
                    start_fake_tool() -> FakeTool, watch_windows() -> WindowWatch,
                    start_real_monitor(), stop_real_monitor() (the resident Thrymax2Monitor.exe),
                    case() (a subTest that kills its processes), stop_processes(),
                    assert_window_absent()
"""

import atexit
import contextlib
import ctypes
import ctypes.util
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time
import unittest
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

TOOL_EXE = "Thrymax2.exe"
# The monitor stand-in and the window-message tool are test tools (build/win/testtools), never part
# of the program folder; the resident monitor is.
MONITOR_EXE = "MonitorStandIn.exe"
WMSG_EXE = "wmsg.exe"
TEST_TOOLS = (MONITOR_EXE, WMSG_EXE)
REAL_MONITOR_EXE = "Thrymax2Monitor.exe"
TOOL_TITLE = "BRASK GAMING Thrymax 2"
MONITOR_TITLE = "BRASK GAMING Thrymax 2_Monitor"

WM_CLOSE = 0x0010
WM_USER = 0x0400
WM_SETTINGS_APPLIED = 1224
WM_MONITOR_RELOAD_REDRAW = 1254
WM_MONITOR_RELOAD = 1255
WM_MONITOR_DEVICE_STATE = 1257
WM_MONITOR_APPLY_DONE = 1258

# The settings block (little-endian) and the fields the tests touch most.
BLOCK_SIZE = 83684
CURRENT_PROFILE = 4
PROFILES = 8
PROFILE_SIZE = 16712
PROFILE_COUNT = 5
CURRENT_DPI_STAGE = 1616  # within a profile
SELECTOR_INDEX = 1660  # within a profile

# Exit codes of the monitor stand-in (see tests/tools/standin/StandInMain.cpp).
MONITOR_EXIT = {
    0: "done",
    1: "bad command line",
    2: "no monitor runs",
    3: "the monitor did not reply",
    4: "the tool's window was not found",
    5: "the file or section could not be used",
    6: "a monitor already runs",
    7: "a named object or the window could not be created",
    8: "the --block file could not be read",
    9: "the device-state fields were not written (1257 posted)",
}

DEFAULT_TIMEOUT = 20.0


class HarnessError(AssertionError):
    """A failure of the environment or of a step, reported as a test failure."""


# ---------------------------------------------------------------------------------------------
# Paths


def bin_dir():
    """The Windows output folder (THRYMAX_BIN overrides build/win/bin)."""
    folder = Path(os.environ.get("THRYMAX_BIN", ROOT / "build" / "win" / "bin"))
    tools_dir()
    return folder


def tools_dir():
    """The test tools' folder (THRYMAX_TEST_TOOLS overrides build/win/testtools)."""
    folder = Path(os.environ.get("THRYMAX_TEST_TOOLS", ROOT / "build" / "win" / "testtools"))
    if not (folder / MONITOR_EXE).is_file() or not (folder / WMSG_EXE).is_file():
        raise HarnessError(f"{folder} lacks {MONITOR_EXE} or {WMSG_EXE}: build the Windows target first")
    return folder


# What the tool and the run script leave in a program folder they ran in (scripts/run.sh runs the
# tool in build/win/bin): a test's copy starts without them, as a fresh installation does.
RUN_OUTPUT = ("config",)


def _run_output(folder, names):
    """copytree filter: the run output of the top folder of build/win/bin."""
    if Path(folder).resolve() != bin_dir().resolve():
        return []
    return [name for name in names if name.lower() in RUN_OUTPUT]


def tool_built():
    try:
        return (bin_dir() / TOOL_EXE).is_file()
    except HarnessError:
        return False


def winpath(path):
    """The Windows name of a local path (Wine maps the root folder to drive Z:)."""
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def wait_for(predicate, timeout=DEFAULT_TIMEOUT, what="a condition", interval=0.05):
    """Calls predicate until it returns a true value and returns that value; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise HarnessError(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)



def wait_shown(look, expected, timeout=15, what="the window to show what is expected"):
    """Takes look() until it returns expected; a look that could not be taken (the looking program
    failed) sees nothing that time. Fails with the last look beside what was expected."""
    seen = []

    def matches():
        try:
            seen[:] = [look()]
        except HarnessError:
            return False
        return seen[0] == expected

    try:
        wait_for(matches, timeout, what, interval=0.2)
    except HarnessError:
        raise HarnessError(f"{what}: shows {seen[0] if seen else '?'}, expected {expected}") from None

# ---------------------------------------------------------------------------------------------
# Environment: X display and Wine prefix

_env_lock = threading.Lock()
_env_ready = False
_own_xvfb = None


def wine():
    return os.environ.get("WINE") or "/usr/lib/wine/wine64"


def _display_works():
    try:
        return subprocess.run(["xdpyinfo"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=5).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def _start_xvfb():
    """Starts an Xvfb of the run's own on a display number the server picks (-displayfd): runs
    started side by side (the shards of run.py, other checkouts) never race for one number."""
    global _own_xvfb
    read_end, write_end = os.pipe()
    try:
        _own_xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     pass_fds=(write_end,))
    except OSError as error:
        os.close(read_end)
        os.close(write_end)
        raise HarnessError(f"Xvfb could not be started: {error}") from None
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 20
    with os.fdopen(read_end, "rb", buffering=0) as pipe:
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([pipe], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                break
            chunk = pipe.read(16)
            if not chunk:
                break
            number += chunk
    if not number.strip().isdigit():
        _own_xvfb.kill()
        _own_xvfb.wait()
        _own_xvfb = None
        raise HarnessError("Xvfb did not name its display within 20 s")
    os.environ["DISPLAY"] = f":{int(number)}"
    atexit.register(_stop_xvfb)
    wait_for(_display_works, 10, f"Xvfb on {os.environ['DISPLAY']}", 0.1)


def _stop_xvfb():
    if _own_xvfb is not None and _own_xvfb.poll() is None:
        _own_xvfb.terminate()
        try:
            _own_xvfb.wait(5)
        except subprocess.TimeoutExpired:
            _own_xvfb.kill()


def ensure_environment():
    """Makes DISPLAY, WINEPREFIX and a running wineserver available (once per run)."""
    global _env_ready
    with _env_lock:
        if _env_ready:
            return
        os.environ.setdefault("WINEDEBUG", "-all")
        os.environ.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
        if not os.environ.get("DISPLAY"):
            _start_xvfb()
        elif not _display_works():
            raise HarnessError(f"X display {os.environ['DISPLAY']} does not answer")
        prefix = Path(os.environ.setdefault("WINEPREFIX", str(ROOT / "build" / "wineprefix")))
        if not (prefix / "system.reg").is_file():
            prefix.mkdir(parents=True, exist_ok=True)
            subprocess.run([wine(), "wineboot", "-i"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=300)
        # Keep one wineserver alive between the tests' programs (it ends 60 s after the last one).
        for server in ("wineserver", "/usr/lib/wine/wineserver"):
            try:
                subprocess.run([server, "-p60"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
                break
            except (OSError, subprocess.TimeoutExpired):
                continue
        _start_services()
        _env_ready = True


_keeper = None


def _start_services():
    """The first program of a Wine server starts the prefix's resident services, which inherit its
    standard handles and outlive it; a reader of that program's output would then wait for their
    end. So an idle program with no standard handles starts them and keeps them up for the run."""
    global _keeper
    try:
        keeper_exe = tools_dir() / WMSG_EXE
    except HarnessError:
        keeper_exe = None
    if keeper_exe is not None:
        _keeper = subprocess.Popen([wine(), str(keeper_exe), "idle"], stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        atexit.register(_stop_keeper)
        # The desktop process (explorer) starts with the first window look: here, from a program
        # without standard handles, whatever the keeper's pace.
        subprocess.run([wine(), str(keeper_exe), "find", "thrymax: no such window"], stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    subprocess.run([wine(), "cmd", "/c", "exit"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=300)


def _stop_keeper():
    if _keeper is not None and _keeper.poll() is None:
        _keeper.kill()
        _keeper.wait()


# ---------------------------------------------------------------------------------------------
# Processes


class WinProcess:
    """A Windows program started under Wine; its output goes to files in the test folder."""

    def __init__(self, name, popen, stdout_path, stderr_path, marker):
        self.name = name
        self.popen = popen
        self.stdout_path = stdout_path
        self.stderr_path = stderr_path
        self.marker = marker

    @property
    def pid(self):
        return self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def exit_code(self):
        return self.popen.poll()

    def wait(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the process to end and returns its exit code."""
        try:
            return self.popen.wait(timeout)
        except subprocess.TimeoutExpired:
            raise HarnessError(f"{self.name} (pid {self.pid}) still runs after {timeout:.1f} s") from None

    def stdout(self):
        return _read_text(self.stdout_path)

    def stderr(self):
        return _read_text(self.stderr_path)

    def wait_output(self, text, timeout=DEFAULT_TIMEOUT):
        """Waits until the standard output holds text; fails at once when the process ended."""

        def seen():
            if text in self.stdout():
                return True
            if not self.running():
                raise HarnessError(f"{self.name} ended with exit code {self.exit_code()} before printing "
                                   f"{text!r}; stderr: {self.stderr().strip()!r}")
            return False

        wait_for(seen, timeout, f"{self.name} to print {text!r}")

    def kill(self):
        """Kills the process and every process of its group that belongs to the test."""
        _kill_group_members(self.popen.pid, self.marker)
        if self.popen.poll() is None:
            try:
                os.kill(self.popen.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            self.popen.wait(10)
        except subprocess.TimeoutExpired:
            pass


def _read_text(path):
    try:
        return Path(path).read_text(errors="replace")
    except OSError:
        return ""


def _kill_group_members(pgid, marker):
    """Kills the processes of group pgid whose command line or folder mentions marker (the test's
    temporary folder); the prefix's own service processes, which may land in the group, stay."""
    if not marker:
        return
    win_marker = winpath(marker)
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit() or int(entry.name) == pgid:
            continue
        try:
            if os.getpgid(int(entry.name)) != pgid:
                continue
            cmdline = (entry / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
            try:
                cwd = os.readlink(entry / "cwd")
            except OSError:
                cwd = ""
        except (OSError, ProcessLookupError):
            continue
        if marker in cmdline or marker in cwd or win_marker.lower() in cmdline.lower():
            try:
                os.kill(int(entry.name), signal.SIGKILL)
            except ProcessLookupError:
                pass


def start_program(exe, args=(), cwd=None, log_dir=None, name=None, marker=None):
    """Starts a Windows program under Wine and returns its WinProcess without waiting."""
    ensure_environment()
    exe = Path(exe)
    log_dir = Path(log_dir or tempfile.mkdtemp(prefix="thrymax-e2e-log-"))
    log_dir.mkdir(parents=True, exist_ok=True)
    name = name or exe.name
    stem = f"{exe.stem}-{time.monotonic_ns()}"
    stdout_path = log_dir / f"{stem}.out"
    stderr_path = log_dir / f"{stem}.err"
    with open(stdout_path, "wb") as out, open(stderr_path, "wb") as err:
        popen = subprocess.Popen([wine(), str(exe), *map(str, args)], cwd=str(cwd or exe.parent),
                                 stdin=subprocess.DEVNULL, stdout=out, stderr=err, start_new_session=True)
    return WinProcess(name, popen, stdout_path, stderr_path, marker)


def run_wine(argv, cwd, timeout):
    """Runs `wine argv...` to its end; returns (exit code, stdout bytes, stderr bytes), or raises
    subprocess.TimeoutExpired.

    The output goes to files, not pipes: a process the program leaves behind keeps its standard
    handles open. Wine's desktop process (explorer) closes a moment after the last program using
    the desktop ends; the next program's first window starts it again, and it keeps that program's
    standard error until the Wine server ends. A reader of pipes would wait for it to the timeout."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run([wine(), *map(str, argv)], cwd=str(cwd), stdin=subprocess.DEVNULL, stdout=out,
                              stderr=err, timeout=timeout, start_new_session=True)
        out.seek(0)
        err.seek(0)
        return done.returncode, out.read(), err.read()


def run_program(exe, args=(), cwd=None, timeout=DEFAULT_TIMEOUT):
    """Runs a Windows program to its end (not to the end of what it started); returns (exit code,
    stdout text)."""
    ensure_environment()
    exe = Path(exe)
    # Wine's own programs (cmd, reg, taskkill) are named after Wine itself: Wine would start the
    # Linux program `wine` again, which gets no standard output when that is a file.
    argv = list(args) if exe == Path(wine()) else [exe, *args]
    try:
        code, out, _ = run_wine(argv, cwd or exe.parent, timeout)
    except subprocess.TimeoutExpired:
        raise HarnessError(f"{exe.name} {' '.join(map(str, args))} did not end within {timeout:.1f} s") from None
    return code, out.decode(errors="replace")


# ---------------------------------------------------------------------------------------------
# Windows, through wmsg.exe (Win32 view: titles, rectangles, states, messages)


# The wmsg commands that one long-lived `wmsg serve` process of the run answers (starting a Wine
# process costs about half a second on a busy machine, more than most looks take); the others
# (watch, lock, idle, fake-tool, roundtrip) run as processes of their own. THRYMAX_E2E_NO_SERVE=1
# runs every command as a process of its own.
SERVED_COMMANDS = frozenset(("find", "info", "children", "at", "popups", "list", "post", "send", "gdi", "wait",
                             "gone", "section-read", "section-write"))

_served = None
_served_lock = threading.Lock()


def served_looks():
    """The run's WindowLooks (started when first needed, again when it ended)."""
    global _served
    with _served_lock:
        if _served is None or _served.process.poll() is not None:
            if _served is None:
                atexit.register(lambda: _served is not None and _served.close())
            _served = WindowLooks()
        return _served


def wmsg(*args, timeout=DEFAULT_TIMEOUT, check=True):
    """Runs a wmsg.exe command (through the run's served process when it can); returns (exit code,
    stdout). With check, a non-zero exit fails."""
    if args and str(args[0]) in SERVED_COMMANDS and not os.environ.get("THRYMAX_E2E_NO_SERVE"):
        code, out = served_looks().ask(*args, timeout=timeout)
    else:
        code, out = run_program(tools_dir() / WMSG_EXE, args, timeout=timeout)
    if check and code != 0:
        reasons = {1: "no such window (or timed out)", 2: "bad command line", 3: "the call failed",
                   4: "the title is already taken"}
        raise HarnessError(f"wmsg {' '.join(map(str, args))}: exit {code} ({reasons.get(code, 'unknown')})")
    return code, out


def _parse_info(text):
    info = {}
    for line in text.splitlines():
        key, _, value = line.partition("=")
        if key in ("window", "client"):
            info[key] = tuple(int(v) for v in value.split())
        elif key in ("pid", "visible", "enabled", "iconic"):
            info[key] = int(value)
        elif key:
            info[key] = value
    return info


def find_window(title):
    """Win32 facts about the top-level window with exactly this title, or None:
    dict with hwnd, pid, class, visible, enabled, iconic, window and client (screen rectangles),
    capture (the window of its thread holding the mouse capture, "0x0" for none) and focus (the
    window of its thread with the keyboard focus)."""
    code, out = wmsg("info", title, check=False)
    return _parse_info(out) if code == 0 else None


def window_info(title):
    info = find_window(title)
    if info is None:
        raise HarnessError(f"no window titled {title!r}")
    return info


def wait_window(title, timeout=DEFAULT_TIMEOUT, visible=True):
    """Waits until a top-level window has exactly this title (and is visible); returns its info."""
    args = ["wait", title, str(int(timeout * 1000))] + (["--visible"] if visible else [])
    code, out = wmsg(*args, timeout=timeout + 15, check=False)
    if code != 0:
        raise HarnessError(f"no {'visible ' if visible else ''}window titled {title!r} within {timeout:.1f} s")
    return _parse_info(out)


def wait_window_gone(title, timeout=DEFAULT_TIMEOUT):
    code, _ = wmsg("gone", title, str(int(timeout * 1000)), timeout=timeout + 15, check=False)
    if code != 0:
        raise HarnessError(f"a window titled {title!r} still exists after {timeout:.1f} s")


def _parse_window_list(text):
    windows = []
    for line in text.splitlines():
        fields = dict(re.findall(r"(\w+)=(\S+)", line))
        if "hwnd" in fields:
            windows.append({"hwnd": fields["hwnd"], "pid": int(fields["pid"]), "visible": int(fields["visible"])})
    return windows


def list_windows(title):
    """Every top-level window with exactly this title: dicts with hwnd, pid (Windows) and visible."""
    _, out = wmsg("list", title, check=False)
    return _parse_window_list(out)


class WindowWatch:
    """Notes every top-level window that has a title at any moment until stopped (wmsg watch)."""

    def __init__(self, process, title, stop_file):
        self.process = process
        self.title = title
        self.stop_file = Path(stop_file)

    def result(self, timeout=DEFAULT_TIMEOUT):
        """Ends the watch; the windows seen, visible=1 when ever seen visible."""
        self.stop_file.touch()
        code = self.process.wait(timeout)
        if code != 0:
            raise HarnessError(f"wmsg watch {self.title!r} ended with exit code {code}")
        return _parse_window_list(self.process.stdout())


def child_windows(title):
    """Every descendant window of the titled window: dicts with hwnd, id, class, visible,
    enabled, rect (in the top window's client area) and text."""
    _, out = wmsg("children", title)
    return _parse_window_lines(out)


def popup_windows(title):
    """Every other top-level window of the titled window's process (tooltips, menus, dialogs):
    dicts as child_windows gives them, rect in screen coordinates."""
    code, out = wmsg("popups", title, check=False)
    return _parse_window_lines(out) if code == 0 else []


def _parse_window_lines(out):
    children = []
    for line in out.splitlines():
        head, _, text = line.partition(" text=")
        fields = dict(re.findall(r"(\w+)=(\S+)", head.split(" rect=")[0]))
        rect = tuple(int(v) for v in head.split(" rect=")[1].split()) if " rect=" in head else (0, 0, 0, 0)
        children.append({"hwnd": fields.get("hwnd"), "id": int(fields.get("id", 0)),
                         "class": fields.get("class", ""), "visible": int(fields.get("visible", 0)),
                         "enabled": int(fields.get("enabled", 0)), "rect": rect, "text": text})
    return children


class WindowLooks:
    """One `wmsg serve` process answering looks at windows, for a run that looks thousands of
    times (a Wine process per look costs about half a second on a busy machine). close() ends it."""

    def __init__(self):
        ensure_environment()
        self.process = subprocess.Popen([wine(), str(tools_dir() / WMSG_EXE), "serve"], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, start_new_session=True,
                                        cwd=str(tools_dir()))
        self._pending = b""

    def ask(self, *args, timeout=DEFAULT_TIMEOUT):
        """(exit code, output) of one wmsg command (find, info, children, at, popups, list, post,
        send, gdi, wait, gone, section-read, section-write). A process that has not answered
        within timeout (plus a margin for a busy machine) is ended and the look fails."""
        try:
            self.process.stdin.write(("\t".join(map(str, args)) + "\n").encode())
            self.process.stdin.flush()
        except (BrokenPipeError, ValueError):
            raise HarnessError(f"wmsg serve had ended before {args}") from None
        deadline = time.monotonic() + timeout + 15
        fd = self.process.stdout.fileno()
        while not any(line.startswith(b"end=") for line in self._pending.split(b"\n")[:-1]):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                self.kill()
                raise HarnessError(f"wmsg serve gave no answer to {args} within {timeout + 15:.1f} s")
            chunk = os.read(fd, 65536)
            if not chunk:
                raise HarnessError(f"wmsg serve ended while answering {args}")
            self._pending += chunk
        lines = []
        while True:
            line, _, self._pending = self._pending.partition(b"\n")
            text = line.decode(errors="replace")
            if text.startswith("end="):
                return int(text[4:]), "".join(lines)
            lines.append(text + "\n")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def info(self, title):
        code, out = self.ask("info", title)
        if code != 0:
            raise HarnessError(f"no window titled {title!r}")
        return _parse_info(out)

    def at(self, title, point):
        """The visible child of the titled window at a client point (as child_windows gives it),
        or None."""
        code, out = self.ask("at", title, *point)
        return _parse_window_lines(out)[0] if code == 0 else None

    def children(self, title):
        return _parse_window_lines(self.ask("children", title)[1])

    def popups(self, title):
        code, out = self.ask("popups", title)
        return _parse_window_lines(out) if code == 0 else []

    def gdi(self, title):
        """The GDI objects of the titled window's process: {"total": n, "dc": n, "bitmap": n, ...},
        read from that process's GDI handle table."""
        code, out = self.ask("gdi", title)
        if code != 0:
            raise HarnessError(f"wmsg gdi {title!r}: exit {code}")
        return {name: int(value) for name, value in re.findall(r"(\w+)=(\d+)", out)}


def post_message(title, message, wparam=0, lparam=0):
    wmsg("post", title, message, wparam, lparam)


def send_message(title, message, wparam=0, lparam=0):
    _, out = wmsg("send", title, message, wparam, lparam)
    match = re.search(r"result=(-?\d+)", out)
    return int(match.group(1)) if match else None


def section_read(path, size=BLOCK_SIZE):
    """Copies the shared section (as the tool opens it, under the mutex) to path; returns the bytes."""
    wmsg("section-read", winpath(path), size)
    return Path(path).read_bytes()


def section_write(path):
    """Copies the file at path into the shared section under the mutex, as the tool's apply does."""
    wmsg("section-write", winpath(path))


# ---------------------------------------------------------------------------------------------
# Registry of the Wine prefix (shared by every test of the run: restore what you change)


def _served_registry(*args):
    """(exit code, output) of a wmsg reg-query, reg-set or reg-delete through the served process,
    or None when `reg` must do it (another root, THRYMAX_E2E_NO_SERVE)."""
    root = str(args[1]).split("\\")[0].upper()
    if os.environ.get("THRYMAX_E2E_NO_SERVE") or root not in ("HKCU", "HKLM", "HKEY_CURRENT_USER",
                                                                "HKEY_LOCAL_MACHINE"):
        return None
    if any("\t" in str(a) or "\n" in str(a) for a in args):
        return None
    return served_looks().ask(*args)


def reg_query(key, name):
    """The data of a registry value as `reg query` prints it, or None when it does not exist."""
    served = _served_registry("reg-query", key, name)
    if served is not None and served[0] in (0, 1):
        return served[1].partition("data=")[2].rstrip("\r\n") if served[0] == 0 else None
    code, out = run_program(wine(), ["reg", "query", key, "/v", name])
    if code != 0:
        return None
    # The name may hold spaces ("BRASK GAMING Thrymax 2 Monitor").
    pattern = re.compile(r"\s*" + re.escape(name) + r"\s+(REG_\w+)(?:\s+(.*))?$", re.IGNORECASE)
    for line in out.splitlines():
        match = pattern.match(line.rstrip())
        if match:
            return match.group(2) or ""
    return None


def reg_set(key, name, data, kind="REG_SZ"):
    if kind == "REG_SZ":
        served = _served_registry("reg-set", key, name, data)
        if served is not None and served[0] == 0:
            return
    code, out = run_program(wine(), ["reg", "add", key, "/v", name, "/t", kind, "/d", data, "/f"])
    if code != 0:
        raise HarnessError(f"reg add {key} {name}={data!r} failed: {out.strip()}")


def reg_delete(key, name):
    if _served_registry("reg-delete", key, name) is not None:
        return
    run_program(wine(), ["reg", "delete", key, "/v", name, "/f"])


@contextlib.contextmanager
def registry_values(key, values, kind="REG_SZ"):
    """Sets string values under key for the duration of a with-block and restores the old ones."""
    old = {name: reg_query(key, name) for name in values}
    try:
        for name, data in values.items():
            reg_set(key, name, str(data), kind)
        yield
    finally:
        for name, data in old.items():
            if data is None:
                reg_delete(key, name)
            else:
                reg_set(key, name, data, kind)


# ---------------------------------------------------------------------------------------------
# X input and screenshots


def _xdotool(*args, timeout=10):
    try:
        done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        raise HarnessError(f"xdotool {' '.join(map(str, args))} hung for {timeout} s") from None
    return done.returncode, done.stdout.decode(errors="replace")


def _ere_escape(text):
    return re.sub(r"([.\[\]{}()\\*+?^$|])", r"\\\1", text)


def x_window_id(title, timeout=DEFAULT_TIMEOUT):
    """The X window id of the visible window with exactly this title."""

    def search():
        code, out = _xdotool("search", "--onlyvisible", "--name", f"^{_ere_escape(title)}$")
        return out.split()[0] if code == 0 and out.split() else None

    return wait_for(search, timeout, f"an X window titled {title!r}", 0.1)


def client_to_screen(title, x, y):
    left, top, _, _ = window_info(title)["client"]
    return left + x, top + y


def mouse_move(title, x, y):
    sx, sy = client_to_screen(title, x, y)
    _xdotool("mousemove", sx, sy, "sleep", "0.05")


def click(title, x, y, button=1, repeat=1):
    """Clicks at client coordinates (x, y) of the titled window."""
    sx, sy = client_to_screen(title, x, y)
    code, _ = _xdotool("mousemove", sx, sy, "sleep", "0.05", "click", "--repeat", repeat, "--delay", 80, button)
    if code != 0:
        raise HarnessError(f"xdotool could not click at {sx},{sy}")


def double_click(title, x, y, button=1):
    click(title, x, y, button, repeat=2)


def drag(title, x0, y0, x1, y1, button=1, steps=8):
    """Presses at client (x0, y0), moves in steps to (x1, y1) and releases there."""
    sx, sy = client_to_screen(title, x0, y0)
    ex, ey = sx + (x1 - x0), sy + (y1 - y0)
    args = ["mousemove", sx, sy, "sleep", "0.05", "mousedown", button, "sleep", "0.05"]
    for i in range(1, steps + 1):
        args += ["mousemove", sx + (ex - sx) * i // steps, sy + (ey - sy) * i // steps, "sleep", "0.03"]
    args += ["mouseup", button]
    code, _ = _xdotool(*args, timeout=20)
    if code != 0:
        raise HarnessError("xdotool could not drag")


def focus(title):
    xid = x_window_id(title)
    code, _ = _xdotool("windowfocus", "--sync", xid)
    if code != 0:
        raise HarnessError(f"could not give the X focus to {title!r}")
    time.sleep(0.1)


def send_keys(title, *keys):
    """Gives the titled window the X focus and sends key names (xdotool syntax: Return, Escape,
    ctrl+a). Wine hands the keys to its active window: a window shown with activation is, and
    a click makes any window active; the X focus alone does not activate a Wine window."""
    focus(title)
    code, _ = _xdotool("key", "--delay", 60, *keys)
    if code != 0:
        raise HarnessError(f"xdotool could not send {keys}")


def type_text(title, text):
    focus(title)
    code, _ = _xdotool("type", "--delay", 60, text)
    if code != 0:
        raise HarnessError(f"xdotool could not type {text!r}")


class _XScreen:
    """Reads screen pixels straight from the X server through libX11 (milliseconds a picture);
    ImageMagick's import, a process per picture, serves when the library is missing."""

    class _XImage(ctypes.Structure):
        _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                    ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                    ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                    ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                    ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

    ZPIXMAP = 2
    ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)

    def __init__(self):
        self.lib = None
        self.display = None
        self.errors = []
        name = ctypes.util.find_library("X11")
        if not name:
            return
        lib = ctypes.CDLL(name)
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XGetImage.restype = ctypes.POINTER(self._XImage)
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XDestroyImage.argtypes = [ctypes.POINTER(self._XImage)]
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        # An X error must fail the picture, not end the test run (Xlib's default handler exits).
        self._handler = handler_type(lambda display, event: self.errors.append(1) or 0)
        lib.XSetErrorHandler(self._handler)
        self.display = lib.XOpenDisplay(os.environ["DISPLAY"].encode())
        self.lib = lib if self.display else None
        if self.lib is not None:
            lib.XDisplayWidth.argtypes = lib.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
            self.size = (lib.XDisplayWidth(self.display, 0), lib.XDisplayHeight(self.display, 0))

    def screen_size(self):
        return self.size if self.lib is not None else None

    def grab(self, left, top, width, height):
        """(width, height, RGB bytes) of a screen rectangle, or None without libX11."""
        if self.lib is None:
            return None
        self.errors.clear()
        image = self.lib.XGetImage(self.display, self.lib.XDefaultRootWindow(self.display), left, top, width,
                                   height, self.ALL_PLANES, self.ZPIXMAP)
        if not image or self.errors:
            raise HarnessError(f"the X server gave no picture of {width}x{height}+{left}+{top}")
        try:
            info = image.contents
            if info.bits_per_pixel != 32 or info.byte_order != 0:
                raise HarnessError(f"unexpected X picture format: {info.bits_per_pixel} bits, order {info.byte_order}")
            data = ctypes.string_at(info.data, info.bytes_per_line * height)
        finally:
            self.lib.XDestroyImage(image)
        stride = info.bytes_per_line
        rows = b"".join(data[y * stride:y * stride + width * 4] for y in range(height))
        rgb = bytearray(width * height * 3)
        rgb[0::3] = rows[2::4]
        rgb[1::3] = rows[1::4]
        rgb[2::3] = rows[0::4]
        return width, height, bytes(rgb)


_x_screen = None


def _grab(rect):
    """Image of the screen rectangle (left, top, right, bottom), or of the whole screen."""
    global _x_screen
    ensure_environment()
    if _x_screen is None:
        _x_screen = _XScreen()
    size = _x_screen.screen_size()
    if size is None:
        match = re.search(r"dimensions:\s+(\d+)x(\d+)", subprocess.run(["xdpyinfo"], capture_output=True,
                                                                      text=True, timeout=10).stdout)
        size = (int(match.group(1)), int(match.group(2)))
    # The part of the rectangle on the screen (a window dragged partly off it is cut, as ImageMagick cuts it).
    left, top, right, bottom = rect or (0, 0, *size)
    left, top, right, bottom = max(0, left), max(0, top), min(size[0], right), min(size[1], bottom)
    if right <= left or bottom <= top:
        raise HarnessError(f"the rectangle {rect} is not on the screen")
    grabbed = _x_screen.grab(left, top, right - left, bottom - top)
    if grabbed is not None:
        return Image(*grabbed)
    args = ["import", "-display", os.environ["DISPLAY"], "-window", "root", "-crop",
            f"{right - left}x{bottom - top}+{left}+{top}", "+repage", "-depth", "8", "ppm:-"]
    done = subprocess.run(args, capture_output=True, timeout=30)
    if done.returncode != 0:
        raise HarnessError(f"screenshot failed: {done.stderr.decode(errors='replace').strip()}")
    return _parse_ppm(done.stdout, "the screen")


def write_png(path, image):
    """Saves an Image as an 8-bit RGB PNG file."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    stride = image.width * 3
    raw = b"".join(b"\0" + image.rgb[y * stride:(y + 1) * stride] for y in range(image.height))
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 2, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 1))
                           + chunk(b"IEND", b""))
    return Path(path)


def screenshot(path, rect=None):
    """Saves the screen, or the screen rectangle (left, top, right, bottom), to path (PNG)."""
    return write_png(path, _grab(rect))


def pictures_wanted():
    """Whether the pictures taken only for people to look at are wanted in this run
    (THRYMAX_E2E_PICTURES=1); a picture a check reads is taken either way."""
    return os.environ.get("THRYMAX_E2E_PICTURES", "") not in ("", "0")


def artifact_path(name):
    """A path in the run's artifact folder (THRYMAX_E2E_ARTIFACTS, default build/e2e-artifacts),
    for screenshots a person looks at after the run."""
    folder = Path(os.environ.get("THRYMAX_E2E_ARTIFACTS", ROOT / "build" / "e2e-artifacts"))
    folder.mkdir(parents=True, exist_ok=True)
    return folder / name


def screenshot_window_image(title, path, settle=True, timeout=DEFAULT_TIMEOUT):
    """The titled window's screen rectangle as an Image, also saved to path; with settle, once two
    shots in a row are the same (the window has finished painting)."""
    rect = window_info(title)["window"]
    if not settle:
        image = _grab(rect)
    else:
        shots = [None]

        def same_twice():
            image = _grab(rect)
            done = shots[0] is not None and image.rgb == shots[0].rgb
            shots[0] = image
            return image if done else None

        image = wait_for(same_twice, timeout, f"the picture of {title!r} to settle", 0.3)
    write_png(path, image)
    return image


def screenshot_window(title, path, settle=True, timeout=DEFAULT_TIMEOUT):
    """As screenshot_window_image; returns the path."""
    screenshot_window_image(title, path, settle, timeout)
    return Path(path)


class Image:
    """Pixels of a picture file, read through ImageMagick."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise HarnessError(f"pixel {x},{y} outside a {self.width}x{self.height} image")
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])


def load_image(path):
    done = subprocess.run(["convert", str(path), "-depth", "8", "ppm:-"], capture_output=True, timeout=30)
    if done.returncode != 0:
        raise HarnessError(f"cannot read {path}: {done.stderr.decode(errors='replace').strip()}")
    return _parse_ppm(done.stdout, path)


def _parse_ppm(data, source):
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    if not match:
        raise HarnessError(f"unexpected image data from {source}")
    width, height = int(match.group(1)), int(match.group(2))
    return Image(width, height, data[match.end():match.end() + width * height * 3])


# ---------------------------------------------------------------------------------------------
# Skin descriptions


def read_ini(path):
    """Sections and keys of an ini file, both lower-cased (the platform's reader ignores case)."""
    raw = Path(path).read_bytes()
    if raw.startswith(b"\xff\xfe") or raw.startswith(b"\xfe\xff"):
        text = raw.decode("utf-16")
    else:
        text = raw.decode("utf-8-sig", errors="replace")
    sections = {}
    current = None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and "]" in line:
            current = sections.setdefault(line[1:line.index("]")].strip().lower(), {})
        elif current is not None and "=" in line and not line.startswith(";"):
            key, _, value = line.partition("=")
            current.setdefault(key.strip().lower(), value.strip())
    return sections


def parse_skin_pos(value):
    """A BUTTONPOS value as the windows read it: label, left, top, right, bottom, text."""
    comma = value.find(",")
    label = value[:comma][:39] if comma >= 0 else ""
    rest = value[comma + 1:] if comma >= 0 else value
    numbers = []
    for part in rest.split(",")[:4]:
        match = re.match(r"\s*([+-]?\d+)", part)
        if not match:
            break
        numbers.append(int(match.group(1)))
    numbers += [0] * (4 - len(numbers))
    x, y, w, h = numbers
    text = value[value.rfind(",") + 1:] if comma >= 0 else value
    return {"label": label, "left": x, "top": y, "right": x + w, "bottom": y + h, "text": text.strip()[:99]}


def skin_pos(program_folder, ini_name, key, section="buttonpos"):
    ini = read_ini(Path(program_folder) / "skins" / ini_name)
    try:
        return parse_skin_pos(ini[section.lower()][str(key).lower()])
    except KeyError:
        raise HarnessError(f"{ini_name} has no [{section}] {key}") from None


def skin_center(program_folder, ini_name, key, offset=(0, 0)):
    """Centre of a skin rectangle, shifted by offset (a page's place in the main window)."""
    pos = skin_pos(program_folder, ini_name, key)
    return ((pos["left"] + pos["right"]) // 2 + offset[0], (pos["top"] + pos["bottom"]) // 2 + offset[1])


# ---------------------------------------------------------------------------------------------
# The settings block


def profile_offset(profile, field=0):
    return PROFILES + profile * PROFILE_SIZE + field


def get_i32(block, offset):
    return struct.unpack_from("<i", block, offset)[0]


def set_i32(block, offset, value):
    struct.pack_into("<i", block, offset, value)


def make_block(fill=None, current_profile=0, seed=None):
    """A block of BLOCK_SIZE bytes: zeros, a repeated byte pattern, or pseudo-random bytes (seed),
    with currentProfile set."""
    if seed is not None:
        import random
        block = bytearray(random.Random(seed).randbytes(BLOCK_SIZE))
    elif fill is not None:
        block = bytearray((bytes(fill) * (BLOCK_SIZE // len(fill) + 1))[:BLOCK_SIZE])
    else:
        block = bytearray(BLOCK_SIZE)
    set_i32(block, CURRENT_PROFILE, current_profile)
    return block


# ---------------------------------------------------------------------------------------------
# Stand-ins


def _parse_message_lines(text):
    messages = []
    for line in text.split("\n")[:-1]:  # only complete lines
        parts = line.split()
        if len(parts) == 3:
            messages.append((int(parts[0]), int(parts[1]), int(parts[2])))
    return messages


# The requests the stand-in's control invocations (--send, --device-state, --quit) send its window,
# and the exit codes its replies become (tests/tools/standin/StandInProtocol.h, ControlClient.cpp).
WM_APP = 0x8000
MONITOR_REQUESTS = {"--send": WM_APP + 1, "--device-state": WM_APP + 2, "--quit": WM_APP + 3}
MONITOR_REPLY_EXIT = {1: 0, 2: 4, 4: 9}  # done, no tool window, device state not written; else 5
MONITOR_NOTIFICATIONS = (WM_MONITOR_RELOAD_REDRAW, WM_MONITOR_RELOAD, WM_MONITOR_DEVICE_STATE, WM_MONITOR_APPLY_DONE)


class Monitor:
    """The running monitor stand-in, its record folder, and the requests a test can make of it.
    With requests="served", --send, --device-state and --quit go to the stand-in's window as the
    messages its control invocations send, through the run's served wmsg (no Wine process each);
    with "program" (the stand-in's own tests), through the control invocations themselves."""

    def __init__(self, process, program_folder, record_folder, requests="served"):
        self.process = process
        self.program_folder = Path(program_folder)
        self.record_folder = Path(record_folder) if record_folder else None
        self.requests = requests

    def _request(self, *args):
        """The exit code the control invocation `args` would have had, with its request sent
        through the served wmsg; None when it is left to the program."""
        kind = str(args[0])
        if self.requests != "served" or kind not in MONITOR_REQUESTS or os.environ.get("THRYMAX_E2E_NO_SERVE"):
            return None
        if kind == "--send" and (len(args) != 2 or int(args[1]) not in MONITOR_NOTIFICATIONS):
            return None  # the program refuses it
        if kind == "--device-state" and len(args) != 3:
            return None
        wparam, lparam = (args[1], args[2]) if kind == "--device-state" else (args[1] if kind == "--send" else 0, 0)
        code, out = wmsg("send", MONITOR_TITLE, MONITOR_REQUESTS[kind], wparam, lparam, timeout=15, check=False)
        if code == 1:
            return 2  # no monitor runs
        if kind == "--quit":
            return 0 if code == 0 or find_window(MONITOR_TITLE) is None else 3
        match = re.search(r"result=(-?\d+)", out)
        if code != 0 or not match:
            return 3  # the monitor did not reply
        return MONITOR_REPLY_EXIT.get(int(match.group(1)), 5)

    def _control(self, *args, expect=0):
        code = self._request(*args)
        if code is None:
            code, _ = run_program(tools_dir() / MONITOR_EXE, args)
        if expect is not None and code != expect:
            raise HarnessError(f"{MONITOR_EXE} {' '.join(map(str, args))}: exit {code} "
                               f"({MONITOR_EXIT.get(code, 'unknown')}), expected {expect}")
        return code

    def send(self, message, expect=0):
        """Makes the monitor post 1254, 1255, 1257 or 1258 to the tool; returns the exit code."""
        return self._control("--send", message, expect=expect)

    def load(self, path, expect=0):
        """Makes the monitor copy the file into the section under the mutex."""
        return self._control("--load", winpath(path), expect=expect)

    def dump(self, path):
        """The monitor's own view of the section, written to path; returns the bytes."""
        self._control("--dump", winpath(path))
        return Path(path).read_bytes()

    def device_state(self, stage, selector, expect=0):
        """Writes the current profile's DPI stage and selector index and posts 1257."""
        return self._control("--device-state", stage, selector, expect=expect)

    def quit(self, timeout=DEFAULT_TIMEOUT):
        self._control("--quit")
        return self.process.wait(timeout)

    def blocks(self):
        """Every block recorded after a 1224, oldest first."""
        if self.record_folder is None:
            raise HarnessError("the monitor was started without a record folder")
        return [p.read_bytes() for p in sorted(self.record_folder.glob("block-*.bin"))]

    def messages(self):
        """Every (number, wParam, lParam) the monitor received in the range 1024..32767."""
        if self.record_folder is None:
            raise HarnessError("the monitor was started without a record folder")
        return _parse_message_lines(_read_text(self.record_folder / "messages.log"))

    def wait_blocks(self, count, timeout=DEFAULT_TIMEOUT):
        return wait_for(lambda: len(self.blocks()) >= count and self.blocks(), timeout,
                        f"{count} recorded block(s)")

    def wait_messages(self, count, timeout=DEFAULT_TIMEOUT):
        return wait_for(lambda: len(self.messages()) >= count and self.messages(), timeout,
                        f"{count} message(s) at the monitor")


class FakeTool:
    """A window with the tool's title that logs the messages it receives (wmsg fake-tool)."""

    def __init__(self, process, log_path, title):
        self.process = process
        self.log_path = Path(log_path)
        self.title = title

    def messages(self):
        return _parse_message_lines(_read_text(self.log_path))

    def wait_message(self, number, count=1, timeout=DEFAULT_TIMEOUT):
        """Waits until `count` messages with this number arrived; returns them."""
        def seen():
            found = [m for m in self.messages() if m[0] == number]
            return found if len(found) >= count else None
        return wait_for(seen, timeout, f"{count} message(s) {number} at the fake tool")

    def wait_message_count(self, count, accept=lambda message: True, timeout=DEFAULT_TIMEOUT):
        """Waits until `count` logged messages pass `accept`; returns those messages."""
        def seen():
            found = [m for m in self.messages() if accept(m)]
            return found if len(found) >= count else None
        return wait_for(seen, timeout, f"{count} message(s) at the fake tool")

    def close(self, timeout=DEFAULT_TIMEOUT):
        post_message(self.title, WM_CLOSE)
        return self.process.wait(timeout)


# ---------------------------------------------------------------------------------------------
# Test base class


class E2ETestCase(unittest.TestCase):
    """Gives each test a fresh program folder and kills every process it started."""

    keep_folders = bool(os.environ.get("THRYMAX_E2E_KEEP"))
    # How the Monitor of start_monitor() makes its requests ("served" or "program", see Monitor).
    monitor_requests = "served"

    def setUp(self):
        ensure_environment()
        self.work = Path(tempfile.mkdtemp(prefix="thrymax-e2e-"))
        self.program_folder = self.work / "program"
        shutil.copytree(bin_dir(), self.program_folder, ignore=_run_output)
        self.logs = self.work / "logs"
        self.logs.mkdir()
        self.processes = []
        self._serial = 0
        self.addCleanup(self._clean_up)

    def unique_path(self, stem, suffix=""):
        """A new path in the test's work folder (never handed out twice in a test)."""
        self._serial += 1
        return self.work / f"{stem}-{self._serial}{suffix}"

    def stop_processes(self):
        """Kills every process the test started so far."""
        for process in reversed(self.processes):
            process.kill()
        self.processes = []

    @contextlib.contextmanager
    def case(self, *args, **params):
        """A subTest whose processes are killed when it ends, so a failed case cannot leave a
        monitor or tool behind for the next one."""
        with self.subTest(*args, **params):
            try:
                yield
            finally:
                self.stop_processes()

    def _clean_up(self):
        self.stop_processes()
        if self.keep_folders:
            print(f"\n  kept {self.work}")
        else:
            shutil.rmtree(self.work, ignore_errors=True)

    def start(self, exe_name, *args, name=None):
        """Starts a program of the test's program folder (a test tool from the tools' folder), in
        the program folder."""
        folder = tools_dir() if exe_name in TEST_TOOLS else self.program_folder
        process = start_program(folder / exe_name, args, cwd=self.program_folder,
                                log_dir=self.logs, name=name, marker=str(self.work))
        self.processes.append(process)
        return process

    def start_tool(self, wait=True, timeout=DEFAULT_TIMEOUT):
        """Starts Thrymax2.exe from the program folder; with wait, until its window is visible."""
        if not (self.program_folder / TOOL_EXE).is_file():
            raise HarnessError(f"{TOOL_EXE} is not built in {bin_dir()}")
        process = self.start(TOOL_EXE)
        if wait:
            try:
                wait_window(TOOL_TITLE, timeout)
            except HarnessError:
                raise HarnessError(f"{TOOL_EXE} showed no window titled {TOOL_TITLE!r} within {timeout:.1f} s "
                                   f"(running: {process.running()}, exit code: {process.exit_code()}, "
                                   f"stderr: {process.stderr().strip()[-400:]!r})") from None
        return process

    def start_monitor(self, *args, block=None, record=True, timeout=DEFAULT_TIMEOUT):
        """Starts the monitor stand-in (block: initial bytes; record: keep blocks and messages in a
        folder) and waits until it is ready."""
        args = list(args)
        if block is not None:
            block_path = self.unique_path("initial", ".bin")
            block_path.write_bytes(bytes(block))
            args += ["--block", winpath(block_path)]
        record_folder = None
        if record:
            record_folder = self.unique_path("record")
            args += ["--record", winpath(record_folder)]
        # The named objects of a monitor killed just before may take a moment to disappear.
        deadline = time.monotonic() + 5
        while True:
            process = self.start(MONITOR_EXE, *args, name="monitor")
            try:
                process.wait_output("ready", timeout)
                return Monitor(process, self.program_folder, record_folder, self.monitor_requests)
            except HarnessError:
                if process.exit_code() == 6 and time.monotonic() < deadline:
                    time.sleep(0.2)
                    continue
                raise

    def start_real_monitor(self, timeout=DEFAULT_TIMEOUT):
        """Starts the resident monitor Thrymax2Monitor.exe from the program folder and waits for
        its (hidden) window; returns the WinProcess."""
        # The named objects of a monitor ended just before may take a moment to disappear; a
        # start that finds them ends at once with 0.
        deadline = time.monotonic() + 5
        while True:
            process = self.start(REAL_MONITOR_EXE, name="resident monitor")
            try:
                wait_for(lambda: find_window(MONITOR_TITLE) is not None or not process.running(), timeout,
                         f"{REAL_MONITOR_EXE} to show its window")
            except HarnessError:
                raise HarnessError(f"{REAL_MONITOR_EXE} showed no window titled {MONITOR_TITLE!r} within "
                                   f"{timeout:.1f} s (running: {process.running()})") from None
            if process.running() or time.monotonic() >= deadline:
                if not process.running():
                    raise HarnessError(f"{REAL_MONITOR_EXE} ended with {process.exit_code()} at start")
                return process
            time.sleep(0.2)

    def stop_real_monitor(self, timeout=DEFAULT_TIMEOUT):
        """Ends the running resident monitor as the installer does (--exit) and waits for it."""
        code, _ = run_program(self.program_folder / REAL_MONITOR_EXE, ["--exit"], timeout=timeout + 15)
        if code != 0:
            raise HarnessError(f"{REAL_MONITOR_EXE} --exit: exit {code}")
        wait_window_gone(MONITOR_TITLE, timeout)

    def start_fake_tool(self, title=TOOL_TITLE, show=False, timeout=DEFAULT_TIMEOUT):
        log_path = self.unique_path("fake-tool", ".log")
        args = ["fake-tool", winpath(log_path), "--title", title] + (["--show"] if show else [])
        process = self.start(WMSG_EXE, *args, name="fake tool")
        process.wait_output("ready", timeout)
        return FakeTool(process, log_path, title)

    def watch_windows(self, title, longest=120):
        """Starts noting every window titled `title` until WindowWatch.result() (or `longest`
        seconds); returns the WindowWatch."""
        stop_file = self.unique_path("watch-stop")
        process = self.start(WMSG_EXE, "watch", title, int(longest * 1000), winpath(stop_file), name="window watch")
        process.wait_output("watching")
        return WindowWatch(process, title, stop_file)

    def assert_window_absent(self, title):
        if find_window(title) is not None:
            raise HarnessError(f"a window titled {title!r} exists")
