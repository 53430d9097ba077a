// The game's sounds through Web Audio: one-shots that overlap, looping music, silence
// while the page is hidden. Browsers start audio only from a touch, so until the first one the
// one-shots are dropped and the music waits.

const TOUCH_EVENTS = "ontouchend" in window;
const UNLOCK_EVENTS = ["pointerdown", "pointerup", "touchend", "keydown"];

const FALLBACK_RATE = 44100;
const MP3_RATES = { 3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000] };

// The sample rate an encoded sound is stored at: from an MP3's first frame header (after any ID3
// tag) or a WAV's format chunk; FALLBACK_RATE when the bytes say nothing readable.
export function sampleRateOf(b) {
  const text = (at, s) => [...s].every((c, i) => b[at + i] === c.charCodeAt(0));
  if (text(0, "RIFF") && text(8, "WAVE")) {
    for (let at = 12; at + 16 <= b.length; ) {
      const size = b[at + 4] | (b[at + 5] << 8) | (b[at + 6] << 16) | (b[at + 7] << 24);
      if (text(at, "fmt ")) return (b[at + 12] | (b[at + 13] << 8) | (b[at + 14] << 16) | (b[at + 15] << 24)) >>> 0 || FALLBACK_RATE;
      if (size < 0) break;
      at += 8 + size + (size & 1);
    }
    return FALLBACK_RATE;
  }
  let at = 0;
  if (text(0, "ID3") && b.length >= 10) {
    at = 10 + ((b[6] & 127) << 21 | (b[7] & 127) << 14 | (b[8] & 127) << 7 | (b[9] & 127));
    if (b[5] & 0x10) at += 10; // a footer
  }
  for (const end = Math.min(b.length - 3, at + 4096); at < end; at++) {
    if (b[at] !== 0xff || (b[at + 1] & 0xe0) !== 0xe0) continue;
    const rates = MP3_RATES[(b[at + 1] >> 3) & 3];
    const rate = rates && rates[(b[at + 2] >> 2) & 3];
    if (rate && ((b[at + 1] >> 1) & 3) !== 0) return rate; // a layer is set: a real header
  }
  return FALLBACK_RATE;
}

export class Audio {
  constructor(soundUrl) {
    this.soundUrl = soundUrl; // asset path -> URL of the encoded file
    this.buffers = new Map(); // asset path -> AudioBuffer, or a Promise while it decodes
    this.context = null;
    this.playing = new Map(); // music track key -> looping source
    this.wantedMusic = []; // the tracks the game asks for
    this.hidden = document.visibilityState === "hidden";
    // Decoding needs no running context (and starts none, so nothing warns before a touch). A
    // decoder per sample rate: each sound is kept at its file's own rate, as a context at a
    // higher one would double its samples; playback resamples.
    this.decoders = typeof OfflineAudioContext === "function" ? new Map() : null;
    this.unlock = this.unlock.bind(this);
    for (const type of UNLOCK_EVENTS) {
      window.addEventListener(type, this.unlock, { capture: true, passive: true });
    }
  }

  // Fetches and decodes a sound ahead of its first play.
  load(path) {
    if (this.buffers.has(path) || !this.decoders) return this.buffers.get(path);
    const pending = fetch(this.soundUrl(path))
      .then((r) => {
        if (!r.ok) throw new Error(`${r.status} ${r.statusText}`);
        return r.arrayBuffer();
      })
      .then((bytes) => this.decoderFor(sampleRateOf(new Uint8Array(bytes))).decodeAudioData(bytes))
      .then(
        (buffer) => {
          this.buffers.set(path, buffer);
          if (this.wantedMusic.some((t) => t.path === path)) this.syncMusic();
          return buffer;
        },
        (err) => {
          this.buffers.set(path, null);
          console.warn(`tobira: sound ${path} cannot be played: ${err.message || err}`);
          return null;
        },
      );
    this.buffers.set(path, pending);
    return pending;
  }

  decoderFor(rate) {
    if (!this.decoders.has(rate)) {
      let decoder = null;
      try {
        decoder = new OfflineAudioContext(1, 1, rate);
      } catch {
        // a rate this engine's contexts do not take: decode at the usual one
      }
      this.decoders.set(rate, decoder || this.decoderFor(FALLBACK_RATE));
    }
    return this.decoders.get(rate);
  }

  // Runs inside the touch's own handler: WebKit lets sound start only from a gesture's end
  // (touchend, not touchstart or pointerdown), and only when resume() and a first sound are
  // asked for there and then, not in a later frame.
  unlock(e) {
    if (e && e.pointerType === "touch") {
      // A finger's touch is taken at its end: from touchend where there are touch events, else
      // (a touch screen seen through pointer events only) from pointerup.
      if (e.type !== (TOUCH_EVENTS ? "touchend" : "pointerup")) return;
    } else if (e && e.type === "pointerup") return;
    if (!this.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
      this.syncMusic();
    }
    if (this.hidden) return;
    if (e && e.type === "touchend" && this.context.state !== "running") {
      // One silent frame, which older iPhones need before they let the context run.
      const source = this.context.createBufferSource();
      source.buffer = this.context.createBuffer(1, 1, this.context.sampleRate);
      source.connect(this.context.destination);
      source.start(0);
    }
    this.context.resume().then(
      () => {
        if (this.context.state !== "running") return;
        for (const type of UNLOCK_EVENTS) {
          window.removeEventListener(type, this.unlock, { capture: true });
        }
      },
      () => {},
    );
  }

  get ready() {
    return this.context !== null && !this.hidden;
  }

  play(path) {
    if (!this.ready) return;
    const buffer = this.buffers.get(path);
    if (!(buffer instanceof AudioBuffer)) {
      if (buffer === undefined) this.load(path);
      return; // still decoding: a late click would sound out of step
    }
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.connect(this.context.destination);
    source.start();
  }

  // The music that should be playing now: tracks as { key, path }; each loops while listed, a
  // new one starts from its beginning. Called when the list changed.
  setMusic(tracks) {
    this.wantedMusic = tracks;
    for (const t of tracks) this.load(t.path);
    this.syncMusic();
  }

  syncMusic() {
    const want = this.context ? this.wantedMusic : [];
    for (const [key, source] of this.playing) {
      if (!want.some((t) => t.key === key)) {
        source.stop();
        source.disconnect();
        this.playing.delete(key);
      }
    }
    for (const t of want) {
      if (this.playing.has(t.key)) continue;
      const buffer = this.buffers.get(t.path);
      if (!(buffer instanceof AudioBuffer)) continue; // starts once decoded
      const source = this.context.createBufferSource();
      source.buffer = buffer;
      source.loop = true;
      source.connect(this.context.destination);
      source.start();
      this.playing.set(t.key, source);
    }
  }

  // Hidden pages are silent; the music goes on where it stopped.
  setHidden(hidden) {
    this.hidden = hidden;
    if (!this.context) return;
    if (hidden) this.context.suspend().catch(() => {});
    else this.context.resume().catch(() => {});
  }
}
