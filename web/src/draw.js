// Paints the core's draw list with Canvas 2D. Pictures are the SVG files themselves, loaded when
// a view near the player's uses them and let go when none does, and rasterised by the browser
// once per size and tint; labels are set in the game's font, wrapped and centred as on the
// desktop.

import * as R from "./records.js";

export const FONT_FAMILY = "Tobira Sans";
// DejaVu Sans' vertical metrics, in ems: ascent, descent (line height is their sum).
const ASCENT = 0.928, DESCENT = 0.236;
// Rasterised pictures kept between draws, in drawing surfaces' worth of bytes: the view on screen
// and the last one or two. Another view's are made again from its loaded picture when it is
// entered.
const RASTER_SURFACES = 2;
// A frame whose pictures are still loading leaves the last one on screen this long at most, so a
// view never shows without its pictures; past that it shows what it has.
const HOLD_MS = 3000;

function channel(v) {
  return Math.round(Math.min(1, Math.max(0, v)) * 255);
}

function css(r, g, b, a) {
  return `rgba(${channel(r)},${channel(g)},${channel(b)},${Math.min(1, Math.max(0, a))})`;
}

export class Pictures {
  constructor(pictureUrl, onLoaded) {
    this.pictureUrl = pictureUrl; // asset path -> URL
    this.onLoaded = onLoaded; // a picture became ready: draw again
    this.images = new Map(); // asset path -> HTMLImageElement
    this.failed = new Set();
    this.near = null; // the paths worth holding (null: every picture asked for so far)
  }

  // Loads the pictures near the player's view and lets go of the others: the browser keeps
  // their files, so one needed again is a quick load, not a download.
  hold(paths) {
    this.near = new Set(paths);
    for (const path of this.near) this.image(path);
    for (const [path, img] of this.images) {
      // One still loading is let go at a later ask: stopping its request gains nothing.
      if (this.near.has(path) || this.always(path) || !img.complete) continue;
      img.onload = img.onerror = null;
      img.removeAttribute("src");
      this.images.delete(path);
    }
  }

  // Advert pictures come without a view; the few there are stay.
  always(path) {
    return path.startsWith("ads/");
  }

  held(path) {
    return this.near === null || this.near.has(path) || this.always(path);
  }

  image(path) {
    let img = this.images.get(path);
    if (img) return img;
    img = new Image();
    img.decoding = "async";
    img.onload = () => this.onLoaded(path);
    img.onerror = () => {
      if (!this.failed.has(path)) console.warn(`tobira: picture ${path} cannot be drawn`);
      this.failed.add(path);
    };
    img.src = this.pictureUrl(path);
    this.images.set(path, img);
    return img;
  }

  // Resolves when the picture has loaded (or failed): for the first screen.
  ready(path) {
    const img = this.image(path);
    if (img.complete) return Promise.resolve();
    return new Promise((resolve) => {
      img.addEventListener("load", resolve, { once: true });
      img.addEventListener("error", resolve, { once: true });
    });
  }
}

// Pictures stretch to their box, as on the desktop. Firefox keeps an SVG's own aspect ratio when
// it is drawn into a box of another shape, so such a picture is rasterised at its own shape
// first, at least as large as the box, and that raster is stretched.
function stretchable(img, w, h) {
  const nw = img.naturalWidth, nh = img.naturalHeight;
  if (!nw || !nh || Math.abs((w * nh) / (h * nw) - 1) < 0.005) return img;
  const s = Math.max(w / nw, h / nh);
  const own = document.createElement("canvas");
  own.width = Math.max(1, Math.round(nw * s));
  own.height = Math.max(1, Math.round(nh * s));
  own.getContext("2d").drawImage(img, 0, 0, own.width, own.height);
  return own;
}

// Whether every pixel of `data` (RGBA bytes) is the same.
function uniform(data) {
  const first = new Uint32Array(data.buffer, data.byteOffset, data.length >> 2);
  const c = first[0];
  for (let i = 1; i < first.length; i++) if (first[i] !== c) return false;
  return true;
}

