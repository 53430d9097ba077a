// A recorded browser session: the page opened with `?record`, played by touch in headless
// Chromium as a phone (the new game, the advert closed by the back key, taps about the first
// views), then its replay taken from the page as its "Save a replay" button would download it.
// Written to --out, it must replay with every expectation holding (replay.sh runs it through
// `tobira script` and scripts/web-script).
//
//   node replay_check.mjs --site DIR --out FILE
//
// Exit 0 when the session was recorded, 1 naming what failed, 77 when no browser is installed.
import { writeFileSync } from "node:fs";
import { parseArgs } from "node:util";
import { PHONE, launch, serve, settle } from "./phone.mjs";

const { values: opts } = parseArgs({ options: { site: { type: "string" }, out: { type: "string" } } });
if (!opts.site || !opts.out) {
  console.error("replay_check.mjs: --site DIR and --out FILE are required");
  process.exit(2);
}
const browser = await launch();
if (!browser) {
  console.log("skipped: chromium is not installed");
  process.exit(77);
}
const { server, address } = await serve(opts.site);
let failed = "";
try {
  const page = await browser.newPage();
  await page.emulate(PHONE);
  await page.goto(address.replace(/\/?$/, "/") + "?record", { waitUntil: "load" });
  await page.waitForFunction(() => window.tobira !== undefined && window.tobira.replay, { timeout: 30000 });
  if (!(await page.$("#save-replay"))) throw new Error("no Save a replay button on the page");
  const tap = async (name) => {
    const c = await page.evaluate((n) => window.tobira.objectCentre(n), name);
    if (!c) throw new Error(`no ${name} on the page`);
    await page.touchscreen.tap(c.x, c.y);
  };
  // The title fades in behind a wall that takes taps for 2.5 s; the game loads 5 s after the start.
  await settle(3000);
  await tap("Btn_Title_NewGame");
  await settle(6500);
  await page.keyboard.press("Escape");  // the interstitial
  await settle(600);
  for (const name of ["Btn_Hud_Right", "Btn_Hud_Right", "Btn_Hud_Left", "Btn_Hud_Back"]) {
    await tap(name);
    await settle(500);
  }
  await page.keyboard.press("Escape");
  await settle(800);
  const text = await page.evaluate(() => window.tobira.replay());
  writeFileSync(opts.out, text);
  const first = await page.evaluate(() => window.tobira.firstScene());
  const taps = (text.match(/^tapat /gm) || []).length;
  const ended = (text.match(/^expect scene (.*)$/m) || [])[1];
  if (!text.split("\n").includes(`launch ${first}`)) failed = "the replay does not launch the title";
  else if (!ended || ended === first) failed = "the session did not reach the game scene";
  else if (taps < 5) failed = `only ${taps} taps recorded`;
  console.log(`recorded: ${taps} taps, ${text.split("\n").length} lines`);
} catch (e) {
  failed = `error: ${e.stack || e}`;
} finally {
  await browser.close();
  server.kill();
}
if (failed) console.log(`FAIL: ${failed}`);
process.exit(failed ? 1 : 0);
