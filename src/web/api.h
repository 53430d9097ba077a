/* The core's C API for the browser page: start, frames, pointers, the draw list, sounds, addresses.

   Built with `. scripts/lib/web.sh && tobira_build_web [DIR] [tobira_core]` into DIR (default
   build/web) as tobira_core.js + tobira_core.wasm, an ES module whose default export is the
   factory: `const core = await createTobiraCore();` (the .wasm is fetched from beside the .js;
   pass `{ wasmBinary }` to give its bytes instead). Every function below is
   exported with a leading underscore (`core._tobira_frame(16667)`); strings go in and out as
   pointers to NUL-terminated UTF-8 (`core.stringToUTF8`, `core.UTF8ToString`,
   `core.lengthBytesUTF8`, `core._malloc`/`core._free`). `core.FS` is Emscripten's file system.

   Loading content. The core reads scene files from its own (in-memory) file system and checks
   assets against the content folder's index; it never fetches. The page:
     1. fetches `content/index.json` ({"files": ["ads/banner.svg", "scenes/NAME.json", ...]},
        paths relative to the content folder, written by content/tools/build.py);
     2. writes it and every scene file it lists (scenes/NAME.json) into the module's file system under one
        folder (`core.FS.mkdirTree('/content/scenes')`, `core.FS.writeFile('/content/index.json', text)`);
     3. calls `tobira_start("/content", "tobira.save")`, then `tobira_load_scene(tobira_first_scene())`.
   Pictures and sounds are fetched by the page itself, by the paths in the asset table below
   (relative to the same content folder on the server).

   Coordinates. Canvas units: the canvas is tobira_canvas_width() x tobira_canvas_height(), the
   loaded scene's (before a scene, the host's default). Pointers are given with the origin at the canvas'
   top-left corner, y down. Rectangles in the draw list use the game's own frame: origin at the canvas centre,
   y up, as left, bottom, right, top; on a top-left canvas the rectangle is at x = left + W/2, y = H/2 - top,
   with width right - left and height top - bottom.

   Memory. Every pointer returned here points into wasm memory and stays valid until the next call
   of tobira_frame, tobira_tick, tobira_start, tobira_load_scene or tobira_quit. Memory may grow at any of
   those calls: make typed-array views from `core.HEAPU8.buffer` again after each (or whenever
   `buffer` is a new object). Nothing is allocated per frame when nothing changed. */
#ifndef TOBIRA_WEB_API_H
#define TOBIRA_WEB_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Life cycle ---------------------------------------------------------------------------- */

/* Starts the game's host on a content folder, with the preference store kept in localStorage
   under `save_key` (under node: in the file `save_key`; empty: in memory only). A running host is
   quit first. 0 when started; otherwise 2 and tobira_error() says why. */
int32_t tobira_start(const char* content_dir, const char* save_key);

/* Loads a scene now (before the first frame, or to restart). 0 when loaded; otherwise 2 and
   tobira_error() names the file, object and field. Scene changes asked for by the game itself
   happen inside frames. */
int32_t tobira_load_scene(const char* name);

/* The scene the game starts with. */
const char* tobira_first_scene(void);

/* The last error, or NULL when there was none since the last start. */
const char* tobira_error(void);

/* A clean quit: the store's pending changes are committed and the host ends. Call it on
   `pagehide`. Safe to call twice. */
void tobira_quit(void);

/* ---- Frames -------------------------------------------------------------------------------- */

/* Runs one frame of `dt_micros` game time (the real time since the last frame; the page clamps
   long gaps, and passes no time while the page is hidden). Returns the draw version: draw again
   only when it differs from the value you drew last. 0 when the game stopped on an error
   (tobira_error() says why; the store keeps the last whole frame). */
uint32_t tobira_frame(uint32_t dt_micros);

/* The current draw version, as tobira_frame returned it. */
uint32_t tobira_draw_version(void);

/* ---- Pacing: a page that sleeps ------------------------------------------------------------ */

/* The same pacing as the desktop window's. Times are real time in microseconds on the page's
   own clock (performance.now() * 1000). tobira_tick(now) runs the frames due at `now` and returns
   the draw version (0: stopped, as tobira_frame). While something moves, ticks come at most
   1/60 s apart; after a few ticks that changed nothing (no draw, no sound, no save, no step ran)
   the core sleeps until its next scheduled step (or half a second at most). Then
   tobira_sleeping() is 1: ask for no animation frame, set one timer for tobira_wake_at(), and
   call tobira_wake(now) at once on a touch, a key, a resize or the page shown again. The time
   slept is game time, run on waking as 1/60 s frames, so a step due in 2 s runs at 2 s. */
