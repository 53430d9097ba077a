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

async function main() {
  const plan = planOf(opts.script);
  const taps = plan.filter((s) => s.kind === "tap").length;
  // The reload comes where the player stands at the front wall, nearest the middle.
  const homes = plan.map((s, i) => (s.kind === "home" ? i : -1)).filter((i) => i >= 0);
  let tapsBefore = 0;
  const tapIndex = plan.map((s) => (s.kind === "tap" ? tapsBefore++ : tapsBefore));
  const reloadAt = homes.reduce((best, i) =>
    Math.abs(tapIndex[i] - taps / 2) < Math.abs(tapIndex[best] - taps / 2) ? i : best, homes[0]);
  const shots = join(opts.shots, ENGINE);
  rmSync(shots, { recursive: true, force: true });
  mkdirSync(shots, { recursive: true });

  let where = "start";
  const eng = makeEngine(ENGINE, console.log, { logDir: shots });
  eng.where = () => where;
  // Whatever hangs, the engine's run ends in bounded time, its browser closed.
  setTimeout(async () => {
    console.log(`FAIL ${ENGINE} ${where}: the run took over ${ENGINE_MS / 1000} s`);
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
  const problems = [];
  const notices = [];
  const say = (line) => console.log(`${ENGINE}: ${line}`);
  try {
    const run = (what, fn, ...args) => within(STEP_MS, `${where}: ${what}`, eng.run(fn, ...args));
    const waitFor = async (what, fn, arg, ms = STEP_MS) => {
      const until = Date.now() + ms;
      for (;;) {
        if (await run(what, fn, arg)) return;
        if (Date.now() > until) throw new StepError(`${where}: ${what}: not within ${ms / 1000} s`);
        await new Promise((r) => setTimeout(r, 30));
      }
    };
    const checkProblems = async () => {
      for (const p of await within(STEP_MS, `${where}: reading the page's errors`, Promise.resolve(eng.problems()))) {
        problems.push(p);
      }
    };
    const url = `${address}?testclock=${FRAMES_PER_TICK}`;
    const started = async (what) => {
      await waitFor(what, () => window.tobira !== undefined, null, 20000);
      await run("test hooks", prepare);
    };
    const touch = (x, y) => within(STEP_MS, `${where}: touch`, eng.tap(x, y));
    // A notice the page shows is read, recorded and closed by its button, as a player would.
    const closeNotice = async () => {
      const n = await run("the notice", noticeShown);
      if (!n) return;
      notices.push({ where, text: n.text });
      say(`notice at ${where}: "${n.text}"`);
      await touch(n.x, n.y);
      await waitFor("closing the notice by its button", () => {
        const e = document.getElementById("notice");
        return !e || e.hidden;
      });
    };
    const gameWait = async (seconds) => {
      const ads = await within(STEP_MS + seconds * 1000, `${where}: wait ${seconds}`,
        eng.run((s) => window.tobira.afterGameTime(s), seconds));
      await closeNotice();
      return ads;
    };
    const closeInterstitial = async () => {
      const c = await run("the close button", () => window.tobira.pictureCentre("ads/close.svg"));
      if (!c) throw new StepError(`${where}: an interstitial is open but its close button is not drawn`);
      await touch(c.x, c.y);
      await waitFor("closing the interstitial", () => (window.tobira.adverts() & 2) === 0);
    };
    const tap = async (name) => {
      const c = await run(`where ${name} is`, (n) => window.tobira.objectCentre(n), name);
      if (!c) throw new StepError(`${where}: tap ${name}: no such object is shown`);
      await touch(c.x, c.y);
    };
    const pressBack = async (how) => {
      const before = await run("back presses", () => window.tobira.backPresses());
      if (how === "history") await run("history.back", () => history.back());
      else await within(STEP_MS, `${where}: ${how}`, eng.press(how));
      await waitFor(`back by ${how}`, (n) => window.tobira.backPresses() > n, before);
    };
    // The settings panel's install row: the browser's prompt where it has one (Chromium sends
    // it only for an installable site over https, so one made here stands in), the words of the
    // Share menu on an iPhone, nothing elsewhere.
    const installRow = async () => {
      const prompts = await run("install prompt", () => "onbeforeinstallprompt" in window);
      const iphone = await run("user agent", () => /iPhone/.test(navigator.userAgent));
      if (prompts) {
        const kept = await run("an install prompt", () => {
          const e = new Event("beforeinstallprompt", { cancelable: true });
          e.prompt = () => {
            window.__tobiraTest.prompted = (window.__tobiraTest.prompted || 0) + 1;
            return Promise.resolve();
          };
          e.userChoice = Promise.resolve({ outcome: "dismissed" });
          dispatchEvent(e);
          return e.defaultPrevented;
        });
        if (!kept) problems.push(`${where}: the page did not keep the install prompt`);
      } else if (!iphone) {
        eng.notes.push("no install prompt in this engine (beforeinstallprompt is Chromium's): the row stays hidden");
      }
      await tap("Btn_Guide_Settings");
      await gameWait(0.5);
      const row = await run("the install row", () => window.tobira.objectCentre("Btn_Settings_Install"));
      if (!!row !== (prompts || iphone)) {
        problems.push(`${where}: the install row is ${row ? "shown" : "hidden"} in the settings panel`);
      }
      if (row) {
        await touch(row.x, row.y);
        await gameWait(0.25);
        const prompted = await run("prompted", () => window.__tobiraTest.prompted || 0);
        if (prompted !== (prompts ? 1 : 0)) problems.push(`${where}: the install prompt was shown ${prompted} times`);
        const still = await run("the install row", () => !!window.tobira.objectCentre("Btn_Settings_Install"));
        if (prompts && still !== iphone) problems.push(`${where}: the install row stays after its prompt was used`);
        say(`install row: ${prompts ? "the browser's prompt, shown once" : "the home-screen words"}`);
      }
      await tap("Settings_Panel_Close");
      await gameWait(0.5);
    };
    const shot = async (name) => {
      await waitFor(`pictures for ${name}`, () => window.tobira.drawnWhole());
      const frame = await run("the canvas", () => ({ ...window.tobira.canvasRect(), viewWidth: innerWidth }));
      const png = await within(STEP_MS, `${where}: screenshot ${name}`, eng.screenshot());
      const file = join(shots, `${name}.png`);
      writeFileSync(file, png);
      const img = decodePng(png);
      const scale = img.width / frame.viewWidth;
      writeFileSync(join(shots, `${name}.json`), JSON.stringify({ ...frame, scale }));
      const spread = colourSpread(img);
      if (spread.colours < 8 || spread.topShare > 0.9) {
        throw new StepError(`${where}: screenshot ${name} looks blank (${img.width}x${img.height}, ` +
          `${spread.colours} colours, ${Math.round(spread.topShare * 100)}% one colour): ${file}`);
      }
      say(`screenshot ${file}: ${img.width}x${img.height}, ${spread.colours} colours`);
    };

    const t0 = Date.now();
    await within(30000, "first visit", eng.open(url));
    await started("first visit: the title");
    let firstViewShot = false;
    let storeTabs = -1; // the tab count before the review button's tap
    let storeOpened = false;
    let backTaps = 0;
    let otherBacks = 0;
    let endingShot = false;
    let tapped = 0;
    let persistsAsked = null;
    let persistsResumed = null; // the events sound was started in, before the reload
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
        if (step.name === "Btn_End_Review") storeTabs = await within(STEP_MS, `${where}: tabs`, eng.tabs());
        if (step.name === "Btn_Hud_Back" && backTaps++ % 4 === 3) {
          // Every fourth back button is pressed the other ways: the browser's back, Escape,
          // Backspace in turn.
          await pressBack(["history", "Escape", "Backspace"][otherBacks++ % 3]);
        } else {
          await tap(step.name);
        }
        tapped++;
      } else if (step.kind === "wait" && storeTabs >= 0) {
        // The store opens in a tab of its own once a frame has run the tap; the new tab can hide
        // the game, whose clock stops until it is in front again.
        const waited = eng.run((s) => window.tobira.afterGameTime(s), step.seconds);
        await waitFor("the store address asked for", (a) => window.__tobiraTest.opened.some((u) => u.startsWith(a)), STORE);
        const until = Date.now() + 3000;
        let tabs = storeTabs;
        while (tabs <= storeTabs && Date.now() < until) {
          await new Promise((r) => setTimeout(r, 100));
          tabs = await within(STEP_MS, `${where}: tabs`, eng.tabs());
        }
        if (tabs > storeTabs) {
          storeOpened = true;
          await within(STEP_MS, `${where}: closing the store tab`, eng.closeOtherTabs());
        } else if (ENGINE === "webkit") {
          eng.notes.push("the review button asked for the store's address, but MiniBrowser under automation " +
            "opens no window for it (its pop-up rule); checked what the page asked for instead");
          storeOpened = true;
        }
        storeTabs = -1;
        const ads = await within(STEP_MS + step.seconds * 1000, `${where}: wait ${step.seconds}`, waited);
        if (ads & 2) await closeInterstitial();
      } else if (step.kind === "wait") {
        const ads = await gameWait(step.seconds);
        if (ads & 2) await closeInterstitial();
      } else if (step.kind === "home" && !firstViewShot) {
        // The game scene fades in under the script's first taps; the picture waits for the end.
        firstViewShot = true;
        await gameWait(1.5);
        await shot("first-view");
        await installRow();
      } else if (step.kind === "home" && i === reloadAt) {
        // Reload mid-game: the title comes back with a saved game, which continues.
        persistsAsked = await run("persist asked", () => window.__tobiraTest.persists);
        persistsResumed = await run("sound started in", () => window.__tobiraTest.resumedIn);
        say(`reload at ${where} after ${tapped} of ${taps} taps`);
        await within(30000, `${where}: reload`, eng.reload());
        await started(`${where}: the title after the reload`);
        await gameWait(2.6);
        await tap("Btn_Title_Continue");
        await gameWait(5.5);
        if ((await run("adverts", () => window.tobira.adverts())) & 2) await closeInterstitial();
        await gameWait(0.25);
        if (!(await run("the door", () => window.tobira.objectCentre("Btn_MAE_Door")))) {
          throw new StepError(`${where}: the continued game does not stand at the front wall`);
        }
      }
      await checkProblems();
    }
    if (!endingShot) throw new StepError(`${opts.script}: the walkthrough never reached the ending`);
    if (!storeOpened) throw new StepError(`${opts.script}: the ending's review button opened no tab`);
    say(`walkthrough: ${tapped} taps (${otherBacks} of them back presses by history or key) in ` +
      `${((Date.now() - t0) / 1000).toFixed(1)} s`);
    // Sound started inside the first touch's own events: its end where the engine has touch
    // events, else its pointer events.
    where = "sound";
    const touchEvents = await run("touch events", () => "ontouchend" in window);
    const resumedIn = persistsResumed ?? [];
    const want = touchEvents ? ["touchend"] : ["pointerdown", "pointerup"];
    if (!resumedIn.some((t) => want.includes(t))) {
      problems.push(`${where}: sound was asked to start in ${resumedIn.join(", ") || "no event"}, not in ${want.join(" or ")}`);
    }
    if (!touchEvents) eng.notes.push("no touch events in this engine (pointer events only): sound starts from the pointer");
    const audio = await run("sound", () => window.tobira.audioState());
    if (audio === "suspended" && eng.silent) {
      eng.notes.push("no sound device for this engine here (an AudioContext never runs): checked that the " +
        "page made its context from the first touch");
    } else if (audio !== "running") throw new StepError(`after the walkthrough: sound is ${audio}, not running`);

    // The browser is asked to keep the save where it can be; the advice to add the game to the
    // home screen shows once, on an iPhone only.
    where = "keeping the save";
    const hasPersist = await run("persist", () => !!(navigator.storage && navigator.storage.persist));
    if (hasPersist && !(persistsAsked > 0)) problems.push(`${where}: navigator.storage.persist() was never asked for`);
    if (hasPersist) {
      const kept = await run("persisted", () => navigator.storage.persisted());
      say(`navigator.storage.persist() asked ${persistsAsked} time(s); storage kept: ${kept}`);
    }
    if (!hasPersist) eng.notes.push("no navigator.storage.persist here: the page does not ask (checked: no error)");
    const iphone = await run("user agent", () => /iPhone/.test(navigator.userAgent));
    const advice = notices.filter((n) => /home screen/i.test(n.text));
    if (iphone && advice.length !== 1) problems.push(`${where}: the home-screen advice showed ${advice.length} times, not once`);
    if (!iphone && advice.length) problems.push(`${where}: the home-screen advice showed off an iPhone (${advice[0].where})`);

    // Offline: no server (and no HTTP cache where the engine can turn it off); the service
    // worker alone starts the game.
    where = "offline start";
    await waitFor("service worker", () => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller));
    server.kill();
    serverUp = false;
    const how = await within(STEP_MS, `${where}: going offline`, eng.goOffline());
    await within(30000, "offline reload", eng.reload());
    await started("offline start: the title");
    if (!(await run("controller", () => !!navigator.serviceWorker.controller))) {
      throw new StepError(`${where}: the page is not under its service worker`);
    }
    await gameWait(2.6);
    if (!(await run("new game", () => window.tobira.objectCentre("Btn_Title_NewGame")))) {
      throw new StepError(`${where}: the title's new-game button is not shown`);
    }
    await shot("offline-title");
    say(`offline start from the service worker (${how || "server stopped"})`);
    await checkProblems();

    // Started from the home screen (iOS's own flag set, as a home-screen start has it), the
    // advice to add the game there never shows, even where it was never shown before.
    where = "home-screen start";
    await run("a home-screen start", () => {
      localStorage.removeItem("tobira.notice.home-screen");
      Object.defineProperty(navigator, "standalone", { value: true, configurable: true });
    });
    await tap("Btn_Title_Continue");
    await gameWait(1);
    if (notices.some((n) => n.where === where)) problems.push(`${where}: the home-screen advice showed`);
    await checkProblems();

    // The page's ways on a phone: nothing scrolls, bounces, selects or flashes under a finger,
    // and the game fills the dynamic viewport.
    where = "page";
    const ways = await run("the page's style", () => {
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
    if (wrong.length) problems.push(`${where}: ${wrong.join("; ")}`);
    if (ways.callout == null) eng.notes.push("no long-press callout property in this engine: not checked");

    // A phone turned on its side is asked to turn back; upright, the game shows again.
    where = "landscape";
    const turnShown = () => run("turn overlay", () => getComputedStyle(document.getElementById("turn")).display !== "none");
    const coarse = await run("pointer", () => matchMedia("(pointer: coarse)").matches);
    if (!coarse) {
      eng.notes.push("the pointer is not a coarse one here (no touch screen to the CSS): checked that " +
        "the turn-the-phone overlay stays away in landscape");
    }
    if (await eng.rotate(844, 390)) {
      if ((await turnShown()) !== coarse) {
        throw new StepError(coarse ? "landscape: no overlay asks to turn the phone"
          : "landscape: the turn-the-phone overlay shows without a touch screen");
      }
      await eng.rotate(390, 844);
      if (await turnShown()) throw new StepError("portrait again: the turn-the-phone overlay stays");
    } else {
      eng.notes.push("cannot turn the screen here: checked that the turn-the-phone overlay is away");
      if (await turnShown()) throw new StepError("the turn-the-phone overlay shows in an upright window");
    }
  } catch (e) {
    problems.push(e instanceof StepError ? e.message : `${where}: ${e.stack || e}`);
  } finally {
    await eng.close().catch(() => {});
    if (serverUp) server.kill();
  }
  for (const n of eng.notes) say(`note: ${n}`);
  if (problems.length) {
    for (const p of problems) console.log(`FAIL ${ENGINE} ${p}`);
    return 1;
  }
  say("browser walkthrough passed");
  return 0;
}

process.exit(await main());
