// The web game in headless Chromium as a phone (390x844 at 3x, touch): the walkthrough script's
// taps and waits played by real touches at the objects' centres, from the title to the ending,
// with a reload in the middle that continues from the save and an offline start at the end.
//
//   node walkthrough.mjs --site DIR [--script FILE] [--shots DIR] [--frames-per-tick N]
//
// The page runs on the test clock: game time passes only in the script's waits, as 1/60 s frames,
// so the touches land on the same frames whatever the machine's speed.
//
// Exit 0 when every step held, 1 with the failed step named, 77 when no browser is installed.
import { spawn, execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import puppeteer from "puppeteer-core";
import { colourSpread, decodePng } from "./png.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const { values: opts } = parseArgs({
  options: {
    site: { type: "string" },
    script: { type: "string", default: join(root, "tests/walkthrough/full_game.tscript") },
    shots: { type: "string", default: join(root, "build/web-test") },
    "frames-per-tick": { type: "string", default: "30" },
  },
});
if (!opts.site) {
  console.error("walkthrough.mjs: --site DIR is required (the built web game)");
  process.exit(2);
}
const FRAMES_PER_TICK = Number(opts["frames-per-tick"]);
const STEP_MS = 10000; // no single step may take longer
const TOTAL_MS = 150000;

function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  return null;
}

// The script's taps and waits, with the lines they came from. Expectations are the native
// runner's; here "expect view MAE" only marks where a reload loses nothing.
export function planOf(file) {
  const steps = [];
  readFileSync(file, "utf8").split("\n").forEach((text, i) => {
    const line = i + 1;
    const words = text.trim().split(/\s+/);
    if (words[0] === "tap") steps.push({ kind: "tap", name: words[1], line });
    else if (words[0] === "wait") steps.push({ kind: "wait", seconds: Number(words[1]), line });
    else if (words[0] === "frames") steps.push({ kind: "wait", seconds: Number(words[1]) / 60, line });
    else if (words[0] === "expect" && words[1] === "view" && words[2] === "MAE") steps.push({ kind: "home", line });
    else if (words[0] === "tapat" || words[0] === "call" || words[0] === "set" || words[0] === "store") {
      throw new Error(`${file}:${line}: ${words[0]} cannot be played by touch`);
    }
  });
  return steps;
}

class StepError extends Error {}

