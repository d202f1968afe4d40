# SPDX-License-Identifier: MIT
# Runs Orca with its debug log going to a file line by line. Orca's own
# --debug-file writes through a block buffer, so what it said shows up only
# kilobytes later, or when it exits; the test reads the log while Orca runs.
# Usage: orca_logged.py LOGFILE [ORCA OPTIONS...]
import runpy
import sys

from orca import debug

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")
sys.argv = ["orca"] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
