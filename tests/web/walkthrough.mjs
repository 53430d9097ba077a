// The web game as a phone in one of three browser engines (Chromium, Firefox, WebKit): the
// walkthrough script's taps and waits played by real touches at the objects' centres, from the
// title to the ending, with a reload in the middle that continues from the save and an offline
// start at the end. The steps are written once here; tests/web/engines.mjs drives each engine.
//
//   node walkthrough.mjs --engine chromium|firefox|webkit --site DIR [--script FILE] [--shots DIR]
//                        [--frames-per-tick N]
//
// The page runs on the test clock: game time passes only in the script's waits, as 1/60 s frames,
// so the touches land on the same frames whatever the machine's speed. Screenshots go to
// SHOTS/ENGINE/NAME.png, each with NAME.json saying where the game's canvas is in it.
//
// Exit 0 when every step held, 1 with the failed step named (or one line naming the engine that
// could not start).
import { spawn } from "node:child_process";
import { mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { EngineStartError, engine as makeEngine } from "./engines.mjs";
import { colourSpread, decodePng } from "./png.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const { values: opts } = parseArgs({
  options: {
    engine: { type: "string", default: "chromium" },
    site: { type: "string" },
    script: { type: "string", default: join(root, "tests/walkthrough/full_game.tscript") },
    shots: { type: "string", default: join(root, "build/web-test/shots") },
    "frames-per-tick": { type: "string", default: "30" },
  },
});
if (!opts.site) {
  console.error("walkthrough.mjs: --site DIR is required (the built web game)");
  process.exit(2);
}
const ENGINE = opts.engine;
const FRAMES_PER_TICK = Number(opts["frames-per-tick"]);
const STEP_MS = 10000; // no single step may take longer
const TOTAL_MS = 150000; // the walkthrough's taps
const ENGINE_MS = 200000; // everything, from the engine's start to its end
const STORE = "https://play.google.com/";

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

// Installed in the page after every load: what the page asked of window.open and of
// navigator.storage.persist, counted without changing what they do.
function prepare() {
  if (window.__tobiraTest) return;
  const seen = (window.__tobiraTest = { opened: [], persists: 0, resumedIn: [] });
  // The events inside which the page asked sound to start (WebKit lets it only from a touch's end).
  const Context = window.AudioContext || window.webkitAudioContext;
  if (Context) {
    const resume = Context.prototype.resume;
    Context.prototype.resume = function () {
      seen.resumedIn.push(window.event ? window.event.type : "none");
      return resume.call(this);
    };
  }
  const open = window.open;
  window.open = function (...args) {
    seen.opened.push(String(args[0]));
    return open.apply(this, args);
  };
  if (navigator.storage && typeof navigator.storage.persist === "function") {
    const persist = navigator.storage.persist.bind(navigator.storage);
    navigator.storage.persist = () => {
      seen.persists++;
      return persist();
    };
  }
}

// The page's one-time notice, if one is showing: its words and its button's centre.
function noticeShown() {
  const n = document.getElementById("notice");
  if (!n || n.hidden) return null;
  const b = n.querySelector("button").getBoundingClientRect();
  return { text: n.querySelector(".text").textContent, x: b.left + b.width / 2, y: b.top + b.height / 2 };
}

// Where in the script the reload comes: where the player stands at the front wall, nearest the
// middle of the taps.
function reloadStep(plan) {
  const taps = plan.filter((s) => s.kind === "tap").length;
  const homes = plan.map((s, i) => (s.kind === "home" ? i : -1)).filter((i) => i >= 0);
  let tapsBefore = 0;
  const tapIndex = plan.map((s) => (s.kind === "tap" ? tapsBefore++ : tapsBefore));
  return homes.reduce((best, i) =>
    Math.abs(tapIndex[i] - taps / 2) < Math.abs(tapIndex[best] - taps / 2) ? i : best, homes[0]);
}

// One engine's run: the page's test hooks, the player's moves and what was found wrong.
class Walk {
  constructor(eng, shots, url) {
    this.eng = eng;
    this.shots = shots;
    this.url = url;
    this.where = "start";
    this.problems = [];
    this.notices = [];
  }

  say(line) {
    console.log(`${ENGINE}: ${line}`);
  }

  run(what, fn, ...args) {
    return within(STEP_MS, `${this.where}: ${what}`, this.eng.run(fn, ...args));
  }

