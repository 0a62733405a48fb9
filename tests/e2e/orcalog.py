#!/usr/bin/python3
"""Reads what Orca spoke from its debug log (each `SPEECH OUTPUT: '...'` line is one utterance sent to
speech; an utterance that holds a line break goes on over the following lines).

  orcalog.py count <log>
      prints how many utterances the log holds so far
  orcalog.py lines <log> [<from>]
      prints the utterances after the first <from>, one a line
  orcalog.py wait <log> <from> <seconds> <phrase>...
      waits until the utterances after the first <from> hold the phrases in this order, each within
      one utterance (a phrase "re:<regex>" is a Python regular expression that must match a whole
      utterance); prints those utterances. Exits 1 after <seconds> with what was heard.
  orcalog.py last <log>
      prints the last utterance
  orcalog.py span <log> <from> [<to>]
      prints the words of the utterances after the first <from> (up to the first <to>) and the seconds
      they take at 175 words a minute
  orcalog.py latency <log> <from> <phrase>
      prints the seconds from the last utterance "return" (Orca's echo of the key) before the first
      utterance after <from> that matches the phrase, to that utterance, by Orca's own clock, and the
      words said between the two
  orcalog.py keys <log> <from> <key>
      for each press of the key after the first <from> utterances, the seconds from Orca's handling of
      the press to the next utterance, by Orca's own clock, one a line
"""

import re
import sys
import time

MARK = " - SPEECH OUTPUT: '"
# The voice Orca spoke with follows the closing quote: {'established': False}, or a fuller dict.
END = re.compile(r"' ?\[?\{.*\}\]?\s*$")


STAMP = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - ")


def timed_utterances(path):
    """The utterances, each with the time of day Orca logged it at (seconds), or None."""
    try:
        with open(path, encoding="utf-8", errors="replace") as log:
            text = log.read()
    except FileNotFoundError:
        return []
    said = []
    current = None
    when = None
    for line in text.split("\n"):
        if current is None:
            at = line.find(MARK)
            if at < 0:
                continue
            stamp = STAMP.match(line)
            when = (int(stamp[1]) * 3600 + int(stamp[2]) * 60 + float(stamp[3])) if stamp else None
            current = line[at + len(MARK):]
        else:
            current += "\n" + line
        end = END.search(current)
        if end:
            said.append((when, current[: end.start()].strip()))
            current = None
    return said


def key_latencies(path, start, key):
    with open(path, encoding="utf-8", errors="replace") as log:
        lines = log.read().split("\n")
    seen = 0
    pressed = None
    header = f"vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: '{key}' "
    latencies = []
    for i, line in enumerate(lines):
        if MARK in line:
            seen += 1
            stamp = STAMP.match(line)
            if pressed is not None and stamp and seen > start:
                latencies.append(int(stamp[1]) * 3600 + int(stamp[2]) * 60 + float(stamp[3]) - pressed)
                pressed = None
        elif line.startswith(header) and seen >= start and i + 1 < len(lines):
            stamp = STAMP.match(lines[i + 1])
            if stamp:
                pressed = int(stamp[1]) * 3600 + int(stamp[2]) * 60 + float(stamp[3])
    return latencies


def utterances(path):
    return [utterance for _, utterance in timed_utterances(path)]


def matches(phrase, utterance):
    if phrase.startswith("re:"):
        return re.fullmatch(phrase[3:], utterance, re.DOTALL) is not None
    return phrase in utterance


def heard_in_order(said, phrases):
    i = 0
    for utterance in said:
        if i < len(phrases) and matches(phrases[i], utterance):
            i += 1
    return i == len(phrases), i


def main(argv):
    if len(argv) == 3 and argv[1] == "count":
        print(len(utterances(argv[2])))
    elif len(argv) in (3, 4) and argv[1] == "lines":
        for utterance in utterances(argv[2])[int(argv[3]) if len(argv) == 4 else 0 :]:
            print(utterance)
    elif len(argv) == 3 and argv[1] == "last":
        said = utterances(argv[2])
        print(said[-1] if said else "")
    elif len(argv) in (4, 5) and argv[1] == "span":
        said = utterances(argv[2])[int(argv[3]) : int(argv[4]) if len(argv) == 5 else None]
        words = sum(len(utterance.split()) for utterance in said)
        print(f"{words} {words * 60 / 175:.1f}")
    elif len(argv) == 5 and argv[1] == "keys":
        for latency in key_latencies(argv[2], int(argv[3]), argv[4]):
            print(f"{latency:.3f}")
    elif len(argv) == 5 and argv[1] == "latency":
        said = timed_utterances(argv[2])
        start = int(argv[3])
        echo = None
        between = 0
        for i in range(len(said)):
            when, utterance = said[i]
            if i >= start and matches(argv[4], utterance):
                if echo is None or when is None:
                    break
                print(f"{when - echo:.3f} {between}")
                return 0
            if utterance == "return":
                echo, between = when, 0
            else:
                between += len(utterance.split())
        print("orcalog: no such utterance after a return", file=sys.stderr)
        return 1
    elif len(argv) >= 6 and argv[1] == "wait":
        path, start, seconds, phrases = argv[2], int(argv[3]), float(argv[4]), argv[5:]
        deadline = time.monotonic() + seconds
        while True:
            said = utterances(path)[start:]
            done, count = heard_in_order(said, phrases)
            if done:
                for utterance in said:
                    print(utterance)
                return 0
            if time.monotonic() > deadline:
                print(f"orcalog: not heard within {seconds:g}s: {phrases[count]!r}", file=sys.stderr)
                print("orcalog: heard instead:", file=sys.stderr)
                for utterance in said:
                    print(f"  {utterance!r}", file=sys.stderr)
                return 1
            time.sleep(0.05)
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
