// Fits the portrait game canvas into the safe part of the screen, letterboxed, at the device's
// own pixel density up to MAX_DENSITY, and maps touches to canvas points. The drawing surface
// covers the whole safe area, bars included, so that the game can paint them too.

// Surface pixels per CSS pixel at most. The game's pictures are drawn for a 720-unit-wide canvas,
// which a phone at 2x already shows at more than one pixel a unit; a 3x surface looks the same to
// the eye but costs 2.25 times the memory in the canvas, the compositor's copies of it and every
// cached raster. The browser scales the surface up to the screen.
export const MAX_DENSITY = 2;

export class Screen {
  constructor(surface, stage, width, height, onResize) {
    this.surface = surface;
    this.stage = stage;
    this.width = width; // the game canvas, in canvas units
    this.height = height;
    this.onResize = onResize;
    this.scale = 1; // surface pixels per canvas unit
    this.offsetX = 0; // surface pixel of the canvas' top-left corner
    this.offsetY = 0;
    this.clientRect = null;
    this.dprQuery = null;
    this.fit = this.fit.bind(this);
    window.addEventListener("resize", this.fit);
    window.addEventListener("orientationchange", this.fit);
    if (window.visualViewport) window.visualViewport.addEventListener("resize", this.fit);
    this.fit();
  }

  watchDensity() {
    // Moving a window to another screen, or zooming, changes the density without a resize.
    if (this.dprQuery) this.dprQuery.removeEventListener("change", this.fit);
    this.dprQuery = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    this.dprQuery.addEventListener("change", this.fit);
  }

  fit() {
    this.watchDensity();
    const dpr = Math.min(MAX_DENSITY, window.devicePixelRatio || 1);
    const cssW = Math.max(1, this.stage.clientWidth);
    const cssH = Math.max(1, this.stage.clientHeight);
    const pxW = Math.max(1, Math.round(cssW * dpr));
    const pxH = Math.max(1, Math.round(cssH * dpr));
    const changed = this.surface.width !== pxW || this.surface.height !== pxH;
    if (changed) {
      this.surface.width = pxW;
      this.surface.height = pxH;
    }
    this.surface.style.width = `${cssW}px`;
    this.surface.style.height = `${cssH}px`;
    this.scale = Math.min(pxW / this.width, pxH / this.height);
    this.offsetX = Math.round((pxW - this.width * this.scale) / 2);
    this.offsetY = Math.round((pxH - this.height * this.scale) / 2);
    this.clientRect = null;
    if (changed) this.onResize();
  }

  // A client point as a canvas point: x right and y down from the canvas' top-left corner
  // (outside 0..width, 0..height in the bars).
  toCanvas(clientX, clientY, out) {
    if (!this.clientRect) this.clientRect = this.surface.getBoundingClientRect();
    const r = this.clientRect;
    const px = ((clientX - r.left) / r.width) * this.surface.width;
    const py = ((clientY - r.top) / r.height) * this.surface.height;
    out.x = (px - this.offsetX) / this.scale;
    out.y = (py - this.offsetY) / this.scale;
    return out;
  }

  // A canvas point (top-left origin) in client coordinates, where a finger must touch it.
  toClient(x, y) {
    const r = this.surface.getBoundingClientRect();
    const sx = r.width / this.surface.width;
    const sy = r.height / this.surface.height;
    return {
      x: r.left + (this.offsetX + x * this.scale) * sx,
      y: r.top + (this.offsetY + y * this.scale) * sy,
    };
  }
}
