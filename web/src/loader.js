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

async function fetchBytes(url, progress) {
  const r = await fetch(url);
  if (!r.ok) throw new Error(`${url}: ${r.status} ${r.statusText || "failed"}`);
  if (!r.body || !r.body.getReader) {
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
export function fetchAll(requests, progress) {
  return Promise.all(requests.map((r) => fetchBytes(r.url, progress)));
}
