"""The preview as a screen reader meets it: on a private X server, D-Bus session and
accessibility bus, this walks the preview's tree with pyatspi, checks the bar's roles, names
and states, presses its buttons as an assistive technology does and checks that each press
reaches the host once, types along the bar on the X server (nothing pressed until Return),
and checks that the window's tables, log and dialogs have names.

Usage: tst_preview_atspi.py PREVIEW
Exits 77 (skipped) when the accessibility stack cannot start, unless CI=true."""

import os
import shutil
import struct
import subprocess
import sys
import threading
import time
import traceback
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import atspi_session  # noqa: E402

# Every wait ends as soon as what it waits for comes; this is only the bound on a loaded machine.
PATIENCE = 60

CONFIG = """{
    "separator": "sep.png",
    "1": {"name": "Overview", "opt": 1, "icon": "i.png", "data": "displays/overview"},
    "2": {"name": "&Alarms", "opt": 2, "icon": "i.png", "data": "alarms/2"},
    "3": {"name": "Logbook", "opt": 3, "icon": "i.png", "data": "logbook --new-entry"},
    "4": {"name": "", "opt": 1, "icon": "trends.png", "data": "displays/trends"},
    "5": {"name": "Reports", "used": 2, "opt": 3, "icon": "i.png", "data": "reports"}
}
"""
BUTTONS = ["Overview", "Alarms", "Logbook", "displays/trends"]
ALARMS_HEARD = 'onNavigationClicked objName="&Alarms" naviNode="alarms/0"'
LOGBOOK_HEARD = 'onExternClicked objName="Logbook" program="logbook --new-entry"'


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
    """The preview's standard output, line by line, as it comes."""

    def __init__(self, stream):
        self.lines = []
        self.changed = threading.Condition()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for raw in stream:
            with self.changed:
                self.lines.append(raw.decode("utf-8", "replace").rstrip("\n"))
                self.changed.notify_all()

    def wait_for(self, line, start=0):
        with self.changed:
            if not self.changed.wait_for(lambda: line in self.lines[start:], PATIENCE):
                raise Failure("the preview never printed %r; its last lines:\n%s" % (line, "\n".join(self.lines[-30:])))

    def count(self, line):
        with self.changed:
            return self.lines.count(line)

    def mark(self):
        with self.changed:
            return len(self.lines)


def wait_until(what, found):
    """Polls an answer of the application until it is there: AT-SPI has no event for most of these.
    An object that goes while it is asked (the window makes a new bar after each change) is
    asked for again."""
    from gi.repository import GLib
    deadline = time.monotonic() + PATIENCE
    while True:
        try:
            result = found()
        except GLib.Error:
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.05)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    preview = sys.argv[1]
    session = atspi_session.Session()
    try:
        try:
            session.start()
            import pyatspi  # noqa: F401  (it reads the session's addresses when it loads)
        except (atspi_session.StackMissing, ImportError) as missing:
            if os.environ.get("CI") == "true":
                print("FAIL: the accessibility stack does not start: %s" % missing, file=sys.stderr)
                return 1
            print("SKIP: the accessibility stack does not start here: %s "
                  "(Debian: xvfb, dbus, at-spi2-core, python3-pyatspi)" % missing)
            return atspi_session.SKIP
        return walk(session, preview)
    except Failure as failure:
        print("FAIL: %s" % failure, file=sys.stderr)
        return 1
    except Exception:  # noqa: BLE001  (any other error is a failure too, with its trace)
        traceback.print_exc()
        return 1
    finally:
        session.stop()


