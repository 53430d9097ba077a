// Shared by the page checks and the web benchmarks: the static server on a free port and headless
// Chromium as a 390x844 phone at 3x with touch, talking to 127.0.0.1 only.
import { spawn, execFileSync } from "node:child_process";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

export const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const PHONE = {
  userAgent:
    "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36",
  viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
};

export function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  return null;
}

// serve.py on a free port; resolves with { server, address, log } once it listens. `onLine` gets
// each line the server logs with --log.
export function serve(site, { log = false, onLine = null } = {}) {
  return new Promise((ok, fail) => {
    const args = [join(root, "web/tools/serve.py"), resolve(site), "--port", "0"];
    if (log) args.push("--log");
    const server = spawn("python3", args, { stdio: ["ignore", "pipe", log ? "pipe" : "inherit"] });
    let out = "", err = "";
    if (log) {
      server.stderr.on("data", (d) => {
        err += d;
        let nl;
        while ((nl = err.indexOf("\n")) >= 0) {
          const line = err.slice(0, nl);
          err = err.slice(nl + 1);
          if (onLine) onLine(line);
        }
      });
    }
    server.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) ok({ server, address: m[0] });
    });
    server.on("exit", (code) => fail(new Error(`the server ended (${code}) before it served`)));
  });
}

export function launch(extraArgs = []) {
  const executablePath = chromiumPath();
  if (!executablePath) return null;
  return puppeteer.launch({
    executablePath,
    headless: true,
    args: ["--no-sandbox", "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
      "--disable-background-networking", "--no-first-run", "--mute-audio", ...extraArgs],
  });
}

export const settle = (ms) => new Promise((r) => setTimeout(r, ms));

// From the title into the game as a player goes: new game (the title's wall takes a second tap),
// then the interstitial it brings closed by its button.
export async function newGamePastTheAdvert(page) {
  for (let i = 0; i < 2; i++) {
    const c = await page.evaluate(() => window.tobira.objectCentre("Btn_Title_NewGame"));
    if (c) await page.touchscreen.tap(c.x, c.y);
    await settle(400);
  }
  await page.waitForFunction(() => (window.tobira.adverts() & 2) !== 0, { timeout: 20000 });
  const close = await page.evaluate(() => window.tobira.pictureCentre("ads/close.svg"));
  await page.touchscreen.tap(close.x, close.y);
  await page.waitForFunction(() => (window.tobira.adverts() & 2) === 0, { timeout: 10000 });
}

// Runs in the page before its own code: keeps count of the animation frames asked for and not yet
// run, whoever asked.
export function countFrames() {
  const pending = new Set();
  const request = window.requestAnimationFrame.bind(window);
  const cancel = window.cancelAnimationFrame.bind(window);
  window.requestAnimationFrame = (fn) => {
    const id = request((t) => {
      pending.delete(id);
      fn(t);
    });
    pending.add(id);
    return id;
  };
  window.cancelAnimationFrame = (id) => {
    pending.delete(id);
    cancel(id);
  };
  window.__framesPending = () => pending.size;
}
