#!/usr/bin/env bash
# `tobira play --record` under a virtual display: a session of synthetic clicks and back keys is
# written as a scene script while it runs, and `tobira script` replays it headless to the same
# store, every closing expectation holding. A record file that cannot be written is refused first.
# Usage: record_e2e.sh TOBIRA_BINARY [SOURCE_DIR]. Exit 77 (skipped) when something it needs is absent.
set -u
tobira=$1
src=${2:-$(cd "$(dirname "$0")/../.." && pwd)}
here=$(cd "$(dirname "$0")" && pwd)

. "$here/e2e_lib.sh"
record=$work/session.tscript
game_saved() { [ -n "$(key KEY_T1OPEN)" ]; }

# Refused before anything starts: one line, exit 2, no window.
out=$("$tobira" play --save "$save" --record "$work/no/such/folder/r.tscript" 2>&1); status=$?
[ $status -eq 2 ] || fail "an unwritable record exited $status, not 2"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "an unwritable record said more than one line: $out"
echo "refused: $out"

export TOBIRA_LAUNCH_TIMES=1
launch --save "$save" --record "$record"
wait_for 40 started || fail "no first frame within 40 s"
wid=$(xdotool search --sync --onlyvisible --name '^Tobira$' | head -n1)
[ -n "$wid" ] || fail "no Tobira window"
eval "$(xdotool getwindowgeometry --shell "$wid")"
# click X Y: a click at a canvas point (origin at the centre, y up).
click() {
  local p
  p=$(python3 -c "w, h = $WIDTH, $HEIGHT; s = min(w / 720, h / 1280); print(int(w / 2 + $1 * s), int(h / 2 - $2 * s))")
  xdotool mousemove --window "$wid" ${p% *} ${p#* } click 1
}
grep -q "^launch TitleScene$" "$record" || fail "the record does not start with the launch as the session goes"
# The new-game button at (0, -120), tapped until the title takes it; then the game scene.
for attempt in 1 2 3 4 5 6; do
  sleep 1
  click 0 -120
  wait_for 1 bash -c "[ \"\$(sqlite3 '$save' \"SELECT value FROM prefs WHERE key = 'KEY_DATE2'\")\" = 1 ]" && break
done
wait_for 15 game_saved || fail "the game scene's first frame saved no flags"
sleep 1
# The title's interstitial covers the game until the back key closes it.
xdotool key --window "$wid" Escape
sleep 0.5
# A few taps about the first views, the back key among them, at a player's pace.
for p in "-280 0" "0 -470" "280 0" "0 100" "-300 300"; do
  click $p
  sleep 0.4
done
xdotool key --window "$wid" Escape
sleep 0.6
click 0 -470
sleep 0.5
python3 "$here/close_window.py" "$wid" || fail "cannot ask the window to close"
wait_for 10 bash -c "! kill -0 $pid 2>/dev/null" || fail "still running 10 s after the close"
reap; status=$?
[ "$status" = 0 ] || fail "exit status $status after closing the window"

taps=$(grep -c '^tapat ' "$record")
backs=$(grep -c '# back key' "$record")
[ "$taps" -ge 8 ] || fail "only $taps taps recorded"
[ "$backs" -ge 1 ] || fail "the back key is not in the record"
grep -q '^expect store KEY_T1OPEN' "$record" || fail "no closing expectations of the store"
# The replay: every expectation holds, and its save ends as the session's did.
replay=$work/replay.db
"$tobira" script --save "$replay" "$record" >"$work/replay.txt" || { cat "$work/replay.txt"; fail "the replay failed"; }
session_rows=$(sqlite3 "$save" 'SELECT key, value FROM prefs ORDER BY key')
replay_rows=$(sqlite3 "$replay" 'SELECT key, value FROM prefs ORDER BY key')
[ "$session_rows" = "$replay_rows" ] || fail "the replay's store differs from the session's"
frames=$(awk '/^frames /{n += $2} END {print n}' "$record")
echo "passed: $taps taps ($backs by the back key) and $frames frames recorded; the replay: $(tail -n1 "$work/replay.txt"), the same store"
