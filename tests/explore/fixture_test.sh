#!/bin/bash
# The state search on the toy room, whose candle can be burnt before the door that needs it:
# the dead ends must be found, and each reported script must replay into its dead end. Then the
# command's refusals of bad input: one line, exit 2, nothing searched.
# usage: fixture_test.sh TOBIRA SOURCE_DIR
set -u
tobira=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$tobira" explore --content "$src/tests/fixtures/explore" --out "$work/report.txt"
status=$?
cat "$work/report.txt"
[ $status -eq 1 ] || fail "explore exited $status, not 1, with dead ends to find"
grep -qx "complete: yes" "$work/report.txt" || fail "the search of the toy room did not complete"
grep -qx "dead ends: 2" "$work/report.txt" || fail "not the two dead ends (candle burnt, in the hall or at the shelf)"
grep -q "^ending: reachable; fewest taps from a new game: 5$" "$work/report.txt" || fail "the fewest taps are not 5"
for script in "$work"/report.txt.deadend-*.tscript "$work/report.txt.ending.tscript"; do
  [ -f "$script" ] || fail "no script $script"
  "$tobira" script --content "$src/tests/fixtures/explore" "$script" || fail "$script does not replay"
done
grep -q "expect store TOY_CANDLE 2" "$work"/report.txt.deadend-1.tscript || fail "the dead end is not the burnt candle"

refused() {
  local out err status
  out=$("$tobira" explore "$@" 2>"$work/err")
  status=$?
  err=$(cat "$work/err")
  [ $status -eq 2 ] || fail "explore $* exited $status, not 2"
  [ -z "$out" ] || fail "explore $* printed a report: $out"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "explore $* said more than one line: $err"
  echo "refused: $err"
}
refused --content "$src/tests/fixtures/explore" --limit 0
refused --content "$src/tests/fixtures/explore" --limit 2.5
refused --content "$src/tests/fixtures/explore" --limit 99999999999
refused --content "$src/tests/fixtures/explore" --seconds 0
refused --content "$src/tests/fixtures/explore" --seconds -1
refused --content "$src/tests/fixtures/explore" --seconds soon
refused --content "$src/tests/fixtures/content"
refused --content "$work/nowhere"
refused --content "$src/tests/fixtures/explore" --out "$work/nowhere/report.txt"
# Rules that do not read: a misspelt key (else a rule silently left out), no scene to search.
cp -r "$src/tests/fixtures/explore" "$work/misspelt"
sed -i 's/"endedValue"/"endValue"/' "$work/misspelt/explore.json"
refused --content "$work/misspelt"
cp -r "$src/tests/fixtures/explore" "$work/sceneless"
sed -i '/"scene"/d' "$work/sceneless/explore.json"
refused --content "$work/sceneless"
echo "passed"
