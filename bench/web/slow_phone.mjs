// A first visit on a slow phone: headless Chromium as a 390x844 phone with Slow 4G (1.6 Mbps
// down, 750 kbps up, 150 ms round trip) and a 4x slower CPU, the service worker's own fetches
// throttled too. Reports when the page's own title picture and the game's first frame are on screen, the page's load stages, the layout shift,
// and when the title's new-game button is first shown (it takes taps from then on).
//
//   node bench/web/slow_phone.mjs [--site DIR] [--runs N]     (scripts/web --out DIR builds one)
import { join } from "node:path";
import { parseArgs } from "node:util";
import { PHONE, launch, root, serve } from "../../tests/web/phone.mjs";

const { values: opts } = parseArgs({
  options: {
    site: { type: "string", default: join(root, "build/web-site") },
    runs: { type: "string", default: "3" },
    waterfall: { type: "boolean", default: false },
  },
});
const runs = Math.max(1, Number(opts.runs) || 3);
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: (1.6e6 / 8) * 0.9, uploadThroughput: (750e3 / 8) * 0.9 };

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const { server, address } = await serve(opts.site);
const browser = await launch();
const rows = [];
try {
  // One unthrottled load first: the server compresses each file on its first request, as a
  // static host does once, ahead of any phone.
  {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(address, { waitUntil: "load", timeout: 60000 });
    await page.waitForFunction(() => performance.getEntriesByName("tobira-scenes-written").length > 0,
      { timeout: 60000, polling: 50 });
    await context.close();
  }
  for (let i = 0; i < runs; i++) {
    const context = await browser.createBrowserContext(); // nothing cached, no service worker
    // Throttle every service worker of this context as it starts.
    context.on("targetcreated", async (t) => {
      if (t.type() !== "service_worker") return;
      try {
        const s = await t.createCDPSession();
        await s.send("Network.enable");
        await s.send("Network.emulateNetworkConditions", SLOW_4G);
      } catch {}
    });
    const page = await context.newPage();
    await page.emulate(PHONE);
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", SLOW_4G);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await page.evaluateOnNewDocument(() => {
      window.__shift = 0;
      new PerformanceObserver((l) => {
        for (const e of l.getEntries()) if (!e.hadRecentInput) window.__shift += e.value;
      }).observe({ type: "layout-shift", buffered: true });
      window.__long = [];
      new PerformanceObserver((l) => {
        for (const e of l.getEntries()) window.__long.push(`${e.startTime.toFixed(0)}+${e.duration.toFixed(0)}`);
      }).observe({ type: "longtask", buffered: true });
      // When the new-game button is shown and the page takes taps, timed in the page by a look
      // every 20 ms from the start; the harness's own round trip to a throttled page comes
      // after, and is reported apart.
      const look = setInterval(() => {
        if (window.tobira && window.tobira.objectCentre("Btn_Title_NewGame") !== null &&
            performance.getEntriesByName("tobira-scenes-written").length > 0) {
          window.__tappable = performance.now();
          clearInterval(look);
        }
      }, 20);
      window.__picture = NaN; // when the page's own title picture was painted (Element Timing)
      new PerformanceObserver((l) => {
        for (const e of l.getEntries()) if (e.identifier === "tobira-title-picture") window.__picture = e.renderTime || e.loadTime;
      }).observe({ type: "element", buffered: true });
    });
    await page.goto(address, { waitUntil: "load", timeout: 60000 });
    await page.waitForFunction(() => performance.getEntriesByName("tobira-first-frame").length > 0,
      { timeout: 60000, polling: 50 });
    await page.waitForFunction(() => window.__tappable !== undefined, { timeout: 60000, polling: 50 });
    const seen = await page.evaluate(() => performance.now());
    const tappable = await page.evaluate(() => window.__tappable);
    const r = await page.evaluate(() => {
      const mark = (n) => performance.getEntriesByName(n)[0]?.startTime ?? NaN;
      const paint = performance.getEntriesByName("first-contentful-paint")[0]?.startTime ?? NaN;
      return { paint, fetched: mark("tobira-fetched"), core: mark("tobira-core-ready"),
        title: mark("tobira-first-frame"), loaded: mark("tobira-scene-loaded"), pictures: mark("tobira-pictures-ready"), picture: window.__picture, scenes: mark("tobira-scenes-written"), dbg: performance.getEntriesByType("mark").map((m) => `${m.name}@${m.startTime.toFixed(0)}`).join(" ") + " long: " + window.__long.join(" "), shift: window.__shift };
    });
    r.tappable = tappable;
    r.seen = seen;
    if (opts.waterfall) r.files = await page.evaluate(() => [...performance.getEntriesByType("navigation"), ...performance.getEntriesByType("resource")].map((e) =>
      ({ name: e.name.replace(location.origin + "/", "") || "(the page)", start: e.startTime, first: e.responseStart, end: e.responseEnd, bytes: e.transferSize })));
    rows.push(r);
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
if (opts.waterfall) {
  // The run whose first tappable frame is the median one: each file's request, first byte and end.
  const mid = [...rows].sort((a, b) => a.tappable - b.tappable)[Math.floor(rows.length / 2)];
  console.log("file                                     asked  1st byte   done   bytes");
  for (const f of mid.files.sort((a, b) => a.start - b.start))
    console.log(`${f.name.slice(-40).padEnd(40)} ${f.start.toFixed(0).padStart(6)} ${f.first.toFixed(0).padStart(8)} ${f.end.toFixed(0).padStart(6)} ${String(f.bytes).padStart(7)}`);
  console.log(mid.dbg);
  for (const k of ["core", "loaded", "pictures", "title", "scenes", "tappable"]) console.log(`  ${k}: ${mid[k].toFixed(0)} ms`);
}
const ms = (k) => `${median(rows.map((r) => r[k])).toFixed(0)} ms (${rows.map((r) => r[k].toFixed(0)).join(", ")})`;
console.log(`slow phone, first visit (median of ${runs}):`);
console.log(`  first contentful paint (the page's own title): ${ms("paint")}`);
console.log(`  boot files fetched: ${ms("fetched")}; core ready: ${ms("core")}`);
console.log(`  title picture on screen (drawn by the page while the core loads): ${ms("picture")}`);
console.log(`  title on screen (the game's first frame): ${ms("title")}`);
console.log(`  every scene written (the page takes taps from then): ${ms("scenes")}`);
console.log(`  new-game button shown, taps taken (taps answered): ${ms("tappable")}`);
console.log(`    the same, as the harness saw it after its round trip: ${ms("seen")}`);
console.log(`  layout shift: ${median(rows.map((r) => r.shift)).toFixed(3)}`);
