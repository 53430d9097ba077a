#!/usr/bin/env bash
# The README's pictures are what `tobira screenshot` makes of their scripts today, byte for byte.
# Usage: readme_pictures.sh TOBIRA_BINARY SOURCE_DIR
set -u
tobira=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for script in "$src"/docs/screenshots/*.tscript; do
  name=$(basename "$script" .tscript)
  png=$src/docs/screenshots/$name.png
  if ! (cd "$src" && "$tobira" screenshot --script "$script" --out "$work/$name.png" >"$work/log" 2>&1); then
    echo "FAIL: tobira screenshot of docs/screenshots/$name.tscript:"; cat "$work/log"; status=1; continue
  fi
  if ! cmp -s "$work/$name.png" "$png"; then
    echo "FAIL: docs/screenshots/$name.png is not what the game draws now; make it again with"
    echo "  tobira screenshot --script docs/screenshots/$name.tscript --out docs/screenshots/$name.png"
    status=1
  fi
done
exit $status
