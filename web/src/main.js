// The page's start and its frame loop: loads the core and the content with a progress bar, then
// runs the core's paced frames (none while nothing moves) and draws only when its draw version
// moved.
import { Audio } from "./audio.js";
import { Core } from "./core.js";
import { FONT_FAMILY, Painter, Pictures, RECORD_WORDS } from "./draw.js";
import { showFailure, StartFailure } from "./failure.js";
import { Input } from "./input.js";
import { fetchAll, instantiateCore, Progress } from "./loader.js";
import { Installer } from "./install.js";
import { SaveKeeper } from "./keep.js";
import { Pacing } from "./pacing.js";
import { markDisplay } from "./platform.js";
import { SaveNotice } from "./save_notice.js";
import { addReplayButton, replayText, startReplay, wantsReplay } from "./replay.js";
import { Screen } from "./screen.js";

const CONTENT_URL = "content/";
const CONTENT_DIR = "/content"; // in the core's file system
const SAVE_KEY = "tobira.save"; // the localStorage key of the saved game
const MAX_MUSIC = 16;

const params = new URLSearchParams(location.search);
// Tests drive the clock: with `?testclock=N` game time stands still until a test asks for some
// (tobira.afterGameTime), which then runs as 1/60 s frames, up to N per display frame.
const testClock = Math.min(60, Math.max(0, Math.floor(Number(params.get("testclock")) || 0)));
const FIXED_DT_US = Math.round(1e6 / 60);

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

