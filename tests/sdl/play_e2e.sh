#!/usr/bin/env bash
# `tobira play` under a virtual display: the title's new-game tap, the game scene's first saved
# frame, then a window close and a SIGTERM that both leave the save whole.
# Usage: play_e2e.sh TOBIRA_BINARY [SOURCE_DIR]. Exit 77 (skipped) when something it needs is absent.
set -u
tobira=$1
src=${2:-$(cd "$(dirname "$0")/../.." && pwd)}
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "skipped: $*"; exit 77; }
[ -f "$src/content/scenes/TitleScene.json" ] || skip "no title scene yet (content/scenes/TitleScene.json)"
for tool in xvfb-run xdotool sqlite3 python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

if [ -z "${TOBIRA_E2E_INNER:-}" ]; then
  export TOBIRA_E2E_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$tobira" "$src"
fi

work=$(mktemp -d)
# A game that outlives a failed step would spin once the display is gone: TERM, then KILL.
trap 'kill "$pid" 2>/dev/null; sleep 1; kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
save=$work/save.db
log=$work/stderr.log
fail() { echo "FAIL: $*"; echo "--- tobira's standard error:"; cat "$log"; exit 1; }
key() { sqlite3 "$save" "SELECT value FROM prefs WHERE key = '$1'" 2>/dev/null; }
# wait_for SECONDS COMMAND...: polls every 0.2 s until the command succeeds.
wait_for() {
  local tries=$(($1 * 5)); shift
  for ((i = 0; i < tries; i++)); do "$@" && return 0; sleep 0.2; done
  return 1
}
started() { grep -q "first frame after" "$log"; }
date2_saved() { [ "$(key KEY_DATE2)" = 1 ]; }
game_saved() { [ -n "$(key KEY_T1OPEN)" ] && [ -n "$(key KEY_HAVEITEM1)" ]; }

# Runs 1 and 2 ask for the launch's timing, to know when the first frame is up.
export TOBIRA_LAUNCH_TIMES=1
# Run 1: new game, then close the window.
cd "$src" || exit 1
"$tobira" play --save "$save" 2>"$log" &
pid=$!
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
wait "$pid"; status=$?
[ "$status" = 0 ] || fail "exit status $status after closing the window"
[ "$(sqlite3 "$save" 'PRAGMA integrity_check')" = ok ] || fail "the save is damaged"
date2_saved && game_saved || fail "the save lost the first frames' keys"
keys=$(sqlite3 "$save" 'SELECT count(*) FROM prefs')

# Run 2: continue from that save, then SIGTERM.
: >"$log"
"$tobira" play --save "$save" 2>"$log" &
pid=$!
wait_for 20 started || fail "no first frame on the second start"
kill -TERM "$pid"
wait "$pid"; status=$?
[ "$status" = 0 ] || fail "exit status $status after SIGTERM"
[ "$(sqlite3 "$save" 'PRAGMA integrity_check')" = ok ] || fail "the save is damaged after SIGTERM"
date2_saved && game_saved || fail "the save lost keys after SIGTERM"
# Run 3: a normal launch prints nothing but the game's own warnings, one line each, once (here,
# without a sound card, at most that the game plays silently), with an empty DISPLAY's
# neighbours unset too; then a SIGTERM.
unset TOBIRA_LAUNCH_TIMES
: >"$log"
env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$tobira" play --save "$save" 2>"$log" &
pid=$!
xdotool search --sync --onlyvisible --name '^Tobira$' >/dev/null
sleep 2  # the sound device opens after the first frame
kill -TERM "$pid"
wait "$pid"; status=$?
[ "$status" = 0 ] || fail "exit status $status after SIGTERM on the quiet launch"
others=$(grep -v '^warning: ' "$log")
[ -z "$others" ] || fail "a normal launch printed more than warnings"
[ "$(sort "$log" | uniq -d)" = "" ] || fail "a warning was printed twice"
[ "$(wc -l <"$log")" -le 1 ] || fail "a normal launch printed more than the one warning"
quiet=$(cat "$log")
echo "passed: new game saved $keys keys; closing the window and SIGTERM both quit cleanly;" \
  "a normal launch printed: ${quiet:-nothing}"
