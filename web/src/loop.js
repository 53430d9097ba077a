// The page's frame loop: runs the core's paced frames (none while nothing moves, so an idle page
// holds no frame callback) and draws only when the draw version moved or a draw was asked for.

import { Pacing } from "./pacing.js";

const FIXED_DT_US = Math.round(1e6 / 60);

export class FrameLoop {
  // `draw()` paints the core's list, `afterFrame()` passes on what a frame did, `onStop()` is told
  // once the game stopped on an error. `testClock` is 0, or the most 1/60 s frames a test's
  // game-time wait runs per display frame (game time then stands still between the waits).
  constructor(core, { draw, afterFrame, onStop, testClock }) {
    this.core = core;
    this.paint = draw;
    this.afterFrame = afterFrame;
    this.onStop = onStop;
    this.testClock = testClock;
    this.needsDraw = true;
    this.onSleep = null; // called once, the first time the loop goes to sleep (paced clock only)
    this.drawn = -1; // the draw version on screen
    this.stopped = false;
    this.owedFrames = 0; // frames a test asked for and that have not run yet
    this.waiter = null; // the test waiting for them
    this.pacing = new Pacing((now) => this.tick(now));
  }

  // Something on screen changed outside the core (a picture came in, the size changed).
  requestDraw() {
    this.needsDraw = true;
    this.pacing.wake();
  }

  draw() {
    // A frame still waiting for its pictures is drawn again when they have loaded.
    this.needsDraw = this.paint() === false;
  }

  // The first screen, before the loop runs.
  drawFirst() {
    this.draw();
    this.drawn = this.core.drawVersion();
  }

  // Listens for what must wake a sleeping page.
  install(surface) {
    this.pacing.install(surface, (now) => this.core.wake(now));
  }

  run() {
    if (this.stopped || !this.pacing.stopped) return;
    this.core.paceRestart(performance.now());
    this.pacing.start();
  }

  // Time while hidden is not game time: the loop stops, and starts again at once when shown.
  setHidden(hidden) {
    if (hidden) this.pacing.stop();
    else this.run();
  }

  pending() {
    return this.pacing.pending();
  }

  // Runs frames until at least `seconds` more have passed (as a script's wait does) and resolves
  // with the advert state. On the test clock only.
  afterGameTime(seconds) {
    if (this.waiter) return Promise.reject(new Error("a game-time wait is running already"));
    this.owedFrames = Math.max(1, Math.ceil((seconds * 1e6) / FIXED_DT_US - 1e-6));
    this.pacing.wake();
    return new Promise((resolve) => (this.waiter = resolve));
  }

  tick(now) {
    const version = this.testClock ? this.owedTurn() : this.pacedTurn(now);
    if (version === 0) {
      this.pacing.stop();
      this.stopped = true;
      this.onStop();
      return;
    }
    if (version !== this.drawn || this.needsDraw) {
      this.drawn = version;
      this.draw();
    }
    if (this.waiter && this.owedFrames === 0) {
      const done = this.waiter;
      this.waiter = null;
      done(this.core.adverts());
    }
    // On the test clock the loop looks every display frame, as the tests were written for.
    if (this.testClock) this.pacing.next(null);
    else this.pacing.next(this.core.sleeping() && !this.needsDraw ? this.core.wakeAt() : null);
    if (this.onSleep && !this.testClock && this.core.sleeping() && !this.needsDraw) {
      const once = this.onSleep;
      this.onSleep = null;
      once();
    }
  }

  pacedTurn(now) {
    const core = this.core;
    // Waking from a timer: the frame's own time may be a little before the timer's.
    const version = core.tick(core.sleeping() ? Math.max(now, performance.now()) : now);
    this.afterFrame();
    return version;
  }

  owedTurn() {
    let version = this.core.drawVersion();
    for (let n = 0; this.owedFrames > 0 && n < this.testClock && version !== 0; n++) {
      this.owedFrames--;
      version = this.core.frame(FIXED_DT_US);
      this.afterFrame();
    }
    return version;
  }
}
