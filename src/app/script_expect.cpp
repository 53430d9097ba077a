// The expect commands of scene scripts: checks of fields, objects, sounds, adverts, steps, the
// store, the scene and the last address opened.
#include <algorithm>
#include <iostream>
#include <map>

#include "app/script_session.h"
#include "app/script_values.h"
#include "game/player_state.h"
#include "host/host.h"

namespace tobira::script {

namespace {

using Words = std::vector<Word>;

void arity(const Words& w, std::size_t n, const char* usage) {
  if (w.size() != n) throw ScriptError("usage: " + std::string(usage));
}

std::string times(std::uint64_t n) {
  return std::to_string(n) + (n == 1 ? " play" : " plays");
}

Action expectView(const Words& w, const AssetLibrary&) {
  arity(w, 3, "expect view NAME");
  // Tested before parseField, so that a build without the field gets a message that says what this
  // check needs.
  if (!isFieldReference(game::kViewField))
    throw ScriptError(std::string("expect view needs the game's view field ") + game::kViewField +
                      ", which this build lacks");
  FieldRef field = parseField(game::kViewField);
  std::string name = w[2].text;
  return [field, name](Session& s) {
    Host& host = s.app();
    // address() gives an untyped pointer, and the field's kind decides the cast: Int is read as an
    // int and written out in digits, anything else is read as a std::string. The comparison is
    // between texts, so view 3 is matched by the word "3" but not by "03".
    void* at = address(host, field);
    std::string got = field.kind == FieldKind::Int ? std::to_string(*static_cast<int*>(at))
                                                   : *static_cast<std::string*>(at);
    s.expect(got == name, "view " + name, got);
  };
}

// Serves both checks; `shown` is the state wanted.
Action expectShown(const Words& w, bool shown) {
  arity(w, 3, shown ? "expect shown OBJECT" : "expect hidden OBJECT");
  ObjectRef ref = parseObject(w[2].text);
  return [ref, shown](Session& s) {
    SceneObject o = resolve(s.app(), ref);
    // An absent object counts as not shown, so "expect hidden" holds for it and "expect shown"
    // fails. The report still tells "absent" from "hidden".
    bool active = o && o.activeInHierarchy();
    s.expect(active == shown, (shown ? "shown " : "hidden ") + ref.written,
             !o       ? "absent"
             : active ? "shown"
                      : "hidden");
  };
}

Action expectPosition(const Words& w, const AssetLibrary&) {
  arity(w, 6, "expect position OBJECT X Y Z");
  ObjectRef ref = parseObject(w[2].text);
  Vec3 want{static_cast<float>(parseNumber(w[3], "X")), static_cast<float>(parseNumber(w[4], "Y")),
            static_cast<float>(parseNumber(w[5], "Z"))};
  // Built from the words as written, so the report repeats the script's own numbers and not their
  // rounded floats.
  std::string expected = "position " + ref.written + " " + w[3].text + " " + w[4].text + " " + w[5].text;
  return [ref, want, expected](Session& s) {
    SceneObject o = resolve(s.app(), ref);
    // A missing object is a failed check with "absent" as what was found, not a ScriptError.
    if (!o) return s.expect(false, expected, "absent");
    Vec3 p = o.localPosition();
    // Each axis is compared by itself within the tolerance. The position is the object's local
    // one, not its place on the canvas.
    bool held = near(p.x, want.x, kFloatTolerance) && near(p.y, want.y, kFloatTolerance) &&
                near(p.z, want.z, kFloatTolerance);
    s.expect(held, expected, formatNumber(p.x) + " " + formatNumber(p.y) + " " + formatNumber(p.z));
  };
}

Action expectPicture(const Words& w, const AssetLibrary& assets) {
  arity(w, 4, "expect picture OBJECT PICTURE");
  ObjectRef ref = parseObject(w[2].text);
  AssetRef picture = parsePicture(w[3].text, assets);
  return [ref, picture](Session& s) {
    Host& host = s.app();
    std::string expected = "picture " + ref.written + " " + picture.written;
    SceneObject o = resolve(host, ref);
    if (!o) return s.expect(false, expected, "absent");
    // The picture's name is checked while parsing, but the Picture to compare with comes from the
    // running host, so it is resolved at each run.
    Picture want = resolvePicture(host, picture);
    Picture held = o.picture();
    s.expect(held == want, expected, held.none() ? "none" : held.path());
  };
}

Action expectOpacity(const Words& w, const AssetLibrary&) {
  if (w.size() != 4 && w.size() != 5) throw ScriptError("usage: expect opacity OBJECT VALUE [TOL]");
  ObjectRef ref = parseObject(w[2].text);
  double want = parseNumber(w[3], "an opacity");
  // Without a fifth word 0.005 is allowed either way: for 0.5, a value of 0.502 holds and 0.51
  // does not.
  double tolerance = w.size() == 5 ? parseNumber(w[4], "a tolerance") : 0.005;
  // w[4] can be read here: the tolerance is negative only when a fifth word gave it.
  if (tolerance < 0) throw ScriptError("a tolerance cannot be negative: " + spell(w[4].text));
  std::string expected = "opacity " + ref.written + " " + w[3].text;
  return [ref, want, tolerance, expected](Session& s) {
    SceneObject o = resolve(s.app(), ref);
    if (!o) return s.expect(false, expected, "absent");
    // Without an image there is no opacity to compare, so the check fails whatever value is
    // wanted, 0 included.
    if (!o.hasImage()) return s.expect(false, expected, "no image");
    double a = o.color().a;
    s.expect(std::fabs(a - want) <= tolerance, expected, formatNumber(a));
  };
}

Action expectPlayed(const Words& w, const AssetLibrary& assets) {
  arity(w, 4, "expect played SOUND N");
  AssetRef sound = parseSound(w[2].text, assets);
  long long n = parseWhole(w[3], "a play count");
  return [sound, n](Session& s) {
    Host& host = s.app();
    Sound clip = resolveSound(host, sound);
    std::uint64_t now = host.playCount(clip);
    // A reference, so the new count is kept for the next check of this sound. Each check thus
    // covers only the plays since the one before: if the host's count stands at 3 and later at 5,
    // the first check after a mark of 0 finds 3 plays and the next finds 2.
    std::uint64_t& seen = s.playsSeen[clip.id()];
    std::uint64_t plays = now - seen;
    seen = now;
    // The mark for "expect silence" moves too, or the plays just checked would break a silence
    // expected after them. It moves past the plays of every sound, not only this one.
    s.allPlaysSeen = host.totalPlays();
    s.expect(plays == static_cast<std::uint64_t>(n), "played " + sound.written + " " + std::to_string(n),
             times(plays));
  };
}

Action expectSilence(const Words& w, const AssetLibrary&) {
  arity(w, 2, "expect silence");
  return [](Session& s) {
    Host& host = s.app();
    // Plays of any sound since the last "expect played" or "expect silence". The mark then moves
    // on even when the check fails, so the same plays are not reported twice.
    std::uint64_t plays = host.totalPlays() - s.allPlaysSeen;
    s.allPlaysSeen = host.totalPlays();
    s.expect(plays == 0, "silence", times(plays));
  };
}

Action expectAd(const Words& w, const AssetLibrary&) {
  arity(w, 4, "expect ad \"CALL\" N");
  const auto& names = AdService::callNames();
  std::string call = w[2].text;
  // A misspelt call is refused while parsing; left to the run, it could pass as a call made 0
  // times.
  if (std::find(names.begin(), names.end(), call) == names.end()) {
    std::string known;
    for (const auto& n : names) known += (known.empty() ? "" : ", ") + quoteText(n);
    throw ScriptError("unknown advert call " + quoteText(cutForMessage(call)) + "; the calls are " + known);
  }
  long long n = parseWhole(w[3], "a call count");
  return [call, n](Session& s) {
    // Taken once into a variable, so the check and the report speak of the same number.
    int got = s.app().ads().takeCount(call);
    s.expect(got == n, "ad " + quoteText(call) + " " + std::to_string(n),
             std::to_string(got) + (got == 1 ? " call" : " calls"));
  };
}

Action expectPending(const Words& w, const AssetLibrary&) {
  arity(w, 4, "expect pending STEP N");
  StepRef step = parseStep(w[2].text);
  long long n = parseWhole(w[3], "a step count");
  return [step, n](Session& s) {
    Host& host = s.app();
    ComponentRef only;
    // Looked up once before the loop. When the step is written without a component, `only` stays
    // unused and steps of that name count on every component.
    if (step.component) only = resolve(host, *step.component).ref();
    long long count = 0;
    for (const auto& e : host.scheduler().entries()) {
      // An entry whose target no longer exists is not counted.
      Component* c = e.target.get();
      if (!c || (step.component && !(e.target == only))) continue;
      const auto& steps = c->descriptor().steps();
      // The entry holds an index into its component's own steps, so the name is found through the
      // descriptor. The sign is tested before the cast, which would turn a negative index into a
      // huge one.
      if (e.step >= 0 && static_cast<std::size_t>(e.step) < steps.size() &&
          steps[static_cast<std::size_t>(e.step)].name == step.name)
        ++count;
    }
    s.expect(count == n, "pending " + step.written + " " + std::to_string(n),
             std::to_string(count) + " pending");
  };
}

Action expectStore(const Words& w, const AssetLibrary&) {
  arity(w, 4, "expect store KEY VALUE, or expect store KEY absent");
  std::string key = w[2].text;
  // Only a bare absent means "no such key"; in quotes it goes to parseWhole as a value.
  bool absent = w[3].text == "absent" && !w[3].quoted;
  // Kept as a long long, so a number beyond the range of int matches no stored value instead of
  // wrapping round to one.
  long long want = absent ? 0 : parseWhole(w[3], "a stored value or absent", INT32_MIN);
  std::string expected = "store " + spell(key) + " " + w[3].text;
  return [key, absent, want, expected](Session& s) {
    // Optional, so that a stored 0 and a missing key stay apart: "expect store KEY 0" fails when
    // the key is absent.
    std::optional<int> held;
    if (s.host) {
      held = s.host->store().peek(key);
    } else {
      // With no app running the save file itself is read, so a script can check what a game left
      // behind.
      held = s.options.platform.openStore(s.savePath, std::cerr)->peek(key);
    }
    // `held` is tested before it is read; the pair after the colon applies only when a value is
    // wanted.
    bool ok = absent ? !held : held && *held == want;
    s.expect(ok, expected, held ? std::to_string(*held) : "absent");
  };
}

Action expectScene(const Words& w, const AssetLibrary&) {
  arity(w, 3, "expect scene NAME");
  std::string name = w[2].text;
  return [name](Session& s) {
    const std::string& got = s.app().currentScene();
    // An empty name is reported as "no scene", so the message does not end in a blank.
    s.expect(got == name, "scene " + name, got.empty() ? "no scene" : got);
  };
}

Action expectUrl(const Words& w, const AssetLibrary&) {
  arity(w, 3, "expect url ADDRESS");
  std::string address = w[2].text;
  return [address](Session& s) {
    const std::string& got = s.app().browser().lastOpened();
    // The whole address must match as text; nothing is normalised, so a final '/' or another case
    // makes it fail.
    s.expect(got == address, "url " + quoteText(address), got.empty() ? "no address opened" : quoteText(got));
  };
}

Action expectField(const Words& w, const AssetLibrary& assets) {
  arity(w, 3, "expect FIELD VALUE");
  FieldRef field = parseField(w[1].text);
  // Parsed by the field's kind, so the value is already of the right type when holds() compares
  // it.
  Literal value = parseLiteral(w[2], field.kind, assets);
  return [field, value](Session& s) {
    std::string got;
    // holds() also writes the value it found into `got` for the report, so it has to run before
    // s.expect.
    bool held = holds(s.app(), field, value, &got);
    s.expect(held, field.written + " " + describe(value), got);
  };
}

}  // namespace

Action parseExpect(const Words& w, const AssetLibrary& assets) {
  using Parser = Action (*)(const Words&, const AssetLibrary&);
  static const std::map<std::string, Parser, std::less<>> checks = {
      {"view", expectView},
      {"shown", [](const Words& v, const AssetLibrary&) { return expectShown(v, true); }},
      {"hidden", [](const Words& v, const AssetLibrary&) { return expectShown(v, false); }},
      {"position", expectPosition},
      {"picture", expectPicture},
      {"opacity", expectOpacity},
      {"played", expectPlayed},
      {"silence", expectSilence},
      {"ad", expectAd},
      {"pending", expectPending},
      {"store", expectStore},
      {"scene", expectScene},
      {"url", expectUrl},
  };
  // Must come before w[1] is read below.
  if (w.size() < 2) throw ScriptError("usage: expect WHAT ...");
  // A quoted word skips the table and can only be taken as a field.
  auto it = w[1].quoted ? checks.end() : checks.find(w[1].text);
  if (it != checks.end()) return it->second(w, assets);
  // The dot tells a field from a misspelt check: "shwon" gets the list of checks, while
  // "Door.open" goes on to expectField.
  if (w[1].text.find('.') == std::string::npos)
    throw ScriptError("unknown check " + spell(w[1].text) +
                      "; expected a field Component.field or one of view, shown, hidden, position, "
                      "picture, opacity, played, silence, ad, pending, store, scene, url");
  return expectField(w, assets);
}

}  // namespace tobira::script
