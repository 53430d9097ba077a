// The core's C API for the browser page: one host, its frames, pointers and what the page shows.
#include "web/api.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/first_scene.h"
#include "game/player_state.h"
#include "guide/install_row.h"
#include "host/host.h"
#include "shell/draw_list.h"
#include "shell/frame_pacer.h"
#include "shell/house_ads.h"
#include "shell/lookahead_search.h"
#include "shell/session_record.h"
#include "shell/taps.h"
#include "web/web_store.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
// Nothing in the C++ code calls these functions, so without KEEPALIVE the linker could drop them
// as dead code.
#define TOBIRA_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define TOBIRA_EXPORT
#endif

namespace tobira::web {
namespace {

#ifdef __EMSCRIPTEN__
// The page reads records in place, so their layout is part of the API.
static_assert(sizeof(DrawRecord) == TOBIRA_DRAW_RECORD_BYTES);
// Four 32-bit words come first, so rect starts at 16 and its four floats end at 32. The checks are
// for the wasm build alone, as a text pointer takes 4 bytes there and may take 8 elsewhere.
static_assert(offsetof(DrawRecord, rect) == 16 && offsetof(DrawRecord, clip) == 32);
static_assert(offsetof(DrawRecord, color) == 48 && offsetof(DrawRecord, text) == 64);
static_assert(offsetof(DrawRecord, textSize) == 72 && offsetof(DrawRecord, layer) == 80);
static_assert(sizeof(MusicTrack) == 12);
#endif

// Addresses the game opened wait here until the page takes them.
class PageBrowser : public Browser {
 public:
  std::deque<std::string> waiting;

 protected:
  void launch(const std::string& address) override {
    // An address that isWebAddress turns down is dropped without a word to the game or the page.
    if (isWebAddress(address)) waiting.push_back(address);
  }
};

// One-shot plays, kept until the page has seen them after a frame.
class PlayRecorder : public AudioOut {
 public:
  PlayRecorder() { plays.reserve(64); }
  void playOneShot(Sound clip) override {
    if (clip) plays.push_back(clip.id());
  }
  // At the start of a frame: drop what the page was shown after the last one.
  void dropSeen() {
    // Plays added since the last markSeen sit behind the first `seen` entries and survive. With 3
    // seen and 1 started by a tap between frames, the erase leaves that 1, and the page gets it
    // with the coming frame.
    plays.erase(plays.begin(), plays.begin() + static_cast<std::ptrdiff_t>(seen));
    seen = 0;
  }
  // From here on the page may read every play held; whatever is added later waits for the next
  // mark.
  void markSeen() { seen = plays.size(); }
  std::vector<std::int32_t> plays;
  std::size_t seen = 0;
};

// What a look ahead from `s` depends on, as one number (FNV-1a): everything but the clock, so a
// view standing still, or asked about again, hashes the same.
class StateHash {
 public:
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
  }
  // Hashes the raw bytes of `v`, so pass plain numbers and flags only. A struct's padding or a
  // string's internal pointer could differ between equal values.
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  void text(const std::string& t) {
    // The length goes in first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" have the same letters but hash differently.
    value(t.size());
    bytes(t.data(), t.size());
  }
  std::uint64_t result() const { return h_; }

