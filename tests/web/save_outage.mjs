// The web game in headless Chromium while localStorage refuses every write for 3 s (setItem
// throws QuotaExceededError, as a full quota does): the new game started meanwhile is kept, the
// player is told on the canvas while it cannot be saved and once when it is, and storage ends
// with the new game in it.
//
//   node save_outage.mjs --site DIR [--shots DIR]
//
// Exit 0 when every step held, 1 with the failed step named, 77 when no browser is installed.
import { spawn, execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import puppeteer from "puppeteer-core";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const { values: opts } = parseArgs({
  options: { site: { type: "string" }, shots: { type: "string", default: join(root, "build/web-test") } },
});
if (!opts.site) {
  console.error("save_outage.mjs: --site DIR is required (the built web game)");
  process.exit(2);
}
const STEP_MS = 15000;

function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  return null;
}

function startServer(site) {
  return new Promise((resolveStart, reject) => {
    const server = spawn("python3", [join(root, "web/tools/serve.py"), site, "--port", "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    let out = "";
    server.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolveStart({ server, address: m[0] });
    });
    server.on("exit", (code) => reject(new Error(`the server ended (${code}) before it served`)));
  });
}

// The page as a phone, with a switch that makes setItem throw as a full quota does, remembering
// what it refused. Page errors and console errors go into `run.problems`, warnings into
// `run.warnings`, each under the step then running.
async function openPhone(browser, address, run) {
  const page = await browser.newPage();
  page.setDefaultTimeout(STEP_MS);
  page.on("pageerror", (e) => run.problems.push(`${run.where}: page error: ${e.message}`));
  page.on("console", (m) => {
    if (m.type() === "error") run.problems.push(`${run.where}: console error: ${m.text()}`);
    if (m.type() === "warn") run.warnings.push(m.text());
  });
  await page.emulate({
    userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36",
    viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
  });
  // Before any of the page's scripts.
  await page.evaluateOnNewDocument(() => {
    const real = Storage.prototype.setItem;
    window.refusing = false;
    Storage.prototype.setItem = function (key, value) {
      if (window.refusing) {
        window.refused = (window.refused || 0) + 1;
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      }
      return real.call(this, key, value);
    };
  });
  await page.goto(address);
  await page.waitForFunction(() => window.tobira !== undefined, { timeout: 20000 });
  return page;
}

const saved = (page) => page.evaluate(() => localStorage.getItem("tobira.save"));

// A new game started from the title while storage refuses; returns the save as it was before.
async function newGameWhileRefusing(page, run) {
  run.where = "the title";
  // The title's buttons take taps once its fade has gone (2.6 s of game time).
  await new Promise((r) => setTimeout(r, 3000));
  const before = await saved(page);
  if (before && before.includes('"KEY_DATE2":1')) throw new Error(`${run.where}: a new game is saved already`);
  await page.evaluate(() => (window.refusing = true));
  const c = await page.evaluate(() => window.tobira.objectCentre("Btn_Title_NewGame"));
  if (!c) throw new Error(`${run.where}: the new-game button is not shown`);
  await page.touchscreen.tap(c.x, c.y);
  return before;
}

// The player is told while storage refuses, and storage keeps what it had.
async function toldWhileRefused(page, run, before) {
  run.where = "storage refusing";
  await page.waitForFunction(() => window.tobira.saveNotice().startsWith("Can't save"), { timeout: STEP_MS });
  const refusedFrom = Date.now();
  const shot = await page.screenshot({ type: "png" });
  writeFileSync(join(opts.shots, "save-notice.png"), shot);
  await new Promise((r) => setTimeout(r, 3000));
  const still = await page.evaluate(() => ({ notice: window.tobira.saveNotice(), refused: window.refused || 0 }));
  if (!still.notice.startsWith("Can't save")) throw new Error(`${run.where}: the notice went: "${still.notice}"`);
  if ((await saved(page)) !== before) throw new Error(`${run.where}: storage changed while setItem threw`);
  return { refused: still.refused, refusedFrom };
}

// Storage takes writes again: the new game is saved, the all-clear shown once and then gone.
async function savedOnceBack(page, run, refusal) {
  run.where = "storage back";
  await page.evaluate(() => (window.refusing = false));
  const refusedFor = (Date.now() - refusal.refusedFrom) / 1000;
  const backAt = Date.now();
  await page.waitForFunction(() => window.tobira.saveNotice().startsWith("Saved again"), { timeout: STEP_MS });
  const savedIn = (Date.now() - backAt) / 1000;
  const after = await saved(page);
  if (!after || !after.includes('"KEY_DATE2":1')) throw new Error(`${run.where}: the new game is not in storage: ${after}`);
  await page.waitForFunction(() => window.tobira.saveNotice() === "", { timeout: STEP_MS });
  const told = run.warnings.filter((w) => w.includes('localStorage["tobira.save"]'));
  if (told.length !== 2) throw new Error(`${run.where}: expected two warnings about the save, got: ${told.join(" | ")}`);
  return { refusedFor, savedIn };
}

async function main() {
  const executablePath = chromiumPath();
  if (!executablePath) {
    console.log("skipped: chromium is not installed");
    return 77;
  }
  mkdirSync(opts.shots, { recursive: true });
  const { server, address } = await startServer(resolve(opts.site));
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    args: ["--no-sandbox", "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
      "--disable-background-networking", "--no-first-run", "--mute-audio", "--disable-gpu"],
  });
  const run = { where: "start", warnings: [], problems: [] };
  try {
    const page = await openPhone(browser, address, run);
    const before = await newGameWhileRefusing(page, run);
    const refusal = await toldWhileRefused(page, run, before);
    const { refusedFor, savedIn } = await savedOnceBack(page, run, refusal);
    if (run.problems.length) throw new Error(run.problems.join("\n"));
    console.log(`setItem refused ${refusal.refused} writes over ${refusedFor.toFixed(1)} s, the notice shown; ` +
      `saved ${savedIn.toFixed(1)} s after storage took writes again, the all-clear shown once`);
    return 0;
  } catch (e) {
    console.log(`FAIL: ${e.message}`);
    return 1;
  } finally {
    await browser.close();
    server.kill();
  }
}

process.exit(await main());
