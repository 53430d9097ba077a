// When the page runs its next frame: on the next animation frame while something moves, from one
// timer at the core's next due step while nothing does, and at once on a touch, a key, a resize
// or the page shown again. An idle page holds no animation frame, so the browser can rest.

export class Pacing {
  constructor(run) {
    this.run = run; // run(nowMs): one turn of the loop, which then calls next()
    this.frame = 0; // the pending animation frame
    this.timer = 0; // the pending timer
    this.stopped = true;
    this.onFrame = (now) => {
      this.frame = 0;
      this.run(now);
    };
    // A timer runs the turn itself: most wake-ups change nothing on screen, and an animation
    // frame would cost a frame of the compositor's too.
    this.onTimer = () => {
      this.timer = 0;
      if (!this.stopped && !this.frame) this.run(performance.now());
    };
  }

  // Listens for what must wake a sleeping page; `wake` also tells the core.
  install(surface, wake) {
    const now = () => {
      if (!this.stopped) wake(performance.now());
      this.wake();
    };
    for (const type of ["pointerdown", "pointerup", "pointercancel"]) {
      surface.addEventListener(type, now, { passive: true });
    }
    window.addEventListener("keydown", now, { passive: true });
    window.addEventListener("popstate", now);
    window.addEventListener("resize", now, { passive: true });
    if (window.visualViewport) window.visualViewport.addEventListener("resize", now, { passive: true });
  }

  start() {
    this.stopped = false;
    this.wake();
  }

  stop() {
    this.stopped = true;
    this.clear();
  }

  clear() {
    if (this.frame) cancelAnimationFrame(this.frame);
    if (this.timer) clearTimeout(this.timer);
    this.frame = 0;
    this.timer = 0;
  }

  // The next turn as soon as the display allows.
  wake() {
    if (this.stopped || this.frame) return;
    if (this.timer) clearTimeout(this.timer);
    this.timer = 0;
    this.frame = requestAnimationFrame(this.onFrame);
  }

  // After a turn: `untilMs` null for the next animation frame, a page-clock time for a timer then,
  // or Infinity for nothing until woken.
  next(untilMs) {
    this.clear();
    if (this.stopped) return;
    if (untilMs === null) {
      this.frame = requestAnimationFrame(this.onFrame);
    } else if (untilMs !== Infinity) {
      this.timer = setTimeout(this.onTimer, Math.max(0, Math.ceil(untilMs - performance.now())));
    }
  }

  // For tests: what is pending now.
  pending() {
    return { frame: this.frame !== 0, timer: this.timer !== 0 };
  }
}