 private:
  std::uint64_t h_ = 1469598103934665603ull;
};

// The hash depends on the order of the fields as well as on their values. A snapshot field that
// can change what a tap leads to must be added here, or tobira_near_pictures will go on giving the
// old answer after it changes.
std::uint64_t stateOf(const GameSnapshot& s) {
  StateHash h;
  h.text(s.scene);
  for (const auto& [key, value] : s.store) h.text(key), h.value(value);
  for (const GameSnapshot::Object& o : s.objects) {
    h.text(o.name);
    h.value(o.active), h.value(o.position.x), h.value(o.position.y), h.value(o.position.z);
    h.value(o.hasImage), h.text(o.picture);
    h.value(o.color.r), h.value(o.color.g), h.value(o.color.b), h.value(o.color.a);
    h.value(o.hasText), h.text(o.text);
  }
  for (const GameSnapshot::Fields& f : s.components) {
    h.value(f.type);
    for (double n : f.numbers) h.value(n);
    for (const std::string& t : f.texts) h.text(t);
  }
  // Component and step go in without any time, so a step merely coming nearer leaves the hash as
  // it was.
  for (const GameSnapshot::Step& p : s.pending) h.value(p.component), h.value(p.step);
  for (const Vec2& t : s.taps) h.value(t.x), h.value(t.y);
  h.value(s.viewport.outputWidth), h.value(s.viewport.outputHeight);
  return h.result();
}

// Everything the C functions share between calls. `host` owns the game; `browser` and `ads` only
// point at objects handed over to it, so they must be set to null whenever the host goes. Strings
// returned to the page are kept here too, so that their pointers outlive the call.
struct Core {
  std::unique_ptr<Host> host;
  PageBrowser* browser = nullptr;
  HouseAds* ads = nullptr;
  PlayRecorder audio;
  TapTracker taps;
  DrawList list;
  std::string error;
  bool hasError = false;
  std::string takenAddress;
  FramePacer pacer;
  std::uint32_t tickedVersion = 0;  // the draw version the last tick ended with
  // Set by tobira_wake and used up by the next tick, which then cannot count as quiet even if
  // nothing changed.
  bool woken = false;
  // The session as a scene script, when the page asked for one.
  std::unique_ptr<std::ostringstream> recordOut;
  // Writes into *recordOut by reference, so it is declared after the stream, and is destroyed and
  // reset before it.
  std::unique_ptr<SessionRecord> record;
  bool recordLaunched = false;
  std::string recordText;
  std::string contentDir;
  std::unique_ptr<LookaheadSearch> search;  // its copy of the game is kept between asks
  std::string nearText;
  // The last look ahead's pictures and the state it was taken from: the same state gives the
  // same answer, so asking again runs no trial.
  std::uint64_t nearState = 0;
  std::vector<std::string> nearWanted;

  // The record runs the host's frame itself and counts it. Calling both would move the game on
  // twice, and a frame run past the record would be absent from the replay.
  void runFrame(Micros dt) {
    if (record)
      record->frame(*host, dt);
    else
      host->frame(dt);
  }

  void fail(const std::string& why) {
    error = why;
    // A flag of its own, so that an exception with an empty message still counts as an error.
    hasError = true;
    std::cerr << "tobira: " << why << "\n";
  }
  // After a failure inside a frame the store keeps the last whole frame: nothing is committed.
  void abandon() {
    // release() lets go of the host without running its destructor, whereas quit() destroys it.
    // With `host` null, later calls from the page return early until tobira_start makes a new one.
    if (!host) return;
    host->setAudioOut(nullptr);
    (void)host.release();
    browser = nullptr;
    ads = nullptr;
    list.clear();
  }
  // Does no harm without a host, so it can follow abandon() or an earlier quit. The audio output
  // is detached before the host is destroyed, so no play reaches the recorder during the teardown.
  void quit() {
    search.reset();
    if (!host) return;
    host->setAudioOut(nullptr);
    host.reset();
    browser = nullptr;
    ads = nullptr;
    list.clear();
  }
  // Needs a host. A step already overdue gives 0, not a negative time: due at 2,000,000 with the
  // clock at 1,500,000 gives 500,000, and at 2,100,000 gives 0.
  std::optional<Micros> nextStepIn() const {
    std::optional<Micros> due = host->scheduler().nextDue();
    if (!due) return std::nullopt;
    return std::max<Micros>(*due - host->now(), 0);
  }
  // The page's canvas points (top-left origin, y down) in the game's frame.
  Vec2 toGame(float x, float y) const {
    Vec2 size = host->canvasSize();
    // Moves the origin to the centre and turns y over. On a 1000 x 2000 canvas the page's (0, 0)
    // becomes (-500, 1000) and (500, 1000) becomes (0, 0).
    return {x - size.x / 2, size.y / 2 - y};
  }
  bool onCanvas(float x, float y) const {
    Vec2 size = host->canvasSize();
    return x >= 0 && x < size.x && y >= 0 && y < size.y;
  }
};

// Built on first use and kept for the life of the module. State therefore carries over from one
// game to the next unless tobira_start resets it.
Core& core() {
  static Core c;
  return c;
}

// The page's platform: the stores in localStorage, the addresses handed to the page.
Platform pagePlatform(Core& c) {
  Platform p;
  p.stores = browserStores();
  // The host calls this factory and owns the browser it returns; `c.browser` keeps a plain pointer
  // so that the page can collect addresses. Capturing `c` by reference holds because core() is
  // static.
  p.browser = [&c](std::ostream&) {
    auto browser = std::make_unique<PageBrowser>();
    c.browser = browser.get();
    return browser;
  };
  return p;
}

}  // namespace
}  // namespace tobira::web

