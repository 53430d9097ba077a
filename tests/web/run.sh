#!/usr/bin/env bash
# The browser walkthrough in three engines.
#   run.sh SOURCE_DIR site        installs the pinned test packages (npm ci, no browser download)
#                                 and builds the site from the wasm core in build/web
#   run.sh SOURCE_DIR ENGINE      plays it in chromium, firefox or webkit (under xvfb-run)
#   run.sh SOURCE_DIR compare     compares the three engines' screenshots
#   run.sh SOURCE_DIR page        the page's own checks (page_checks.mjs) in chromium
# The site step exits 77 (skipped) when a tool it needs is missing; scripts/test installs them
# all. An engine that cannot start fails with one line naming it and why.
set -u
src=${1:?usage: run.sh SOURCE_DIR site|chromium|firefox|webkit|compare|page}
what=${2:?usage: run.sh SOURCE_DIR site|chromium|firefox|webkit|compare|page}
here=$src/tests/web
work=$src/build/web-test

case $what in
site)
  for tool in node npm python3 lame; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
  done
  [ -f "$src/build/web/tobira_core.wasm" ] || { echo "FAIL: no wasm core in build/web (web:build makes it)"; exit 1; }
  # npm ci only when the lockfile changed since the last install.
  stamp=$src/node_modules/.tobira-lock
  if ! cmp -s "$src/package-lock.json" "$stamp" 2>/dev/null; then
    (cd "$src" && npm ci --no-audit --no-fund --ignore-scripts) || { echo "FAIL: npm ci"; exit 1; }
    cp "$src/package-lock.json" "$stamp"
  fi
  mkdir -p "$work"
  rm -rf "$work/shots"
  exec python3 "$src/web/tools/build_site.py" --core "$src/build/web" --out "$work/site"
  ;;
compare)
  exec node "$here/compare.mjs" --shots "$work/shots"
  ;;
page)
  # The page's own checks in chromium: it sleeps, its security policy holds, a failed load.
  exec node "$here/page_checks.mjs" --site "$work/site"
  ;;
chromium | firefox)
  exec node "$here/walkthrough.mjs" --engine "$what" --site "$work/site" --shots "$work/shots"
  ;;
webkit)
  # WebKitWebDriver needs a display: a virtual one of its own.
  if [ -z "${DISPLAY:-}" ]; then
    command -v xvfb-run >/dev/null || { echo "FAIL webkit cannot start: xvfb-run is not installed (no display)"; exit 1; }
    exec xvfb-run -a -s "-screen 0 1280x1024x24" node "$here/walkthrough.mjs" --engine webkit --site "$work/site" \
      --shots "$work/shots"
  fi
  exec node "$here/walkthrough.mjs" --engine webkit --site "$work/site" --shots "$work/shots"
  ;;
*)
  echo "run.sh: unknown step $what (site, chromium, firefox, webkit, compare, page)"
  exit 2
  ;;
esac
