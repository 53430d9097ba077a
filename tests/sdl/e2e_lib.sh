# The window's end-to-end tests' shared set-up, sourced: a virtual display of the test's own, the
# game run under a time limit and stopped for sure, polling waits, the save's keys.
# Before sourcing: tobira (the binary) and src (the source tree). Sets work, save and log, and on
# exit stops the game, the display and removes the work folder.

skip() { echo "skipped: $*"; exit 77; }
for tool in Xvfb xdotool sqlite3 python3 timeout; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d)
save=$work/save.db log=$work/stderr.log
pid= xvfb=
: >"$log"

fail() { echo "FAIL: $*"; echo "--- tobira's standard error:"; cat "$log"; exit 1; }
key() { sqlite3 "$save" "SELECT value FROM prefs WHERE key = '$1'" 2>/dev/null; }
# wait_for SECONDS COMMAND...: polls every 0.2 s until the command succeeds.
wait_for() {
  local tries=$(($1 * 5)); shift
  for ((i = 0; i < tries; i++)); do "$@" && return 0; sleep 0.2; done
  return 1
}
started() { grep -q "first frame after" "$log"; }
running() { [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; }

# launch ARG...: `tobira play ARG...` in the background ($pid), its standard error in $log, with
# `env "${launch_env[@]}"` before it. Under `timeout`, so that a game the test lost hold of cannot
# outlive it by more than a minute and a half.
launch_env=()
launch() {
  timeout -k 5 90 env "${launch_env[@]}" "$tobira" play "$@" 2>"$log" &
  pid=$!
}
# The game's exit status once it is gone; the game is no longer the test's to stop.
reap() {
  wait "$pid"; local status=$?
  pid=
  return $status
}
# A game left running is asked to stop, then killed: one that lost its display must not spin on.
stop_game() {
  running || return 0
  kill -TERM "$pid" 2>/dev/null
  # `timeout` leads a process group of its own: the kill reaches the game under it too.
  wait_for 3 bash -c "! kill -0 $pid 2>/dev/null" || kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid"
  wait "$pid" 2>/dev/null
  pid=
}
stop_display() {
  [ -n "$xvfb" ] || return 0
  kill -TERM "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  xvfb=
}
trap 'stop_game; stop_display; rm -rf "$work"' EXIT

# A display of the test's own on a free number, so a test can take it away.
start_display() {
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  wait_for 10 test -s "$work/display" || { cat "$work/xvfb.log" >>"$log"; fail "Xvfb did not start"; }
  export DISPLAY=":$(head -n1 "$work/display")"
}
start_display
cd "$src" || exit 1