using tobira::web::core;

extern "C" {

TOBIRA_EXPORT int32_t tobira_start(const char* content_dir, const char* save_key) {
  auto& c = core();
  // The old host must be gone before the plays, taps and pacing are reset, so that nothing of its
  // ending leaks into the new game.
  c.quit();
  c.hasError = false;
  c.error.clear();
  c.audio.plays.clear();
  c.audio.seen = 0;
  c.taps = tobira::TapTracker();
  c.pacer = tobira::FramePacer();
  c.tickedVersion = 0;
  c.woken = false;
  // The record goes before the stream it writes to. A recording does not carry over into a new
  // start; the page has to ask again.
  c.record.reset();
  c.recordOut.reset();
  c.recordLaunched = false;
  try {
    tobira::HostOptions o;
    o.contentDir = content_dir ? content_dir : "content";
    c.contentDir = o.contentDir;
    o.savePath = save_key ? save_key : "";
    o.platform = tobira::web::pagePlatform(c);
    auto ads = std::make_unique<tobira::HouseAds>();
    // The pointer is taken before the move, which leaves `ads` empty.
    c.ads = ads.get();
    o.ads = std::move(ads);
    c.host = std::make_unique<tobira::Host>(std::move(o));
    c.host->setAudioOut(&c.audio);
    c.list.build(*c.host);
    return 0;
  } catch (const std::exception& e) {
    // The failure may come after `browser` and `ads` were set, when their owner is already
    // destroyed or about to be, so both are cleared along with the host.
    c.browser = nullptr;
    c.ads = nullptr;
    c.host.reset();
    c.fail(e.what());
    return 2;
  }
}

TOBIRA_EXPORT int32_t tobira_load_scene(const char* name) {
  auto& c = core();
  if (!c.host) {
    c.fail("no game is running: call tobira_start first");
    return 2;
  }
  try {
    // The launch is written before the load, because it must hold the save as it was before the
    // scene's code could change it. The flag keeps a later load from writing a second launch.
    if (c.record && !c.recordLaunched) {
      c.record->launch(*c.host, name ? name : "");
      c.recordLaunched = true;
    }
    c.host->loadSceneNow(name ? name : "");
    c.list.build(*c.host);
    return 0;
  } catch (const std::exception& e) {
    // Unlike a failed frame, a failed load keeps the host, so the page may try another scene.
    c.fail(e.what());
    return 2;
  }
}

TOBIRA_EXPORT const char* tobira_first_scene(void) {
  return tobira::game::kFirstScene;
}

TOBIRA_EXPORT const char* tobira_error(void) {
  auto& c = core();
  // Only tobira_start clears the error; a later call that succeeds leaves it readable.
  return c.hasError ? c.error.c_str() : nullptr;
}

TOBIRA_EXPORT void tobira_quit(void) {
  auto& c = core();
  try {
    c.quit();
  } catch (const std::exception& e) {
    c.fail(e.what());
  }
}

TOBIRA_EXPORT uint32_t tobira_frame(uint32_t dt_micros) {
  auto& c = core();
  if (!c.host) return 0;
  try {
    // The order matters: seen plays are dropped first, so that those started while taps are
    // delivered or the frame runs stay in the list, and markSeen comes last to show them all.
    c.audio.dropSeen();
    if (c.record) c.record->deliverTaps(*c.host);
    c.runFrame(static_cast<tobira::Micros>(dt_micros));
    c.list.build(*c.host);
    c.audio.markSeen();
    return c.list.version();
  } catch (const std::exception& e) {
    c.fail(std::string("error: ") + e.what());
    c.abandon();
    return 0;
  }
}

TOBIRA_EXPORT uint32_t tobira_tick(double now_micros) {
  auto& c = core();
  if (!c.host) return 0;
  try {
    const auto now = static_cast<tobira::Micros>(now_micros);
    tobira::FramePacer::Steps steps = c.pacer.begin(now);
    tobira::Host& h = *c.host;
    // Taken before any frame runs, to be compared below: a play or a commit made by this tick
    // means it was not quiet.
    const std::uint64_t plays = h.totalPlays(), commits = h.store().commitsWritten();
    const std::optional<tobira::Micros> due = c.nextStepIn();
    const tobira::Micros before = h.now();
    c.audio.dropSeen();
    if (c.record) c.record->deliverTaps(h);
    // Time slept is caught up in frames of kInterval, then one frame takes the rest. That last
    // frame runs even when `whole` is 0, so a tick runs at least one.
    for (int i = 0; i < steps.whole; ++i) c.runFrame(tobira::FramePacer::kInterval);
    c.runFrame(steps.last);
    c.list.build(h);
    c.audio.markSeen();
    // `due` was measured from `before`, so their sum is the step's game time. At 1,000,000 with a
    // step due in 10,000, a tick that ends at 1,016,667 has passed 1,010,000 and ran it.
    const bool stepsRan = due && before + *due <= h.now();
    const std::uint32_t version = c.list.version();
    // One sign of activity is enough to keep the pacer awake. A step that ran counts even if it
    // changed nothing to be seen.
    const bool quiet = version == c.tickedVersion && !stepsRan && !c.woken && h.totalPlays() == plays &&
                       h.store().commitsWritten() == commits;
    c.tickedVersion = version;
    c.woken = false;
    // Asked again rather than reusing `due`, since the frames may have run that step or scheduled
    // others.
    c.pacer.end(quiet, c.nextStepIn());
    return version;
  } catch (const std::exception& e) {
    c.fail(std::string("error: ") + e.what());
    c.abandon();
    return 0;
  }
}

TOBIRA_EXPORT double tobira_wake_at(void) {
  return static_cast<double>(core().pacer.wakeAt());
}

TOBIRA_EXPORT int32_t tobira_sleeping(void) {
  return core().pacer.sleeping() ? 1 : 0;
}

TOBIRA_EXPORT void tobira_wake(double now_micros) {
  auto& c = core();
  // Set without looking for a host: the pacer lives in Core, so pacing calls work before a start
  // and after a failure.
  c.woken = true;
  c.pacer.wake(static_cast<tobira::Micros>(now_micros));
}

TOBIRA_EXPORT void tobira_pace_restart(double now_micros) {
  core().pacer.restart(static_cast<tobira::Micros>(now_micros));
}

TOBIRA_EXPORT double tobira_next_step_in(void) {
  auto& c = core();
  if (!c.host) return -1;
  std::optional<tobira::Micros> in = c.nextStepIn();
  // 0 means a step is due now, so callers must test for a negative value, not for zero.
  return in ? static_cast<double>(*in) : -1.0;
}

TOBIRA_EXPORT double tobira_game_time(void) {
  auto& c = core();
  return c.host ? static_cast<double>(c.host->now()) : 0.0;
}

TOBIRA_EXPORT uint32_t tobira_draw_version(void) {
  return core().list.version();
}

TOBIRA_EXPORT float tobira_canvas_width(void) {
  auto& c = core();
  return (c.host ? c.host->canvasSize() : tobira::kDefaultCanvas).x;
}

TOBIRA_EXPORT float tobira_canvas_height(void) {
  auto& c = core();
  return (c.host ? c.host->canvasSize() : tobira::kDefaultCanvas).y;
}

TOBIRA_EXPORT void tobira_pointer_down(int32_t pointer, float x, float y) {
  auto& c = core();
  if (!c.host) return;
  c.taps.press(pointer, c.toGame(x, y), c.onCanvas(x, y));
}

TOBIRA_EXPORT void tobira_pointer_up(int32_t pointer, float x, float y) {
  auto& c = core();
  if (!c.host) return;
  try {
    c.taps.release(pointer, c.toGame(x, y), c.onCanvas(x, y), *c.host, c.ads);
  } catch (const std::exception& e) {
    // A closed advert's notification runs game code at once.
    c.fail(std::string("error: ") + e.what());
    c.abandon();
  }
}

TOBIRA_EXPORT void tobira_pointer_cancel(int32_t pointer) {
  auto& c = core();
  // Needs no host, because unlike down and up it has no point to convert.
  c.taps.cancel(pointer);
}

TOBIRA_EXPORT int32_t tobira_back(void) {
  auto& c = core();
  if (!c.host) return 0;
  try {
    // pressBack returns true both for a closed advert and for a queued tap, so the queue's length
    // tells them apart: 0 before and 1 after is a tap to be noted as the back key's.
    const std::size_t queued = c.host->queuedTaps();
    const bool acted = tobira::pressBack(*c.host, c.ads);
    // An advert closed by the key is no tap of the game's.
    if (c.record && c.host->queuedTaps() > queued) c.record->noteBack();
    return acted ? 1 : 0;
  } catch (const std::exception& e) {
    c.fail(std::string("error: ") + e.what());
    c.abandon();
    return 0;
  }
}

TOBIRA_EXPORT int32_t tobira_record_start(void) {
  auto& c = core();
  if (!c.host || c.recordLaunched) {
    c.fail("a recording starts after tobira_start and before the first scene loads");
    return 2;
  }
  c.recordOut = std::make_unique<std::ostringstream>();
  c.record = std::make_unique<tobira::SessionRecord>(*c.recordOut);
  return 0;
}

TOBIRA_EXPORT const char* tobira_record_text(void) {
  auto& c = core();
  if (!c.record || !c.host) return nullptr;
  std::ostringstream closing;
  // The frames still counted go into recordOut and the expectations into `closing`, so recordOut
  // is read only after this call. Keeping the two apart lets the session go on with no
  // expectations in its middle.
  c.record->closeInto(*c.host, closing);
  c.recordText = c.recordOut->str() + closing.str();
  return c.recordText.c_str();
}

TOBIRA_EXPORT const void* tobira_draw_records(void) {
  return core().list.records().data();
}

TOBIRA_EXPORT uint32_t tobira_draw_count(void) {
  return static_cast<uint32_t>(core().list.records().size());
}

TOBIRA_EXPORT const uint32_t* tobira_draw_record_layout(void) {
  using tobira::DrawRecord;
  // Static, so the pointer stays good for the life of the module. The page reads the entries by
  // position, so their order is part of the API.
  static const uint32_t layout[] = {
      sizeof(DrawRecord),
      offsetof(DrawRecord, kind),
      offsetof(DrawRecord, picture),
      offsetof(DrawRecord, object),
      offsetof(DrawRecord, generation),
      offsetof(DrawRecord, rect),
      offsetof(DrawRecord, clip),
      offsetof(DrawRecord, color),
      offsetof(DrawRecord, text),
      offsetof(DrawRecord, textLength),
      offsetof(DrawRecord, textSize),
      offsetof(DrawRecord, scale),
      offsetof(DrawRecord, layer),
  };
  return layout;
}

TOBIRA_EXPORT int32_t tobira_asset_count(void) {
  auto& c = core();
  return c.host ? c.host->assets().assetCount() : 0;
}

TOBIRA_EXPORT const char* tobira_asset_path(int32_t id) {
  auto& c = core();
  if (!c.host) return nullptr;
  const tobira::AssetRecord* r = c.host->assets().record(id);
  return r ? r->path.c_str() : nullptr;
}

TOBIRA_EXPORT int32_t tobira_asset_kind(int32_t id) {
  auto& c = core();
  if (!c.host || !c.host->assets().record(id)) return -1;
  // Any kind other than Picture is reported as 1.
  return c.host->assets().kind(id) == tobira::AssetKind::Picture ? 0 : 1;
}

TOBIRA_EXPORT const int32_t* tobira_sounds_started(void) {
  return core().audio.plays.data();
}

TOBIRA_EXPORT uint32_t tobira_sounds_started_count(void) {
  // `seen`, not the size of `plays`: a play started by a tap after the frame is held back until
  // the next frame, or the page would play it twice.
  return static_cast<uint32_t>(core().audio.seen);
}

TOBIRA_EXPORT const void* tobira_music(void) {
  return core().list.music().data();
}

TOBIRA_EXPORT uint32_t tobira_music_count(void) {
  return static_cast<uint32_t>(core().list.music().size());
}

TOBIRA_EXPORT const char* tobira_take_opened_address(void) {
  auto& c = core();
  if (!c.browser || c.browser->waiting.empty()) return nullptr;
  // Moved into Core because pop_front destroys the queue's string. The next address taken
  // overwrites it.
  c.takenAddress = std::move(c.browser->waiting.front());
  c.browser->waiting.pop_front();
  return c.takenAddress.c_str();
}

TOBIRA_EXPORT const char* tobira_save_notice(void) {
  auto& c = core();
  return c.host ? c.host->saveNotice() : "";
}

TOBIRA_EXPORT uint32_t tobira_adverts(void) {
  auto& c = core();
  if (!c.host) return 0;
  // Both on screen at once give 1 | 2 = 3.
  return (tobira::bannerOnScreen(c.host->ads()) ? 1u : 0u) |
         (tobira::interstitialOnScreen(c.host->ads()) != 0 ? 2u : 0u);
}

TOBIRA_EXPORT int32_t tobira_saved_game(void) {
  auto& c = core();
  if (!c.host) return 0;
  return c.host->store().getInt(tobira::game::kSavedGameKey, 0) == 1 ? 1 : 0;
}

TOBIRA_EXPORT void tobira_set_install_offer(int32_t offer) {
  using tobira::guide::InstallOffer;
  // Values other than 1 and 2 hide the row.
  tobira::guide::setInstallOffer(offer == 1   ? InstallOffer::Prompt
                                 : offer == 2 ? InstallOffer::HomeScreen
                                              : InstallOffer::None);
}

TOBIRA_EXPORT int32_t tobira_take_install_asks(void) {
  return tobira::guide::takeInstallAsks();
}

TOBIRA_EXPORT int32_t tobira_object_centre(const char* name, float* xy) {
  auto& c = core();
  if (!c.host || !name || !xy) return 0;
  tobira::SceneObject o = c.host->find(name);
  if (!o) return 0;
  tobira::Vec2 centre = c.host->worldRect(o).centre();
  tobira::Vec2 size = c.host->canvasSize();
  // The reverse of toGame: on a 1000 x 2000 canvas the centre (-500, 1000) gives (0, 0). When 0 is
  // returned, `xy` is left untouched.
  xy[0] = centre.x + size.x / 2;
  xy[1] = size.y / 2 - centre.y;
  return 1;
}

TOBIRA_EXPORT const char* tobira_near_pictures(void) {
  auto& c = core();
  c.nearText.clear();
  if (!c.host) return "";
  std::unordered_set<std::string> listed;
  auto add = [&](const std::string& path) {
    // A path is listed once, at its first mention, so pictures already drawn stay ahead of those
    // only wanted.
    if (!listed.insert(path).second) return;
    c.nearText += path;
    c.nearText += '\n';
  };
  for (const tobira::DrawRecord& r : c.list.records()) {
    // What lies wholly outside its clip (a view of the panel off the canvas) is not seen.
    const tobira::Rect& b = r.rect;
    const tobira::Rect& k = r.clip;
    // Rectangles that merely touch share no area and are skipped: a right edge at 100 against a
    // clip starting at 100 shows nothing.
    if (b.right <= k.left || b.left >= k.right || b.top <= k.bottom || b.bottom >= k.top) continue;
    const tobira::AssetRecord* a = r.picture ? c.host->assets().record(r.picture) : nullptr;
    if (a && c.host->assets().kind(r.picture) == tobira::AssetKind::Picture) add(a->path);
  }
  tobira::GameSnapshot s;
  if (!s.takeGame(*c.host)) return c.nearText.c_str();  // a scene not started yet: ask again later
  // An output of the canvas' own size gives scale 1 and no bars, so the page's window size plays
  // no part in the trials or the hash.
  s.viewport = tobira::Viewport(c.host->canvasSize(), static_cast<int>(c.host->canvasSize().x),
                                static_cast<int>(c.host->canvasSize().y));
  const std::uint64_t state = tobira::web::stateOf(s);
  if (!c.search || state != c.nearState) {
    // Emptied before the trials, so a failure leaves no pictures of an earlier state in the list.
    c.nearWanted.clear();
    try {
      // The page holds the last frame while a new scene's pictures load, so a trial stops where
      // its scene would change: reading the next scene, and the copy's own again, costs more.
      if (!c.search)
        c.search =
            std::make_unique<tobira::LookaheadSearch>(c.contentDir, tobira::LookaheadSearch::Options{false});
      for (const tobira::PictureWant& w : c.search->wanted(s, [] { return false; }))
        c.nearWanted.push_back(w.picture);
      // Stored only once the trials have succeeded. After a failure the search is gone as well, so
      // the next call tries again even in the same state.
      c.nearState = state;
    } catch (const std::exception& e) {
      // Only a head start is lost: what is drawn is listed, and the page loads the rest on need.
      c.search.reset();
      std::cerr << "tobira: no look ahead: " << e.what() << "\n";
    }
  }
  for (const std::string& path : c.nearWanted) add(path);
  return c.nearText.c_str();
}

}  // extern "C"