uint32_t tobira_tick(double now_micros);
/* Real time at which the next tick is due (when the frame cap allows, or the sleep ends). */
double tobira_wake_at(void);
int32_t tobira_sleeping(void);
/* Something outside the game happened at `now`: the next tick comes as soon as the cap allows. */
void tobira_wake(double now_micros);
/* Starts pacing again at `now`, as after the page was hidden: the time between is not game time. */
void tobira_pace_restart(double now_micros);
/* Game time from now to the earliest pending scheduled step, in microseconds; -1 when none is. */
double tobira_next_step_in(void);
/* The game time run so far (tobira_frame and tobira_tick), in microseconds. */
double tobira_game_time(void);

float tobira_canvas_width(void);
float tobira_canvas_height(void);

/* ---- Input --------------------------------------------------------------------------------- */

/* A pointer pressed and released at canvas points (top-left origin, y down; points outside the
   canvas are in the letterbox bars). A tap is a press and a release of the same pointer over the
   same object, as on the desktop; one pointer at a time. Open adverts take taps first. The game
   sees the tap in the next frame's input phase. */
void tobira_pointer_down(int32_t pointer, float x, float y);
void tobira_pointer_up(int32_t pointer, float x, float y);
/* The pointer went away without a release (pointercancel): no tap. */
void tobira_pointer_cancel(int32_t pointer);

/* The back key (the browser's back, Escape, Backspace): closes an open interstitial, or presses
   the scene's back button. 1 when it did something, 0 when there was nothing to go back to. */
int32_t tobira_back(void);

/* ---- The draw list ------------------------------------------------------------------------- */

/* Kinds of record, drawn in list order (painter's order). */
enum {
  TOBIRA_DRAW_CLEAR = 0,   /* fill the whole output, letterbox bars included, with rgb */
  TOBIRA_DRAW_FILL = 1,    /* a flat rectangle of rgba, inside clip */
  TOBIRA_DRAW_PICTURE = 2, /* picture stretched over the rectangle, inside clip, tinted: each
                              channel multiplied by r, g, b; opacity a */
  TOBIRA_DRAW_LABEL = 3,   /* text in colour rgba, size text_size * scale canvas units, lines
                              wrapped at the rectangle's width, centred in the rectangle,
                              inside clip; the game's font */
  TOBIRA_DRAW_DIM = 4,     /* blend rgba over the whole output, bars included */
  TOBIRA_DRAW_PLATE = 5    /* picture as it is (no tint) over the rectangle, inside clip; while
                              it cannot be drawn (no picture: 0, or not loaded), rgba as a flat
                              fill instead */
};

/* Layers. The notice layer is the core's word about saving (it cannot write the save or the
   settings, or it can again): a band and a label over everything, object 0xffffffff. */
enum { TOBIRA_LAYER_SCENE = 0, TOBIRA_LAYER_ADVERTS = 1, TOBIRA_LAYER_NOTICE = 2 };

/* One record: 84 bytes, 21 little-endian 32-bit words, 4-byte aligned. Read the list in place:
     const base = core._tobira_draw_records(), n = core._tobira_draw_count();
     const u32 = new Uint32Array(core.HEAPU8.buffer), f32 = new Float32Array(core.HEAPU8.buffer);
     for (let i = 0; i < n; i++) { const w = (base >> 2) + i * 21; kind = u32[w]; left = f32[w + 4]; ... }
   word  byte  field
   0     0     kind        uint32   TOBIRA_DRAW_*
   1     4     picture     int32    asset id (see the asset table), 0 for none
   2     8     object      uint32   object slot (labels: with generation, a key for caching the
                                    rendered text); 0xffffffff for the background and adverts
   3     12    generation  uint32
   4-7   16    rect        float32  left, bottom, right, top (centre origin, y up)
   8-11  32    clip        float32  left, bottom, right, top: draw only inside (masks and canvas)
   12-15 48    colour      float32  r, g, b, a, each 0..1 (a is opacity)
   16    64    text        uint32   labels: pointer to NUL-terminated UTF-8; 0 otherwise
   17    68    text_length uint32   bytes, without the NUL
   18    72    text_size   float32  the label's size at scale 1
   19    76    scale       float32  the object's scale
   20    80    layer       uint32   TOBIRA_LAYER_*                                                */
