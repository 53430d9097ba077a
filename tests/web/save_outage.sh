#!/usr/bin/env bash
# The page while localStorage refuses writes for 3 s, in headless Chromium, on the site that
# `run.sh SOURCE_DIR site` built (ctest's web:browser:site). Exit 77 when a tool is missing.
set -u
src=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
for tool in node chromium python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
site=$src/build/web-test/site
[ -f "$site/index.html" ] || { echo "FAIL: no site in $site (web:browser:site builds it)"; exit 1; }
mkdir -p "$src/build/web-outage"
exec node "$src/tests/web/save_outage.mjs" --site "$site" --shots "$src/build/web-outage"