  async waitFor(what, fn, arg, ms = STEP_MS) {
    const until = Date.now() + ms;
    for (;;) {
      if (await this.run(what, fn, arg)) return;
      if (Date.now() > until) throw new StepError(`${this.where}: ${what}: not within ${ms / 1000} s`);
      await new Promise((r) => setTimeout(r, 30));
    }
  }

  async checkProblems() {
    for (const p of await within(STEP_MS, `${this.where}: reading the page's errors`, Promise.resolve(this.eng.problems()))) {
      this.problems.push(p);
    }
  }

  async started(what) {
    await this.waitFor(what, () => window.tobira !== undefined, null, 20000);
    await this.run("test hooks", prepare);
  }

  touch(x, y) {
    return within(STEP_MS, `${this.where}: touch`, this.eng.tap(x, y));
  }

  // A notice the page shows is read, recorded and closed by its button, as a player would.
  async closeNotice() {
    const n = await this.run("the notice", noticeShown);
    if (!n) return;
    this.notices.push({ where: this.where, text: n.text });
    this.say(`notice at ${this.where}: "${n.text}"`);
    await this.touch(n.x, n.y);
    await this.waitFor("closing the notice by its button", () => {
      const e = document.getElementById("notice");
      return !e || e.hidden;
    });
  }

  async gameWait(seconds) {
    const ads = await within(STEP_MS + seconds * 1000, `${this.where}: wait ${seconds}`,
      this.eng.run((s) => window.tobira.afterGameTime(s), seconds));
    await this.closeNotice();
    return ads;
  }

  async closeInterstitial() {
    const c = await this.run("the close button", () => window.tobira.pictureCentre("ads/close.svg"));
    if (!c) throw new StepError(`${this.where}: an interstitial is open but its close button is not drawn`);
    await this.touch(c.x, c.y);
    await this.waitFor("closing the interstitial", () => (window.tobira.adverts() & 2) === 0);
  }

  async tap(name) {
    const c = await this.run(`where ${name} is`, (n) => window.tobira.objectCentre(n), name);
    if (!c) throw new StepError(`${this.where}: tap ${name}: no such object is shown`);
    await this.touch(c.x, c.y);
  }

  async pressBack(how) {
    const before = await this.run("back presses", () => window.tobira.backPresses());
    if (how === "history") await this.run("history.back", () => history.back());
    else await within(STEP_MS, `${this.where}: ${how}`, this.eng.press(how));
    await this.waitFor(`back by ${how}`, (n) => window.tobira.backPresses() > n, before);
  }

  async shot(name) {
    await this.waitFor(`pictures for ${name}`, () => window.tobira.drawnWhole());
    const frame = await this.run("the canvas", () => ({ ...window.tobira.canvasRect(), viewWidth: innerWidth }));
    const png = await within(STEP_MS, `${this.where}: screenshot ${name}`, this.eng.screenshot());
    const file = join(this.shots, `${name}.png`);
    writeFileSync(file, png);
    const img = decodePng(png);
    const scale = img.width / frame.viewWidth;
    writeFileSync(join(this.shots, `${name}.json`), JSON.stringify({ ...frame, scale }));
    const spread = colourSpread(img);
    if (spread.colours < 8 || spread.topShare > 0.9) {
      throw new StepError(`${this.where}: screenshot ${name} looks blank (${img.width}x${img.height}, ` +
        `${spread.colours} colours, ${Math.round(spread.topShare * 100)}% one colour): ${file}`);
    }
    this.say(`screenshot ${file}: ${img.width}x${img.height}, ${spread.colours} colours`);
  }

