// What kind of browser the page runs in, where the page must behave differently: Apple's phones
// and tablets (every browser there is WebKit, with its own rules for sound, storage and install)
// and a start from the home screen.

const ua = navigator.userAgent;

// An iPhone or iPad; an iPad asking for the desktop site says "Macintosh" but has touch points.
export const appleTouch = /\b(iPhone|iPad|iPod)\b/.test(ua) ||
  (/\bMacintosh\b/.test(ua) && navigator.maxTouchPoints > 1);

// Started from the home screen (or as an installed app), not in a browser tab.
export function standalone() {
  if (navigator.standalone === true) return true; // iOS's own flag
  return ["standalone", "fullscreen", "minimal-ui"].some((m) => matchMedia(`(display-mode: ${m})`).matches);
}

// Marks the page for the style sheet: data-display="standalone" or "browser", data-apple="1".
export function markDisplay() {
  const root = document.documentElement;
  const set = () => (root.dataset.display = standalone() ? "standalone" : "browser");
  set();
  if (appleTouch) root.dataset.apple = "1";
  matchMedia("(display-mode: standalone)").addEventListener?.("change", set);
}
