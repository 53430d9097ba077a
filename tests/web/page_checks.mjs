// The page's own promises in headless Chromium as a phone, beside the walkthrough: an idle page
// asks for no animation frame (and still answers a touch).
//
//   node page_checks.mjs --site DIR
//
// Exit 0 when every check held, 1 naming the ones that failed, 77 when no browser is installed.
import { parseArgs } from "node:util";
import { PHONE, countFrames, launch, serve, settle } from "./phone.mjs";

const { values: opts } = parseArgs({ options: { site: { type: "string" } } });
if (!opts.site) {
  console.error("page_checks.mjs: --site DIR is required (the built web game)");
  process.exit(2);
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok" : "FAIL"}: ${what}`);
  if (!ok) failures.push(what);
}

// Polls fn in the page until it is true or `ms` passed; whether it became true.
async function becomes(page, fn, ms, ...args) {
  try {
    await page.waitForFunction(fn, { timeout: ms, polling: 100 }, ...args);
    return true;
  } catch {
    return false;
  }
}

async function idlePage(browser, address) {
  const page = await browser.newPage();
  await page.emulate(PHONE);
  await page.evaluateOnNewDocument(`(${countFrames})()`);
  await page.goto(address, { waitUntil: "load" });
  await page.waitForFunction(() => window.tobira !== undefined, { timeout: 30000 });
  // The title fades in over a few seconds and the rest of the pictures load, then all stands still.
  await page.waitForFunction(() => window.tobira.preloaded(), { timeout: 60000, polling: 250 });
  const slept = await becomes(page, () => window.__framesPending() === 0 && !window.tobira.pending().frame, 15000);
  let still = slept;
  for (let i = 0; still && i < 10; i++) {
    await settle(150);
    still = await page.evaluate(() => window.__framesPending() === 0);
  }
  const state = await page.evaluate(() => JSON.stringify({ ...window.tobira.pending(),
    frames: window.__framesPending(), whole: window.tobira.drawnWhole() }));
  check(slept && still, `the idle title holds no frame callback (checked 10 times over 1.5 s): ${state}`);
  const timer = await page.evaluate(() => window.tobira.pending().timer);
  check(timer, "the idle title keeps one timer for its next wake-up");
  // A touch wakes it at once: the core's next tap frame changes the draw version.
  const version = await page.evaluate(() => window.tobira.drawVersion());
  const c = await page.evaluate(() => window.tobira.objectCentre("Btn_Title_NewGame"));
  await page.touchscreen.tap(c.x, c.y);
  const woke = await becomes(page, (v) => window.tobira.drawVersion() !== v, 2000, version);
  check(woke, "a touch on the sleeping title starts a new game");
  await page.close();
}

const browser = await launch();
if (!browser) {
  console.log("skipped: chromium is not installed");
  process.exit(77);
}
const { server, address } = await serve(opts.site);
try {
  await idlePage(browser, address);
} catch (e) {
  failures.push(`error: ${e.message}`);
  console.log(`FAIL: ${e.stack || e}`);
} finally {
  await browser.close();
  server.kill();
}
if (failures.length) console.log(`page checks: ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