  // The settings panel's install row: the browser's prompt where it has one (Chromium sends
  // it only for an installable site over https, so one made here stands in), the words of the
  // Share menu on an iPhone, nothing elsewhere.
  async installRow() {
    const prompts = await this.run("install prompt", () => "onbeforeinstallprompt" in window);
    const iphone = await this.run("user agent", () => /iPhone/.test(navigator.userAgent));
    if (prompts) {
      const kept = await this.run("an install prompt", () => {
        const e = new Event("beforeinstallprompt", { cancelable: true });
        e.prompt = () => {
          window.__tobiraTest.prompted = (window.__tobiraTest.prompted || 0) + 1;
          return Promise.resolve();
        };
        e.userChoice = Promise.resolve({ outcome: "dismissed" });
        dispatchEvent(e);
        return e.defaultPrevented;
      });
      if (!kept) this.problems.push(`${this.where}: the page did not keep the install prompt`);
    } else if (!iphone) {
      this.eng.notes.push("no install prompt in this engine (beforeinstallprompt is Chromium's): the row stays hidden");
    }
    await this.tap("Btn_Guide_Settings");
    await this.gameWait(0.5);
    const row = await this.run("the install row", () => window.tobira.objectCentre("Btn_Settings_Install"));
    if (!!row !== (prompts || iphone)) {
      this.problems.push(`${this.where}: the install row is ${row ? "shown" : "hidden"} in the settings panel`);
    }
    if (row) {
      await this.touch(row.x, row.y);
      await this.gameWait(0.25);
      const prompted = await this.run("prompted", () => window.__tobiraTest.prompted || 0);
      if (prompted !== (prompts ? 1 : 0)) this.problems.push(`${this.where}: the install prompt was shown ${prompted} times`);
      const still = await this.run("the install row", () => !!window.tobira.objectCentre("Btn_Settings_Install"));
      if (prompts && still !== iphone) this.problems.push(`${this.where}: the install row stays after its prompt was used`);
      this.say(`install row: ${prompts ? "the browser's prompt, shown once" : "the home-screen words"}`);
    }
    await this.tap("Settings_Panel_Close");
    await this.gameWait(0.5);
  }

  // The script's taps and waits from the title to the ending, with the reload in the middle.
  // Returns what the page asked of the browser before the reload.
  async playScript(plan) {
    const t0 = Date.now();
    await within(30000, "first visit", this.eng.open(this.url));
    await this.started("first visit: the title");
    const reloadAt = reloadStep(plan);
    const taps = plan.filter((s) => s.kind === "tap").length;
    const state = {
      firstViewShot: false,
      storeTabs: -1, // the tab count before the review button's tap
      storeOpened: false,
      backTaps: 0,
      otherBacks: 0,
      endingShot: false,
      tapped: 0,
      persistsAsked: null,
      persistsResumed: null, // the events sound was started in, before the reload
    };
    for (let i = 0; i < plan.length; i++) {
      const step = plan[i];
      this.where = `${opts.script}:${step.line}`;
      if (Date.now() - t0 > TOTAL_MS) throw new StepError(`${this.where}: the walkthrough took over ${TOTAL_MS / 1000} s`);
      if (step.kind === "tap") {
        await this.tapStep(step, state);
      } else if (step.kind === "wait" && state.storeTabs >= 0) {
        await this.storeWait(step, state);
      } else if (step.kind === "wait") {
        const ads = await this.gameWait(step.seconds);
        if (ads & 2) await this.closeInterstitial();
      } else if (step.kind === "home" && !state.firstViewShot) {
        // The game scene fades in under the script's first taps; the picture waits for the end.
        state.firstViewShot = true;
        await this.gameWait(1.5);
        await this.shot("first-view");
        await this.checkHeldPictures();
        await this.installRow();
      } else if (step.kind === "home" && i === reloadAt) {
        await this.reloadMidGame(state, taps);
      }
      await this.checkProblems();
    }
    await this.checkWholeDraws();
    if (!state.endingShot) throw new StepError(`${opts.script}: the walkthrough never reached the ending`);
    if (!state.storeOpened) throw new StepError(`${opts.script}: the ending's review button opened no tab`);
    this.say(`walkthrough: ${state.tapped} taps (${state.otherBacks} of them back presses by history or key) in ` +
      `${((Date.now() - t0) / 1000).toFixed(1)} s`);
    return { persistsAsked: state.persistsAsked, persistsResumed: state.persistsResumed };
  }

  async tapStep(step, state) {
    if (state.tapped === 0) await this.shot("title");
    if (!state.endingShot && step.name.startsWith("Btn_End_")) {
      state.endingShot = true;
      await this.shot("ending");
    }
    if (step.name === "Btn_End_Review") state.storeTabs = await within(STEP_MS, `${this.where}: tabs`, this.eng.tabs());
    if (step.name === "Btn_Hud_Back" && state.backTaps++ % 4 === 3) {
      // Every fourth back button is pressed the other ways: the browser's back, Escape,
      // Backspace in turn.
      await this.pressBack(["history", "Escape", "Backspace"][state.otherBacks++ % 3]);
    } else {
      await this.tap(step.name);
    }
    state.tapped++;
  }

