// The core's line about saving (it cannot save right now, or it can again), which the core draws
// over the game itself, repeated in a live region so that a screen reader says it too. The text
// is read only when the core's pointer to it moved: a frame where nothing changed costs a compare.
export class SaveNotice {
  constructor(core) {
    this.core = core;
    this.pointer = -1;
    this.text = "";
    this.region = document.createElement("div");
    this.region.setAttribute("role", "status");
    this.region.setAttribute("aria-live", "polite");
    // Seen by assistive technology only: the canvas shows the words.
    this.region.style.cssText =
      "position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);white-space:nowrap";
    document.body.appendChild(this.region);
  }

  // After each frame.
  update() {
    const p = this.core.saveNoticePointer();
    if (p === this.pointer) return;
    this.pointer = p;
    this.text = this.core.saveNotice();
    this.region.textContent = this.text;
  }
}
