#!/usr/bin/python3
"""Walks the accessibility tree of one running program and prints, one per line:

  unnamed <path>      an object a person acts on whose name is empty
  page <name>         a web document, then
  heading <name>      its headings and
  link <name>         its links
  focus <path>        the object that has the focus

Usage: a11y_walk.py APPLICATION-NAME [--every] (--every: the named ones too, as "named <path>"). Exits 1 when the program is not on the bus.
"""
import sys

import pyatspi

ACTED_ON = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_INTERNAL_FRAME, pyatspi.ROLE_DOCUMENT_WEB,
    pyatspi.ROLE_LIST_ITEM,
}


def showing(node):
    try:
        states = node.getState()
        return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)
    except Exception:
        return False


# Windows: the program's own and the result windows in the main window.
WINDOW_PARENTS = {pyatspi.ROLE_APPLICATION, pyatspi.ROLE_LAYERED_PANE}


def walk(node, path, out, inPage, active=True, parentRole=None, depth=0):
    if depth > 60:
        return
    try:
        role = node.getRole()
        name = node.name or ""
    except Exception:
        return
    here = path + "/" + node.getRoleName() + ("[" + name + "]" if name else "")
    if parentRole == pyatspi.ROLE_APPLICATION:
        active = node.getState().contains(pyatspi.STATE_ACTIVE)
    # The current row of a list in a window that is not active says "focused" too.
    if active and node.getState().contains(pyatspi.STATE_FOCUSED):
        out.append("focus " + here)
    if inPage:
        if role == pyatspi.ROLE_HEADING:
            out.append("heading " + name)
        elif role == pyatspi.ROLE_LINK:
            out.append("link " + name)
    else:
        if role == pyatspi.ROLE_DOCUMENT_WEB:
            out.append("page " + name)
        acted = role in ACTED_ON or (role == pyatspi.ROLE_FRAME and parentRole in WINDOW_PARENTS)
        if acted and showing(node):
            if not name.strip():
                out.append("unnamed " + here)
            elif EVERY:
                out.append("named " + here)
    # Menus that are closed have nothing showing below them.
    if not inPage and role == pyatspi.ROLE_MENU and not showing(node):
        return
    inPage = inPage or role == pyatspi.ROLE_DOCUMENT_WEB
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(min(count, 500)):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            walk(child, here, out, inPage, active, role, depth + 1)


EVERY = "--every" in sys.argv


def main():
    wanted = sys.argv[1].lower()
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and (app.name or "").lower() == wanted:
            out = []
            walk(app, "", out, False)
            print("\n".join(out))
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
