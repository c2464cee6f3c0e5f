"""An operator's keys on a real X server: Xvfb, a host that loads the module (bgw-keyhost) with
the bar below a line edit in a dialog, a main window and a plain window, and keys held and typed
with xdotool, whose held keys the X server repeats as it does a keyboard's.

Usage: tst_barkeys_xvfb.py KEYHOST MODULE"""

import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import zlib

SKIP = 77
PATIENCE = 60

CONFIG = """{
    "1": {"name": "&Overview", "opt": 1, "icon": "i.png", "data": "displays/overview"},
    "2": {"name": "&Alarms", "opt": 2, "icon": "i.png", "data": "alarms/2"},
    "3": {"name": "&Logbook", "opt": 3, "icon": "i.png", "data": "logbook --new-entry"},
    "4": {"name": "Trends", "opt": 1, "icon": "i.png", "data": "displays/trends"}
}
"""
OVERVIEW = "heard onGraphClicked &Overview displays/overview"
ALARMS = "heard onNavigationClicked &Alarms alarms/0"
LOGBOOK = "heard onExternClicked &Logbook logbook --new-entry"
# Qt's key numbers and modifier flags, as the host prints them.
KEYS = {"Return": "1000004", "space": "20", "Right": "1000014", "x": "58"}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def write_png(path, width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + bytes(rgb) * width for _ in range(height))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Output:
    """The host's standard output, line by line, as it comes."""

    def __init__(self, stream):
        self.lines = []
        self.changed = threading.Condition()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for raw in stream:
            with self.changed:
                self.lines.append(raw.decode("utf-8", "replace").rstrip("\n"))
                self.changed.notify_all()

    def mark(self):
        with self.changed:
            return len(self.lines)

    def wait(self, what, found, start):
        """Waits until found(lines since start) holds; those lines."""
        with self.changed:
            if not self.changed.wait_for(lambda: found(self.lines[start:]), PATIENCE):
                raise Failure("the host never showed %s; its last lines:\n%s" % (what, "\n".join(self.lines[-30:])))
            return list(self.lines[start:])


def key_lines(lines, action, key):
    return [line for line in lines if line.startswith("key %s %s " % (action, KEYS[key]))]