// The colour of a picture that is one colour throughout at w x h pixels (a wash, a fade's frame),
// as [r, g, b, a] in 0..1, or null. A small copy sorts out nearly every other picture at once;
// one that passes is checked whole, a band of rows at a time. `probe` is a canvas for reading.
const PROBE = 32, BAND = 64;
export function oneColour(img, w, h, probe) {
  const nw = img.naturalWidth, nh = img.naturalHeight;
  if (!nw || !nh) return null;
  const c = probe.getContext("2d", { willReadFrequently: true });
  const k = Math.min(1, PROBE / Math.max(w, h));
  const pw = Math.max(1, Math.round(w * k)), ph = Math.max(1, Math.round(h * k));
  probe.width = pw;
  probe.height = ph;
  c.drawImage(img, 0, 0, pw, ph);
  const small = c.getImageData(0, 0, pw, ph).data;
  if (!uniform(small)) return null;
  const source = stretchable(img, w, h);
  const rows = Math.min(BAND, h);
  probe.width = w;
  probe.height = rows;
  let colour = null;
  for (let y = 0; y < h; y += rows) {
    c.clearRect(0, 0, w, rows);
    c.drawImage(source, 0, -y, w, h);
    const band = c.getImageData(0, 0, w, Math.min(rows, h - y)).data;
    if (!uniform(band) || (colour && !colour.every((v, i) => v === band[i]))) return null;
    if (!colour) colour = band.slice(0, 4);
  }
  return [colour[0] / 255, colour[1] / 255, colour[2] / 255, colour[3] / 255];
}

export class Painter {
  constructor(surface, screen, pictures) {
    this.ctx = surface.getContext("2d", { alpha: false });
    this.screen = screen;
    this.pictures = pictures;
    this.rasters = new Map(); // key -> { canvas, bytes, used }
    this.rasterBytes = 0;
    this.draws = 0;
    this.labels = new Map(); // "object/generation/px/wrap" -> { text, lines }
    this.missing = 0; // pictures not yet loaded in the last draw
    this.rasterPaths = new Map(); // path -> rasters held of it
    this.flats = new Map(); // "path|w|h" -> its one colour, or null: drawn as a fill, no raster
    this.probe = null; // the canvas the pictures' colours are read on
    this.holdingSince = -1; // when the frame now waiting for its pictures first asked
    this.shownWithout = []; // pictures a frame went to the screen without (for tests)
  }

  // Lets go of the rasters of pictures no view near the player's uses.
  dropFar() {
    for (const [key, e] of this.rasters) {
      if (!this.pictures.held(e.path)) this.forget(key, e);
    }
  }

  forget(key, e) {
    this.rasters.delete(key);
    this.rasterBytes -= e.bytes;
    const n = this.rasterPaths.get(e.path) - 1;
    if (n > 0) this.rasterPaths.set(e.path, n);
    else this.rasterPaths.delete(e.path);
  }

  // True when every scene picture of the list can be drawn now (or never will be); otherwise
  // counts the ones still loading in `missing` and has them asked for.
  ready(u32, f32, base, count, assets) {
    this.missing = 0;
    for (let i = 0; i < count; i++) {
      const w = (base >> 2) + i * R.RECORD_WORDS;
      if (u32[w + R.KIND] !== R.KIND_PICTURE || f32[w + R.ALPHA] <= 0) continue;
      // What lies wholly outside its clip (a view of the panel off the canvas) is not drawn.
      if (f32[w + R.RIGHT] <= f32[w + R.CLIP_LEFT] || f32[w + R.LEFT] >= f32[w + R.CLIP_RIGHT] ||
          f32[w + R.TOP] <= f32[w + R.CLIP_BOTTOM] || f32[w + R.BOTTOM] >= f32[w + R.CLIP_TOP]) continue;
      const path = assets.path(u32[w + R.PICTURE] | 0);
      if (!path || this.rasterPaths.has(path) || this.pictures.failed.has(path)) continue;
      const img = this.pictures.images.get(path);
      if (!img || !img.complete || img.naturalWidth === 0) {
        this.pictures.image(path);
        this.missing++;
        this.waitingFor = path;
      }
    }
    return this.missing === 0;
  }

  // Drops every raster (the scale changed, so every size did).
  resized() {
    this.rasters.clear();
    this.rasterPaths.clear();
    this.rasterBytes = 0;
    this.labels.clear();
    this.flats.clear();
  }

  // A picture of one colour at this size is drawn as a fill: a full-screen wash or fade frame
  // would otherwise hold a raster of the whole screen.
  flatColour(path, w, h) {
    const key = `${path}|${w}|${h}`;
    let colour = this.flats.get(key);
    if (colour !== undefined) return colour;
    const img = this.pictures.images.get(path);
    if (!img || !img.complete || img.naturalWidth === 0) return null; // asked again once loaded
    if (!this.probe) this.probe = document.createElement("canvas");
    try {
      colour = oneColour(img, w, h, this.probe);
    } catch {
      colour = null; // a browser that will not let the page read its pictures: rasters only
      this.flatColour = () => null;
    }
    this.probe.width = this.probe.height = 1; // lets its pixels go
    if (this.flats.size >= 512) this.flats.clear(); // sizes that animate
    this.flats.set(key, colour);
    return colour;
  }

