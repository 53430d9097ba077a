// Which pictures the page holds loaded: the core lists those of the view on screen and of the
// views one tap away once the view has calmed down, and the page lets go of the rest (their
// files stay in the browser's caches). Asking runs the core's trial taps, so it waits for a
// quiet moment rather than following every frame.

const CALM_MS = 120; // no new frame for this long: the view has settled
const MOST_MS = 1000; // a view that never settles is asked about this often
const IDLE_MOST_MS = 500; // an idle moment is waited for this long at most

// The ask runs where the page is idle, never in a task that handles input or draws.
const whenIdle =
  typeof requestIdleCallback === "function"
    ? (fn) => requestIdleCallback(fn, { timeout: IDLE_MOST_MS })
    : (fn) => setTimeout(fn, 0);
const cancelIdle = typeof cancelIdleCallback === "function" ? cancelIdleCallback : clearTimeout;

export class NearPictures {
  constructor(core, pictures, painter) {
    this.core = core;
    this.pictures = pictures;
    this.painter = painter;
    this.askedAt = -1; // the draw version last asked about
    this.changedSince = -1; // when the view first changed after the last ask
    this.timer = 0;
    this.idle = 0; // the idle callback waiting to ask
    this.asks = 0;
    this.askMs = 0; // the time the asks took, all told (for the benchmark)
    this.askMostMs = 0; // and the longest
    this.started = false;
    this.ask = this.ask.bind(this);
    this.calmed = this.calmed.bind(this);
  }

  // Once every scene is in the core's files: the trials may lead into any of them.
  start() {
    this.started = true;
    this.drawn();
  }

  // After each frame drawn.
  drawn() {
    if (!this.started || this.core.drawVersion() === this.askedAt) return;
    const now = performance.now();
    if (this.changedSince < 0) this.changedSince = now;
    clearTimeout(this.timer);
    if (this.idle) cancelIdle(this.idle);
    this.idle = 0;
    this.timer = setTimeout(this.calmed, now - this.changedSince >= MOST_MS ? 0 : CALM_MS);
  }

  calmed() {
    this.timer = 0;
    this.idle = whenIdle(this.ask);
  }

  ask() {
    this.idle = 0;
    if (this.core.drawVersion() === this.askedAt) return; // asked about this view already
    this.changedSince = -1;
    this.askedAt = this.core.drawVersion();
    const t0 = performance.now();
    const paths = this.core.nearPictures();
    const ms = performance.now() - t0;
    this.askMs += ms;
    this.askMostMs = Math.max(this.askMostMs, ms);
    this.pictures.hold(paths);
    this.painter.dropFar();
    this.asks++;
  }

  stop() {
    clearTimeout(this.timer);
    if (this.idle) cancelIdle(this.idle);
    this.timer = 0;
    this.idle = 0;
  }
}