async function boot() {
  const boot = JSON.parse(document.getElementById("boot").textContent);
  progress.expect(boot.bytes);
  const index = boot.index;
  const scenes = index.files.filter((f) => f.startsWith("scenes/") && f.endsWith(".json"));
  // The title's scene comes first; the other scenes after the core, and the first frame does not
  // wait for them (the title's taps do, see below).
  const firstScenes = scenes.filter((f) => boot.first.includes(`content/${f}`));
  const laterScenes = scenes.filter((f) => !firstScenes.includes(f));
  const asDownload = (e) => {
    throw new StartFailure("download", e);
  };
  const firstTexts = fetchAll(
    [{ url: CONTENT_URL + "index.json", kind: "bytes" }, ...firstScenes.map((f) => ({ url: CONTENT_URL + f, kind: "bytes" }))],
    progress,
  ).catch(asDownload);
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
  // The other scenes once the core is in: until then the connection is the first frame's.
  const laterTexts = fetchAll(laterScenes.map((f) => ({ url: CONTENT_URL + f, kind: "bytes" })), progress).catch(asDownload);
  laterTexts.catch(() => {}); // waited on below; a failure is shown from there
  const [indexText, ...sceneTexts] = await firstTexts;
  performance.mark("tobira-fetched");
  performance.mark("tobira-core-ready");
  module.FS.mkdirTree(`${CONTENT_DIR}/scenes`);
  module.FS.writeFile(`${CONTENT_DIR}/index.json`, indexText);
  firstScenes.forEach((f, i) => module.FS.writeFile(`${CONTENT_DIR}/${f}`, sceneTexts[i]));
  // The title changes scene only on a tap: its taps wait until every scene is written.
  const scenesWritten = laterTexts.then((texts) => {
    laterScenes.forEach((f, i) => module.FS.writeFile(`${CONTENT_DIR}/${f}`, texts[i]));
  });

  const core = new Core(module);
  const keeper = new SaveKeeper(core);
  const installer = new Installer(core);
  const surface = document.getElementById("game");
  let needsDraw = true;
  let pacing = null;
  let painter = null;
  const requestDraw = () => {
    needsDraw = true;
    if (pacing) pacing.wake();
  };
  // A picture loaded ahead of its view needs no draw; one the last draw went without does.
  const pictureLoaded = () => {
    if (!painter || painter.missing > 0) requestDraw();
  };
  const pictures = new Pictures((p) => CONTENT_URL + p, pictureLoaded);
  const audio = new Audio(soundUrl);
  // Sounds wait for the first frame: before it, the connection is the title pictures' alone.
  let laterSounds = [];
  core.onAssets = (ids) => {
    for (const id of ids) {
      const path = core.path(id);
      if (!path) continue;
      if (core.kinds[id] === 0) pictures.image(path);
      else if (core.kinds[id] === 1) laterSounds ? laterSounds.push(path) : audio.load(path);
    }
  };
  core.start(CONTENT_DIR, SAVE_KEY);
  const recording = wantsReplay(params) && startReplay(core);
  core.loadScene("TitleScene");

  performance.mark("tobira-scene-loaded");
  const { width, height } = core.canvasSize();
  const screen = new Screen(surface, document.getElementById("stage"), width, height, () => {
    if (painter) painter.resized();
    requestDraw();
  });
  painter = new Painter(surface, screen, pictures);

  // The first screen waits for its pictures and the font, so it shows whole.
  const firstPictures = core.paths.filter((p, id) => p && core.kinds[id] === 0);
  await progress.track(
    [document.fonts.load(`40px "${FONT_FAMILY}"`), ...firstPictures.map((p) => pictures.ready(p))],
  );

  performance.mark("tobira-pictures-ready");
  const textOf = (ptr, len) => core.text(ptr, len);
  let drawn = -1;
  function draw() {
    needsDraw = false; // a picture that finishes loading later asks again
    const list = core.drawList();
    painter.draw(core.u32, core.f32, list.base, list.count, core, textOf);
  }

  // Music changes are found by comparing the core's records with the last ones seen, in place.
  const lastMusic = new Uint32Array(3 * MAX_MUSIC);
  let lastMusicCount = 0;
  function syncMusic() {
    const n = Math.min(module._tobira_music_count() >>> 0, MAX_MUSIC);
    let same = n === lastMusicCount;
    if (n > 0) {
      core.views();
      const base = (module._tobira_music() >>> 0) >> 2;
      for (let i = 0; same && i < 3 * n; i++) same = core.u32[base + i] === lastMusic[i];
      if (!same) lastMusic.set(core.u32.subarray(base, base + 3 * n));
    }
    if (same) return;
    lastMusicCount = n;
    const tracks = [];
    for (let i = 0; i < n; i++) {
      const path = core.path(lastMusic[3 * i + 2] | 0);
      if (path) tracks.push({ key: `${lastMusic[3 * i]}/${lastMusic[3 * i + 1]}/${path}`, path });
    }
    audio.setMusic(tracks);
  }

  const playSound = (id) => {
    const path = core.path(id);
    if (path) audio.play(path);
  };
  const saveNotice = new SaveNotice(core);
  function afterFrame() {
    saveNotice.update();
    core.eachSoundStarted(playSound);
    syncMusic();
    for (let a = core.takeOpenedAddress(); a !== null; a = core.takeOpenedAddress()) openAddress(a);
    keeper.afterFrame();
    installer.afterFrame();
  }

  let stopped = false;
  function stop() {
    stopped = true;
    fail("stopped", new Error(core.error() || "unknown error"));
  }

  let owedFrames = 0; // frames a test asked for and that have not run yet
  let waiter = null; // the test waiting for them
  function tick(now) {
    let version = 0;
    if (!testClock) {
      // Waking from a timer: the frame's own time may be a little before the timer's.
      version = core.tick(core.sleeping() ? Math.max(now, performance.now()) : now);
      afterFrame();
    } else {
      version = core.drawVersion();
      for (let n = 0; owedFrames > 0 && n < testClock && version !== 0; n++) {
        owedFrames--;
        version = core.frame(FIXED_DT_US);
        afterFrame();
      }
    }
    if (version === 0) {
      pacing.stop();
      stop();
      return;
    }
    if (version !== drawn || needsDraw) {
      drawn = version;
      draw();
    }
    if (waiter && owedFrames === 0) {
      const done = waiter;
      waiter = null;
      done(core.adverts());
    }
    // On the test clock the loop looks every display frame, as the tests were written for.
    if (testClock) pacing.next(null);
    else pacing.next(core.sleeping() && !needsDraw ? core.wakeAt() : null);
  }
  pacing = new Pacing(tick);

  function run() {
    if (stopped || !pacing.stopped) return;
    core.paceRestart(performance.now());
    pacing.start();
  }

  // Time while hidden is not game time: the loop and the sound stop, and start again at once.
  document.addEventListener("visibilitychange", () => {
    const hidden = document.visibilityState === "hidden";
    audio.setHidden(hidden);
    if (hidden) pacing.stop();
    else run();
  });
  window.addEventListener("pagehide", (e) => {
    if (!e.persisted) core.quit();
  });

  const input = new Input(surface, screen, core);
  pacing.install(surface, (now) => core.wake(now));

  draw();
  drawn = core.drawVersion();
  loading.classList.add("done");
  performance.mark("tobira-first-frame");
  for (const path of laterSounds) audio.load(path);
  laterSounds = null;
  window.tobira = testFace(core, screen);
  window.tobira.gameTime = () => core.gameMicros() / 1e6;
  window.tobira.pending = () => pacing.pending();
  window.tobira.backPresses = () => input.backs;
  window.tobira.saveNotice = () => saveNotice.text;
  window.tobira.audioState = () => (audio.context ? audio.context.state : "none");
  // True when the last draw had every picture it needed (for screenshots).
  window.tobira.drawnWhole = () => painter.missing === 0 && !needsDraw;
  if (testClock) {
    // Runs frames until at least `seconds` more have passed (as a script's wait does) and
    // resolves with the advert state.
    window.tobira.afterGameTime = (seconds) => {
      if (waiter) return Promise.reject(new Error("a game-time wait is running already"));
      owedFrames = Math.max(1, Math.ceil((seconds * 1e6) / FIXED_DT_US - 1e-6));
      pacing.wake();
      return new Promise((resolve) => (waiter = resolve));
    };
  }
  if (recording) {
    window.tobira.replay = () => replayText(core);
    addReplayButton(core, document.body);
  }
  if (document.visibilityState !== "hidden") run();
  // The title's fade takes taps for its first two seconds; the scenes come well within them.
  await scenesWritten;
  input.install();
  surface.addEventListener("pointerup", () => keeper.afterTap());
  performance.mark("tobira-scenes-written");

  let preloaded = false;
  window.tobira.preloaded = () => preloaded;
  registerWorker().then(() => preloadRest(index.files, pictures, audio)).then(() => (preloaded = true));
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
        const w = (base >> 2) + i * RECORD_WORDS;
        if (core.path(core.u32[w + 1] | 0) !== path) continue;
        const x = (core.f32[w + 4] + core.f32[w + 6]) / 2 + screen.width / 2;
        const y = screen.height / 2 - (core.f32[w + 5] + core.f32[w + 7]) / 2;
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

// Every picture and sound, a few at a time, so that later scenes show whole without a queue of
// requests standing in front of the game's own. Resolves when all have settled.
function preloadRest(files, pictures, audio) {
  const queue = files.filter((f) => f.startsWith("pictures/") || f.startsWith("ads/") || f.startsWith("sounds/"));
  const next = () => {
    const f = queue.shift();
    if (f === undefined) return Promise.resolve();
    const loading = f.startsWith("sounds/") ? audio.load(f) : pictures.ready(f);
    return Promise.resolve(loading).catch(() => {}).then(next);
  };
  return Promise.all([next(), next(), next(), next()]);
}

markDisplay();
boot().catch((err) => fail("start", err));
