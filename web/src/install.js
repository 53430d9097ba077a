// Putting the game on the home screen, offered in the settings panel's row: where the browser has
// an install prompt (Chromium's beforeinstallprompt) the page keeps it and shows it when the row
// is tapped; on an iPhone, where only Safari's Share menu can, the row says how; started from the
// home screen, or anywhere else, the row is hidden.
import { appleTouch, standalone } from "./platform.js";

const NONE = 0, PROMPT = 1, HOME_SCREEN = 2;

export class Installer {
  constructor(core) {
    this.core = core;
    this.prompt = null; // the kept beforeinstallprompt event
    window.addEventListener("beforeinstallprompt", (e) => {
      e.preventDefault(); // no mini-infobar of the browser's own: the row offers it
      this.prompt = e;
      this.offer();
    });
    window.addEventListener("appinstalled", () => {
      this.prompt = null;
      this.offer();
    });
    this.offer();
  }

  offer() {
    const mode = standalone() ? NONE : this.prompt ? PROMPT : appleTouch ? HOME_SCREEN : NONE;
    this.core.setInstallOffer(mode);
  }

  // After a frame: a tap on the row shows the prompt, still inside the tap's activation. A prompt
  // can be shown once; the browser sends a new one if the player says no.
  afterFrame() {
    if (!this.prompt || this.core.takeInstallAsks() === 0) return;
    const shown = this.prompt;
    this.prompt = null;
    this.offer();
    Promise.resolve()
      .then(() => shown.prompt())
      .then(() => shown.userChoice)
      .then((choice) => console.log(`tobira: install ${choice && choice.outcome}`))
      .catch((err) => console.log(`tobira: no install prompt: ${err.message || err}`));
  }
}
