#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Print every text change that AT-SPI reports, one line each, as a screen reader hears it.

Usage: atspi_events.py

Each line: the name of the object that changed, "insert" or "delete", the
position, the length and the text. "ready" is printed once the listener is
registered. Runs until it is stopped.
"""

import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def heard(event):
    kind = event.type.split(":")[2] if event.type.count(":") >= 2 else event.type
    print(f"{event.source.get_name()} {kind} {event.detail1}+{event.detail2} '{event.any_data}'", flush=True)


def main():
    listener = Atspi.EventListener.new(heard)
    listener.register("object:text-changed")
    print("ready", flush=True)
    Atspi.event_main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
