"""Walks the console's windows as a screen reader sees them, over AT-SPI.

    walk_windows.py PROGRAM LANG

PROGRAM opens every window (show_windows) in LANG. Fails when a control has
no name, when two controls of one window share a name, when a button, box or
list cannot take the keyboard's focus, when a picture has no description, or
when the text a label shows (a value such as the poll count) reaches the
reader neither as a name nor as a description. Runs inside a private D-Bus session, with an X server of its own.
"""
import json
import os
import subprocess
import sys
import time

import pyatspi

from xserver import start_x

CONTROLS = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TABLE, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_DATE_EDITOR, pyatspi.ROLE_CANVAS, pyatspi.ROLE_IMAGE,
}
# Controls the keyboard must reach: each takes the focus.
FOCUSED = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TABLE, pyatspi.ROLE_DATE_EDITOR,
}
# What a control holds (a table's cells, a list's entries) is named by its data.
LEAVES = {pyatspi.ROLE_TABLE, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_DATE_EDITOR,
          pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT}


def label_of(node):
    """What a screen reader says for node: its name, or for a list, whose name
    on this platform is its entry, the label that names it."""
    if node.getRole() == pyatspi.ROLE_COMBO_BOX:
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets() > 0:
                return (relation.getTarget(0).name or "").strip()
        return ""
    return (node.name or "").strip()


def controls(node, found):
    try:
        role = node.getRole()
    except Exception:
        return
    if role in CONTROLS:
        found.append(node)
    if role == pyatspi.ROLE_COMBO_BOX:
        # The line edit of an editable list is a control of its own.
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None and child.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY):
                found.append(child)
    if role in LEAVES:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            controls(child, found)


def plain(text):
    """Text as a reader hears it: a mnemonic's & is not said, blanks run together."""
    return " ".join(text.replace("&&", "\0").replace("&", "").replace("\0", "&").split())


def spoken(node):
    """The name and description of every label in node's subtree, as plain text."""
    said = []
    stack = [node]
    while stack:
        current = stack.pop()
        try:
            if current.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC):
                said.append((plain(current.name or ""), plain(current.description or "")))
            stack.extend(current.getChildAtIndex(i) for i in range(current.childCount))
        except Exception:
            continue
    return said


def application(pid, deadline):
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.2)  # polled until the application registers, up to the deadline
    return None


def main():
    program, lang = sys.argv[1], sys.argv[2]
    server, display = start_x()
    try:
        return walk(program, lang, display)
    finally:
        server.terminate()
        server.wait()


def walk(program, lang, display):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb",
               DISPLAY=display)
    child = subprocess.Popen([program, "--lang", lang], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env,
                             text=True)
    titles = []
    labels = []  # (window title, the text a label shows)
    for line in child.stdout:
        if line.startswith("window "):
            titles.append(line[len("window "):].strip())
        if line.startswith("label "):
            labels.append(tuple(json.loads(line[len("label "):])))
        if line.strip() == "ready":
            break
    else:
        print("the windows did not open", file=sys.stderr)
        return 1
    faults = []
    try:
        app = application(child.pid, time.monotonic() + 60)
        if app is None:
            print("the console never appeared on the accessibility bus", file=sys.stderr)
            return 1
        windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
        seen = {w.name for w in windows if w is not None}
        for title in titles:
            if title not in seen:
                faults.append(f"window {title!r} is not on the accessibility bus")
        checked = 0
        for window in windows:
            if window is None:
                continue
            found = []
            controls(window, found)
            names = {}
            for node in found:
                checked += 1
                name = label_of(node)
                role = node.getRoleName()
                if not name:
                    faults.append(f"{window.name}: a {role} has no name")
                    continue
                names.setdefault(name, []).append(role)
                if node.getRole() in FOCUSED and not node.getState().contains(pyatspi.STATE_FOCUSABLE):
                    faults.append(f"{window.name}: the {role} {name!r} cannot be reached by keyboard")
                if node.getRole() == pyatspi.ROLE_IMAGE and not (node.description or "").strip():
                    faults.append(f"{window.name}: the picture {name!r} has no description")
            for name, roles in names.items():
                if len(roles) > 1:
                    faults.append(f"{window.name}: {len(roles)} controls are named {name!r} ({', '.join(roles)})")
        heard = {}
        for window in windows:
            if window is not None:
                heard[window.name] = spoken(window)
        for title, text, name in labels:
            # The label's node: named by its accessible name, or by its text without one.
            nodes = [said for said in heard.get(title, ()) if said[0] == plain(name or text)]
            if not any(plain(text) in said[0] or plain(text) in said[1] for said in nodes):
                faults.append(f"{title}: the label showing {text!r} is heard as {plain(name)!r} only")
        print(f"{len(windows)} windows, {checked} controls and {len(labels)} labels walked in {lang}")
        if checked == 0:
            faults.append("no control was found")
    finally:
        child.stdin.close()
        child.wait(timeout=60)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
