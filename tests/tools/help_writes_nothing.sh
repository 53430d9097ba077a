#!/usr/bin/env bash
# Each script's --help prints its usage and exit 0, and an unknown argument exits 2, without
# installing, building or writing anything: run in a copy of the scripts, with every build tool
# on PATH replaced by one that leaves a mark.
# Usage: help_writes_nothing.sh SOURCE_DIR
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree/content" "$tree/web" "$work/bin"
cp -r "$src/scripts" "$tree/"
cp -r "$src/content/tools" "$tree/content/"
cp -r "$src/web/tools" "$tree/web/"
find "$tree" -name __pycache__ -prune -exec rm -rf {} +
for tool in cmake ninja ctest apt-get sudo emcmake em++ node npm dpkg-query dpkg-deb lintian lame clang-format-14 git; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/ran"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
export PATH="$work/bin:$PATH"
listing() { (cd "$tree" && find . -path '*/__pycache__' -prune -o -printf '%p %s %T@\n' | sort); }
before=$(listing)
failed=0
fail() { echo "FAIL: $*"; failed=1; }
# run CMD ARG: CMD (a path in the copy, or "python3 PATH") from a folder outside it.
run() {
  local cmd=$1 arg=$2
  if [ "${cmd%% *}" = python3 ]; then
    (cd "$work" && python3 "$tree/${cmd#python3 }" "$arg" 2>"$work/err" </dev/null)
  else
    (cd "$work" && "$tree/$cmd" "$arg" 2>"$work/err" </dev/null)
  fi
}
for cmd in scripts/play scripts/test scripts/web scripts/web-script scripts/package scripts/format "python3 content/tools/build.py"; do
  for ask in --help -h; do
    out=$(run "$cmd" "$ask"); status=$?
    [ "$status" = 0 ] || fail "$cmd $ask: exit $status"
    [[ "$out" == usage:* ]] || fail "$cmd $ask: no usage on stdout: $out"
    [ -s "$work/err" ] && fail "$cmd $ask: wrote to stderr: $(cat "$work/err")"
  done
done
# A typo is refused before anything runs (scripts/test hands its options to ctest, after the build).
for cmd in scripts/play scripts/web scripts/package scripts/format "python3 content/tools/build.py"; do
  run "$cmd" --chek >/dev/null; status=$?
  [ "$status" = 2 ] || fail "$cmd --chek: exit $status"
  grep -q -- "--chek" "$work/err" || fail "$cmd --chek: the error does not name the argument"
done
[ -e "$work/ran" ] && fail "ran build tools: $(cat "$work/ran")"
[ "$(listing)" = "$before" ] || fail "the tree changed: $(diff <(echo "$before") <(listing))"
[ "$failed" = 0 ] && echo "passed: --help and a typo write nothing, for every script and build.py"
exit "$failed"
