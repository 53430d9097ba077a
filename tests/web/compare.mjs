// The same moments of the game as three engines drew them: the title, the first view and the
// ending. Each picture's game canvas is cut out, brought to one small grid of mean colours and
// compared with the others'; engines differ only in anti-aliasing at edges, which the grid
// averages away, so a cell far off means something drawn differently (or not at all).
//
//   node compare.mjs --shots DIR     reads DIR/ENGINE/NAME.png and NAME.json from walkthrough.mjs
//
// Exit 0 when every pair agrees within the tolerance, 1 naming the three files of a moment that
// does not.
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { decodePng } from "./png.mjs";

const ENGINES = ["chromium", "firefox", "webkit"];
const MOMENTS = ["title", "first-view", "ending"];
const GRID_W = 36; // cells across the 720 x 1280 canvas: 20 x 20 canvas units each
const GRID_H = 64;
// A cell differs when a channel's mean is off by more than CELL_LEVEL (of 255); a picture
// differs when more than SHARE of its cells do, or its mean difference passes MEAN_LEVEL.
const CELL_LEVEL = 24;
const SHARE = 0.02;
const MEAN_LEVEL = 4;

// The canvas part of a screenshot as GRID_W x GRID_H mean RGB values.
export function gridOf(png, frame) {
  const out = new Float64Array(GRID_W * GRID_H * 3);
  const counts = new Float64Array(GRID_W * GRID_H);
  const x0 = frame.x * frame.scale, y0 = frame.y * frame.scale;
  const w = frame.width * frame.scale, h = frame.height * frame.scale;
  const xs = Math.max(0, Math.floor(x0)), xe = Math.min(png.width, Math.ceil(x0 + w));
  const ys = Math.max(0, Math.floor(y0)), ye = Math.min(png.height, Math.ceil(y0 + h));
  for (let y = ys; y < ye; y++) {
    const gy = Math.min(GRID_H - 1, Math.floor(((y + 0.5 - y0) / h) * GRID_H));
    if (gy < 0) continue;
    for (let x = xs; x < xe; x++) {
      const gx = Math.min(GRID_W - 1, Math.floor(((x + 0.5 - x0) / w) * GRID_W));
      if (gx < 0) continue;
      const i = (y * png.width + x) * png.channels;
      const c = gy * GRID_W + gx;
      for (let k = 0; k < 3; k++) out[c * 3 + k] += png.data[i + (png.channels >= 3 ? k : 0)];
      counts[c]++;
    }
  }
  for (let c = 0; c < counts.length; c++) for (let k = 0; k < 3; k++) out[c * 3 + k] /= counts[c] || 1;
  return out;
}

export function difference(a, b) {
  let sum = 0, off = 0;
  for (let c = 0; c < GRID_W * GRID_H; c++) {
    let worst = 0;
    for (let k = 0; k < 3; k++) {
      const d = Math.abs(a[c * 3 + k] - b[c * 3 + k]);
      sum += d;
      worst = Math.max(worst, d);
    }
    if (worst > CELL_LEVEL) off++;
  }
  return { mean: sum / (GRID_W * GRID_H * 3), share: off / (GRID_W * GRID_H) };
}

function main() {
  const { values: opts } = parseArgs({ options: { shots: { type: "string" } } });
  if (!opts.shots) {
    console.error("compare.mjs: --shots DIR is required");
    return 2;
  }
  const failures = [];
  for (const moment of MOMENTS) {
    const files = ENGINES.map((e) => join(opts.shots, e, `${moment}.png`));
    const missing = files.filter((f) => !existsSync(f) || !existsSync(f.replace(/\.png$/, ".json")));
    if (missing.length) {
      failures.push(`${moment}: no picture from ${missing.join(", ")} (did that engine's walkthrough run?)`);
      continue;
    }
    const grids = files.map((f) => gridOf(decodePng(readFileSync(f)), JSON.parse(readFileSync(f.replace(/\.png$/, ".json"), "utf8"))));
    const pairs = [];
    let bad = false;
    for (let i = 0; i < 3; i++) {
      for (let j = i + 1; j < 3; j++) {
        const d = difference(grids[i], grids[j]);
        pairs.push(`${ENGINES[i]}/${ENGINES[j]} mean ${d.mean.toFixed(2)}, ${(d.share * 100).toFixed(1)}% cells off`);
        if (d.mean > MEAN_LEVEL || d.share > SHARE) bad = true;
      }
    }
    console.log(`${moment}: ${pairs.join("; ")}`);
    if (bad) failures.push(`${moment}: the engines drew it differently (${pairs.join("; ")}): ${files.join(" ")}`);
  }
  for (const f of failures) console.log(`FAIL ${f}`);
  if (!failures.length) console.log("the three engines drew the title, the first view and the ending alike");
  return failures.length ? 1 : 0;
}

if (import.meta.url === `file://${process.argv[1]}`) process.exit(main());
