// The page's start: loads the core and the content with a progress bar, shows the first screen
// whole, then hands over to the frame loop.
import { Audio } from "./audio.js";
import { Core } from "./core.js";
import { FONT_FAMILY, Painter, Pictures } from "./draw.js";
import { showFailure, StartFailure } from "./failure.js";
import { Input } from "./input.js";
import { fetchAll, instantiateCore, Progress } from "./loader.js";
import { Installer } from "./install.js";
import { SaveKeeper } from "./keep.js";
import { FrameLoop } from "./loop.js";
import { MusicSync } from "./music.js";
import { NearPictures } from "./near.js";
import { markDisplay } from "./platform.js";
import * as R from "./records.js";
import { SaveNotice } from "./save_notice.js";
import { addReplayButton, replayText, startReplay, wantsReplay } from "./replay.js";
import { Screen } from "./screen.js";

const CONTENT_URL = "content/";
const CONTENT_DIR = "/content"; // in the core's file system
const SAVE_KEY = "tobira.save"; // the localStorage key of the saved game

const params = new URLSearchParams(location.search);
// Tests drive the clock: with `?testclock=N` game time stands still until a test asks for some
// (tobira.afterGameTime), which then runs as 1/60 s frames, up to N per display frame.
const testClock = Math.min(60, Math.max(0, Math.floor(Number(params.get("testclock")) || 0)));

const loading = document.getElementById("loading");
const progress = new Progress(loading);

function soundUrl(path) {
  // Sounds ship as MP3 beside the WAV names the game uses.
  return CONTENT_URL + path.replace(/\.wav$/i, ".mp3");
}

function openAddress(address) {
  let url;
  try {
    url = new URL(address);
  } catch {
    console.warn(`tobira: not an address: ${address}`);
    return;
  }
  if (url.protocol !== "http:" && url.protocol !== "https:") {
    console.warn(`tobira: only http and https addresses open: ${address}`);
    return;
  }
  window.open(url.href, "_blank", "noopener,noreferrer");
}

function fail(kind, err) {
  showFailure(loading, err instanceof StartFailure ? err.kind : kind, err);
}

// Content files (paths relative to the content folder) as bytes, in order. `whole`: see fetchAll.
function fetchContent(files, { whole = false } = {}) {
  return fetchAll(files.map((f) => ({ url: CONTENT_URL + f, kind: "bytes" })), progress, { whole }).catch((e) => {
    throw new StartFailure("download", e);
  });
}

// The wasm core's module, compiled while it downloads.
async function loadCore() {
  // The loader's own lines while the core loads go into the one line of a failure.
  const loaderLines = [];
  let module;
  try {
    const { default: createTobiraCore } = await import("../tobira_core.js");
    let coreFailed;
    const failed = new Promise((_, reject) => (coreFailed = reject));
    const created = createTobiraCore({
      // Compiled while it downloads, instead of after.
      instantiateWasm(imports, receive) {
        instantiateCore("tobira_core.wasm", imports, progress).then((r) => receive(r.instance, r.module), coreFailed);
        return {};
      },
      print: (t) => console.log(t),
      printErr: (t) => (module ? console.warn(t) : loaderLines.push(t)),
    });
    module = await Promise.race([created, failed]);
  } catch (e) {
    if (e && e.download) throw new StartFailure("download", e);
    throw new StartFailure("core", new Error([e && e.message ? e.message : String(e), ...loaderLines].join(" | ")));
  }
  return module;
}

function writeContent(module, files, texts) {
  files.forEach((f, i) => module.FS.writeFile(`${CONTENT_DIR}/${f}`, texts[i]));
}

// The content index and every scene written into the core's file system. The title's scene is
// preloaded with the page; the first frame does not wait for the other scenes (the title's taps
// do): resolves once the first are written, with a promise for the rest.
async function loadContent(boot) {
  const scenes = boot.index.files.filter((f) => f.startsWith("scenes/") && f.endsWith(".json"));
  const firstScenes = scenes.filter((f) => boot.first.includes(`content/${f}`));
  const laterScenes = scenes.filter((f) => !firstScenes.includes(f));
  const firstTexts = fetchContent(["index.json", ...firstScenes]);
  // The other scenes come with the core: in by the first frame, they are written before it, so
  // the title takes taps from then. Asked for after the core, they would come in while the busy
  // first frames keep the page from them. Read whole: one turn of the page for each.
  const laterTexts = fetchContent(laterScenes, { whole: true });
  laterTexts.catch(() => {}); // waited on below; a failure is shown from there
  const module = await loadCore();
  const [indexText, ...sceneTexts] = await firstTexts;
  performance.mark("tobira-fetched");
  performance.mark("tobira-core-ready");
  module.FS.mkdirTree(`${CONTENT_DIR}/scenes`);
  module.FS.writeFile(`${CONTENT_DIR}/index.json`, indexText);
  writeContent(module, firstScenes, sceneTexts);
  // The title changes scene only on a tap: its taps wait until every scene is written.
  const scenesWritten = laterTexts.then((texts) => writeContent(module, laterScenes, texts));
  return { module, scenesWritten };
}

