// The music the core lists, passed on to the audio only when the list changed: each frame
// compares the core's records with the last ones seen, in place, so steady music costs nothing.

const MAX_MUSIC = 16;

export class MusicSync {
  constructor(core, audio) {
    this.core = core;
    this.audio = audio;
    this.last = new Uint32Array(3 * MAX_MUSIC); // object, generation, clip of each track
    this.lastCount = 0;
    this.seen = 0; // tracks listed by this frame so far
    this.same = true; // and all as last time
    this.see = (object, generation, clip) => {
      const i = this.seen++;
      if (i >= MAX_MUSIC) return;
      const at = 3 * i;
      const c = clip >>> 0;
      if (this.last[at] === object && this.last[at + 1] === generation && this.last[at + 2] === c) return;
      this.same = false;
      this.last[at] = object;
      this.last[at + 1] = generation;
      this.last[at + 2] = c;
    };
  }

  // After each frame.
  update() {
    this.seen = 0;
    this.same = true;
    this.core.eachMusic(this.see);
    const n = Math.min(this.seen, MAX_MUSIC);
    if (this.same && n === this.lastCount) return;
    this.lastCount = n;
    const tracks = [];
    for (let i = 0; i < n; i++) {
      const path = this.core.path(this.last[3 * i + 2] | 0);
      if (path) tracks.push({ key: `${this.last[3 * i]}/${this.last[3 * i + 1]}/${path}`, path });
    }
    this.audio.setMusic(tracks);
  }
}