enum { TOBIRA_DRAW_RECORD_BYTES = 84 };
/* The record's layout as this build has it, for the page to check that it reads what the core
   writes: 13 byte offsets, the record's size first, then kind, picture, object, generation, rect,
   clip, colour, text, text_length, text_size, scale and layer. */
const uint32_t* tobira_draw_record_layout(void);

/* A replay: tobira_record_start() (after tobira_start, before the first tobira_load_scene) writes the
   session as a scene script from then on: the save it started from, the launch, every tap, the
   frames between them at their lengths. tobira_record_text() returns it so far, closed by
   expectations of the state now (the view, the selected item, the store); `tobira script` and
   scripts/web-script replay it. 0 when no recording runs. While recording, taps are delivered
   between frames, as a script's tapat delivers them. */
int32_t tobira_record_start(void);
const char* tobira_record_text(void);

/* The records of the latest frame (or of the scene just loaded), and how many. */
const void* tobira_draw_records(void);
uint32_t tobira_draw_count(void);

/* ---- Assets -------------------------------------------------------------------------------- */

/* The asset table: ids from 1 to tobira_asset_count(). An id never changes; the table only grows
   (a scene load adds the assets it names), so read the entries beyond the last count you saw,
   after start, after tobira_load_scene, and whenever the count grew after a frame. */
int32_t tobira_asset_count(void);
/* The path relative to the content folder ("pictures/views/MAE.svg"), or NULL for a bad id. */
const char* tobira_asset_path(int32_t id);
/* 0 picture, 1 sound, -1 for a bad id. */
int32_t tobira_asset_kind(int32_t id);

/* ---- Sound --------------------------------------------------------------------------------- */

/* The one-shot plays started by the latest frame (and by taps and back presses just before it):
   sound asset ids as int32, in order; each plays once, overlapping what already plays. */
const int32_t* tobira_sounds_started(void);
uint32_t tobira_sounds_started_count(void);

/* The music that should be playing now: records of 3 words (12 bytes):
   object uint32, generation uint32, clip int32 (a sound asset id). Each loops while listed; a
   track whose (object, generation, clip) leaves the list stops; a new one starts from the
   beginning. */
const void* tobira_music(void);
uint32_t tobira_music_count(void);

/* ---- Services ------------------------------------------------------------------------------ */

/* The next web address the game opened (oldest first), or NULL when none is waiting; only http
   and https addresses ever come out. The page opens it in a new tab. */
const char* tobira_take_opened_address(void);

/* What the player is told about saving, as the notice layer of the draw list shows it: "" while
   the save and the settings are written; a line while one of them cannot be (the core keeps the
   changes and tries again); a line for a few seconds once it can again. The page may mirror it
   for assistive technology; it need not draw it. */
const char* tobira_save_notice(void);

/* What advertising is on screen: bit 0 a banner, bit 1 an interstitial. The core draws them (the
   advert layer of the draw list) and handles taps and the back key on them; this is for tests. */
uint32_t tobira_adverts(void);

/* 1 when a saved game exists (what the title's Continue goes on from), else 0. The page asks the
   browser to keep its storage once a game has begun. */
int32_t tobira_saved_game(void);

/* What the page can offer for putting the game on the home screen, shown as a row of the
   settings panel: 0 nothing (the row is hidden), 1 the browser's install prompt is kept, 2 an
   iPhone's browser (the row says how: Share, then Add to Home Screen). */
void tobira_set_install_offer(int32_t offer);
/* Taps on the row that asked for the install prompt since the last call. */
int32_t tobira_take_install_asks(void);

/* Pictures worth holding ready, as content paths, one per line: those the latest frame draws,
   then those each tap the player can make now would show (the views one tap away, tried on a
   copy of the game). The page holds these decoded and lets the others go. The trials run here,
   a few milliseconds to tens: ask when the game has calmed down (tobira_sleeping()), not every
   frame. Alive until the next call; "" with no game. */
const char* tobira_near_pictures(void);

/* ---- For tests ----------------------------------------------------------------------------- */

/* The centre of the shown object `name`, in canvas units with the origin at the top left (as
   pointers take them). 1 and xy[0], xy[1] written when found; 0 when no such object is shown. */
int32_t tobira_object_centre(const char* name, float* xy);

#ifdef __cplusplus
}
#endif

#endif