  // The store opens in a tab of its own once a frame has run the tap; the new tab can hide
  // the game, whose clock stops until it is in front again.
  async storeWait(step, state) {
    const waited = this.eng.run((s) => window.tobira.afterGameTime(s), step.seconds);
    await this.waitFor("the store address asked for", (a) => window.__tobiraTest.opened.some((u) => u.startsWith(a)), STORE);
    const until = Date.now() + 3000;
    let tabs = state.storeTabs;
    while (tabs <= state.storeTabs && Date.now() < until) {
      await new Promise((r) => setTimeout(r, 100));
      tabs = await within(STEP_MS, `${this.where}: tabs`, this.eng.tabs());
    }
    if (tabs > state.storeTabs) {
      state.storeOpened = true;
      await within(STEP_MS, `${this.where}: closing the store tab`, this.eng.closeOtherTabs());
    } else if (ENGINE === "webkit") {
      this.eng.notes.push("the review button asked for the store's address, but MiniBrowser under automation " +
        "opens no window for it (its pop-up rule); checked what the page asked for instead");
      state.storeOpened = true;
    }
    state.storeTabs = -1;
    const ads = await within(STEP_MS + step.seconds * 1000, `${this.where}: wait ${step.seconds}`, waited);
    if (ads & 2) await this.closeInterstitial();
  }

  // Reload mid-game: the title comes back with a saved game, which continues.
  // At the front wall the page holds the pictures of the views one tap away, not the far ones'.
  async checkHeldPictures() {
    const near = "pictures/views/USIRO.svg", far = "pictures/views/NIWA.svg";
    await this.waitFor(`${near} held, one tap away`, (p) => window.tobira.heldPictures().includes(p), near);
    const held = await this.run("held pictures", () => window.tobira.heldPictures());
    if (held.includes(far)) this.problems.push(`${this.where}: ${far} is held at the front wall, far from it`);
    if (held.length > 60) this.problems.push(`${this.where}: ${held.length} pictures held at the front wall`);
  }

  // Every view entered showed with its pictures: no frame went to the screen without one.
  async checkWholeDraws() {
    const without = await this.run("frames shown without a picture", () => window.tobira.shownWithout());
    if (without.length) this.problems.push(`${this.where}: ${without.length} frame(s) shown while a picture was still loading: ${without.join(", ")}`);
  }

  async reloadMidGame(state, taps) {
    state.persistsAsked = await this.run("persist asked", () => window.__tobiraTest.persists);
    state.persistsResumed = await this.run("sound started in", () => window.__tobiraTest.resumedIn);
    await this.checkWholeDraws();
    this.say(`reload at ${this.where} after ${state.tapped} of ${taps} taps`);
    await within(30000, `${this.where}: reload`, this.eng.reload());
    await this.started(`${this.where}: the title after the reload`);
    await this.gameWait(2.6);
    await this.tap("Btn_Title_Continue");
    await this.gameWait(5.5);
    if ((await this.run("adverts", () => window.tobira.adverts())) & 2) await this.closeInterstitial();
    await this.gameWait(0.25);
    if (!(await this.run("the door", () => window.tobira.objectCentre("Btn_MAE_Door")))) {
      throw new StepError(`${this.where}: the continued game does not stand at the front wall`);
    }
  }

  // Sound started inside the first touch's own events: its end where the engine has touch
  // events, else its pointer events.
  async checkSound(persistsResumed) {
    this.where = "sound";
    const touchEvents = await this.run("touch events", () => "ontouchend" in window);
    const resumedIn = persistsResumed ?? [];
    const want = touchEvents ? ["touchend"] : ["pointerdown", "pointerup"];
    if (!resumedIn.some((t) => want.includes(t))) {
      this.problems.push(`${this.where}: sound was asked to start in ${resumedIn.join(", ") || "no event"}, not in ${want.join(" or ")}`);
    }
    if (!touchEvents) this.eng.notes.push("no touch events in this engine (pointer events only): sound starts from the pointer");
    const audio = await this.run("sound", () => window.tobira.audioState());
    if (audio === "suspended" && this.eng.silent) {
      this.eng.notes.push("no sound device for this engine here (an AudioContext never runs): checked that the " +
        "page made its context from the first touch");
    } else if (audio !== "running") throw new StepError(`after the walkthrough: sound is ${audio}, not running`);
  }

