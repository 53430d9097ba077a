#!/usr/bin/env python3
"""Plays the walkthrough scripts with a hint check at every view they reach: wherever the player
stands, through the whole game and after every quit and continue, the hint panel has a goal.

  hints_along_walkthrough.py TOBIRA SCRIPT...
"""
import os
import subprocess
import sys
import tempfile

CHECK = ["call HintPanel.Refresh", "expect HintPanel.hasGoal 1"]


def with_checks(lines):
    out, origin = [], []
    for number, line in enumerate(lines, start=1):
        out.append(line)
        origin.append(number)
        if line.strip().startswith("expect view "):
            out.extend(CHECK)
            origin.extend([number] * len(CHECK))
    return out, origin


def main():
    tobira, scripts = sys.argv[1], sys.argv[2:]
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        for script in scripts:
            with open(script, encoding="utf-8") as f:
                lines, origin = with_checks(f.read().splitlines())
            path = os.path.join(tmp, os.path.basename(script))
            with open(path, "w", encoding="utf-8") as f:
                f.write("\n".join(lines) + "\n")
            run = subprocess.run([tobira, "script", path], capture_output=True, text=True)
            for out in (run.stdout + run.stderr).splitlines():
                # Point at the walkthrough's own line, after which the check ran.
                prefix = path + ":"
                if out.startswith(prefix):
                    n = int(out[len(prefix):].split(":", 1)[0])
                    out = f"{script}:{origin[n - 1]}:{out[len(prefix):].split(':', 1)[1]}"
                print(out)
            failed |= run.returncode != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
