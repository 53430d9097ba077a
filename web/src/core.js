// The wasm core behind a small JavaScript face: start, frames, pointers, and in-place views of
// the draw list, the sounds and the music it leaves in wasm memory.

export class Core {
  constructor(module) {
    this.m = module;
    this.buffer = null;
    this.u32 = null;
    this.i32 = null;
    this.f32 = null;
    this.paths = [null]; // asset id -> path relative to the content folder
    this.kinds = [-1]; // asset id -> 0 picture, 1 sound
    this.scratch = 0; // 8 bytes of wasm memory for results
    this.onAssets = null; // called with the ids added to the asset table
  }

  // Typed views of wasm memory, made again only when memory grew.
  views() {
    const buffer = this.m.HEAPU8.buffer;
    if (buffer !== this.buffer) {
      this.buffer = buffer;
      this.u32 = new Uint32Array(buffer);
      this.i32 = new Int32Array(buffer);
      this.f32 = new Float32Array(buffer);
    }
  }

  withString(s, fn) {
    const n = this.m.lengthBytesUTF8(s) + 1;
    const p = this.m._malloc(n);
    try {
      this.m.stringToUTF8(s, p, n);
      return fn(p);
    } finally {
      this.m._free(p);
    }
  }

  error() {
    const p = this.m._tobira_error();
    return p ? this.m.UTF8ToString(p) : "";
  }

  start(contentDir, saveKey) {
    const rc = this.withString(contentDir, (c) => this.withString(saveKey, (s) => this.m._tobira_start(c, s)));
    if (rc !== 0) throw new Error(this.error() || `the game did not start (${rc})`);
    this.scratch = this.m._malloc(8);
    this.syncAssets();
  }

  // The scene the game starts with, as the game names it.
  firstScene() {
    return this.m.UTF8ToString(this.m._tobira_first_scene());
  }

  loadScene(name) {
    const rc = this.withString(name, (p) => this.m._tobira_load_scene(p));
    if (rc !== 0) throw new Error(this.error() || `scene ${name} did not load`);
    this.syncAssets();
  }

  syncAssets() {
    const count = this.m._tobira_asset_count();
    if (count < this.paths.length) return;
    const added = [];
    for (let id = this.paths.length; id <= count; id++) {
      const p = this.m._tobira_asset_path(id);
      this.paths.push(p ? this.m.UTF8ToString(p) : null);
      this.kinds.push(this.m._tobira_asset_kind(id));
      added.push(id);
    }
    if (added.length && this.onAssets) this.onAssets(added);
  }

  path(id) {
    return id > 0 && id < this.paths.length ? this.paths[id] : null;
  }

  // One frame; the draw version, or 0 when the game stopped.
  frame(dtMicros) {
    const version = this.m._tobira_frame(dtMicros) >>> 0;
    if (this.m._tobira_asset_count() >= this.paths.length) this.syncAssets();
    return version;
  }

  // Paced frames (times on the page's clock, in ms): see tobira_tick in the C API.
  tick(nowMs) {
    const version = this.m._tobira_tick(nowMs * 1000) >>> 0;
    if (this.m._tobira_asset_count() >= this.paths.length) this.syncAssets();
    return version;
  }
  sleeping() {
    return this.m._tobira_sleeping() === 1;
  }
  wakeAt() {
    return this.m._tobira_wake_at() / 1000;
  }
  wake(nowMs) {
    this.m._tobira_wake(nowMs * 1000);
  }
  paceRestart(nowMs) {
    this.m._tobira_pace_restart(nowMs * 1000);
  }
  gameMicros() {
    return this.m._tobira_game_time();
  }
  nextStepMicros() {
    return this.m._tobira_next_step_in();
  }

  drawVersion() {
    return this.m._tobira_draw_version() >>> 0;
  }

  canvasSize() {
    return { width: this.m._tobira_canvas_width(), height: this.m._tobira_canvas_height() };
  }

  pointerDown(id, x, y) {
    this.m._tobira_pointer_down(id | 0, x, y);
  }
  pointerUp(id, x, y) {
    this.m._tobira_pointer_up(id | 0, x, y);
  }
  pointerCancel(id) {
    this.m._tobira_pointer_cancel(id | 0);
  }
  back() {
    return this.m._tobira_back() === 1;
  }
  quit() {
    this.m._tobira_quit();
  }
  adverts() {
    return this.m._tobira_adverts() >>> 0;
  }

  setInstallOffer(offer) {
    this.m._tobira_set_install_offer(offer | 0);
  }
  takeInstallAsks() {
    return this.m._tobira_take_install_asks();
  }

  savedGame() {
    return this.m._tobira_saved_game() === 1;
  }

  // The core's line about saving ("" while all is saved); it draws the line itself.
  saveNoticePointer() {
    return this.m._tobira_save_notice() >>> 0;
  }

  saveNotice() {
    return this.m.UTF8ToString(this.saveNoticePointer());
  }

  // The pictures of the view on screen and of the views one tap away (see tobira_near_pictures).
  nearPictures() {
    return this.m.UTF8ToString(this.m._tobira_near_pictures()).split("\n").filter((p) => p);
  }

  drawList() {
    this.views();
    return { base: this.m._tobira_draw_records() >>> 0, count: this.m._tobira_draw_count() >>> 0 };
  }

  // The first `count` words of the core's own account of its draw records' layout.
  drawRecordLayout(count) {
    this.views();
    const base = (this.m._tobira_draw_record_layout() >>> 0) >> 2;
    return this.u32.slice(base, base + count);
  }

  text(ptr, len) {
    return new TextDecoder().decode(this.m.HEAPU8.subarray(ptr, ptr + len));
  }

  // Calls fn(soundId) for each one-shot the latest frame started.
  eachSoundStarted(fn) {
    const n = this.m._tobira_sounds_started_count() >>> 0;
    if (n === 0) return;
    this.views();
    const base = (this.m._tobira_sounds_started() >>> 0) >> 2;
    for (let i = 0; i < n; i++) fn(this.i32[base + i]);
  }

  // Calls fn(object, generation, clip) for each music track that should be playing.
  eachMusic(fn) {
    const n = this.m._tobira_music_count() >>> 0;
    if (n === 0) return;
    this.views();
    const base = (this.m._tobira_music() >>> 0) >> 2;
    for (let i = 0; i < n; i++) fn(this.u32[base + 3 * i], this.u32[base + 3 * i + 1], this.i32[base + 3 * i + 2]);
  }

  takeOpenedAddress() {
    const p = this.m._tobira_take_opened_address();
    return p ? this.m.UTF8ToString(p) : null;
  }

  // The centre of a shown object in canvas units (top-left origin), or null.
  objectCentre(name) {
    const found = this.withString(name, (p) => this.m._tobira_object_centre(p, this.scratch));
    if (!found) return null;
    this.views();
    return { x: this.f32[this.scratch >> 2], y: this.f32[(this.scratch >> 2) + 1] };
  }
}
