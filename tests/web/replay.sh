#!/usr/bin/env bash
# A browser session recorded with `?record` (replay_check.mjs) replays headless through
# `tobira script` and scripts/web-script, every expectation holding. Exit 77 when a tool is missing.
# usage: replay.sh SOURCE_DIR TOBIRA
set -u
src=$1 tobira=$2
for tool in node chromium; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
site=$src/build/web-test/site
[ -f "$site/index.html" ] || { echo "FAIL: no site in $site (web:browser:site builds it)"; exit 1; }
out=$src/build/web-test/browser-session.tscript
node "$src/tests/web/replay_check.mjs" --site "$site" --out "$out"
status=$?
[ $status -eq 0 ] || exit $status
"$tobira" script "$out" || { echo "FAIL: tobira script does not replay the browser session"; exit 1; }
"$src/scripts/web-script" "$out" || { echo "FAIL: scripts/web-script does not replay the browser session"; exit 1; }
echo "passed: the browser session replays natively and on the wasm core"
