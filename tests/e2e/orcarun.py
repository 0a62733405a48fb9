#!/usr/bin/python3
"""Starts Debian's Orca (/usr/bin/orca) unchanged, with three differences that only a test needs:

  - its debug file (--debug-file=FILE) is opened line-buffered, so every line it speaks is in the file
    the moment it is spoken (Orca opens it with Python's default buffering, and a test would read its
    lines late, a block at a time);
  - it does not look for other Orcas of the same user, which it would refuse to run beside: this one
    has its own X display and its own session bus, so it meets no other;
  - it keeps the process name "orcarun.py" instead of "orca", so no other Orca's --replace finds it.

    orcarun.py [orca's options]   (it takes exactly Orca's options)
"""

import builtins
import sys

ORCA = "/usr/bin/orca"

debug_file = None
for i, argument in enumerate(sys.argv[1:], start=1):
    if argument.startswith("--debug-file="):
        debug_file = argument.split("=", 1)[1]
    elif argument == "--debug-file" and i + 1 < len(sys.argv):
        debug_file = sys.argv[i + 1]

real_open = builtins.open


def line_buffered_open(file, mode="r", *args, **kwargs):
    if debug_file is not None and file == debug_file and "w" in mode and not args and "buffering" not in kwargs:
        return real_open(file, mode, buffering=1, **kwargs)
    return real_open(file, mode, *args, **kwargs)


builtins.open = line_buffered_open

with real_open(ORCA, encoding="utf-8") as source:
    code = compile(source.read(), ORCA, "exec")
orca = {"__name__": "orcarun", "__file__": ORCA}
exec(code, orca)
orca["otherOrcas"] = lambda: []
orca["setProcessName"] = lambda name: True
sys.argv[0] = ORCA
sys.exit(orca["main"]())
