// The game's own error screen: what went wrong in plain words, shown once, on screen and with the
// technical detail as one line in the console. Later failures (an error while the screen shows)
// add nothing.

const WORDS = {
  download: ["a file of the game did not download",
    "The game could not start: part of it did not download. Check the connection, then reload the page."],
  core: ["the game's core did not load",
    "The game could not start: this browser did not load its core. Reload the page to try again; if it " +
    "keeps happening, try another browser or update this one."],
  start: ["the game could not start", "The game could not start. Reload the page to try again."],
  stopped: ["the game stopped", "The game stopped because of an error. Reload the page to go on from your last save."],
};

// A failure of one stage of the start; `kind` is a key of WORDS.
export class StartFailure extends Error {
  constructor(kind, cause) {
    super(cause && cause.message ? cause.message : String(cause));
    this.kind = kind;
  }
}

let shown = false;

export function showFailure(box, kind, err) {
  if (shown) return;
  shown = true;
  const [what, words] = WORDS[kind] || WORDS.start;
  const detail = err && err.message ? err.message : String(err);
  console.error(`tobira: ${what}: ${detail}`);
  box.classList.remove("done", "started", "leaving");
  box.classList.add("failed");
  box.setAttribute("role", "alert");
  box.querySelector(".status").textContent = words;
}
