#!/usr/bin/env python3
"""Generates the shipped scenes, their pictures and sounds, and the clue check script.

  content/tools/build.py          write content/scenes/*.json, pictures, sounds, tests/scenarios/clues.tscript,
                                  src/game/navigation/lock_rows.inc (from scenegen/locks.json)
  content/tools/build.py --check  exit 1 when a generated file is missing or out of date
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.dirname(HERE)
ROOT = os.path.dirname(CONTENT)
sys.path.insert(0, HERE)

from scenegen import lib  # noqa: E402
from scenegen import scenes  # noqa: E402
from scenegen import art  # noqa: E402
from scenegen import audio  # noqa: E402
from scenegen import clue_check  # noqa: E402
from scenegen import icons  # noqa: E402
from scenegen import locks  # noqa: E402
import content_index  # noqa: E402


class BuildError(Exception):
    pass


def outputs():
    """Generated files by path from the repository's root."""
    errors = art.import_cycles()
    built = scenes.build_all()
    files = {clue_check.PATH: clue_check.script(built).encode(), locks.CPP_PATH: locks.cpp().encode()}
    for scene in built:
        files[f"content/scenes/{scene.name}.json"] = (json.dumps(scene.to_json(), indent=1, ensure_ascii=False) + "\n").encode()
        for path in scene.pictures:
            drawing = art.draw(path)
            if drawing is None:
                errors.append(f"{scene.name}: {path}: no drawing in content/tools/scenegen/art draws it")
            else:
                files["content/" + path] = drawing.encode()
        for path, text in scene.svgs.items():
            if art.draw(path) is not None:
                errors.append(f"{scene.name}: {path}: drawn by its scene module and by content/tools/scenegen/art; "
                              "keep one of the two")
            files["content/" + path] = text.encode()
        for path in scene.sounds:
            clip = audio.make(path)
            if clip is None:
                errors.append(f"{scene.name}: {path}: no synthesis in content/tools/scenegen/audio makes it")
            else:
                files["content/" + path] = clip
    files.update(icons.outputs())  # the web game's home-screen icons
    if errors:
        raise BuildError("\n".join(errors))
    return files


# Folders whose every file is generated; anything else found there is left over from an old build.
GENERATED_DIRS = ("content/pictures", "content/sounds", "content/icons")


def leftovers(files):
    out = []
    for d in GENERATED_DIRS:
        for root, _, names in os.walk(os.path.join(ROOT, d)):
            for name in names:
                rel = os.path.relpath(os.path.join(root, name), ROOT)
                if rel not in files:
                    out.append(rel)
    return sorted(out)


def main(argv):
    ap = argparse.ArgumentParser(
        prog="content/tools/build.py",
        description="Generates the shipped scenes (content/scenes/*.json), their pictures and sounds, the "
                    "web game's icons, the content index, tests/scenarios/clues.tscript and the game's lock rows "
                    "(src/game/navigation/lock_rows.inc, from content/tools/scenegen/locks.json). Without --check "
                    "it writes every file that differs and removes generated files no scene makes.")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; exit 1 when a generated file is missing or out of date")
    check = ap.parse_args(argv).check
    stale = []
    try:
        files = outputs()
    except (BuildError, lib.SceneError) as e:
        print(e, file=sys.stderr)
        return 1
    files[content_index.PATH] = content_index.make(files, ROOT, GENERATED_DIRS)
    for rel in leftovers(files):
        if check:
            print(f"{rel}: no scene module makes it; run content/tools/build.py", file=sys.stderr)
            stale.append(rel)
        else:
            os.remove(os.path.join(ROOT, rel))
    for rel, data in sorted(files.items()):
        full = os.path.join(ROOT, rel)
        try:
            with open(full, "rb") as f:
                current = f.read()
        except FileNotFoundError:
            current = None
        if current == data:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "wb") as f:
            f.write(data)
    if stale:
        for rel in stale:
            if rel in files:
                print(f"{rel}: out of date; run content/tools/build.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
