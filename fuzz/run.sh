#!/usr/bin/env bash
# Runs one fuzzer for a bounded time from the project's own files; fails on any crash, leak, hang
# over 10 s or memory beyond 2 GB, keeping the input that did it in fuzz-artifacts/.
# fuzz/run.sh FUZZER SECONDS EXTENSION SEED_DIR...   (FUZZ_FLAGS adds libFuzzer flags, FUZZ_SEED picks
# the random seed)
set -euo pipefail
fuzzer=$1 seconds=$2 ext=$3
shift 3
name=$(basename "$fuzzer")
work=$(mktemp -d "${TMPDIR:-/tmp}/tobira-$name-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/seeds"
n=0
while IFS= read -r -d '' f; do
  n=$((n + 1))
  cp "$f" "$work/seeds/$n.$ext"
done < <(find "$@" -name "*.$ext" -type f -print0 | LC_ALL=C sort -z)
artifacts="$(dirname "$fuzzer")/fuzz-artifacts"
mkdir -p "$artifacts"
# New inputs go to the first folder, a scratch one: the seeds stay as they are.
status=0
# One seed by default and the seeds numbered in sorted order (find lists files in the file
# system's order), so that runs explore much the same inputs; they still differ by machine (speed,
# addresses the comparisons see), so the artifact is what reproduces. FUZZ_SEED=N explores elsewhere.
"$fuzzer" -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/$name-" ${FUZZ_FLAGS:-} "$work/corpus" "$work/seeds" >"$work/log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 80 "$work/log"
  echo "$name: failed (status $status) from $n seeds; reproduce with: $fuzzer $artifacts/$name-<file>" >&2
  exit 1
fi
runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$work/log")
echo "$name: $runs from $n seeds, no crash, leak or hang"
