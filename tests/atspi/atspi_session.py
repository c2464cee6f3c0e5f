"""A private desktop for one accessibility test: an X server, a D-Bus session and the
accessibility bus, all the test's own and all gone when it ends."""

import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

SKIP = 77


class StackMissing(Exception):
    """The accessibility stack cannot start here."""


def _read_line(fd, what, timeout=60):
    deadline = time.monotonic() + timeout
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise StackMissing(what + " did not start")
        chunk = os.read(fd, 4096)
        if not chunk:
            raise StackMissing(what + " exited at start")
        data += chunk
    return data.decode().strip()


class Session:
    def __init__(self):
        self.processes = []
        self.root = tempfile.mkdtemp(prefix="bgw-atspi-")
        self.env = {key: value for key, value in os.environ.items()
                    if key not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                                   "XAUTHORITY", "SESSION_MANAGER")}
        for name in ("run", "home", "data", "config", "cache"):
            os.mkdir(os.path.join(self.root, name), 0o700)
        self.env.update(XDG_RUNTIME_DIR=os.path.join(self.root, "run"), HOME=os.path.join(self.root, "home"),
                        XDG_DATA_HOME=os.path.join(self.root, "data"), XDG_CONFIG_HOME=os.path.join(self.root, "config"),
                        XDG_CACHE_HOME=os.path.join(self.root, "cache"))

    def _spawn(self, what, command, fd_option):
        program = shutil.which(command[0])
        if not program:
            raise StackMissing(command[0] + " is not installed")
        read_end, write_end = os.pipe()
        process = subprocess.Popen([program] + command[1:] + [fd_option.format(write_end)], env=self.env,
                                   pass_fds=(write_end,), stdin=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        self.processes.append(process)
        try:
            return _read_line(read_end, what)
        finally:
            os.close(read_end)

    def start(self):
        # -noreset: else the server resets when its last client leaves, and with it goes the
        # accessibility bus's address.
        display = self._spawn("Xvfb", ["Xvfb", "-noreset", "-nolisten", "tcp", "-screen", "0", "1024x768x24",
                                       "-displayfd"], "{}")
        self.env["DISPLAY"] = ":" + display
        address = self._spawn("dbus-daemon", ["dbus-daemon", "--session", "--nofork"], "--print-address={}")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # Asking the session bus for the accessibility bus starts it (at-spi2-core's service
        # file) and waits until it answers.
        os.environ.update(self.env)
        try:
            from gi.repository import Gio, GLib
        except ImportError as error:
            raise StackMissing("python3-gi is not installed: " + str(error))
        try:
            bus = Gio.DBusConnection.new_for_address_sync(
                address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
                None, None)
            reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                  GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 60000, None)
        except GLib.Error as error:
            raise StackMissing("the accessibility bus does not start (Debian: at-spi2-core): " + error.message)
        # The programs find it through the session bus, as on a desktop: Qt 6.4 given
        # AT_SPI_BUS_ADDRESS instead never joins.
        self.accessibility_bus = reply.unpack()[0]
        self.bus = bus
        os.environ.update(self.env)
        return self

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                # Each was started in a group of its own, with whatever it started.
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
        shutil.rmtree(self.root, ignore_errors=True)
