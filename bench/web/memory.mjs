// The page's renderer memory on a 390x844 phone at scale 3 in headless Chromium: a blank page, the
// title once every picture has loaded, and after a tour of the game's views (a new game, then the
// browser walkthrough's first taps, each view drawn whole). Reports each renderer process's
// resident and proportional set sizes (from /proc), the page's JS heap, the pictures it holds
// loaded and what asking the core which ones costs.
//
//   node bench/web/memory.mjs [--site DIR] [--taps N] [--cpu N]   (scripts/web --out DIR builds one)
// --cpu N: the CPU N times slower (Chromium's throttling), for what the asks cost on a phone.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { PHONE, launch, newGamePastTheAdvert, root, serve, settle } from "../../tests/web/phone.mjs";

const { values: opts } = parseArgs({
  options: {
    site: { type: "string", default: join(root, "build/web-site") },
    taps: { type: "string", default: "60" },
    cpu: { type: "string", default: "1" },
  },
});
const taps = Math.max(1, Number(opts.taps) || 60);

function kib(file, key) {
  try {
    const m = readFileSync(file, "utf8").match(new RegExp(`^${key}:\\s+(\\d+) kB`, "m"));
    return m ? Number(m[1]) : NaN;
  } catch {
    return NaN;
  }
}

// Every renderer of the browser, largest first: { pid, rss, pss } in MB.
async function renderers(browser) {
  const cdp = await browser.target().createCDPSession();
  const { processInfo } = await cdp.send("SystemInfo.getProcessInfo");
  await cdp.detach();
  return processInfo.filter((p) => p.type === "renderer").map((p) => ({
    pid: p.id,
    rss: kib(`/proc/${p.id}/status`, "VmRSS") / 1024,
    pss: kib(`/proc/${p.id}/smaps_rollup`, "Pss") / 1024,
  })).sort((a, b) => b.rss - a.rss);
}

async function report(browser, page, what) {
  await settle(3000); // let Chromium finish the pictures' documents and collect what it drops
  const list = await renderers(browser);
  const heap = (await page.metrics()).JSHeapUsedSize / 1e6;
  const held = await page.evaluate(() => (window.tobira && window.tobira.heldPictures ? window.tobira.heldPictures().length : 0));
  const near = await page.evaluate(() => (window.tobira && window.tobira.nearAsks ? window.tobira.nearAsks() : null));
  const shown = list.map((r) => `${r.rss.toFixed(0)} MB resident (${r.pss.toFixed(0)} MB proportional)`).join("; ");
  const asked = near && near.asks ? `; the core asked ${near.asks} times which pictures are near, ${(near.ms / near.asks).toFixed(0)} ms each, ${(near.most || 0).toFixed(0)} ms at most` : "";
  console.log(`${what}: page renderer ${shown || "none found"}; JS heap ${heap.toFixed(1)} MB; ${held} pictures held${asked}`);
}

// A scene script's taps and waits in the game scene, in order.
function planOf(file) {
  const steps = [];
  let inGame = false;
  readFileSync(file, "utf8").split("\n").forEach((text, i) => {
    const words = text.trim().split(/\s+/);
    if (words[0] === "expect" && words[1] === "scene") inGame = words[2] === "GameScene";
    if (!inGame) return;
    if (words[0] === "tap") steps.push({ kind: "tap", name: words[1], line: i + 1 });
    else if (words[0] === "wait") steps.push({ kind: "wait", seconds: Number(words[1]) });
  });
  return steps;
}

const drawnWhole = (page) => page.waitForFunction(() => window.tobira.drawnWhole(), { timeout: 20000, polling: 100 });

const { server, address } = await serve(opts.site);
const browser = await launch();
try {
  const page = await browser.newPage();
  await page.emulate(PHONE);
  const cpu = Number(opts.cpu) || 1;
  if (cpu > 1) {
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: cpu });
  }
  await page.goto("about:blank");
  await report(browser, page, "blank page");
  await page.goto(address, { waitUntil: "load" });
  await page.waitForFunction(() => window.tobira !== undefined, { timeout: 30000 });
  await page.waitForFunction(() => window.tobira.preloaded(), { timeout: 60000, polling: 500 });
  await report(browser, page, "title, every picture loaded");
  await newGamePastTheAdvert(page);
  // The game scene comes a few seconds after the start, behind its fade.
  await page.waitForFunction(() => window.tobira.objectCentre("Btn_Hud_Right") !== null, { timeout: 30000, polling: 200 });
  await settle(3000);
  // The walkthrough's first taps, played by touch on the page's own clock: a room's worth of
  // views, close-ups and back again.
  let seen = 0;
  for (const step of planOf(join(root, "tests/walkthrough/full_game.tscript"))) {
    if (seen >= taps) break;
    if (step.kind === "wait") {
      await settle(Math.max(100, step.seconds * 1000));
      continue;
    }
    if (step.kind !== "tap") continue;
    if ((await page.evaluate(() => window.tobira.adverts())) & 2) {
      const x = await page.evaluate(() => window.tobira.pictureCentre("ads/close.svg"));
      if (x) await page.touchscreen.tap(x.x, x.y);
      await settle(500);
    }
    const c = await page.evaluate((n) => window.tobira.objectCentre(n), step.name);
    if (!c) throw new Error(`the tour's tap ${step.name} (line ${step.line}): no such object is shown`);
    await page.touchscreen.tap(c.x, c.y);
    await settle(700);
    await drawnWhole(page);
    seen++;
  }
  const without = await page.evaluate(() => window.tobira.shownWithout ? window.tobira.shownWithout().length : 0);
  console.log(`frames shown without a picture on the tour: ${without}`);
  await report(browser, page, `after a tour of ${seen} taps`);
} finally {
  await browser.close();
  server.kill();
}