async function within(ms, what, promise) {
  let timer;
  try {
    return await Promise.race([
      promise,
      new Promise((_, reject) => {
        timer = setTimeout(() => reject(new StepError(`${what}: no answer within ${ms / 1000} s`)), ms);
      }),
    ]);
  } finally {
    clearTimeout(timer);
  }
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

async function main() {
  const executablePath = chromiumPath();
  if (!executablePath) {
    console.log("skipped: chromium is not installed");
    return 77;
  }
  const plan = planOf(opts.script);
  const taps = plan.filter((s) => s.kind === "tap").length;
  // The reload comes where the player stands at the front wall, nearest the middle.
  const homes = plan.map((s, i) => (s.kind === "home" ? i : -1)).filter((i) => i >= 0);
  let tapsBefore = 0;
  const tapIndex = plan.map((s) => (s.kind === "tap" ? tapsBefore++ : tapsBefore));
  const reloadAt = homes.reduce((best, i) =>
    Math.abs(tapIndex[i] - taps / 2) < Math.abs(tapIndex[best] - taps / 2) ? i : best, homes[0]);
  mkdirSync(opts.shots, { recursive: true });

  const { server, address } = await startServer(resolve(opts.site));
  let serverUp = true;
  const browser = await puppeteer.launch({
    executablePath,
    headless: true,
    args: [
      "--no-sandbox",
      "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
      "--disable-background-networking",
      "--no-first-run",
      "--mute-audio",
      "--disable-gpu",
    ],
  });
  const problems = [];
  let where = "start";
  try {
    const page = await browser.newPage();
    page.setDefaultTimeout(STEP_MS);
    page.on("pageerror", (e) => problems.push(`${where}: page error: ${e.message}`));
    page.on("console", (m) => {
      // The page warns, under its own name, of a picture or sound it cannot use.
      if (m.type() === "error") problems.push(`${where}: console error: ${m.text()}`);
      else if (m.type() === "warn" && m.text().startsWith("tobira:")) problems.push(`${where}: ${m.text()}`);
    });
    page.on("requestfailed", (r) => {
      if (serverUp) problems.push(`${where}: request failed: ${r.url()} ${r.failure()?.errorText}`);
    });
    await page.emulate({
      userAgent:
        "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36",
      viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    });
    const url = `${address}?testclock=${FRAMES_PER_TICK}`;

    const started = async (what) => {
      await within(20000, what, page.waitForFunction(() => window.tobira !== undefined, { timeout: 20000 }));
    };
    const gameWait = (seconds) =>
      within(STEP_MS + seconds * 1000, `${where}: wait ${seconds}`, page.evaluate((s) => window.tobira.afterGameTime(s), seconds));
    const touch = async (x, y) => within(STEP_MS, `${where}: touch`, page.touchscreen.tap(x, y));
    const closeInterstitial = async () => {
      const c = await page.evaluate(() => window.tobira.pictureCentre("ads/close.svg"));
      if (!c) throw new StepError(`${where}: an interstitial is open but its close button is not drawn`);
      await touch(c.x, c.y);
      await within(STEP_MS, `${where}: closing the interstitial`,
        page.waitForFunction(() => (window.tobira.adverts() & 2) === 0, { timeout: STEP_MS }));
    };
    const tap = async (name) => {
      const c = await page.evaluate((n) => window.tobira.objectCentre(n), name);
      if (!c) throw new StepError(`${where}: tap ${name}: no such object is shown`);
      await touch(c.x, c.y);
    };
    const pressBack = async (how) => {
      const before = await page.evaluate(() => window.tobira.backPresses());
      if (how === "history") await page.evaluate(() => history.back());
      else await within(STEP_MS, `${where}: ${how}`, page.keyboard.press(how));
      await within(STEP_MS, `${where}: back by ${how}`,
        page.waitForFunction((n) => window.tobira.backPresses() > n, { timeout: STEP_MS }, before));
    };
    const shot = async (name) => {
      await within(STEP_MS, `${where}: pictures for ${name}`,
        page.waitForFunction(() => window.tobira.drawnWhole(), { timeout: STEP_MS, polling: "raf" }));
      const png = await within(STEP_MS, `${where}: screenshot ${name}`, page.screenshot({ type: "png" }));
      const file = join(opts.shots, `${name}.png`);
      writeFileSync(file, png);
      const img = decodePng(Buffer.from(png));
      const spread = colourSpread(img);
      if (img.width !== 390 * 3 || spread.colours < 8 || spread.topShare > 0.9) {
        throw new StepError(`${where}: screenshot ${name} looks blank (${img.width}x${img.height}, ` +
          `${spread.colours} colours, ${Math.round(spread.topShare * 100)}% one colour): ${file}`);
      }
      console.log(`screenshot ${file}: ${spread.colours} colours`);
    };

    const t0 = Date.now();
    await within(30000, "first visit", page.goto(url, { waitUntil: "load" }));
    await started("first visit: the title");
    let firstViewShot = false;
    let storeTab = null;
    let storeOpened = false;
    let backTaps = 0;
    let otherBacks = 0;
    let endingShot = false;
    let tapped = 0;
    for (let i = 0; i < plan.length; i++) {
      const step = plan[i];
      where = `${opts.script}:${step.line}`;
      if (Date.now() - t0 > TOTAL_MS) throw new StepError(`${where}: the walkthrough took over ${TOTAL_MS / 1000} s`);
      if (step.kind === "tap") {
        if (tapped === 0) await shot("title");
        if (!endingShot && step.name.startsWith("Btn_End_")) {
          endingShot = true;
          await shot("ending");
        }
        if (step.name === "Btn_End_Review") {
          // The store page opens in a tab of its own, once the next frame has run the tap.
          storeTab = browser.waitForTarget((t) => t.url().startsWith("https://play.google.com/"), { timeout: STEP_MS });
        }
        if (step.name === "Btn_Hud_Back" && backTaps++ % 4 === 3) {
          // Every fourth back button is pressed the other ways: the browser's back, Escape,
          // Backspace in turn.
          await pressBack(["history", "Escape", "Backspace"][otherBacks++ % 3]);
        } else {
          await tap(step.name);
        }
        tapped++;
      } else if (step.kind === "wait") {
        const waited = gameWait(step.seconds);
        if (storeTab) {
          // The new tab hides the game, whose clock stops until it is in front again.
          const target = await within(STEP_MS, `${where}: the store page's tab`, storeTab);
          storeTab = null;
          storeOpened = true;
          const tab = await target.page();
          if (tab) await tab.close();
          await page.bringToFront();
        }
        const ads = await waited;
        if (ads & 2) await closeInterstitial();
      } else if (step.kind === "home" && !firstViewShot) {
        // The game scene fades in under the script's first taps; the picture waits for the end.
        firstViewShot = true;
        await gameWait(1.5);
        await shot("first-view");
      } else if (step.kind === "home" && i === reloadAt) {
        // Reload mid-game: the title comes back with a saved game, which continues.
        console.log(`reload at ${where} after ${tapped} of ${taps} taps`);
        await within(30000, `${where}: reload`, page.reload({ waitUntil: "load" }));
        await started(`${where}: the title after the reload`);
        await gameWait(2.6);
        await tap("Btn_Title_Continue");
        await gameWait(5.5);
        if ((await page.evaluate(() => window.tobira.adverts())) & 2) await closeInterstitial();
        await gameWait(0.25);
        if (!(await page.evaluate(() => window.tobira.objectCentre("Btn_MAE_Door")))) {
          throw new StepError(`${where}: the continued game does not stand at the front wall`);
        }
      }
    }
    if (!endingShot) throw new StepError(`${opts.script}: the walkthrough never reached the ending`);
    if (!storeOpened) throw new StepError(`${opts.script}: the ending's review button opened no tab`);
    console.log(`walkthrough: ${tapped} taps (${otherBacks} of them back presses by history or key) in ` +
      `${((Date.now() - t0) / 1000).toFixed(1)} s`);
    const audio = await page.evaluate(() => window.tobira.audioState());
    if (audio !== "running") throw new StepError(`after the walkthrough: sound is ${audio}, not running`);

    // Offline: no server, no HTTP cache; the service worker alone starts the game.
    where = "offline start";
    await within(STEP_MS, "service worker", page.evaluate(() => navigator.serviceWorker.ready.then(() => true)));
    server.kill();
    serverUp = false;
    await page.setCacheEnabled(false);
    await page.setOfflineMode(true);
    await within(30000, "offline reload", page.reload({ waitUntil: "load" }));
    await started("offline start: the title");
    await gameWait(2.6);
    if (!(await page.evaluate(() => window.tobira.objectCentre("Btn_Title_NewGame")))) {
      throw new StepError("offline start: the title's new-game button is not shown");
    }
    await shot("offline-title");

    // A phone turned on its side is asked to turn back; upright, the game shows again.
    where = "landscape";
    const turnShown = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    if (!(await turnShown())) throw new StepError("landscape: no overlay asks to turn the phone");
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    if (await turnShown()) throw new StepError("portrait again: the turn-the-phone overlay stays");
  } catch (e) {
    problems.push(e instanceof StepError ? e.message : `${where}: ${e.stack || e}`);
  } finally {
    await browser.close().catch(() => {});
    if (serverUp) server.kill();
  }
  if (problems.length) {
    for (const p of problems) console.log(`FAIL ${p}`);
    return 1;
  }
  console.log("browser walkthrough passed");
  return 0;
}

process.exit(await main());