  raster(path, w, h, r, g, b) {
    const tinted = r < 1 || g < 1 || b < 1;
    const key = tinted ? `${path}|${w}|${h}|${channel(r)},${channel(g)},${channel(b)}` : `${path}|${w}|${h}`;
    let entry = this.rasters.get(key);
    if (entry) {
      entry.used = this.draws;
      return entry.canvas;
    }
    const img = this.pictures.image(path);
    if (!img.complete || img.naturalWidth === 0) {
      this.missing++;
      return null;
    }
    const canvas = document.createElement("canvas");
    canvas.width = w;
    canvas.height = h;
    const c = canvas.getContext("2d");
    const source = stretchable(img, w, h);
    c.drawImage(source, 0, 0, w, h);
    if (tinted) {
      // Multiply each channel, keeping the picture's own transparency.
      c.globalCompositeOperation = "multiply";
      c.fillStyle = css(r, g, b, 1);
      c.fillRect(0, 0, w, h);
      c.globalCompositeOperation = "destination-in";
      c.drawImage(source, 0, 0, w, h);
    }
    entry = { canvas, bytes: w * h * 4, used: this.draws, path };
    this.rasters.set(key, entry);
    this.rasterBytes += entry.bytes;
    this.rasterPaths.set(path, (this.rasterPaths.get(path) || 0) + 1);
    return canvas;
  }

  evict() {
    const budget = RASTER_SURFACES * this.ctx.canvas.width * this.ctx.canvas.height * 4;
    if (this.rasterBytes <= budget) return;
    // Oldest first, never what this draw used.
    const entries = [...this.rasters.entries()].sort((a, b) => a[1].used - b[1].used);
    for (const [key, e] of entries) {
      if (this.rasterBytes <= budget || e.used === this.draws) break;
      this.forget(key, e);
    }
  }

  // Draws `count` records at byte offset `base` of wasm memory; `assets` maps ids to paths;
  // `text(ptr, len)` reads a label. False when the frame waits for its pictures (the last one
  // stays on screen): draw it again once they have loaded.
  draw(u32, f32, base, count, assets, text) {
    const now = performance.now();
    if (!this.ready(u32, f32, base, count, assets)) {
      if (this.holdingSince < 0) this.holdingSince = now;
      if (now - this.holdingSince < HOLD_MS) return false;
      this.shownWithout.push(this.waitingFor);
      console.warn(`tobira: a frame shown without ${this.waitingFor}, still loading after ${HOLD_MS} ms`);
    }
    this.holdingSince = -1;
    this.paint(u32, f32, base, count, assets, text);
    return true;
  }