  // The browser is asked to keep the save where it can be; the advice to add the game to the
  // home screen shows once, on an iPhone only.
  async checkKeepingSave(persistsAsked) {
    this.where = "keeping the save";
    const hasPersist = await this.run("persist", () => !!(navigator.storage && navigator.storage.persist));
    if (hasPersist && !(persistsAsked > 0)) this.problems.push(`${this.where}: navigator.storage.persist() was never asked for`);
    if (hasPersist) {
      const kept = await this.run("persisted", () => navigator.storage.persisted());
      this.say(`navigator.storage.persist() asked ${persistsAsked} time(s); storage kept: ${kept}`);
    }
    if (!hasPersist) this.eng.notes.push("no navigator.storage.persist here: the page does not ask (checked: no error)");
    const iphone = await this.run("user agent", () => /iPhone/.test(navigator.userAgent));
    const advice = this.notices.filter((n) => /home screen/i.test(n.text));
    if (iphone && advice.length !== 1) this.problems.push(`${this.where}: the home-screen advice showed ${advice.length} times, not once`);
    if (!iphone && advice.length) this.problems.push(`${this.where}: the home-screen advice showed off an iPhone (${advice[0].where})`);
  }

  // Offline: no server (and no HTTP cache where the engine can turn it off); the service
  // worker alone starts the game. `stopServer()` ends the server.
  async offlineStart(stopServer) {
    this.where = "offline start";
    await this.waitFor("service worker", () => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller));
    stopServer();
    const how = await within(STEP_MS, `${this.where}: going offline`, this.eng.goOffline());
    await within(30000, "offline reload", this.eng.reload());
    await this.started("offline start: the title");
    if (!(await this.run("controller", () => !!navigator.serviceWorker.controller))) {
      throw new StepError(`${this.where}: the page is not under its service worker`);
    }
    await this.gameWait(2.6);
    if (!(await this.run("new game", () => window.tobira.objectCentre("Btn_Title_NewGame")))) {
      throw new StepError(`${this.where}: the title's new-game button is not shown`);
    }
    await this.shot("offline-title");
    this.say(`offline start from the service worker (${how || "server stopped"})`);
    await this.checkProblems();
  }

  // Started from the home screen (iOS's own flag set, as a home-screen start has it), the
  // advice to add the game there never shows, even where it was never shown before.
  async homeScreenStart() {
    this.where = "home-screen start";
    await this.run("a home-screen start", () => {
      localStorage.removeItem("tobira.notice.home-screen");
      Object.defineProperty(navigator, "standalone", { value: true, configurable: true });
    });
    await this.tap("Btn_Title_Continue");
    await this.gameWait(1);
    if (this.notices.some((n) => n.where === this.where)) this.problems.push(`${this.where}: the home-screen advice showed`);
    await this.checkProblems();
  }

  // The page's ways on a phone: nothing scrolls, bounces, selects or flashes under a finger,
  // and the game fills the dynamic viewport.
  async checkPageWays() {
    this.where = "page";
    const ways = await this.run("the page's style", () => {
      const b = getComputedStyle(document.body);
      const stage = document.getElementById("stage").getBoundingClientRect();
      const root = document.scrollingElement;
      return {
        userSelect: b.userSelect || b.webkitUserSelect,
        touchAction: b.touchAction,
        overscroll: b.overscrollBehaviorY,
        callout: b.webkitTouchCallout,
        highlight: b.webkitTapHighlightColor,
        scrolls: root.scrollHeight > innerHeight + 1 || root.scrollWidth > innerWidth + 1,
        dvh: CSS.supports("height", "100dvh"),
        stageTop: stage.top,
        stageHeight: stage.height,
        innerHeight,
        display: document.documentElement.dataset.display,
      };
    });
    const wrong = [];
    if (ways.userSelect !== "none") wrong.push(`text selection ${ways.userSelect}`);
    if (ways.touchAction !== "none") wrong.push(`touch-action ${ways.touchAction}`);
    if (ways.overscroll !== undefined && ways.overscroll !== "none") wrong.push(`overscroll ${ways.overscroll}`);
    if (ways.callout != null && ways.callout !== "none") wrong.push(`long-press callout ${ways.callout}`);
    if (ways.highlight != null && !/rgba\(0, 0, 0, 0\)|transparent/.test(ways.highlight)) {
      wrong.push(`tap highlight ${ways.highlight}`);
    }
    if (ways.scrolls) wrong.push("the page scrolls");
    if (!ways.dvh) wrong.push("no dynamic viewport unit");
    if (Math.abs(ways.stageTop + ways.stageHeight - ways.innerHeight) > 1) {
      wrong.push(`the game's stage ends at ${ways.stageTop + ways.stageHeight}, the viewport at ${ways.innerHeight}`);
    }
    if (ways.display !== "browser") wrong.push(`display marked ${ways.display} in a tab`);
    if (wrong.length) this.problems.push(`${this.where}: ${wrong.join("; ")}`);
    if (ways.callout == null) this.eng.notes.push("no long-press callout property in this engine: not checked");
  }

  // A phone turned on its side is asked to turn back; upright, the game shows again.
  async checkLandscape() {
    this.where = "landscape";
    const turnShown = () => this.run("turn overlay", () => getComputedStyle(document.getElementById("turn")).display !== "none");
    const coarse = await this.run("pointer", () => matchMedia("(pointer: coarse)").matches);
    if (!coarse) {
      this.eng.notes.push("the pointer is not a coarse one here (no touch screen to the CSS): checked that " +
        "the turn-the-phone overlay stays away in landscape");
    }
    if (await this.eng.rotate(844, 390)) {
      if ((await turnShown()) !== coarse) {
        throw new StepError(coarse ? "landscape: no overlay asks to turn the phone"
          : "landscape: the turn-the-phone overlay shows without a touch screen");
      }
      await this.eng.rotate(390, 844);
      if (await turnShown()) throw new StepError("portrait again: the turn-the-phone overlay stays");
    } else {
      this.eng.notes.push("cannot turn the screen here: checked that the turn-the-phone overlay is away");
      if (await turnShown()) throw new StepError("the turn-the-phone overlay shows in an upright window");
    }
  }
}

