// The page standing still in headless Chromium as a phone: the renderer's main thread busy share
// (and the CPU of all Chromium's processes together) on the idle title and in an idle game view,
// over a window of real time after the page settled.
//
//   node bench/web/idle.mjs [--site DIR] [--seconds N]     (scripts/web --out DIR builds one)
import { readFileSync, readdirSync } from "node:fs";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { PHONE, countFrames, launch, newGamePastTheAdvert, root, serve, settle } from "../../tests/web/phone.mjs";

const { values: opts } = parseArgs({
  options: {
    site: { type: "string", default: join(root, "build/web-site") },
    seconds: { type: "string", default: "10" },
  },
});
const seconds = Math.max(1, Number(opts.seconds) || 10);
const TICKS = 100; // clock ticks a second in /proc

// CPU seconds of a process and all its descendants.
function treeCpu(pid) {
  const children = new Map();
  let total = 0;
  for (const p of readdirSync("/proc").filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = readFileSync(`/proc/${p}/stat`, "utf8");
      const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const parent = Number(f[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push({ pid: Number(p), cpu: (Number(f[11]) + Number(f[12])) / TICKS });
    } catch {}
  }
  const walk = (p) => {
    for (const c of children.get(p) || []) {
      total += c.cpu;
      walk(c.pid);
    }
  };
  walk(pid);
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    total += (Number(f[11]) + Number(f[12])) / TICKS;
  } catch {}
  return total;
}

async function measure(page, browser, what) {
  // Chromium finishes each picture's document some seconds after it loaded: wait that out.
  await settle(12000);
  const runs = [];
  for (let i = 0; i < 3; i++) runs.push(await span(page, browser));
  const mid = (k) => [...runs].sort((a, b) => a[k] - b[k])[1][k];
  const pending = await page.evaluate(() => ({ ...window.tobira.pending(), frames: window.__framesPending() }));
  console.log(`${what}: main thread ${mid("busy").toFixed(2)} % busy (median of ` +
    `${runs.map((r) => r.busy.toFixed(2)).join(", ")}; script ${mid("script").toFixed(2)} %), ` +
    `all Chromium processes ${mid("all").toFixed(1)} % of a core, windows of ${seconds} s; ` +
    `frame callbacks pending: ${pending.frames}, timer: ${pending.timer}`);
}

// One window of real time: the busy shares over it.
async function span(page, browser) {
  const t0 = performance.now();
  const m0 = await page.metrics();
  const c0 = treeCpu(browser.process().pid);
  await settle(seconds * 1000);
  const m1 = await page.metrics();
  const c1 = treeCpu(browser.process().pid);
  const wall = (performance.now() - t0) / 1000;
  return {
    busy: (100 * (m1.TaskDuration - m0.TaskDuration)) / wall,
    script: (100 * (m1.ScriptDuration - m0.ScriptDuration)) / wall,
    all: (100 * (c1 - c0)) / wall,
  };
}

const { server, address } = await serve(opts.site);
const browser = await launch();
try {
  const page = await browser.newPage();
  await page.emulate(PHONE);
  await page.evaluateOnNewDocument(`(${countFrames})()`);
  await page.evaluateOnNewDocument(() => {
    window.__audioContexts = [];
    const Base = window.AudioContext;
    window.AudioContext = class extends Base {
      constructor(...args) {
        super(...args);
        window.__audioContexts.push(this);
      }
    };
  });
  await page.goto(address, { waitUntil: "load" });
  await page.waitForFunction(() => window.tobira !== undefined, { timeout: 30000 });
  // The offline copy and the later pictures are a first visit's work, not the idle page's.
  await page.waitForFunction(() => window.tobira.preloaded(), { timeout: 60000, polling: 500 });
  await measure(page, browser, "idle title");
  // Into the game: a new game (the wall takes a second tap), the advert closed, the first view.
  await newGamePastTheAdvert(page);
  await measure(page, browser, "idle game view");
  // The music's own share: Web Audio posts its work to the main thread while a context runs.
  await page.evaluate(() => Promise.all(window.__audioContexts.map((c) => c.suspend())));
  await measure(page, browser, "idle game view, sound suspended");
} finally {
  await browser.close();
  server.kill();
}
