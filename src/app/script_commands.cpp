// The commands of scene scripts that drive the app: store, launch, frames, taps, calls and set.
#include <filesystem>
#include <iostream>
#include <map>

#include "app/script_session.h"
#include "app/script_values.h"
#include "host/host.h"

namespace tobira::script {

// Defined in script_expect.cpp; declared here because the command table below points to it.
Action parseExpect(const std::vector<Word>& words, const AssetLibrary& assets);

namespace {

// `n` counts the command word itself, so "frames N" needs 2.
void arity(const std::vector<Word>& w, std::size_t n, const char* usage) {
  if (w.size() != n) throw ScriptError("usage: " + std::string(usage));
}

// Called when a line runs, not when it is parsed, since the object has to be looked up in the
// scene as it is then. Commands that act on an object stop the script when it is absent, while the
// expect checks report it as a failed check.
SceneObject present(Host& host, const ObjectRef& ref) {
  SceneObject o = resolve(host, ref);
  if (!o) throw ScriptError(ref.written + " holds no object");
  return o;
}

// Scene names are plain words: they become a file name under the content folder.
void checkSceneName(const std::string& name, const AssetLibrary& assets) {
  // Letters, digits, '_' and '-' alone pass, so a name can hold no '/' or '.' and cannot point
  // outside the scenes folder: "../x" is refused before any path is built.
  bool plain = !name.empty();
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') plain = false;
  if (!plain) throw ScriptError("bad scene name " + spell(name));
  std::error_code ec;
  auto file = std::filesystem::path(assets.contentDir()) / "scenes" / (name + ".json");
  if (!std::filesystem::is_regular_file(file, ec))
    throw ScriptError("no scene " + name + " (" + file.string() + " does not exist)");
}

// Changes the store as the game sees it: the running app's, or the file when none runs.
void changeStore(Session& s, const std::function<void(PreferenceStore&)>& change) {
  // A running app has its own store, so the change goes through that one and the game sees it at
  // once.
  if (s.host) {
    change(s.host->store());
    s.host->store().commit();
    return;
  }
  // No app runs: the file is opened for this one change and closed again on return, before a later
  // launch opens it.
  auto store = s.options.platform.openStore(s.savePath, std::cerr);
  change(*store);
  store->commit();
}

Action parseStore(const std::vector<Word>& w, const AssetLibrary&) {
  if (w.size() >= 2 && w[1].text == "set") {
    arity(w, 4, "store set KEY VALUE");
    std::string key = w[2].text;
    long long v = parseWhole(w[3], "a stored value", std::numeric_limits<int>::min());
    // Tested while the value is still a long long; the cast to int below would otherwise change a
    // number that is too large.
    if (v > std::numeric_limits<int>::max()) throw ScriptError(w[3].text + " does not fit in the store");
    int value = static_cast<int>(v);
    // Captures by value: the action runs after parsing, when the words may be gone.
    return [key, value](Session& s) {
      changeStore(s, [&](PreferenceStore& store) { store.setInt(key, value); });
    };
  }
  if (w.size() >= 2 && w[1].text == "clear") {
    arity(w, 2, "store clear");
    return [](Session& s) { changeStore(s, [](PreferenceStore& store) { store.deleteAll(); }); };
  }
  throw ScriptError("usage: store set KEY VALUE, or store clear");
}

Action parseLaunch(const std::vector<Word>& w, const AssetLibrary& assets) {
  arity(w, 2, "launch SCENE");
  std::string scene = w[1].text;
  checkSceneName(scene, assets);
  return [scene](Session& s) {
    // The app that runs is quit before the next Host is made on the same save path. The save
    // itself is kept, so a launch after "store set" starts from the stored values.
    s.quit();
    HostOptions o;
    o.contentDir = s.options.contentDir;
    o.savePath = s.savePath;
    // Taken from the session, so an "fps" line before the launch holds for the new app as well.
    o.frameDuration = s.frameDuration;
    o.platform = s.options.platform;
    s.host = std::make_unique<Host>(std::move(o));
    s.host->loadSceneNow(scene);
  };
}

// No line runs longer than a day of game time (frames counted at the default 60 fps): a longer
// one is a slip that would keep the run going for hours.
constexpr double kLongestWait = 24 * 60 * 60;
// 86,400 seconds at 60 frames each: 5,184,000 frames.
constexpr long long kMostFrames = 24 * 60 * 60 * 60;

Action parseFrames(const std::vector<Word>& w, const AssetLibrary&) {
  arity(w, 2, "frames N");
  long long n = parseWhole(w[1], "a frame count");
  if (n > kMostFrames)
    throw ScriptError("at most " + std::to_string(kMostFrames) + " frames (a day at 60 fps), got " +
                      w[1].text);
  // Counts frames, not time: after "fps 30" the same N covers twice the game time it does at 60.
  return [n](Session& s) {
    Host& host = s.app();
    for (long long i = 0; i < n; ++i) host.frame();
  };
}

Action parseWait(const std::vector<Word>& w, const AssetLibrary&) {
  arity(w, 2, "wait SECONDS");
  double seconds = parseNumber(w[1], "seconds");
  if (seconds < 0) throw ScriptError("cannot wait a negative time: " + spell(w[1].text));
  if (seconds > kLongestWait)
    throw ScriptError("cannot wait more than a day (86400 seconds), got " + spell(w[1].text));
  // Kept in whole microseconds, so the loop below adds up frames without rounding drift.
  Micros span = secondsToMicros(seconds);
  return [span](Session& s) {
    Host& host = s.app();
    Micros dt = host.frameDuration();
    // Runs whole frames until they cover the span, so a wait is rounded up. With frames of 100,000
    // microseconds, a span of 250,000 takes three: the loop goes on at 0, 100,000 and 200,000 and
    // stops at 300,000. A span of zero runs none.
    for (Micros passed = 0; passed < span; passed += dt) host.frame();
  };
}

Action parseFps(const std::vector<Word>& w, const AssetLibrary&) {
  arity(w, 2, "fps N");
  double fps = parseNumber(w[1], "frames per second");
  // Zero is ruled out before the divisions. A frame must also last at least one microsecond, since
  // with a length of zero the loop in parseWait would never end.
  if (fps <= 0 || 1.0 / fps > kLongestWait || secondsToMicros(1.0 / fps) < 1)
    throw ScriptError("frames per second must be at least one a day (1/86400) and at most 1000000, got " +
                      spell(w[1].text));
  Micros dt = secondsToMicros(1.0 / fps);
  return [dt](Session& s) {
    // Set in the session for later launches and, when an app runs, in its host at once.
    s.frameDuration = dt;
    if (s.host) s.host->setFrameDuration(dt);
  };
}

Action parseTap(const std::vector<Word>& w, const AssetLibrary&) {
  arity(w, 2, "tap OBJECT");
  ObjectRef ref = parseObject(w[1].text);
  return [ref](Session& s) {
    Host& host = s.app();
    SceneObject o = present(host, ref);
    if (!o.activeInHierarchy()) throw ScriptError("cannot tap " + ref.written + ": it is hidden");
    // The tap is made at a point, the centre of the object's rectangle, and not handed to the
    // object itself.
    host.tap(host.worldRect(o).centre());
  };
}

Action parseTapAt(const std::vector<Word>& w, const AssetLibrary&) {
  arity(w, 3, "tapat X Y");
  Vec2 p{static_cast<float>(parseNumber(w[1], "X")), static_cast<float>(parseNumber(w[2], "Y"))};
  return [p](Session& s) { s.app().tap(p); };
}

Action parseCall(const std::vector<Word>& w, const AssetLibrary&) {
  arity(w, 2, "call Component.Handler");
  HandlerRef ref = parseHandler(w[1].text);
  // The component is looked up anew at each run; only the handler is settled while parsing.
  return [ref](Session& s) { ref.handler->invoke(resolve(s.app(), ref.component)); };
}

Action parseSet(const std::vector<Word>& w, const AssetLibrary& assets) {
  // Four words with a bare "picture" third make the picture form. Anything else, a quoted
  // "picture" included, has to fit the three words of the field form.
  if (w.size() == 4 && w[2].text == "picture" && !w[2].quoted) {
    ObjectRef object = parseObject(w[1].text);
    AssetRef picture = parsePicture(w[3].text, assets);
    return [object, picture](Session& s) {
      Host& host = s.app();
      Picture p = resolvePicture(host, picture);
      present(host, object).setPicture(p);
    };
  }
  arity(w, 3, "set FIELD VALUE, or set OBJECT picture PICTURE");
  FieldRef field = parseField(w[1].text);
  // The field comes first because its kind decides how the value is read.
  Literal value = parseLiteral(w[2], field.kind, assets);
  return [field, value](Session& s) { write(s.app(), field, value); };
}

Action parseShowHide(const std::vector<Word>& w, bool show) {
  arity(w, 2, show ? "show OBJECT" : "hide OBJECT");
  ObjectRef ref = parseObject(w[1].text);
  return [ref, show](Session& s) { present(s.app(), ref).setActive(show); };
}

}  // namespace

Action parseCommand(const std::vector<Word>& w, const AssetLibrary& assets) {
  using Parser = Action (*)(const std::vector<Word>&, const AssetLibrary&);
  // The parsers are plain function pointers; the lambdas for show and hide capture nothing, so
  // they convert to one and just fix the flag.
  static const std::map<std::string, Parser, std::less<>> commands = {
      {"store", parseStore},
      {"launch", parseLaunch},
      {"frames", parseFrames},
      {"wait", parseWait},
      {"fps", parseFps},
      {"tap", parseTap},
      {"tapat", parseTapAt},
      {"call", parseCall},
      {"set", parseSet},
      {"show", [](const std::vector<Word>& v, const AssetLibrary&) { return parseShowHide(v, true); }},
      {"hide", [](const std::vector<Word>& v, const AssetLibrary&) { return parseShowHide(v, false); }},
      {"expect", parseExpect},
  };
  // A quoted word is never a command, even when its text is one. The caller must pass at least one
  // word.
  if (w[0].quoted) throw ScriptError("unknown command " + spell(w[0].text));
  auto it = commands.find(w[0].text);
  if (it == commands.end()) throw ScriptError("unknown command " + spell(w[0].text));
  return it->second(w, assets);
}

}  // namespace tobira::script
