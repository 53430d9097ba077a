// The three browser engines behind one small face, so that the walkthrough's steps are written
// once: Chromium and Firefox through puppeteer-core, WebKit through WebKitWebDriver.
//
// An engine: launch(), open(url), reload(), run(fn, ...args) (in the page, returns a plain value),
// tap(x, y), press(key), screenshot() (PNG bytes), tabs(), closeOtherTabs(), goOffline(),
// rotate(width, height) (null where it cannot), problems() and close(). `notes` collects what the
// engine cannot do and what was checked instead; the walkthrough prints them.
import { execFileSync, spawn } from "node:child_process";
import { openSync, readFileSync } from "node:fs";
import { createServer } from "node:net";
import { join } from "node:path";
import { Session } from "./webdriver.mjs";

export const PHONE = { width: 390, height: 844 };
export const ANDROID_UA =
  "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36";
export const IPHONE_UA =
  "Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 Mobile/15E148 Safari/604.1";

// An engine that cannot start: the walkthrough prints one line with this message.
export class EngineStartError extends Error {}

function which(name) {
  try {
    return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim() || null;
  } catch {
    return null;
  }
}

function limit(ms, what, promise) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new EngineStartError(`${what}: no answer within ${ms / 1000} s`)), ms);
    }),
  ]).finally(() => clearTimeout(timer));
}

// Chromium and Firefox share puppeteer's page API; their differences are kept here.
class PuppeteerEngine {
  constructor(name, log) {
    this.name = name;
    this.log = log;
    this.notes = [];
    this.errors = [];
    this.where = () => "start";
    this.browser = null;
    this.page = null;
  }