  paint(u32, f32, base, count, assets, text) {
    const ctx = this.ctx;
    const s = this.screen.scale, ox = this.screen.offsetX, oy = this.screen.offsetY;
    const halfW = this.screen.width / 2, halfH = this.screen.height / 2;
    const outW = ctx.canvas.width, outH = ctx.canvas.height;
    this.draws++;
    let clipKey = NaN, clipOn = false;
    ctx.save();
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = "source-over";
    for (let i = 0; i < count; i++) {
      const w = (base >> 2) + i * R.RECORD_WORDS;
      const kind = u32[w + R.KIND];
      const a = f32[w + R.ALPHA];
      if (kind === R.KIND_CLEAR || kind === R.KIND_DIM) {
        if (clipOn) {
          ctx.restore();
          ctx.save();
          clipOn = false;
          clipKey = NaN;
        }
        ctx.globalAlpha = kind === R.KIND_CLEAR ? 1 : Math.min(1, Math.max(0, a));
        ctx.fillStyle = css(f32[w + R.RED], f32[w + R.GREEN], f32[w + R.BLUE], 1);
        ctx.fillRect(0, 0, outW, outH);
        continue;
      }
      if (a <= 0 && kind !== R.KIND_PLATE) continue;
      // The rectangle on whole surface pixels (edges rounded, so neighbours meet without seams
      // and pictures are not resampled), and the clip.
      const x = Math.round(ox + (f32[w + R.LEFT] + halfW) * s);
      const y = Math.round(oy + (halfH - f32[w + R.TOP]) * s);
      const rw = Math.round(ox + (f32[w + R.RIGHT] + halfW) * s) - x;
      const rh = Math.round(oy + (halfH - f32[w + R.BOTTOM]) * s) - y;
      const cl = Math.max(0, Math.round(ox + (f32[w + R.CLIP_LEFT] + halfW) * s));
      const ct = Math.max(0, Math.round(oy + (halfH - f32[w + R.CLIP_TOP]) * s));
      const cr = Math.min(outW, Math.round(ox + (f32[w + R.CLIP_RIGHT] + halfW) * s));
      const cb = Math.min(outH, Math.round(oy + (halfH - f32[w + R.CLIP_BOTTOM]) * s));
      if (cr <= cl || cb <= ct || rw <= 0 || rh <= 0) continue;
      if (x >= cr || x + rw <= cl || y >= cb || y + rh <= ct) continue; // wholly clipped away
      const key = ((cl * 8191 + ct) * 8191 + cr) * 8191 + cb;
      if (key !== clipKey) {
        if (clipOn) ctx.restore();
        ctx.save();
        ctx.beginPath();
        ctx.rect(cl, ct, cr - cl, cb - ct);
        ctx.clip();
        clipOn = true;
        clipKey = key;
      }
      if (kind === R.KIND_FILL) {
        ctx.globalAlpha = 1;
        ctx.fillStyle = css(f32[w + R.RED], f32[w + R.GREEN], f32[w + R.BLUE], a);
        ctx.fillRect(x, y, rw, rh);
      } else if (kind === R.KIND_PICTURE || kind === R.KIND_PLATE) {
        const id = u32[w + R.PICTURE] | 0;
        const path = id > 0 ? assets.path(id) : null;
        const pw = rw, ph = rh;
        const flat = path && kind === R.KIND_PICTURE ? this.flatColour(path, pw, ph) : null;
        if (flat) {
          if (flat[3] > 0) {
            ctx.globalAlpha = Math.min(1, a) * flat[3];
            ctx.fillStyle = css(flat[0] * f32[w + R.RED], flat[1] * f32[w + R.GREEN], flat[2] * f32[w + R.BLUE], 1);
            ctx.fillRect(x, y, rw, rh);
          }
          continue;
        }
        const img = path
          ? kind === R.KIND_PLATE
            ? this.raster(path, pw, ph, 1, 1, 1)
            : this.raster(path, pw, ph, f32[w + R.RED], f32[w + R.GREEN], f32[w + R.BLUE])
          : null;
        if (img) {
          ctx.globalAlpha = kind === R.KIND_PLATE ? 1 : Math.min(1, a);
          ctx.drawImage(img, x, y, rw, rh);
        } else if (kind === R.KIND_PLATE || !path) {
          // A flat stand-in while an advert picture loads; a scene image without a picture
          // never reaches here (the core sends it as a fill).
          ctx.globalAlpha = 1;
          ctx.fillStyle = css(f32[w + R.RED], f32[w + R.GREEN], f32[w + R.BLUE], a);
          ctx.fillRect(x, y, rw, rh);
        }
      } else if (kind === R.KIND_LABEL) {
        this.label(w, u32, f32, x, y, rw, rh, s, a, text);
      }
    }
    if (clipOn) ctx.restore();
    ctx.restore();
    this.evict();
  }

  label(w, u32, f32, x, y, rw, rh, s, a, text) {
    const len = u32[w + R.TEXT_LENGTH];
    if (len === 0) return;
    const px = Math.round(f32[w + R.TEXT_SIZE] * f32[w + R.SCALE] * s);
    if (px <= 0) return;
    const ctx = this.ctx;
    const key = `${u32[w + R.OBJECT]}/${u32[w + R.GENERATION]}/${px}/${Math.round(rw)}`;
    let layout = this.labels.get(key);
    const value = text(u32[w + R.TEXT], len);
    if (!layout || layout.text !== value) {
      ctx.font = `${px}px "${FONT_FAMILY}"`;
      layout = { text: value, lines: wrap(ctx, value, rw) };
      this.labels.set(key, layout);
    }
    ctx.font = `${px}px "${FONT_FAMILY}"`;
    ctx.textAlign = "center";
    ctx.textBaseline = "alphabetic";
    ctx.globalAlpha = 1;
    ctx.fillStyle = css(f32[w + R.RED], f32[w + R.GREEN], f32[w + R.BLUE], a);
    const lineHeight = px * (ASCENT + DESCENT);
    const top = Math.round(y + rh / 2 - (layout.lines.length * lineHeight) / 2);
    const cx = Math.round(x + rw / 2);
    for (let i = 0; i < layout.lines.length; i++) {
      ctx.fillText(layout.lines[i], cx, top + i * lineHeight + px * ASCENT);
    }
  }
}

// Lines of `text` no wider than `width` pixels: the text's own line breaks, then breaks at
// spaces; a word longer than the width stands on a line of its own.
export function wrap(ctx, text, width) {
  const out = [];
  for (const para of text.split("\n")) {
    const words = para.split(" ");
    let line = "";
    for (const word of words) {
      const next = line ? `${line} ${word}` : word;
      if (line && ctx.measureText(next).width > width) {
        out.push(line);
        line = word;
      } else {
        line = next;
      }
    }
    out.push(line);
  }
  return out;
}
