#!/usr/bin/python3
"""Reads the game through AT-SPI, as a screen reader does (python3-pyatspi, on the session bus of the
caller). Three checks:

  screenreader.py labels <game pid> <window title> <label>...
      the window's labels in the accessibility tree carry exactly these texts (in any order); a label
      kept from screen readers (not visible to them) is not counted
  screenreader.py buttons <game pid> <window title> <name>...
      the window's push buttons carry exactly these names (in any order)
  screenreader.py announced <game pid> <text> <window> <x> <y> <away x> <away y>
      clicks x, y of the X window, then waits until a label of the game announces the new name <text>
      (an accessible-name change event), and finds that label in the tree with that name. The game
      sends the event only once it has heard that someone listens: while nothing is heard, the click
      goes to the away point and back again, every few seconds.

Exits 0 when the check holds, 1 with the reason otherwise.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

WAIT_SECONDS = 20


def fail(reason):
    print(f"screenreader: {reason}", file=sys.stderr)
    sys.exit(1)


def application(pid):
    """The game's application object, once it has joined the accessibility bus."""
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except GLib.Error:
                continue  # an application that went away meanwhile
        time.sleep(0.1)
    fail(f"the game (pid {pid}) did not show up in the accessibility tree within {WAIT_SECONDS}s")


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def window(app, title):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        for child in app:
            if child is not None and child.name == title:
                return child
        time.sleep(0.1)
    fail(f"no window \"{title}\" in the tree (windows: {[c.name for c in app if c is not None]})")


def labels_of(node):
    """The labels a reader reads: a painted text kept from screen readers (a menu entry's caption,
    which the entry says) is not visible to them."""
    return [n.name for n in descendants(node)
            if n.getRole() == pyatspi.ROLE_LABEL and n.getState().contains(pyatspi.STATE_VISIBLE)]


def buttons_of(node):
    return [n.name for n in descendants(node) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]


def check_labels(pid, title, expected):
    found = labels_of(window(application(pid), title))
    if sorted(found) != sorted(expected):
        fail(f"the labels of \"{title}\" read {sorted(found)}, expected {sorted(expected)}")
    print(f"screenreader: \"{title}\" reads {len(found)} labels as shown")


def check_buttons(pid, title, expected):
    found = buttons_of(window(application(pid), title))
    if sorted(found) != sorted(expected):
        fail(f"the buttons of \"{title}\" read {sorted(found)}, expected {sorted(expected)}")
    print(f"screenreader: \"{title}\" reads {len(found)} buttons as shown")


def click(window, x, y):
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], check=True)


def check_announced(pid, text, window, target, away):
    app = application(pid)
    heard = []
    loop = GLib.MainLoop()

    def on_name_changed(event):
        try:
            source = event.source
            if source.getRole() == pyatspi.ROLE_LABEL and source.get_process_id() == pid:
                heard.append(source.name)
                if source.name == text:
                    loop.quit()
        except GLib.Error:
            pass

    def act():
        if heard and heard[-1] == text:
            return False
        click(window, *away)
        click(window, *target)
        return True  # again in a while, unless heard meanwhile

    def give_up():
        loop.quit()
        return False

    pyatspi.Registry.registerEventListener(on_name_changed, "object:property-change:accessible-name")
    GLib.timeout_add(500, lambda: click(window, *target) and False)
    GLib.timeout_add_seconds(4, act)
    GLib.timeout_add_seconds(WAIT_SECONDS, give_up)
    loop.run()
    pyatspi.Registry.deregisterEventListener(on_name_changed, "object:property-change:accessible-name")
    if text not in heard:
        fail(f"no label announced \"{text}\" within {WAIT_SECONDS}s (heard: {heard})")
    named = [name for name in labels_of(app) if name == text]
    if not named:
        fail(f"\"{text}\" was announced, but no label in the tree reads it (labels: {labels_of(app)})")
    print(f"screenreader: heard \"{text}\"")


def main(argv):
    if len(argv) >= 4 and argv[1] == "labels":
        check_labels(int(argv[2]), argv[3], argv[4:])
    elif len(argv) >= 4 and argv[1] == "buttons":
        check_buttons(int(argv[2]), argv[3], argv[4:])
    elif len(argv) == 9 and argv[1] == "announced":
        check_announced(int(argv[2]), argv[3], argv[4], (argv[5], argv[6]), (argv[7], argv[8]))
    else:
        fail(__doc__)


if __name__ == "__main__":
    main(sys.argv)