  async launch() {
    const { default: puppeteer } = await import("puppeteer-core");
    const chromium = this.name === "chromium";
    const binary = chromium ? which("chromium") || which("chromium-browser") : which("firefox-esr") || which("firefox");
    if (!binary) throw new EngineStartError(`${chromium ? "chromium" : "firefox-esr"} is not installed`);
    const options = chromium
      ? {
          executablePath: binary,
          headless: true,
          args: [
            "--no-sandbox",
            "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
            "--disable-background-networking",
            "--no-first-run",
            "--mute-audio",
            "--disable-gpu",
          ],
        }
      : {
          browser: "firefox",
          executablePath: binary,
          headless: true,
          // No updates, telemetry or other calls home; sound plays without a device.
          extraPrefsFirefox: {
            "media.autoplay.default": 0,
            "network.dns.localDomains": "",
            "app.update.enabled": false,
            "datareporting.policy.dataSubmissionEnabled": false,
            "toolkit.telemetry.enabled": false,
          },
        };
    try {
      this.browser = await limit(30000, `starting ${binary}`, puppeteer.launch(options));
    } catch (e) {
      throw new EngineStartError(`${binary} did not start: ${String(e.message || e).split("\n")[0]}`);
    }
    const page = (this.page = await this.browser.newPage());
    page.setDefaultTimeout(30000);
    page.on("pageerror", (e) => this.errors.push(`${this.where()}: page error: ${e.message}`));
    page.on("console", (m) => {
      // The page warns, under its own name, of a picture or sound it cannot use.
      if (m.type() === "error") this.errors.push(`${this.where()}: console error: ${m.text()}`);
      else if (m.type() === "warn" && m.text().startsWith("tobira:")) this.errors.push(`${this.where()}: ${m.text()}`);
    });
    this.serverUp = true;
    page.on("requestfailed", (r) => {
      if (this.serverUp) this.errors.push(`${this.where()}: request failed: ${r.url()} ${r.failure()?.errorText}`);
    });
    // Keep every emulation on this one session (a second one resets the density).
    const viewport = { ...PHONE, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
    if (chromium) await page.emulate({ userAgent: ANDROID_UA, viewport });
    else {
      // Autoplay is allowed by the preferences above: a context that still does not run means
      // there is no sound device.
      await page.goto("about:blank");
      this.silent = await page.evaluate(async () => {
        const c = new AudioContext();
        await Promise.race([c.resume(), new Promise((r) => setTimeout(r, 1000))]);
        const silent = c.state !== "running";
        await c.close();
        return silent;
      });
      await page.setViewport(viewport);
      try {
        await page.setUserAgent(ANDROID_UA);
      } catch {
        this.notes.push("the user agent stays Firefox's own (no override over WebDriver BiDi)");
      }
    }
  }

  async open(url) {
    await this.page.goto(url, { waitUntil: "load", timeout: 30000 });
  }
  async reload() {
    await this.page.reload({ waitUntil: "load", timeout: 30000 });
  }
  run(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }
  tap(x, y) {
    return this.page.touchscreen.tap(x, y);
  }
  press(key) {
    return this.page.keyboard.press(key);
  }
  async screenshot() {
    return Buffer.from(await this.page.screenshot({ type: "png" }));
  }
  async tabs() {
    return (await this.browser.pages()).length;
  }
  async closeOtherTabs() {
    for (const p of await this.browser.pages()) if (p !== this.page) await p.close();
    await this.page.bringToFront();
  }
  async goOffline() {
    this.serverUp = false;
    try {
      await this.page.setCacheEnabled(false);
      if (this.name === "firefox") {
        // Firefox's offline emulation fails the navigation before its service worker sees it.
        this.notes.push("offline start: the HTTP cache is off and the server stopped, without Firefox's " +
          "offline emulation (it refuses the navigation before the service worker answers it)");
        return "HTTP cache off, server stopped";
      }
      await this.page.setOfflineMode(true);
      return "HTTP cache off, offline";
    } catch (e) {
      this.notes.push(`offline start: no offline mode or cache switch here (${String(e.message).split("\n")[0]}); ` +
        "the server is stopped and the page must be under its service worker instead");
      return null;
    }
  }
  async rotate(width, height) {
    await this.page.setViewport({ width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    return true;
  }
  problems() {
    return this.errors.splice(0);
  }
  async close() {
    if (this.browser) await limit(15000, "closing the browser", this.browser.close()).catch(() => {
      this.browser.process()?.kill("SIGKILL");
    });
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once("error", reject);
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

function miniBrowser() {
  try {
    const files = execFileSync("dpkg", ["-L", "libwebkit2gtk-4.1-0"]).toString().split("\n");
    return files.find((f) => f.endsWith("/MiniBrowser")) || null;
  } catch {
    return null;
  }
}

// WebKit: WebKitWebDriver (needs a display: run under xvfb-run) and its MiniBrowser. No init
// scripts and no console over classic WebDriver: the page's own test log (?testlog) holds the
// errors, read after every step.
class WebKitEngine {
  constructor(log, { userAgent = IPHONE_UA, logDir }) {
    this.name = "webkit";
    this.log = log;
    this.userAgent = userAgent;
    this.logDir = logDir;
    this.notes = [];
    this.where = () => "start";
    this.driver = null;
    this.session = null;
    this.home = null;
  }

  async launch() {
    const driver = which("WebKitWebDriver");
    if (!driver) throw new EngineStartError("WebKitWebDriver is not installed (webkit2gtk-driver)");
    const binary = miniBrowser();
    if (!binary) throw new EngineStartError("no MiniBrowser in libwebkit2gtk-4.1-0");
    if (!process.env.DISPLAY && !process.env.WAYLAND_DISPLAY) throw new EngineStartError("no display (run it under xvfb-run)");
    const port = await freePort();
    const logFile = join(this.logDir, "webkit-driver.log");
    this.logFile = logFile;
    const out = openSync(logFile, "w");
    this.driver = spawn(driver, [`--port=${port}`], { stdio: ["ignore", out, out] });
    let ended = null;
    this.driver.on("exit", (code) => (ended = code));
    const capabilities = {
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": { binary, args: ["--automation", `--user-agent=${this.userAgent}`] },
    };
    const t0 = Date.now();
    for (;;) {
      if (ended !== null) throw new EngineStartError(`WebKitWebDriver ended (${ended}): ${this.driverLog()}`);
      try {
        this.session = await Session.create(port, capabilities);
        break;
      } catch (e) {
        if (!/ECONNREFUSED/.test(e.message) || Date.now() - t0 > 20000) {
          throw new EngineStartError(`no WebKit session: ${e.message} ${this.driverLog()}`.trim());
        }
        await new Promise((r) => setTimeout(r, 100));
      }
    }
    await this.session.send("POST", "/timeouts", { script: 30000, pageLoad: 30000 });
    // MiniBrowser is at least 447 wide; its chrome takes 38 of the height.
    await this.session.send("POST", "/window/rect", { width: PHONE.width, height: PHONE.height + 38 });
    this.home = await this.session.send("GET", "/window");
    this.notes.push("density 1 and a window at least 447 wide (MiniBrowser); pictures are compared scaled");
    this.notes.push(`user agent: an iPhone's (${this.userAgent.slice(13, 46)}…)`);
  }

  driverLog() {
    try {
      return readFileSync(this.logFile, "utf8").trim().split("\n").slice(-2).join(" | ");
    } catch {
      return "";
    }
  }

  async open(url) {
    await this.session.send("POST", "/url", { url });
  }
  async reload() {
    await this.session.send("POST", "/refresh", {});
  }
  run(fn, ...args) {
    return this.session.run(fn, ...args);
  }
  async tap(x, y) {
    await this.session.send("POST", "/actions", {
      actions: [{
        type: "pointer",
        id: "finger",
        parameters: { pointerType: "touch" },
        actions: [
          { type: "pointerMove", duration: 0, origin: "viewport", x: Math.round(x), y: Math.round(y) },
          { type: "pointerDown", button: 0 },
          { type: "pause", duration: 80 },
          { type: "pointerUp", button: 0 },
        ],
      }],
    });
    await this.session.send("DELETE", "/actions");
  }
  async press(key) {
    const value = { Escape: "\uE00C", Backspace: "\uE003" }[key];
    await this.session.send("POST", "/actions", {
      actions: [{ type: "key", id: "keys", actions: [{ type: "keyDown", value }, { type: "keyUp", value }] }],
    });
    await this.session.send("DELETE", "/actions");
  }
  async screenshot() {
    return Buffer.from(await this.session.send("GET", "/screenshot"), "base64");
  }
  async tabs() {
    return (await this.session.send("GET", "/window/handles")).length;
  }
  async closeOtherTabs() {
    for (const h of await this.session.send("GET", "/window/handles")) {
      if (h === this.home) continue;
      await this.session.send("POST", "/window", { handle: h });
      await this.session.send("DELETE", "/window");
    }
    await this.session.send("POST", "/window", { handle: this.home });
  }
  async goOffline() {
    this.notes.push("offline start: WebDriver has no offline mode or cache switch; the server is stopped " +
      "and the page must be under its service worker instead");
    return null;
  }
  async rotate() {
    return null; // a desktop window: no coarse pointer, no turn-the-phone overlay to show
  }
  async problems() {
    const found = await this.run(() => (window.tobiraTestLog ? window.tobiraTestLog.splice(0) : ["no test log in the page"]));
    return found.map((p) => `${this.where()}: ${p}`);
  }
  async close() {
    if (this.session) await this.session.close().catch(() => {});
    if (this.driver) this.driver.kill();
  }
}

export function engine(name, log, options = {}) {
  if (name === "chromium" || name === "firefox") return new PuppeteerEngine(name, log);
  if (name === "webkit") return new WebKitEngine(log, options);
  throw new EngineStartError(`no engine called ${name} (chromium, firefox, webkit)`);
}