def walk(session, preview):
    import pyatspi
    from gi.repository import Atspi, GLib

    author = os.path.join(session.root, "author")
    for folder in ("model", "back_pixmap"):
        os.makedirs(os.path.join(author, folder))
    write_png(os.path.join(author, "back_pixmap", "i.png"), 16, 16, (0, 128, 128))
    write_png(os.path.join(author, "back_pixmap", "trends.png"), 16, 16, (0, 128, 0))
    write_png(os.path.join(author, "back_pixmap", "sep.png"), 2, 24, (128, 128, 128))
    config = os.path.join(author, "model", "ButtonGroupWidget.json")
    with open(config, "w", encoding="utf-8") as out:
        out.write(CONFIG)

    # Qt joins the accessibility bus only when a screen reader is said to run; here the test is one.
    environment = dict(session.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([preview, "--config", config], env=environment, stdout=subprocess.PIPE,
                               stdin=subprocess.DEVNULL, start_new_session=True)
    session.processes.append(process)
    output = Output(process.stdout)

    # Qt sends its events only to listeners, as to a screen reader that follows the focus.
    pyatspi.Registry.registerEventListener(lambda event: None, "object:state-changed")

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name == "bgw-preview":
                return app
        return None

    def descendants(node, role=None, name=None):
        found = []
        try:
            children = [node.getChildAtIndex(index) for index in range(node.childCount)]
        except GLib.Error:
            return found  # gone while it was walked: a new bar, a closed dialog
        for child in children:
            try:
                if child is not None and (role is None or child.getRole() == role) and (name is None or child.name == name):
                    found.append(child)
            except GLib.Error:
                continue
            if child is not None:
                found.extend(descendants(child, role, name))
        return found

    def states(node):
        # Read anew each time: the library's cache would answer with what it saw first.
        Atspi.Accessible.clear_cache(node)
        return node.getState()

    def press(node):
        actions = node.queryAction()
        names = [actions.getName(index) for index in range(actions.nActions)]
        check("Press" in names, "%s %r offers %s, no Press" % (node.getRoleName(), node.name, names))
        actions.doAction(names.index("Press"))
        return names

    app = wait_until("the preview on the accessibility bus", application)
    Atspi.Accessible.set_cache_mask(app, Atspi.Cache.NONE)

    # The window, as a window, under its title.
    frames = wait_until("the preview's window",
                        lambda: [frame for frame in descendants(app, pyatspi.ROLE_FRAME)
                                 if "ButtonGroupWidget preview" in frame.name])
    window = frames[0]

    # The bar: a named tool bar of checkable push buttons, and nothing else.
    bars = wait_until("the bar", lambda: descendants(window, pyatspi.ROLE_TOOL_BAR, "Button bar"))
    check(len(bars) == 1, "%d bars named 'Button bar'" % len(bars))
    bar = bars[0]
    children = [bar.getChildAtIndex(index) for index in range(bar.childCount)]
    check([child.getRoleName() for child in children] == ["push button"] * len(BUTTONS),
          "the bar's children are %s, not %d push buttons (separators must be absent)"
          % ([child.getRoleName() for child in children], len(BUTTONS)))
    check([child.name for child in children] == BUTTONS, "the buttons are named %s" % [c.name for c in children])
    for child in children:
        state = states(child)
        # Qt's bridge (5.15 and 6.4) carries no checkable state to AT-SPI; the checked one it does,
        # below. tst_cbuttongroupwidget checks both where Qt has them.
        check(not state.contains(pyatspi.STATE_CHECKED), "%r is checked before any press" % child.name)
        check(child.getIndexInParent() == children.index(child), "%r stands at another index" % child.name)
    check(not descendants(window, pyatspi.ROLE_SEPARATOR) and not descendants(bar, pyatspi.ROLE_IMAGE),
          "separators are shown to assistive technology")

    # A press through the accessibility bus is one click: the host hears it once.
    alarms, logbook = children[1], children[2]
    # The key a screen reader announces for Press: the caption's Alt letter, as for Qt's own
    # buttons; Space, for a button without one, presses only once it has the focus.
    for node, expected in ((alarms, "Alt+A"), (logbook, "Space")):
        actions = node.queryAction()
        names = [actions.getName(index) for index in range(actions.nActions)]
        key = actions.getKeyBinding(names.index("Press"))
        check(key == expected, "%r says %r presses it, not %r" % (node.name, key, expected))
    mark = output.mark()
    check("Toggle" not in press(alarms), "the bar's buttons offer Toggle, which checks without a click")
    output.wait_for(ALARMS_HEARD, mark)
    wait_until("Alarms checked", lambda: states(alarms).contains(pyatspi.STATE_CHECKED))
    # A second press, on another button, to be sure no late copy of the first one comes.
    press(logbook)
    output.wait_for(LOGBOOK_HEARD, mark)
    wait_until("Logbook checked and Alarms not",
               lambda: states(logbook).contains(pyatspi.STATE_CHECKED)
               and not states(alarms).contains(pyatspi.STATE_CHECKED))
    check(output.count(ALARMS_HEARD) == 1, "the host heard Alarms %d times" % output.count(ALARMS_HEARD))
    check(output.count(LOGBOOK_HEARD) == 1, "the host heard Logbook %d times" % output.count(LOGBOOK_HEARD))

    # Keys as a person types them on the X server: along the bar nothing is pressed, Return
    # presses the button reached.
    xdotool = shutil.which("xdotool")
    check(xdotool, "xdotool is not installed (Debian: xdotool)")

    def keys(*names):
        # The window has the X server's focus first: there is no window manager to give it.
        subprocess.run([xdotool, "search", "--sync", "--onlyvisible", "--name", "ButtonGroupWidget preview",
                        "windowfocus", "--sync"] + (["key", "--clearmodifiers"] + list(names) if names else []),
                       env=session.env, check=True, timeout=PATIENCE, stdout=subprocess.DEVNULL)

    def focused(node):
        return states(node).contains(pyatspi.STATE_FOCUSED)

    keys()
    children[0].queryComponent().grabFocus()
    wait_until("Overview focused", lambda: focused(children[0]))
    mark = output.mark()
    keys("Right", "Right", "Right")
    wait_until("the captionless button focused by the arrows", lambda: focused(children[3]))
    keys("Home")
    wait_until("Overview focused by Home", lambda: focused(children[0]))
    keys("End")
    wait_until("the last button focused by End", lambda: focused(children[3]))
    keys("Return")
    trends_heard = 'onGraphClicked objName="" graph="displays/trends"'
    output.wait_for(trends_heard, mark)
    with output.changed:
        heard = [line for line in output.lines[mark:] if line.startswith("on")]
    check(heard == [trends_heard], "the keys made the host hear %s" % heard)

    # The window's parts have names; the log reads what the host heard.
    for role, name in ((pyatspi.ROLE_TABLE, "Buttons"), (pyatspi.ROLE_TABLE, "Checker findings"),
                       (pyatspi.ROLE_TEXT, "Log")):
        check(descendants(window, role, name), "no %s named %r" % (pyatspi.Atspi.Role(role).value_nick, name))
    log = descendants(window, pyatspi.ROLE_TEXT, "Log")[0].queryText()
    text = log.getText(0, log.characterCount)
    check(text.count(ALARMS_HEARD) == 1, "the log holds the Alarms press %d times" % text.count(ALARMS_HEARD))
    unnamed = [node.getRoleName() for node in descendants(window)
               if node.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TABLE,
                                     pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TOOL_BAR)
               and not node.name]
    check(not unnamed, "unnamed controls: %s" % unnamed)

    # Design by screen reader: select an entry, move it, and ask to save; the dialog and the
    # changes it shows have names.
    design = descendants(window, pyatspi.ROLE_CHECK_BOX, "Design")[0]
    design.queryAction().doAction(0)
    wait_until("Design on", lambda: states(design).contains(pyatspi.STATE_CHECKED))
    # Design makes a new bar.
    overview = wait_until("the new bar", lambda: [node for node in descendants(window, pyatspi.ROLE_PUSH_BUTTON, "Overview")
                                                  if node.get_parent() is not None
                                                  and node.get_parent().getRole() == pyatspi.ROLE_TOOL_BAR
                                                  and "Press" in [node.queryAction().getName(i)
                                                                  for i in range(node.queryAction().nActions)]])
    press(overview[0])
    wait_until("Overview selected", lambda: descendants(window, pyatspi.ROLE_LABEL, 'key "1"'))
    move = wait_until("Move right", lambda: [node for node in descendants(window, pyatspi.ROLE_PUSH_BUTTON, "Move right")
                                             if states(node).contains(pyatspi.STATE_ENABLED)])
    press(move[0])
    save = wait_until("the moved design", lambda: [node for node in descendants(window, pyatspi.ROLE_PUSH_BUTTON, "Save…")
                                                   if states(node).contains(pyatspi.STATE_ENABLED)])
    press(save[0])
    dialogs = wait_until("the Save dialog", lambda: [node for node in descendants(app, pyatspi.ROLE_DIALOG)
                                                    if node.name == "Save ButtonGroupWidget.json?"])
    check(descendants(dialogs[0], pyatspi.ROLE_TEXT, "Changes to ButtonGroupWidget.json"),
          "the Save dialog's changes have no name: %s"
          % [(node.getRoleName(), node.name) for node in descendants(dialogs[0], pyatspi.ROLE_TEXT)])
    press(descendants(dialogs[0], pyatspi.ROLE_PUSH_BUTTON, "Cancel")[0])
    wait_until("the Save dialog gone", lambda: not [node for node in descendants(app, pyatspi.ROLE_DIALOG)
                                                    if node.name == "Save ButtonGroupWidget.json?"])
    with open(config, encoding="utf-8") as saved:
        check(saved.read() == CONFIG, "Cancel wrote the file")
    print("PASS: the bar and the window read as they should, and each press reached the host once")
    return 0


if __name__ == "__main__":
    sys.exit(main())
