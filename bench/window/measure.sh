#!/usr/bin/env bash
# The window's figures under a virtual display: the first title frame after launch (from the exec
# to the frame presented), the CPU of an idle window on the title and in the game over 10 s, and
# the walkthrough tour (every drawn frame's cost, a visit to every view, peak memory) at 720x1280
# and 1080x1920. The machine is shared and noisy: every figure is taken RUNS times and printed as
# a range.
# Usage: bench/window/measure.sh [BUILD_DIR (build/release)] [RUNS (3)] [--no-tour]
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build/release}
runs=${2:-3}
tour=1
[ "${3:-}" = "--no-tour" ] && tour=0
for tool in xvfb-run xdotool python3; do
  command -v "$tool" >/dev/null || { echo "measure.sh: $tool is not installed"; exit 2; }
done
if [ -z "${TOBIRA_MEASURE_INNER:-}" ]; then
  export TOBIRA_MEASURE_INNER=1
  exec xvfb-run -a -s "-screen 0 1200x2000x24" "$0" "$build" "$runs" "${3:-}"
fi

cd "$src" || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# cpu PID SECONDS: percent of one core the process used over that many seconds.
cpu() {
  local t0 s0 t1 s1
  t0=$(ticks "$1"); s0=$(date +%s.%N)
  sleep "$2"
  t1=$(ticks "$1"); s1=$(date +%s.%N)
  python3 -c "print(f'{($t1 - $t0) / $(getconf CLK_TCK) / ($s1 - $s0) * 100:.2f}')"
}
range() { python3 -c "import sys; v = [float(x) for x in sys.argv[1:]]; print(f'{min(v):g}-{max(v):g}' if v else '-')" "$@"; }

# Each line the game prints, prefixed with the wall-clock time it arrived.
stamp() { while IFS= read -r line; do printf '%s %s\n' "$EPOCHREALTIME" "$line"; done; }

first=() inside=() title=() game=() rss=()
for ((run = 1; run <= runs; run++)); do
  rm -f "$work"/save.db*
  # Launch is taken at the exec, so the figure holds what the process cannot see of itself:
  # loading and linking its libraries before any of its own code runs.
  (echo "$EPOCHREALTIME" >"$work/exec"; TOBIRA_LAUNCH_TIMES=1 exec "$build/tobira" play --save "$work/save.db") 2> >(stamp >"$work/log") &
  pid=$!
  for _ in $(seq 1000); do grep -q "first frame after" "$work/log" && break; sleep 0.01; done
  line=$(grep -m1 "first frame after" "$work/log")
  first+=("$(python3 -c "print(round(($(cut -d' ' -f1 <<<"$line") - $(cat "$work/exec")) * 1000))")")
  inside+=("$(grep -o 'first frame after [0-9]*' <<<"$line" | grep -o '[0-9]*$')")
  sleep 4  # the title's opening is over
  title+=("$(cpu "$pid" 10)")
  wid=$(xdotool search --onlyvisible --name '^Tobira$' | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  # The new-game button at canvas (0, -120), the canvas fitted into the window.
  y=$(python3 -c "w, h = $WIDTH, $HEIGHT; s = min(w / 720, h / 1280); print(int(h / 2 + 120 * s))")
  xdotool mousemove --window "$wid" $((WIDTH / 2)) "$y" click 1
  sleep 9  # the game scene loads 5 s after the tap, then its opening fade
  game+=("$(cpu "$pid" 10)")
  rss+=("$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")")
  kill -TERM "$pid"; wait "$pid"
done
echo "first title frame after launch (ms):   $(range "${first[@]}") (from the exec; $(range "${inside[@]}") as the game counts, from its statics)"
echo "idle CPU, title (% of a core, 10 s):   $(range "${title[@]}")"
echo "idle CPU, game view (% of a core):     $(range "${game[@]}")"
echo "peak RSS after title and first view (MB): $(range "${rss[@]}")"
[ "$tour" = 1 ] || exit 0
[ -x "$build/window_tour" ] || { echo "no $build/window_tour: build with TOBIRA_BENCH on"; exit 2; }
for size in 720x1280 1080x1920; do
  for ((run = 1; run <= runs; run++)); do
    echo "--- tour $size, run $run"
    "$build/window_tour" --size "$size" 2>/dev/null
  done
done
