#!/usr/bin/env bash
# The browser walkthrough: installs the pinned test packages (npm ci, no browser download),
# builds the site from the wasm core in build/web, and plays it in headless Chromium.
# Usage: run.sh [SOURCE_DIR]. Exit 77 (skipped) when a tool is missing (scripts/test installs
# them all); the wasm core comes from ctest's web:build.
set -u
src=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
here=$src/tests/web
for tool in node npm chromium python3 lame; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -f "$src/build/web/tobira_core.wasm" ] || { echo "FAIL: no wasm core in build/web (web:build makes it)"; exit 1; }

# npm ci only when the lockfile changed since the last install.
stamp=$src/node_modules/.tobira-lock
if ! cmp -s "$src/package-lock.json" "$stamp" 2>/dev/null; then
  (cd "$src" && npm ci --no-audit --no-fund --ignore-scripts) || { echo "FAIL: npm ci"; exit 1; }
  cp "$src/package-lock.json" "$stamp"
fi

work=$src/build/web-test
mkdir -p "$work"
python3 "$src/web/tools/build_site.py" --core "$src/build/web" --out "$work/site" || exit 1
exec node "$here/walkthrough.mjs" --site "$work/site" --shots "$work/shots"
