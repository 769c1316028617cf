#!/usr/bin/python3
"""Lists a running Vantrel main window through AT-SPI, as a screen reader sees it, and
checks it against the project's forms.xml.

Every control of the main form element must be found by its accessible description (the
component name); a text input with a label beside it must speak that label's caption; a
label speaks for one control only; every part of a control that takes the focus must have
a name. Prints what it found; exits 1 when a check fails, 2 when the window never showed.

Usage: a11y_list.py FORMS_XML [--wait SECONDS]
"""

import argparse
import sys
import time
import xml.etree.ElementTree as ET

import pyatspi

# Controls a user types or picks a value into: these need a spoken name from their label.
TEXT_INPUTS = {"TdbEdit", "TdbEditCount", "TdbMemo", "TdbComboBox", "TdbDateTimePicker",
               "TdbFileToDatabase"}
# Roles the user can land on with the keyboard and that say nothing without a name.
NAMED_ROLES = {"text", "password text", "spin button", "check box", "push button",
               "combo box", "toggle button", "radio button", "entry"}
# Inside these the children are cells, items or pages; none of them carries a component.
LEAF_ROLES = {"table", "tree table", "list", "tree", "page tab list"}
LABEL_HEIGHT = 16


def without_mnemonic(text):
    return " ".join(text.replace("&&", "\x01").replace("&", "").replace("\x01", "&").split())


def integer(element, name, default=0):
    try:
        return int(element.get(name, default))
    except ValueError:
        return default


class Element:
    def __init__(self, xml, container):
        self.tag = xml.tag
        self.name = xml.get("Name", "")
        self.caption = xml.get("Caption")
        self.container = container
        self.left = integer(xml, "Left")
        self.top = integer(xml, "Top")
        self.width = integer(xml, "Width", 100)
        self.height = integer(xml, "Height", LABEL_HEIGHT if xml.tag == "TdbLabel" else 21)


def read_main_form(path):
    """The main form's caption and its controls, each with the name of its container."""
    root = ET.parse(path).getroot()
    forms = list(root)
    if not forms:
        raise SystemExit("%s has no form element" % path)
    main = forms[0]
    elements = []

    def collect(xml, container):
        for child in xml:
            element = Element(child, container)
            if element.name:
                elements.append(element)
            collect(child, element.name or container)

    collect(main, "")
    return main.get("Caption", ""), elements


def label_beside(control, elements):
    """The label a sighted reader takes for the control's: the nearest one on its line to
    the left, or just above it, with no other control between them."""
    siblings = [e for e in elements if e.container == control.container and e is not control]
    labels = [e for e in siblings if e.tag == "TdbLabel" and e.caption]
    others = [e for e in siblings if e.tag != "TdbLabel"]

    def same_line(label):
        return (label.left < control.left and label.top < control.top + control.height
                and label.top + LABEL_HEIGHT > control.top)

    def above(label):
        return (label.top + LABEL_HEIGHT <= control.top + 2
                and control.top - label.top <= 30 + LABEL_HEIGHT
                and control.left - 8 <= label.left < control.left + control.width)

    def between_left(label, other):
        return (label.left < other.left < control.left
                and other.top < control.top + control.height
                and other.top + other.height > control.top)

    def between_above(label, other):
        return (label.top < other.top < control.top
                and other.left < control.left + control.width
                and other.left + other.width > control.left)

    left = [l for l in labels if same_line(l)]
    if left:
        nearest = max(left, key=lambda l: l.left)
        if not any(between_left(nearest, o) for o in others):
            return nearest
    up = [l for l in labels if above(l)]
    if up:
        nearest = max(up, key=lambda l: l.top)
        if not any(between_above(nearest, o) for o in others):
            return nearest
    return None


def find_frame(caption, wait):
    """The engine's top-level frame of that caption, once the application shows it."""
    deadline = time.monotonic() + wait
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or (app.name or "").lower() != "vantrel":
                continue
            for frame in app:
                if frame is not None and frame.name == caption:
                    return app, frame
        if time.monotonic() > deadline:
            return None, None
        time.sleep(0.25)


def walk(node, visit, depth=0):
    visit(node, depth)
    if node.getRoleName() in LEAF_ROLES:
        return
    for child in node:
        if child is not None:
            walk(child, visit, depth + 1)


def focusable_parts(node):
    """The inner parts of a control a keyboard user can land on, in the roles that need a
    name. Controls inside a container (those with a description) answer for themselves."""
    parts = []
    for child in node:
        if child is None or child.description:
            continue
        states = child.getState()
        if (child.getRoleName() in NAMED_ROLES and states.contains(pyatspi.STATE_FOCUSABLE)
                and states.contains(pyatspi.STATE_SHOWING)):
            parts.append(child)
        if child.getRoleName() not in LEAF_ROLES:
            parts.extend(focusable_parts(child))
    return parts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("forms_xml")
    parser.add_argument("--wait", type=float, default=20.0)
    args = parser.parse_args()

    caption, elements = read_main_form(args.forms_xml)
    app, frame = find_frame(caption, args.wait)
    if frame is None:
        print("FAIL: no application \"vantrel\" with a frame \"%s\" on the accessibility bus"
              % caption)
        return 2
    print("application %r, frame %r" % (app.name, frame.name))

    found = {}

    def visit(node, depth):
        description = node.description or ""
        if description:
            found.setdefault(description.lower(), node)
        print("%s%-14s %-28r %r" % ("  " * depth, node.getRoleName(), node.name or "",
                                     description))

    walk(frame, visit)

    failures = []
    claimed = {}
    print("\n%-16s %-18s %-14s %s" % ("control", "kind", "role", "accessible name"))
    for element in elements:
        node = found.get(element.name.lower())
        if node is None:
            print("%-16s %-18s %-14s" % (element.name, element.tag, "(missing)"))
            failures.append("%s %s: not found by its description" % (element.tag,
                                                                      element.name))
            continue
        spoken = node.name or ""
        print("%-16s %-18s %-14s %r" % (element.name, element.tag, node.getRoleName(), spoken))
        if not spoken:
            failures.append("%s: no accessible name" % element.name)
        if element.tag in TEXT_INPUTS:
            label = label_beside(element, elements)
            if label is not None and spoken != without_mnemonic(label.caption):
                failures.append("%s: speaks %r, not its label %s's %r" % (
                    element.name, spoken, label.name, without_mnemonic(label.caption)))
        if element.tag != "TdbLabel" and element.caption is None:
            claimed.setdefault((element.container, spoken), []).append(element.name)
        for part in focusable_parts(node):
            if not part.name:
                failures.append("%s: its %s has no accessible name" % (element.name,
                                                                       part.getRoleName()))

    # A caption spoken by more controls than labels carry it: one label names two controls.
    for (container, spoken), names in claimed.items():
        labels = [e for e in elements if e.tag == "TdbLabel" and e.container == container
                  and without_mnemonic(e.caption or "") == spoken]
        if labels and len(names) > len(labels):
            failures.append("label %s speaks for %s" % (labels[0].name, ", ".join(names)))

    for failure in failures:
        print("FAIL: " + failure)
    if not failures:
        print("OK: every control of the main form is there and speaks its name")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
