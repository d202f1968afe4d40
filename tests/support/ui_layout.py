#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The places and the tab order of a Qt Designer form, as the end-to-end tests
and the GUI monkey need them: the .ui file is the one place they are written.

  ui_layout.py FILE.ui rect NAME     the control's "X Y W H" in design pixels
                                     (the form's own name: its stored outer size)
  ui_layout.py FILE.ui size          the form's stored outer size, "W H"
  ui_layout.py FILE.ui taborder      the tab stops, one name a line

As a module: read(path) gives a Layout.
"""

import sys
import xml.etree.ElementTree as ET


class Layout:
    def __init__(self, form, form_rect, controls, tab_order):
        self.form = form            # the top widget's name
        self.form_rect = form_rect  # (x, y, w, h) as stored
        self.controls = controls    # name: (x, y, w, h), in creation order
        self.tab_order = tab_order  # names


def _rect(widget):
    for prop in widget.findall("property"):
        if prop.get("name") == "geometry":
            r = prop.find("rect")
            return tuple(int(r.findtext(k)) for k in ("x", "y", "width", "height"))
    return None


def read(path):
    root = ET.parse(path).getroot()
    top = root.find("widget")
    if top is None:
        raise ValueError("%s: no top widget" % path)
    controls = {}
    # Only the form's direct children: the programs place nothing deeper.
    for child in top.findall("widget"):
        r = _rect(child)
        if r is not None:
            controls[child.get("name")] = r
    tabs = [t.text for t in root.findall("tabstops/tabstop")]
    return Layout(top.get("name"), _rect(top), controls, tabs)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    layout = read(argv[1])
    what = argv[2]
    if what == "rect" and len(argv) == 4:
        name = argv[3]
        r = layout.form_rect if name == layout.form else layout.controls.get(name)
        if r is None:
            sys.exit("ui_layout.py: no control %s in %s" % (name, argv[1]))
        print("%d %d %d %d" % r)
    elif what == "size" and len(argv) == 3:
        print("%d %d" % layout.form_rect[2:])
    elif what == "taborder" and len(argv) == 3:
        print("\n".join(layout.tab_order))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
