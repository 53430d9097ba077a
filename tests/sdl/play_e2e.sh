#!/usr/bin/env bash
# `tobira play` under a virtual display: the title's new-game tap, the game scene's first saved
# frame, then a window close, a SIGTERM and a lost display that all leave the save whole.
# Usage: play_e2e.sh TOBIRA_BINARY [SOURCE_DIR]. Exit 77 (skipped) when something it needs is absent.
set -u
tobira=$1
src=${2:-$(cd "$(dirname "$0")/../.." && pwd)}
here=$(cd "$(dirname "$0")" && pwd)

[ -f "$src/content/scenes/TitleScene.json" ] || { echo "skipped: no title scene yet"; exit 77; }
. "$here/e2e_lib.sh"
date2_saved() { [ "$(key KEY_DATE2)" = 1 ]; }
game_saved() { [ -n "$(key KEY_T1OPEN)" ] && [ -n "$(key KEY_HAVEITEM1)" ]; }

# Runs 1, 2 and 4 ask for the launch's timing, to know when the first frame is up.
export TOBIRA_LAUNCH_TIMES=1
# Run 1: new game, then close the window.
launch --save "$save"
wait_for 20 started || fail "no first frame within 20 s"
echo "$(grep -o 'first frame after [0-9]* ms' "$log")"
wid=$(xdotool search --sync --onlyvisible --name '^Tobira$' | head -n1)
[ -n "$wid" ] || fail "no Tobira window"
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The new-game button sits at canvas (0, -120); the canvas is fitted into the window.
click_x=$((WIDTH / 2))
click_y=$(python3 -c "w, h = $WIDTH, $HEIGHT; s = min(w / 720, h / 1280); print(int(h / 2 + 120 * s))")
# The title fades in behind a tap-catching wall for 2.5 s; keep tapping until the start is saved.
for attempt in 1 2 3 4 5 6; do
  sleep 1
  xdotool mousemove --window "$wid" "$click_x" "$click_y" click 1
  wait_for 1 date2_saved && break
done
date2_saved || fail "the new-game tap saved no KEY_DATE2"
# The title loads the game scene 5 s after the tap; its first frame saves every flag.
wait_for 15 game_saved || fail "the game scene's first frame saved no flags"
python3 "$here/close_window.py" "$wid" || fail "cannot ask the window to close"
wait_for 10 bash -c "! kill -0 $pid 2>/dev/null" || fail "still running 10 s after the close"
reap; status=$?
[ "$status" = 0 ] || fail "exit status $status after closing the window"
[ "$(sqlite3 "$save" 'PRAGMA integrity_check')" = ok ] || fail "the save is damaged"
date2_saved && game_saved || fail "the save lost the first frames' keys"
keys=$(sqlite3 "$save" 'SELECT count(*) FROM prefs')

# Run 2: continue from that save, then SIGTERM.
: >"$log"
launch --save "$save"
wait_for 20 started || fail "no first frame on the second start"
kill -TERM "$pid"
reap; status=$?
[ "$status" = 0 ] || fail "exit status $status after SIGTERM"
[ "$(sqlite3 "$save" 'PRAGMA integrity_check')" = ok ] || fail "the save is damaged after SIGTERM"
date2_saved && game_saved || fail "the save lost keys after SIGTERM"
# Run 3: a normal launch prints nothing but the game's own warnings, one line each, once (here,
# without a sound card, at most that the game plays silently), with an empty DISPLAY's
# neighbours unset too; then a SIGTERM.
unset TOBIRA_LAUNCH_TIMES
: >"$log"
launch_env=(-u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR)
launch --save "$save"
launch_env=()
xdotool search --sync --onlyvisible --name '^Tobira$' >/dev/null
sleep 2  # the sound device opens after the first frame
kill -TERM "$pid"
reap; status=$?
[ "$status" = 0 ] || fail "exit status $status after SIGTERM on the quiet launch"
others=$(grep -v '^warning: ' "$log")
[ -z "$others" ] || fail "a normal launch printed more than warnings"
[ "$(sort "$log" | uniq -d)" = "" ] || fail "a warning was printed twice"
[ "$(wc -l <"$log")" -le 1 ] || fail "a normal launch printed more than the one warning"
quiet=$(cat "$log")

# Run 4: the display goes away under the game (its X server killed, as when the session ends): it
# leaves within seconds with its save whole, instead of running on without a window.
export TOBIRA_LAUNCH_TIMES=1
: >"$log"
launch --save "$save"
wait_for 20 started || fail "no first frame before the display goes"
kill -KILL "$xvfb"
wait "$xvfb" 2>/dev/null
xvfb=
wait_for 5 bash -c "! kill -0 $pid 2>/dev/null" || fail "still running 5 s after the display went"
reap; status=$?
[ "$status" = 0 ] || fail "exit status $status after the display went"
grep -q "the display is gone" "$log" || fail "the game did not say that the display went"
[ "$(sqlite3 "$save" 'PRAGMA integrity_check')" = ok ] || fail "the save is damaged after the display went"
date2_saved && game_saved || fail "the save lost keys after the display went"

echo "passed: new game saved $keys keys; closing the window, SIGTERM and losing the display all" \
  "quit cleanly; a normal launch printed: ${quiet:-nothing}"
