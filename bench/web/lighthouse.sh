#!/usr/bin/env bash
# Lighthouse (npm, pinned by the lockfile) against the system Chromium on a built site: mobile,
# simulated Slow 4G and a 4x slower CPU (its defaults). Prints the four category scores and the
# main timings; the full report goes to build/lighthouse.json. Not part of the tests.
#   bench/web/lighthouse.sh [SITE_DIR]     (scripts/web --out DIR builds one)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
site=${1:-$root/build/web-site}
chromium=$(command -v chromium) || { echo "lighthouse.sh: chromium is not installed"; exit 1; }
[ -x "$root/node_modules/.bin/lighthouse" ] || (cd "$root" && npm ci --no-audit --no-fund --ignore-scripts)
log=$(mktemp)
python3 "$root/web/tools/serve.py" "$site" --port 0 >"$log" &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 50); do grep -q http "$log" && break; sleep 0.1; done
address=$(grep -o 'http://127.0.0.1:[0-9]*/' "$log")
mkdir -p "$root/build"
out=$root/build/lighthouse.json
CHROME_PATH=$chromium "$root/node_modules/.bin/lighthouse" "$address" --quiet --output=json --output-path="$out" \
  --chrome-flags="--headless=new --no-sandbox --disable-background-networking --no-first-run --mute-audio --host-resolver-rules='MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'"
node -e '
const r = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
const c = r.categories, a = r.audits;
const s = (k) => (c[k] ? c[k].score : NaN).toFixed(2);
console.log(`lighthouse ${r.lighthouseVersion}: performance ${s("performance")}, accessibility ${s("accessibility")}, ` +
  `best practices ${s("best-practices")}, SEO ${s("seo")}`);
for (const k of ["first-contentful-paint", "largest-contentful-paint", "speed-index", "total-blocking-time", "cumulative-layout-shift"])
  console.log(`  ${a[k].title}: ${a[k].displayValue}`);
for (const k of Object.keys(c)) for (const ref of c[k].auditRefs)
  if (ref.weight > 0 && a[ref.id].score !== null && a[ref.id].score < 1) console.log(`  (${k}) ${a[ref.id].title}: ${a[ref.id].score}`);
' "$out"