async function main() {
  const plan = planOf(opts.script);
  const shots = join(opts.shots, ENGINE);
  rmSync(shots, { recursive: true, force: true });
  mkdirSync(shots, { recursive: true });

  const eng = makeEngine(ENGINE, console.log, { logDir: shots });
  let walk = null;
  eng.where = () => (walk ? walk.where : "start");
  // Whatever hangs, the engine's run ends in bounded time, its browser closed.
  setTimeout(async () => {
    console.log(`FAIL ${ENGINE} ${eng.where()}: the run took over ${ENGINE_MS / 1000} s`);
    await Promise.race([eng.close().catch(() => {}), new Promise((r) => setTimeout(r, 5000))]);
    process.exit(1);
  }, ENGINE_MS).unref();
  try {
    await eng.launch();
  } catch (e) {
    await eng.close().catch(() => {});
    const why = e instanceof EngineStartError ? e.message : String(e.message || e).split("\n")[0];
    console.log(`FAIL ${ENGINE} cannot start: ${why}`);
    return 1;
  }
  const { server, address } = await startServer(resolve(opts.site));
  let serverUp = true;
  const stopServer = () => {
    server.kill();
    serverUp = false;
  };
  walk = new Walk(eng, shots, `${address}?testclock=${FRAMES_PER_TICK}`);
  try {
    const { persistsAsked, persistsResumed } = await walk.playScript(plan);
    await walk.checkSound(persistsResumed);
    await walk.checkKeepingSave(persistsAsked);
    await walk.offlineStart(stopServer);
    await walk.homeScreenStart();
    await walk.checkPageWays();
    await walk.checkLandscape();
  } catch (e) {
    walk.problems.push(e instanceof StepError ? e.message : `${walk.where}: ${e.stack || e}`);
  } finally {
    await eng.close().catch(() => {});
    if (serverUp) server.kill();
  }
  for (const n of eng.notes) walk.say(`note: ${n}`);
  if (walk.problems.length) {
    for (const p of walk.problems) console.log(`FAIL ${ENGINE} ${p}`);
    return 1;
  }
  walk.say("browser walkthrough passed");
  return 0;
}

process.exit(await main());
