#!/usr/bin/env python3
"""Runs every content generator into a temporary folder and compares what it writes with the
committed content, byte for byte.

Usage: check_generated.py [--content DIR]   (default: the repo's content/)

Fails, naming each file and its first differing lines, when a committed file differs from its
generator's output or is missing, when two generators write the same file, or when a generator
fails; and when the node helper's enum tables name other values than the game's enums. Exits 0 when
all the generated content is as committed."""
import argparse
import difflib
import os
import re
import subprocess
import sys
import tempfile

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The source tree stays as checked out: no bytecode caches beside the generators.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(TOOLS, "content"))
from nodes import CONTENT, ENUMS  # noqa: E402

# Every generator of committed content; each owns the files it writes.
GENERATORS = [
    "content/make_runner_content.py",
    "content/make_freeroam_content.py",
    "content/make_juice_effects.py",
    "maps/make_maps.py",
]
SHOWN_LINES = 12
SOURCES = [os.path.join(os.path.dirname(TOOLS), folder) for folder in ("engine", "game")]
ENUM_NAME = re.compile(r"POLYPOD_ENUM_NAME\(\s*(\w+)\s*,\s*(\w+)\s*\)")


def written_files(folder):
    out = []
    for root, _, files in os.walk(folder):
        out += [os.path.relpath(os.path.join(root, f), folder) for f in files]
    return sorted(out)


def first_difference(committed, generated, rel):
    """The first lines where the two files part, as a short unified diff."""
    with open(committed, encoding="utf-8", errors="replace") as f:
        old = f.read().splitlines()
    with open(generated, encoding="utf-8", errors="replace") as f:
        new = f.read().splitlines()
    diff = list(difflib.unified_diff(old, new, "committed/" + rel, "generated/" + rel, n=1, lineterm=""))
    if not diff:  # equal lines: the difference is in line endings or the last newline
        return ["  (same lines; line endings or the final newline differ)"]
    shown = ["  " + line for line in diff[:SHOWN_LINES]]
    if len(diff) > SHOWN_LINES:
        shown.append("  ... (%d more diff lines)" % (len(diff) - SHOWN_LINES))
    return shown


def enum_problems():
    """The enum names the game declares (in value order), against the node helper's tables."""
    declared = {}
    for folder in SOURCES:
        for root, _, files in os.walk(folder):
            for name in (f for f in files if f.endswith(".h")):
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    code = re.sub(r"//.*", "", f.read())  # an example in a comment declares nothing
                    for kind, value in ENUM_NAME.findall(code):
                        declared.setdefault(kind, []).append(value)
    return ["enum %s: nodes.py has %s, the game declares %s" % (kind, names, declared.get(kind))
            for kind, names in ENUMS.items() if declared.get(kind) != names]


def check(content):
    problems = []
    owner = {}
    with tempfile.TemporaryDirectory(prefix="polypod-gen-") as tmp:
        for script in GENERATORS:
            out = os.path.join(tmp, os.path.basename(script))
            run = subprocess.run([sys.executable, "-B", os.path.join(TOOLS, script), out],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                problems.append("%s failed (exit %d):\n  %s" % (script, run.returncode, run.stderr.strip()[-800:]))
                continue
            for rel in written_files(out):
                if rel in owner:
                    problems.append("%s is written by both %s and %s" % (rel, owner[rel], script))
                    continue
                owner[rel] = script
                committed = os.path.join(content, rel)
                if not os.path.isfile(committed):
                    problems.append("%s: written by %s, missing from the committed content" % (rel, script))
                    continue
                generated = os.path.join(out, rel)
                with open(committed, "rb") as a, open(generated, "rb") as b:
                    if a.read() == b.read():
                        continue
                problems.append("%s differs from %s's output:\n%s" %
                                (rel, script, "\n".join(first_difference(committed, generated, rel))))
    return owner, problems + enum_problems()


def main():
    parser = argparse.ArgumentParser(description="Compares the generators' output with the committed content.")
    parser.add_argument("--content", default=CONTENT, help="the committed content folder (default: %(default)s)")
    content = parser.parse_args().content
    owner, problems = check(content)
    if problems:
        print("generated content is out of step (run the generator named, or fix it):")
        for p in problems:
            print(p)
        return 1
    print("%d generated files match the committed content" % len(owner))
    return 0


if __name__ == "__main__":
    sys.exit(main())
