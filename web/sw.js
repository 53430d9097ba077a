// Keeps every file of one build in a cache of its own, so the game starts at once and offline.
// A new build installs beside the running one and takes over only when no page of the old one is
// open any more: an update shows on the next start, never in the middle of a game.
const VERSION = "__VERSION__";
const FILES = ["__FILES__"];
const CACHE = `tobira-${VERSION}`;
let opened = null; // the cache, opened once per worker start

function cache() {
  if (!opened) opened = caches.open(CACHE);
  return opened;
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const files = await cache();
      // Revalidated against the server: a file kept by the HTTP cache costs a 304, a stale one
      // is fetched again, so the precache holds exactly this build.
      await files.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })));
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith("tobira-") && name !== CACHE) await caches.delete(name);
      }
      // Only pages of no build (a first visit) or of this one are open now: taking them over
      // lets a first visit's later pictures come from the copy just made.
      await self.clients.claim();
    })(),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    (async () => {
      const files = await cache();
      const hit = await files.match(request);
      if (hit) return hit;
      if (request.mode === "navigate") {
        const page = await files.match("index.html");
        if (page) return page;
      }
      return fetch(request);
    })(),
  );
});
