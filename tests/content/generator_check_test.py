#!/usr/bin/env python3
"""The generator check catches drift: a copy of the content with a hand-edited map, a lost
effect and a changed line ending must fail, naming each file."""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "tools", "content", "check_generated.py")

with tempfile.TemporaryDirectory(prefix="polypod-drift-") as tmp:
    content = os.path.join(tmp, "content")
    shutil.copytree(os.path.join(ROOT, "content"), content)
    edited = os.path.join(content, "Resources", "Map", "L7.json")
    with open(edited, encoding="utf-8") as f:
        text = f.read()
    with open(edited, "w", encoding="utf-8") as f:
        f.write(text.replace('"name": "Track"', '"name": "Trak"', 1))
    os.remove(os.path.join(content, "Resources", "GrowPop.json"))
    crlf = os.path.join(content, "Scenes", "S2.json")
    with open(crlf, "rb") as f:
        data = f.read()
    with open(crlf, "wb") as f:
        f.write(data.replace(b"\n", b"\r\n"))
    run = subprocess.run([sys.executable, CHECK, "--content", content], capture_output=True, text=True)
    expected = ['-   "name": "Trak"', "Resources/GrowPop.json: written by", "Scenes/S2.json differs"]
    missing = [e for e in expected if e not in run.stdout]
    if run.returncode == 0 or missing:
        print("exit %d, missing %s in:\n%s%s" % (run.returncode, missing, run.stdout, run.stderr))
        sys.exit(1)
print("drift reported")
