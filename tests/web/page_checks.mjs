// The page's own promises in headless Chromium as a phone, beside the walkthrough: an idle page
// asks for no animation frame (and still answers a touch); its security policy is sent and holds
// with no violation; a core that cannot load shows the game's own error screen, said once; a
// picture of one colour is found to be so, and is that colour, and no other picture is; sounds
// are decoded at their files' own rate.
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
  await page.evaluateOnNewDocument(() => {
    window.__violations = [];
    document.addEventListener("securitypolicyviolation", (e) =>
      window.__violations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  const response = await page.goto(address, { waitUntil: "load" });
  const header = response.headers()["content-security-policy"] || "";
  check(/'wasm-unsafe-eval'/.test(header) && /default-src 'self'/.test(header),
    `the server sends the page's security policy: ${header}`);
  const meta = await page.evaluate(() =>
    document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content || "");
  check(/default-src 'self'/.test(meta) && !/unsafe-inline/.test(meta), `the page carries its own policy: ${meta}`);
  await page.waitForFunction(() => window.tobira !== undefined, { timeout: 30000 });
  // The page's title picture stays over the game's first frames, under the dark wall the title
  // opens with, and gives way once the wall has gone: no dark flash between two titles.
  const over = await page.evaluate(() => {
    const l = document.getElementById("loading");
    return l.classList.contains("started") && getComputedStyle(l).display !== "none" &&
      getComputedStyle(l.querySelector(".backdrop")).display !== "none" &&
      getComputedStyle(l.querySelector(".bar")).visibility === "hidden";
  });
  check(over, "the page's title picture covers the title's opening wall, without its loading bar");
  const gone = await becomes(page, () => getComputedStyle(document.getElementById("loading")).display === "none", 8000);
  const fadedAt = await page.evaluate(() => window.tobira.gameTime());
  check(gone && fadedAt >= 1.9, `the page's title picture gives way once the wall has faded (${fadedAt.toFixed(2)} s of game time)`);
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
  // Into the game, under the policy: its pictures, sounds, font and core all allowed.
  await settle(6000);
  const violations = await page.evaluate(() => window.__violations);
  check(violations.length === 0, `no security policy violation from the title into the game: ${violations.join("; ")}`);
  await page.close();
}

// A page whose core cannot load: under a policy without 'wasm-unsafe-eval' (as a strict host
// would send), and with the core's file missing.
async function failedLoads(browser, address) {
  const cases = [
    { what: "a policy without 'wasm-unsafe-eval'", words: /did not load its core/,
      answer: async (r) => {
        if (new URL(r.url()).pathname !== "/") return false;
        const page = await (await fetch(r.url())).text();
        await r.respond({ status: 200, contentType: "text/html; charset=utf-8",
          body: page.replace(" 'wasm-unsafe-eval'", "") });
        return true;
      } },
    { what: "the core's file missing", words: /did not download/,
      answer: async (r) => {
        if (!r.url().endsWith("/tobira_core.wasm")) return false;
        await r.respond({ status: 404, contentType: "text/plain", body: "gone" });
        return true;
      } },
  ];
  for (const c of cases) {
    const context = await browser.createBrowserContext(); // no service worker from before
    const page = await context.newPage();
    await page.emulate(PHONE);
    const errors = [];
    page.on("console", (m) => {
      if (m.type() === "error" && m.text().startsWith("tobira:")) errors.push(m.text());
    });
    await page.setRequestInterception(true);
    page.on("request", (r) => {
      c.answer(r).then((done) => done || r.continue()).catch(() => r.continue().catch(() => {}));
    });
    await page.goto(address, { waitUntil: "load" });
    const failed = await becomes(page, () => document.getElementById("loading").classList.contains("failed"), 20000);
    await settle(1000);
    const text = await page.evaluate(() => document.querySelector("#loading .status").textContent);
    const shown = await page.evaluate(() => getComputedStyle(document.getElementById("loading")).display !== "none");
    check(failed && shown && c.words.test(text), `${c.what}: the game's error screen says so: "${text}"`);
    check(errors.length === 1, `${c.what}: said once in the console (${errors.length}): ${errors[0] || ""}`);
    await context.close();
  }
}

// The painter draws a picture of one colour throughout as a fill of that colour: a fade's frame
// at partial opacity and a clear one are found, with the colour its raster has; a picture with
// detail is not.
async function onePictureColour(browser, address) {
  const page = await browser.newPage();
  await page.goto(address, { waitUntil: "load" });
  const found = await page.evaluate(async () => {
    const { oneColour } = await import("./src/draw.js");
    const load = (path) => new Promise((ok, fail) => {
      const img = new Image();
      img.onload = () => ok(img);
      img.onerror = () => fail(new Error(`${path} did not load`));
      img.src = `content/${path}`;
    });
    const out = {};
    for (const path of ["pictures/fades/fade1_07.svg", "pictures/fades/fade1_00.svg", "pictures/title/background.svg"]) {
      const img = await load(path);
      const colour = oneColour(img, 758, 650, document.createElement("canvas"));
      const raster = document.createElement("canvas");
      raster.width = 758;
      raster.height = 650;
      const c = raster.getContext("2d", { willReadFrequently: true });
      c.drawImage(img, 0, 0, 758, 650);
      out[path] = { colour: colour && colour.map((v) => Math.round(v * 255)), pixel: [...c.getImageData(400, 300, 1, 1).data] };
    }
    return out;
  });
  const near = (a, b) => a && a.every((v, i) => Math.abs(v - b[i]) <= 1);
  const half = found["pictures/fades/fade1_07.svg"], clear = found["pictures/fades/fade1_00.svg"];
  check(near(half.colour, half.pixel) && half.colour[3] > 100 && half.colour[3] < 160,
    `a fade's frame is one colour, its raster's: ${JSON.stringify(half)}`);
  check(clear.colour && clear.colour[3] === 0, `a clear fade's frame is one clear colour: ${JSON.stringify(clear)}`);
  check(found["pictures/title/background.svg"].colour === null, "the title's background is not one colour");
  await page.close();
}

// Sounds are kept at their files' own sample rate, which is read from the bytes (an MP3's first
// frame after any ID3 tag, a WAV's format chunk after other chunks), and last as long as decoded
// at the usual 44100 Hz: the music's loop keeps its length.
async function soundsAtTheirRate(browser, address) {
  const page = await browser.newPage();
  await page.goto(address, { waitUntil: "load" });
  const found = await page.evaluate(async () => {
    const { Audio, sampleRateOf } = await import("./src/audio.js");
    const le = (n) => [n & 255, (n >> 8) & 255, (n >> 16) & 255, n >>> 24];
    const ascii = (s) => [...s].map((c) => c.charCodeAt(0));
    const wav = (rate, before = []) => new Uint8Array([...ascii("RIFF"), ...le(0), ...ascii("WAVE"), ...before,
      ...ascii("fmt "), ...le(16), 1, 0, 1, 0, ...le(rate), ...le(rate * 2), 2, 0, 16, 0]);
    const tagged = [...ascii("ID3"), 3, 0, 0, 0, 0, 0, 4, 0xff, 0xfb, 0x90, 0, 0xff, 0xfb, 0x94, 0, 0, 0];
    const read = {
      "wav 22050": sampleRateOf(wav(22050)),
      "wav 16000 after a LIST chunk": sampleRateOf(wav(16000, [...ascii("LIST"), ...le(3), 1, 2, 3, 0])),
      "mp3 48000 after an ID3 tag holding a frame-like header": sampleRateOf(new Uint8Array(tagged)),
      "mp3 11025 (MPEG 2.5)": sampleRateOf(new Uint8Array([0, 0xff, 0xe3, 0x00, 0])),
      "nothing readable": sampleRateOf(new Uint8Array([0xff, 0xe1, 0xff, 0])),
    };
    const audio = new Audio((path) => `content/${path}`);
    const own = await audio.load("sounds/bgm.mp3");
    const bytes = await (await fetch("content/sounds/bgm.mp3")).arrayBuffer();
    const usual = await new OfflineAudioContext(1, 1, 44100).decodeAudioData(bytes);
    return { read, rate: own && own.sampleRate, seconds: own && own.duration, usual: usual.duration };
  });
  const want = [22050, 16000, 48000, 11025, 44100];
  Object.entries(found.read).forEach(([what, rate], i) => check(rate === want[i], `the sample rate read from ${what}: ${rate} (want ${want[i]})`));
  check(found.rate === 22050, `the music is decoded at its file's rate, 22050 Hz: ${found.rate}`);
  check(Math.abs(found.seconds - found.usual) < 0.001, `the music lasts as long at its own rate (${found.seconds} s) as at 44100 Hz (${found.usual} s)`);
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
  await failedLoads(browser, address);
  await onePictureColour(browser, address);
  await soundsAtTheirRate(browser, address);
} catch (e) {
  failures.push(`error: ${e.message}`);
  console.log(`FAIL: ${e.stack || e}`);
} finally {
  await browser.close();
  server.kill();
}
if (failures.length) console.log(`page checks: ${failures.length} failed`);
process.exit(failures.length ? 1 : 0);
