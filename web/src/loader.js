// The first load's files, fetched together behind one progress bar.

export class Progress {
  constructor(box) {
    this.box = box;
    this.fill = box.querySelector(".fill");
    this.total = 1;
    this.done = 0;
    this.shown = -1;
    this.base = 0; // the bar's share already filled by earlier stages, 0..1
    this.share = 0.8; // the byte stage's share; the pictures take the rest
  }

  expect(bytes) {
    this.total = Math.max(1, bytes);
  }

  add(bytes) {
    this.done += bytes;
    this.show(this.base + this.share * Math.min(1, this.done / this.total));
  }

  show(fraction) {
    const pct = Math.round(Math.min(1, fraction) * 100);
    if (pct === this.shown) return;
    this.shown = pct;
    this.fill.style.width = `${pct}%`;
    this.box.setAttribute("aria-valuenow", String(pct));
  }

  // The last stage: promises that each move the bar an equal step as they settle.
  async track(promises) {
    const from = this.base + this.share;
    let settled = 0;
    this.show(from);
    await Promise.all(
      promises.map((p) =>
        p.finally(() => this.show(from + ((1 - from) * ++settled) / promises.length)),
      ),
    );
  }
}

async function fetchBytes(url, progress, whole) {
  const r = await fetch(url);
  if (!r.ok) throw new Error(`${url}: ${r.status} ${r.statusText || "failed"}`);
  if (whole || !r.body || !r.body.getReader) {
    const bytes = new Uint8Array(await r.arrayBuffer());
    progress.add(bytes.length);
    return bytes;
  }
  const reader = r.body.getReader();
  const parts = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    length += value.length;
    progress.add(value.length);
  }
  const out = new Uint8Array(length);
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

// Every request at once; the bytes of each, in order. One failure fails the load, naming it.
// `whole`: each file read in one piece, the bar moved once it is in (fewer turns of a busy page).
export function fetchAll(requests, progress, { whole = false } = {}) {
  return Promise.all(requests.map((r) => fetchBytes(r.url, progress, whole)));
}

// The core's wasm, compiled while it downloads (the bar moves as its bytes come). Falls back to
// compiling the whole download where streaming cannot be used (an old browser, a host that sends
// the wasm under another type).
export async function instantiateCore(url, imports, progress) {
  const downloadError = (why) => Object.assign(new Error(`${url}: ${why}`), { download: true });
  const r = await fetch(url).catch((e) => {
    throw downloadError(e.message || String(e));
  });
  if (!r.ok) throw downloadError(`${r.status} ${r.statusText || "failed"}`);
  const typed = (r.headers.get("Content-Type") || "").split(";")[0].trim() === "application/wasm";
  if (typed && WebAssembly.instantiateStreaming && r.body && self.TransformStream) {
    const counted = r.body.pipeThrough(new TransformStream({
      transform(chunk, out) {
        progress.add(chunk.length);
        out.enqueue(chunk);
      },
    }));
    const streamed = new Response(counted, { headers: { "Content-Type": "application/wasm" } });
    return WebAssembly.instantiateStreaming(streamed, imports);
  }
  const bytes = new Uint8Array(await r.arrayBuffer());
  progress.add(bytes.length);
  return WebAssembly.instantiate(bytes, imports);
}