// The parts of the running page, made before the game starts so that the core's first assets
// are fetched as it names them.
function makePage(core) {
  const page = {
    core,
    keeper: new SaveKeeper(core),
    installer: new Installer(core),
    surface: document.getElementById("game"),
    audio: new Audio(soundUrl),
    painter: null,
    screen: null,
    saveNotice: null,
    laterSounds: [], // sounds wait for the first frame: before it, the connection is the title pictures' alone
  };
  page.loop = new FrameLoop(core, {
    draw: () => drawPage(page),
    afterFrame: () => afterFrame(page),
    onStop: () => fail("stopped", new Error(core.error() || "unknown error")),
    testClock,
  });
  // A picture loaded ahead of its view needs no draw; one the last draw went without does.
  page.pictures = new Pictures((p) => CONTENT_URL + p, () => {
    if (!page.painter || page.painter.missing > 0) page.loop.requestDraw();
  });
  page.textOf = (ptr, len) => core.text(ptr, len);
  page.playSound = (id) => {
    const path = core.path(id);
    if (path) page.audio.play(path);
  };
  page.music = new MusicSync(core, page.audio);
  // Pictures load when a view near the player's needs them (near.js).
  core.onAssets = (ids) => {
    for (const id of ids) {
      const path = core.path(id);
      if (path && core.kinds[id] === 1) page.laterSounds ? page.laterSounds.push(path) : page.audio.load(path);
    }
  };
  return page;
}

function drawPage(page) {
  const core = page.core;
  const list = core.drawList();
  if (!page.painter.draw(core.u32, core.f32, list.base, list.count, core, page.textOf)) return false;
  page.near.drawn();
  return true;
}

function afterFrame(page) {
  const core = page.core;
  page.saveNotice.update();
  core.eachSoundStarted(page.playSound);
  page.music.update();
  for (let a = core.takeOpenedAddress(); a !== null; a = core.takeOpenedAddress()) openAddress(a);
  page.keeper.afterFrame();
  page.installer.afterFrame();
}

// Starts the game on the title, sized to the content's canvas; returns whether a replay records.
function startGame(page) {
  const core = page.core;
  core.start(CONTENT_DIR, SAVE_KEY);
  const mismatch = R.layoutMismatch(core);
  if (mismatch) throw new StartFailure("core", new Error(mismatch));
  const recording = wantsReplay(params) && startReplay(core);
  core.loadScene(core.firstScene());
  performance.mark("tobira-scene-loaded");
  const { width, height } = core.canvasSize();
  page.screen = new Screen(page.surface, document.getElementById("stage"), width, height, () => {
    if (page.painter) page.painter.resized();
    page.loop.requestDraw();
  });
  page.painter = new Painter(page.surface, page.screen, page.pictures);
  page.near = new NearPictures(core, page.pictures, page.painter);
  return recording;
}

// The first screen waits for its pictures and the font, so it shows whole.
function firstScreenReady(page) {
  const core = page.core;
  const firstPictures = core.paths.filter((p, id) => p && core.kinds[id] === 0);
  return progress.track(
    [document.fonts.load(`40px "${FONT_FAMILY}"`), ...firstPictures.map((p) => page.pictures.ready(p))],
  );
}

function listenToPage(page) {
  document.addEventListener("visibilitychange", () => {
    const hidden = document.visibilityState === "hidden";
    page.audio.setHidden(hidden);
    page.loop.setHidden(hidden);
  });
  window.addEventListener("pagehide", (e) => {
    if (!e.persisted) page.core.quit();
  });
}

// The title's scene starts under a dark wall that fades out. The page's own title picture stays
// over it until the wall has gone (the loop's first sleep), then gives way: the player sees one
// title, not the title, a dark wall and the title again. On the test clock it goes at once.
const TITLE_PICTURE_MS = 4000; // at most, should the title never stand still
function revealGame() {
  if (!loading.classList.contains("started")) return;
  loading.classList.add("leaving");
  setTimeout(() => {
    loading.classList.remove("started", "leaving");
    if (!loading.classList.contains("failed")) loading.classList.add("done");
  }, 300);
}

function showFirstFrame(page) {
  page.loop.drawFirst();
  if (testClock) {
    loading.classList.add("done");
  } else {
    loading.classList.add("started");
    page.loop.onSleep = revealGame;
    setTimeout(revealGame, TITLE_PICTURE_MS);
  }
  performance.mark("tobira-first-frame");
  for (const path of page.laterSounds) page.audio.load(path);
  page.laterSounds = null;
}

