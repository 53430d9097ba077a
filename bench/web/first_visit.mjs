// The web game's start in headless Chromium as a phone: the first frame after page load on a
// first visit and on a second one (from the service worker), and the bytes a first visit
// downloads, counted by the server as sent (gzip where it compresses).
//
//   node bench/web/first_visit.mjs [--site DIR] [--runs N]     (scripts/web --out DIR builds one)
import { spawn, execFileSync } from "node:child_process";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import puppeteer from "puppeteer-core";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const { values: opts } = parseArgs({
  options: {
    site: { type: "string", default: join(root, "build/web-site") },
    runs: { type: "string", default: "5" },
  },
});
const runs = Math.max(1, Number(opts.runs) || 5);

function serve(site) {
  return new Promise((ok, fail) => {
    const server = spawn("python3", [join(root, "web/tools/serve.py"), site, "--port", "0", "--log"], {
      stdio: ["ignore", "pipe", "pipe"],
    });
    const sent = { bytes: 0, files: 0 };
    let log = "";
    server.stderr.on("data", (d) => {
      log += d;
      let nl;
      while ((nl = log.indexOf("\n")) >= 0) {
        const m = log.slice(0, nl).match(/^serve: \S+ \S+ (\d+) (\d+)$/);
        log = log.slice(nl + 1);
        if (m) {
          sent.bytes += Number(m[2]);
          sent.files += m[1] === "200" ? 1 : 0;
        }
      }
    });
    server.stdout.on("data", (d) => {
      const m = String(d).match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) ok({ server, address: m[0], sent });
    });
    server.on("exit", (code) => fail(new Error(`server ended (${code})`)));
  });
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const settle = (ms) => new Promise((r) => setTimeout(r, ms));

async function firstFrame(page) {
  await page.waitForFunction(() => performance.getEntriesByName("tobira-first-frame").length > 0, {
    timeout: 30000,
  });
  return page.evaluate(() => performance.getEntriesByName("tobira-first-frame")[0].startTime);
}

const { server, address, sent } = await serve(resolve(opts.site));
const browser = await puppeteer.launch({
  executablePath: execFileSync("sh", ["-c", "command -v chromium"]).toString().trim(),
  headless: true,
  args: ["--no-sandbox", "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
    "--disable-background-networking", "--no-first-run", "--mute-audio"],
});
const first = [], second = [], bytes = [];
try {
  for (let i = 0; i < runs; i++) {
    const context = await browser.createBrowserContext(); // nothing cached, no service worker
    const page = await context.newPage();
    await page.emulate({
      userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile",
      viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    });
    const before = sent.bytes;
    await page.goto(address, { waitUntil: "load" });
    first.push(await firstFrame(page));
    // Everything of a first visit: the page's own loads and the offline copy's.
    await page.evaluate(() => navigator.serviceWorker.ready);
    let last = -1;
    while (sent.bytes !== last) {
      last = sent.bytes;
      await settle(1000);
    }
    bytes.push(sent.bytes - before);
    await page.reload({ waitUntil: "load" });
    second.push(await firstFrame(page));
    await context.close();
  }
} finally {
  await browser.close();
  server.kill();
}
const ms = (x) => `${x.toFixed(0)} ms`;
console.log(`first visit, first frame after navigation: median ${ms(median(first))} (${first.map(ms).join(", ")})`);
console.log(`second visit, first frame after navigation: median ${ms(median(second))} (${second.map(ms).join(", ")})`);
console.log(`first visit, bytes sent by the server: ${(median(bytes) / 1e6).toFixed(3)} MB (${median(bytes)} bytes)`);