class Desktop:
    def __init__(self, keyhost, module):
        self.keyhost = keyhost
        self.module = module
        self.processes = []
        self.root = tempfile.mkdtemp(prefix="bgw-keys-")
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "SESSION_MANAGER")}
        self.env.update(XDG_RUNTIME_DIR=self.root, QT_QPA_PLATFORM="xcb")

    def start_x(self):
        read_end, write_end = os.pipe()
        process = subprocess.Popen([shutil.which("Xvfb"), "-noreset", "-nolisten", "tcp", "-screen", "0", "1024x768x24",
                                    "-displayfd", str(write_end)], pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        self.processes.append(process)
        try:
            data = b""
            while not data.endswith(b"\n"):
                if not select.select([read_end], [], [], PATIENCE)[0]:
                    raise Failure("Xvfb did not start")
                chunk = os.read(read_end, 64)
                if not chunk:
                    raise Failure("Xvfb exited at start")
                data += chunk
        finally:
            os.close(read_end)
        self.env["DISPLAY"] = ":" + data.decode().strip()

    def xdotool(self, *arguments):
        subprocess.run([shutil.which("xdotool")] + list(arguments), env=self.env, check=True, timeout=PATIENCE,
                       stdout=subprocess.DEVNULL)

    def host(self, kind):
        process = subprocess.Popen([self.keyhost, self.module, kind], env=self.env, stdout=subprocess.PIPE,
                                   stdin=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(process)
        output = Output(process.stdout)
        # No window manager gives the window the keyboard: xdotool does.
        self.xdotool("search", "--sync", "--onlyvisible", "--name", "bgw-keyhost", "windowfocus", "--sync")
        output.wait("that it is ready", lambda lines: "ready" in lines, 0)
        return process, output

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.root, ignore_errors=True)


def session(desktop, kind):
    """The keys of one host; every step ends on the release of its last key, so that what the
    host printed up to there is all that the step caused."""
    process, output = desktop.host(kind)

    def barrier(mark):
        """What the host printed from mark up to the release of an x typed now."""
        desktop.xdotool("key", "x")
        return output.wait("the release of x", lambda lines: key_lines(lines, "release", "x"), mark)

    def typed(*names):
        """Types names; what the host printed for them."""
        mark = output.mark()
        desktop.xdotool("key", *names)
        return barrier(mark)

    def held(modifier, key, repeats=5):
        """Holds key (with modifier) until the X server has repeated it, then lets go; what the
        host printed."""
        mark = output.mark()
        down = [modifier, key] if modifier else [key]
        desktop.xdotool(*sum((["keydown", name] for name in down), []))
        if modifier == "ctrl" and key == "Return":
            # The host's shortcut takes every press: the bar's button never sees them.
            output.wait("%d repeats of its Ctrl+Return" % repeats,
                        lambda lines: lines.count("shortcut Ctrl+Return") > repeats, mark)
        else:
            output.wait("%d repeats of %s" % (repeats, key), lambda lines: len(key_lines(lines, "press", key)) > repeats, mark)
        desktop.xdotool(*sum((["keyup", name] for name in reversed(down)), []))
        return barrier(mark)

    def heard(lines):
        return [line for line in lines if line.startswith("heard ")]

    def moved(lines):
        return [line for line in lines if line.startswith("focus ")]

    # The first button has the focus. Shift+Right held: the focus stays, nothing is pressed.
    lines = held("shift", "Right")
    check(not heard(lines) and not moved(lines), "%s: Shift+Right held: %s" % (kind, heard(lines) + moved(lines)))
    # The host's own Ctrl+Right fires while a bar button has the focus.
    lines = typed("ctrl+Right")
    check("shortcut Ctrl+Right" in lines and not heard(lines) and not moved(lines),
          "%s: Ctrl+Right: %s" % (kind, lines))
    # Return, Ctrl+Return and Space held: one press each for the plain keys, none with Ctrl.
    for modifier, key, expected in ((None, "Return", [OVERVIEW]), ("ctrl", "Return", []), (None, "space", [OVERVIEW])):
        lines = held(modifier, key)
        check(heard(lines) == expected, "%s: %s held: the host heard %s, not %s"
              % (kind, "+".join(filter(None, (modifier, key))), heard(lines), expected))
    # Along the bar, then an Alt letter from the bar and from the line edit.
    lines = typed("Right")
    check(moved(lines) == ["focus button 1"] and not heard(lines), "%s: Right: %s" % (kind, lines))
    lines = typed("alt+l")
    check(heard(lines) == [LOGBOOK], "%s: Alt+L: %s" % (kind, lines))
    lines = typed("Tab")
    check(moved(lines) == ["focus line edit"], "%s: Tab from the bar: %s" % (kind, lines))
    # Return in the line edit: a dialog's default button is none of the bar's.
    lines = typed("Return")
    check(not heard(lines), "%s: Return in the line edit: the host heard %s" % (kind, heard(lines)))
    lines = typed("alt+a")
    check(heard(lines) == [ALARMS], "%s: Alt+A in the line edit: %s" % (kind, lines))
    # One Tab stop for the bar: back to the button that had the focus, then out of the bar again.
    lines = typed("shift+Tab")
    check(moved(lines)[-1:] == ["focus button 1"], "%s: Shift+Tab to the bar: %s" % (kind, lines))
    process.terminate()
    process.wait(PATIENCE)
    print("%s: keys as typed on X: pass" % kind)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    keyhost, module = sys.argv[1:]
    missing = [tool for tool in ("Xvfb", "xdotool") if not shutil.which(tool)]
    if missing:
        if os.environ.get("CI") == "true":
            print("FAIL: %s not installed" % ", ".join(missing), file=sys.stderr)
            return 1
        print("SKIP: %s not installed (Debian: xvfb, xdotool)" % ", ".join(missing))
        return SKIP
    # The module reads its configuration two folders above the host's program.
    data = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(keyhost)))), "data")
    for folder in ("model", "back_pixmap"):
        os.makedirs(os.path.join(data, folder), exist_ok=True)
    write_png(os.path.join(data, "back_pixmap", "i.png"), 16, 16, (0, 128, 128))
    with open(os.path.join(data, "model", "ButtonGroupWidget.json"), "w", encoding="utf-8") as out:
        out.write(CONFIG)
    desktop = Desktop(keyhost, module)
    try:
        desktop.start_x()
        for kind in ("dialog", "main window", "widget"):
            session(desktop, kind)
        return 0
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    finally:
        desktop.stop()


if __name__ == "__main__":
    sys.exit(main())