// What tests ask of the page, beside what they ask of the game (testFace).
function exposeToTests(page, input, recording) {
  const { core, loop, audio } = page;
  window.tobira = testFace(core, page.screen);
  window.tobira.gameTime = () => core.gameMicros() / 1e6;
  window.tobira.pending = () => loop.pending();
  window.tobira.backPresses = () => input.backs;
  window.tobira.saveNotice = () => page.saveNotice.text;
  window.tobira.audioState = () => (audio.context ? audio.context.state : "none");
  // True when the last draw had every picture it needed (for screenshots).
  window.tobira.drawnWhole = () => page.painter.missing === 0 && !loop.needsDraw;
  // The pictures held loaded, the frames shown without some picture, and the core's lists asked for.
  window.tobira.heldPictures = () => [...page.pictures.images.keys()];
  window.tobira.shownWithout = () => page.painter.shownWithout;
  window.tobira.nearAsks = () => ({ asks: page.near.asks, ms: page.near.askMs, most: page.near.askMostMs });
  if (testClock) window.tobira.afterGameTime = (seconds) => loop.afterGameTime(seconds);
  if (recording) {
    window.tobira.replay = () => replayText(core);
    addReplayButton(core, document.body);
  }
}

async function boot() {
  const boot = JSON.parse(document.getElementById("boot").textContent);
  progress.expect(boot.bytes);
  const { module, scenesWritten } = await loadContent(boot);
  const page = makePage(new Core(module));
  const recording = startGame(page);
  await firstScreenReady(page);
  performance.mark("tobira-pictures-ready");
  page.saveNotice = new SaveNotice(page.core);
  listenToPage(page);
  const input = new Input(page.surface, page.screen, page.core);
  page.loop.install(page.surface);
  showFirstFrame(page);
  exposeToTests(page, input, recording);
  if (document.visibilityState !== "hidden") page.loop.run();
  // The title's fade takes taps for its first two seconds; the scenes come well within them.
  await scenesWritten;
  page.near.start();
  input.install();
  page.surface.addEventListener("pointerup", () => page.keeper.afterTap());
  performance.mark("tobira-scenes-written");

  let preloaded = false;
  window.tobira.preloaded = () => preloaded;
  registerWorker().then(() => preloadRest(boot.index.files, page.audio)).then(() => (preloaded = true));
}

// What tests ask of the running game, in client (CSS pixel) coordinates.
function testFace(core, screen) {
  return {
    objectCentre(name) {
      const c = core.objectCentre(name);
      return c ? screen.toClient(c.x, c.y) : null;
    },
    // The centre of the topmost drawn record of a picture (an advert's close button).
    pictureCentre(path) {
      const { base, count } = core.drawList();
      let found = null;
      for (let i = 0; i < count; i++) {
        const w = (base >> 2) + i * R.RECORD_WORDS;
        if (core.path(core.u32[w + R.PICTURE] | 0) !== path) continue;
        const x = (core.f32[w + R.LEFT] + core.f32[w + R.RIGHT]) / 2 + screen.width / 2;
        const y = screen.height / 2 - (core.f32[w + R.BOTTOM] + core.f32[w + R.TOP]) / 2;
        found = screen.toClient(x, y);
      }
      return found;
    },
    // Where the game's canvas is drawn, in client pixels (for comparing screenshots).
    canvasRect() {
      const a = screen.toClient(0, 0);
      const b = screen.toClient(screen.width, screen.height);
      return { x: a.x, y: a.y, width: b.x - a.x, height: b.y - a.y };
    },
    adverts: () => core.adverts(),
    drawVersion: () => core.drawVersion(),
    firstScene: () => core.firstScene(),
  };
}

// A second visit, or one offline, starts from the service worker's copy of this build.
// Resolves once the page is served from it (or never will be), so that the rest of the
// pictures then come from that copy instead of being downloaded twice.
function registerWorker() {
  const sw = navigator.serviceWorker;
  if (!sw || !window.isSecureContext) return Promise.resolve();
  if (sw.controller) {
    sw.register("sw.js").catch(() => {}); // looks for an update, for the next start
    return Promise.resolve();
  }
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, 15000);
    sw.addEventListener("controllerchange", () => {
      clearTimeout(timer);
      resolve();
    }, { once: true });
    sw.register("sw.js").catch((err) => {
      console.warn(`tobira: no offline copy: ${err.message || err}`);
      clearTimeout(timer);
      resolve();
    });
  });
}

// Every picture's file and every sound, a few at a time, so that later views load from the
// browser's cache without a queue of requests standing in front of the game's own. Pictures are
// only fetched: they are loaded, and held, when a view near the player's needs them; under the
// service worker its copy has them already. Resolves when all have settled.
function preloadRest(files, audio) {
  const copied = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
  const picture = (f) => f.startsWith("pictures/") || f.startsWith("ads/");
  const queue = files.filter((f) => (picture(f) && !copied) || f.startsWith("sounds/"));
  const next = () => {
    const f = queue.shift();
    if (f === undefined) return Promise.resolve();
    const loading = f.startsWith("sounds/") ? audio.load(f) : fetch(CONTENT_URL + f).then((r) => r.arrayBuffer());
    return Promise.resolve(loading).catch(() => {}).then(next);
  };
  return Promise.all([next(), next(), next(), next()]);
}

markDisplay();
boot().catch((err) => fail("start", err));
