// Keeping the save: once a game has begun, the browser is asked to keep the page's storage
// (navigator.storage.persist, where there is one), and on an iPhone's browser outside the home
// screen the player is told once that Safari deletes a site's storage after seven days without a
// visit unless the game is on the home screen.
import { showNotice } from "./notice.js";
import { appleTouch, standalone } from "./platform.js";

const LOOK_FRAMES = 600; // after a tap, frames in which a new save may appear (the title fades 5 s)
export const HOME_SCREEN_ADVICE =
  "Your progress is kept in this browser. Safari deletes it after seven days without a visit — " +
  "unless you add the game to your home screen: tap Share, then \u201CAdd to Home Screen\u201D.";

export class SaveKeeper {
  constructor(core) {
    this.core = core;
    this.looking = 0; // frames left to look for a save
    this.done = false;
  }

  // Any tap may be the one that starts (or continues) a game.
  afterTap() {
    if (!this.done) this.looking = LOOK_FRAMES;
  }

  // A read of one stored number, only in the frames after a tap.
  afterFrame() {
    if (this.looking === 0) return;
    this.looking--;
    if (!this.core.savedGame()) return;
    this.looking = 0;
    this.done = true;
    this.begun();
  }

  begun() {
    const storage = navigator.storage;
    if (storage && typeof storage.persist === "function") {
      const already = typeof storage.persisted === "function" ? storage.persisted() : Promise.resolve(false);
      already
        .then((kept) => (kept ? true : storage.persist()))
        .then((kept) => console.log(`tobira: storage ${kept ? "kept" : "may be cleared by the browser"}`))
        .catch(() => {});
    }
    if (appleTouch && !standalone()) showNotice(HOME_SCREEN_ADVICE, { once: "home-screen" });
  }
}
