"""The real console's choice of language, seen as a screen reader sees it.

    console_language.py CONSOLE CASE

The case starts CONSOLE in a folder of its own, with the command line and
lang.set of the case, and looks at what it shows first over AT-SPI: a message
naming what was wrong, and the login dialog whose user name box is named in
the chosen language. Runs inside a private D-Bus session, with an X server of its own.
"""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

from xserver import start_x

# case: arguments, lang.set (None: no file), the user name box's name (None:
# no login dialog), a text the first message must hold (None: no message)
CASES = {
    "no_choice": ([], None, "用户名", None),
    "lang_en": (["--lang", "en"], None, "User name", None),
    "lang_equals_zh": (["--lang=zh"], None, "用户名", None),
    "lang_set_en": ([], b"en\n", "User name", None),
    "lang_set_zh": ([], b"zh\r\n", "用户名", None),
    "lang_wins_over_lang_set": (["--lang", "zh"], b"en\n", "用户名", None),
    "lang_set_other_language": ([], b"fr\n", "用户名", "fr"),
    "lang_set_empty": ([], b"", "用户名", "lang.set"),
    "lang_set_upper_case": ([], b"EN", "用户名", "EN"),
    "lang_other_language": (["--lang", "de"], None, None, "--lang"),
    "lang_without_value": (["--lang"], None, None, "--lang"),
}

TIMEOUT = 60


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def wait_for(find, what):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        try:
            found = find()
        except AssertionError:
            raise
        except Exception:  # the tree changes under the walk while windows come and go
            found = None
        if found is not None:
            return found
        time.sleep(0.2)  # polled until it shows, up to the deadline
    raise AssertionError(f"never showed: {what}")


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def message_holding(app, text):
    for node in walk(app):
        if node.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_TEXT, pyatspi.ROLE_STATIC) and text in (node.name or ""):
            return node
    return None


def user_name_box(app):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.getRole() == pyatspi.ROLE_DIALOG and window.name == "Login":
            for node in walk(window):
                if node.getRole() == pyatspi.ROLE_TEXT:
                    return node
    return None


def press_default(app):
    for node in walk(app):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            node.queryAction().doAction(0)
            return True
    return False


def run(console, display, arguments, lang_set, box_name, message):
    with tempfile.TemporaryDirectory() as folder:
        home = os.path.join(folder, "home")
        os.mkdir(home)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb",
                   HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), DISPLAY=display)
        console_folder = os.path.join(folder, "console")
        os.mkdir(console_folder)
        if lang_set is not None:
            with open(os.path.join(console_folder, "lang.set"), "wb") as f:
                f.write(lang_set)
        child = subprocess.Popen([console, "--folder", console_folder] + arguments, env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            def started():
                if child.poll() is not None and box_name is not None:
                    raise AssertionError(f"the console ended with {child.returncode}")
                return application(child.pid)
            app = wait_for(started, "the console on the accessibility bus")
            if message is not None:
                wait_for(lambda: message_holding(app, message), f"a message holding {message!r}")
                if not press_default(app):
                    raise AssertionError("the message has no button")
            if box_name is None:
                if child.wait(timeout=TIMEOUT) != 2:
                    raise AssertionError("a bad command line did not end the console with 2")
                return
            box = wait_for(lambda: user_name_box(app), "the login dialog's user name box")
            if box.name != box_name:
                raise AssertionError(f"the user name box is named {box.name!r}, not {box_name!r}")
        finally:
            if child.poll() is None:
                child.terminate()
                child.wait(timeout=TIMEOUT)


def main():
    console, case = sys.argv[1], sys.argv[2]
    server, display = start_x()
    try:
        run(console, display, *CASES[case])
    except AssertionError as fault:
        print(f"FAIL {case}: {fault}", file=sys.stderr)
        return 1
    finally:
        server.terminate()
        server.wait()
    print(f"PASS {case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
