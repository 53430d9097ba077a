// A short message to the player over the game, in words, closed by its button. Messages that must
// be said only once are remembered under a name of their own; one at a time, the rest queue.

const SEEN_PREFIX = "tobira.notice."; // localStorage: that a once-only message was shown
const queue = [];
let box = null;
const seenHere = new Set(); // where localStorage refuses, once per page at least

function seen(name) {
  if (seenHere.has(name)) return true;
  try {
    return localStorage.getItem(SEEN_PREFIX + name) !== null;
  } catch {
    return false;
  }
}

function remember(name) {
  seenHere.add(name);
  try {
    localStorage.setItem(SEEN_PREFIX + name, "1");
  } catch {
    // Storage refused: the message may come again on another visit, which is the lesser harm.
  }
}

function element() {
  if (box) return box;
  box = document.createElement("div");
  box.id = "notice";
  box.setAttribute("role", "status");
  box.setAttribute("aria-live", "polite");
  box.hidden = true;
  const text = document.createElement("p");
  text.className = "text";
  const button = document.createElement("button");
  button.type = "button";
  const close = (e) => {
    e.preventDefault();
    box.hidden = true;
    next();
  };
  button.addEventListener("click", close);
  box.append(text, button);
  document.body.append(box);
  return box;
}

function next() {
  const m = queue.shift();
  if (!m) return;
  const b = element();
  b.querySelector(".text").textContent = m.text;
  b.querySelector("button").textContent = m.button;
  b.hidden = false;
}

// Shows `text` (now, or after the one on screen). With `once`, a name: shown only if that name
// was never shown before on this browser. True when it will show.
export function showNotice(text, { once = null, button = "OK" } = {}) {
  if (once !== null) {
    if (seen(once) || queue.some((m) => m.once === once)) return false;
    remember(once);
  }
  queue.push({ text, button, once });
  if (!box || box.hidden) next();
  return true;
}
