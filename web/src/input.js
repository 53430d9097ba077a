// Touches, clicks and keys to the core: one pointer at a time, pressed and released (the core
// makes a tap of a release over the object that was pressed), and the back key from the
// browser's back, Escape and Backspace.

export class Input {
  constructor(surface, screen, core) {
    this.surface = surface;
    this.screen = screen;
    this.core = core;
    this.active = null; // the pointer being followed
    this.point = { x: 0, y: 0 };
    this.backs = 0; // back presses handled, for tests
  }

  install() {
    const s = this.surface;
    s.addEventListener("pointerdown", (e) => this.down(e));
    s.addEventListener("pointerup", (e) => this.up(e));
    s.addEventListener("pointercancel", (e) => this.cancel(e));
    s.addEventListener("lostpointercapture", (e) => this.cancel(e));
    // No menus, drags or gestures of the browser's own over the game.
    s.addEventListener("contextmenu", (e) => e.preventDefault());
    s.addEventListener("dragstart", (e) => e.preventDefault());
    s.addEventListener("touchstart", (e) => e.preventDefault(), { passive: false });
    s.addEventListener("dblclick", (e) => e.preventDefault());
    document.addEventListener("gesturestart", (e) => e.preventDefault());
    window.addEventListener("keydown", (e) => this.key(e));
    this.armHistory();
  }

  down(e) {
    if (this.active !== null || (e.pointerType === "mouse" && e.button !== 0)) return;
    e.preventDefault();
    this.active = e.pointerId;
    this.surface.setPointerCapture(e.pointerId);
    const p = this.screen.toCanvas(e.clientX, e.clientY, this.point);
    this.core.pointerDown(e.pointerId, p.x, p.y);
  }

  up(e) {
    if (e.pointerId !== this.active) return;
    e.preventDefault();
    this.active = null;
    const p = this.screen.toCanvas(e.clientX, e.clientY, this.point);
    this.core.pointerUp(e.pointerId, p.x, p.y);
    this.arm();
  }

  cancel(e) {
    if (e.pointerId !== this.active) return;
    this.active = null;
    this.core.pointerCancel(e.pointerId);
  }

  key(e) {
    if (e.key !== "Escape" && e.key !== "Backspace") return;
    if (e.target instanceof HTMLInputElement || e.target instanceof HTMLTextAreaElement) return;
    e.preventDefault();
    if (!e.repeat) {
      this.core.back();
      this.backs++;
    }
    this.arm();
  }

  // The browser's back lands on an entry of our own, which presses the game's back button and
  // is put back; with nothing to go back to in the game, the page is left as usual. The entry
  // is made on the first touch: browsers skip entries pushed without one.
  armHistory() {
    const arm = () => {
      if (history.state && history.state.tobira === "game") return;
      if (!history.state || history.state.tobira !== "base") history.replaceState({ tobira: "base" }, "");
      history.pushState({ tobira: "game" }, "");
    };
    this.arm = arm;
    window.addEventListener("popstate", (e) => {
      if (!e.state || e.state.tobira !== "base") return;
      this.backs++;
      if (this.core.back()) history.pushState({ tobira: "game" }, "");
      else history.back();
    });
  }
}
