#!/usr/bin/env python3
"""The window as a screen reader sees it, through the accessibility bus (AT-SPI).

Run by window-accessibility.sh (the CTest WindowAccessibility) once the window shows the Play
view: every control has a role and a name, the view's headings and the frame's landmarks are
there, and the keyboard's focus moves through the rail, reaches Play and goes into the sign-in
dialog and back out.
Prints "N passed, N failed" and exits 0 only when every check passed.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

R = Atspi.Role
CONTROLS = {
    R.PUSH_BUTTON: "button",
    R.TOGGLE_BUTTON: "toggle button",
    R.CHECK_BOX: "check box",
    R.RADIO_BUTTON: "radio button",
    R.COMBO_BOX: "combo box",
    R.ENTRY: "entry",
    R.PASSWORD_TEXT: "password",
    R.LINK: "link",
    R.PAGE_TAB: "tab",
    R.MENU_ITEM: "menu item",
    R.SLIDER: "slider",
}
SWITCH_ROLE = getattr(R, "SWITCH", None)
if SWITCH_ROLE is not None:
    CONTROLS[SWITCH_ROLE] = "switch"
DEADLINE_S = 60
KEY_TAB, KEY_RETURN, KEY_ESCAPE = 0xFF09, 0xFF0D, 0xFF1B


def nodes(root, limit=5000):
    """Every live node under root, depth first (the web view marks few of its nodes showing)."""
    stack, seen = [root], []
    while stack and len(seen) < limit:
        node = stack.pop()
        try:
            node.get_role()
            seen.append(node)
            count = node.get_child_count()
            stack.extend(node.get_child_at_index(i) for i in reversed(range(count)))
        except Exception:  # a node that went away while we walked
            continue
    return seen


def launcher_app(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def wait_for(what, find):
    """find() until it answers something, within the deadline; says what it last saw if not."""
    end = time.monotonic() + DEADLINE_S
    while True:
        found, seen = find()
        if found:
            return found
        if time.monotonic() > end:
            raise AssertionError(f"{what} did not come within {DEADLINE_S} s; last seen: {seen}")
        time.sleep(0.5)


def describe(node):
    try:
        return f"{node.get_role_name()} \"{node.get_name()}\""
    except Exception:
        return "?"


def attributes(node):
    try:
        return node.get_attributes() or {}
    except Exception:
        return {}


def focused(app):
    """The deepest node holding the focus: the web view's own nodes say so of their frames too."""
    holding = [n for n in nodes(app) if n.get_state_set().contains(Atspi.StateType.FOCUSED)]
    return holding[-1] if holding else None


def inside(node, role):
    while node is not None:
        if node.get_role() == role:
            return True
        node = node.get_parent()
    return False


def press(keyval):
    Atspi.generate_keyboard_event(keyval, None, Atspi.KeySynthType.SYM)
    time.sleep(0.3)


def main():
    pid = int(sys.argv[1])
    app = wait_for("the launcher on the accessibility bus", lambda: (launcher_app(pid), "no such application"))

    def play_view():
        every = nodes(app)
        play = [n for n in every if describe(n).lower() == 'push button "play"']
        return (every if play else None), f"{len(every)} nodes: " + ", ".join(describe(n) for n in every[:60])

    tree = wait_for("the Play view's Play button", play_view)
    results = []

    def check(name, problems):
        results.append((name, problems))

    unnamed = [describe(n) for n in tree if n.get_role() in CONTROLS and not n.get_name().strip()]
    check("every control has a role and a name", unnamed)

    headings = [n.get_name() for n in tree if n.get_role() == R.HEADING]
    landmarks = {attributes(n).get("xml-roles", "") for n in tree} | {n.get_role_name() for n in tree}
    missing = []
    if not headings:
        missing.append("no heading")
    for landmark in ("navigation", "main", "banner"):
        if not any(landmark in roles for roles in landmarks):
            missing.append(f"no {landmark} landmark")
    check(f"the view's headings ({', '.join(headings[:4])}) and the frame's landmarks are there", missing)

    # Tab through the page: the rail's screens and Play are reached by the keyboard.
    reached = []
    for _ in range(40):
        press(KEY_TAB)
        node = focused(app)
        if node is not None:
            reached.append(node.get_name().strip() or node.get_role_name())
    wanted = ["Play", "News", "Graphics", "Settings", "Sign in"]
    lower = [name.lower() for name in reached]
    check("the keyboard's focus moves through the rail and reaches Play and Sign in",
          [f"{name} never focused (focus went {reached})" for name in wanted if name.lower() not in lower])

    # The sign-in dialog: opened from its focused button, it takes the focus and gives it back.
    problems = []
    for _ in range(60):
        node = focused(app)
        if node is not None and node.get_name().strip().lower() == "sign in" and not inside(node, R.DIALOG):
            break
        press(KEY_TAB)
    else:
        problems.append("Sign in was not reached by Tab")
    if not problems:
        press(KEY_RETURN)
        try:
            wait_for("the dialog", lambda: (inside(focused(app), R.DIALOG) or None, describe(focused(app))))
        except AssertionError as error:
            problems.append(str(error))
        press(KEY_ESCAPE)
        try:
            wait_for("the focus back on Sign in", lambda: (
                (lambda n: n is not None and not inside(n, R.DIALOG) and n.get_name().strip().lower() == "sign in")(focused(app)) or None,
                describe(focused(app))))
        except AssertionError as error:
            problems.append(str(error))
    check("the sign-in dialog takes the keyboard's focus and gives it back on Escape", problems)

    failed = 0
    for number, (name, problems) in enumerate(results, 1):
        if problems:
            failed += 1
            print(f"not ok {number} - {name}\n  " + "\n  ".join(problems[:20]))
        else:
            print(f"ok {number} - {name}")
    print(f"{len(results) - failed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except AssertionError as error:
        print(f"not ok - {error}\n0 passed, 1 failed")
        sys.exit(1)
