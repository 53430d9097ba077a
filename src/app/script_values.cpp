// Reading, writing and comparing field values for scene scripts.
#include "app/script_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "host/host.h"

namespace tobira::script {

// Turns script words into typed values and carries them to and from component fields. parseLiteral
// needs no host: it checks a word against the field's kind and fills the matching member of a
// Literal, leaving objects and assets as references. write and holds later resolve those
// references against the host they are given. Both choose the Literal's member by ref.kind, so the
// Literal must have been parsed for that same kind.
long long parseWhole(const Word& w, const char* what, long long least) {
  long long v = 0;
  const char* begin = w.text.data();
  const char* end = begin + w.text.size();
  // from_chars takes a minus sign but no plus, so "+5" needs this skip. A lone "+" leaves an empty
  // range, which from_chars reports as an error.
  if (begin != end && *begin == '+') ++begin;
  auto [stop, ec] = std::from_chars(begin, end, v);
  // A number too large for long long arrives as an error in ec; "12x" parses as 12 but stops
  // before the end.
  if (w.text.empty() || ec != std::errc() || stop != end)
    throw ScriptError("expected " + std::string(what) + " (a whole number), got " + spell(w.text));
  if (v < least)
    throw ScriptError("expected " + std::string(what) + " of at least " + std::to_string(least) + ", got " +
                      w.text);
  return v;
}

double parseNumber(const Word& w, const char* what) {
  const std::string& s = w.text;
  char* stop = nullptr;
  double v = s.empty() ? 0 : std::strtod(s.c_str(), &stop);
  // strtod stops early on "1.5s" and returns infinity for "1e999"; both are refused here.
  if (s.empty() || stop != s.c_str() + s.size() || !std::isfinite(v) ||
      s.find_first_of("xXnN") != std::string::npos)  // no hex, inf or nan spellings
    throw ScriptError("expected " + std::string(what) + " (a number), got " + spell(s));
  return v;
}

std::string formatNumber(double v) {
  std::ostringstream s;
  s.precision(7);
  // Negative zero equals 0, so it prints as "0", not "-0". Seven digits hide float rounding: 0.1f,
  // widened to about 0.1000000015, prints as 0.1.
  s << (v == 0 ? 0.0 : v);
  return s.str();
}

// Escapes the two characters that splitWords unescapes, so a"b becomes "a\"b".
std::string quoteText(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool near(double got, double expected, double tolerance) {
  // The margin grows with the expected value, as float spacing does: for 1000 and a tolerance of
  // 0.0001 it is 0.0101. A NaN in `got` fails the comparison.
  return std::fabs(got - expected) <= tolerance + 1e-5 * std::fabs(expected);
}

Literal parseLiteral(const Word& w, FieldKind kind, const AssetLibrary& assets) {
  Literal v;
  v.kind = kind;
  // Kept for each kind: describe shows it, and for a text field it is the value itself, which is
  // why the string case below does nothing.
  v.written = w.text;
  const auto parse = Overloaded{
      [&](std::type_identity<int>) {
        // Passing the int minimum replaces the default lower bound of 0, so negatives are allowed.
        // The upper bound needs its own check: 2147483648 fits a long long but not an int.
        long long i = parseWhole(w, "an integer", std::numeric_limits<int>::min());
        if (i > std::numeric_limits<int>::max())
          throw ScriptError(w.text + " does not fit in an integer field");
        v.whole = i;
      },
      [&](std::type_identity<float>) { v.number = parseNumber(w, "a number"); },
      [&](std::type_identity<bool>) {
        if (w.text == "1" || w.text == "true")
          v.flag = true;
        else if (w.text == "0" || w.text == "false")
          v.flag = false;
        else
          throw ScriptError("expected 0, 1, true or false, got " + spell(w.text));
      },
      [&](std::type_identity<std::string>) {},
      [&](std::type_identity<SceneObject>) {
        // A bare none leaves `object` empty, meaning no object; "none" in quotes is parsed as an
        // object reference.
        if (w.text != "none" || w.quoted) v.object = parseObject(w.text);
      },
      [&](std::type_identity<Picture>) { v.asset = parsePicture(w.text, assets); },
      [&](std::type_identity<Sound>) { v.asset = parseSound(w.text, assets); },
      [&](auto) { throw ScriptError("an array is set one element at a time: Component.field[N]"); },
  };
  // The tag carries the field's C++ type without building a value. Kinds with no overload of their
  // own, the arrays, fall to the generic one, which throws.
  visitKind(kind, [&](auto row) { parse(std::type_identity<typename decltype(row)::type>{}); });
  return v;
}

namespace {

SceneObject objectValue(Host& host, const Literal& v) {
  return v.object ? resolve(host, *v.object) : SceneObject();
}

std::string objectName(SceneObject o) {
  return o ? o.name() : "none";
}

std::string assetName(const std::string& path) {
  return path.empty() ? "none" : path;
}

}  // namespace

void write(Host& host, const FieldRef& ref, const Literal& v) {
  // Resolve the value first: a bad value must leave the field as it was.
  const auto value = Overloaded{
      [&](std::type_identity<int>) { return static_cast<int>(v.whole); },
      [&](std::type_identity<float>) { return static_cast<float>(v.number); },
      [&](std::type_identity<bool>) { return v.flag; },
      [&](std::type_identity<std::string>) { return v.written; },
      [&](std::type_identity<SceneObject>) { return objectValue(host, v); },
      [&](std::type_identity<Picture>) { return resolvePicture(host, *v.asset); },
      [&](std::type_identity<Sound>) { return resolveSound(host, *v.asset); },
  };
  visitKind(ref.kind, [&](auto row) {
    using T = typename decltype(row)::type;
    // Decided at compile time because `value` has no overload for arrays; an ordinary if would not
    // compile.
    if constexpr (isArray<T>) {
      throw ScriptError("cannot set a whole array");
    } else {
      T resolved = value(std::type_identity<T>{});
      *static_cast<T*>(address(host, ref)) = std::move(resolved);
    }
  });
}

// `got` must not be null; it is filled on success as well as on failure. If resolving the expected
// object or asset throws, it stays untouched.
bool holds(Host& host, const FieldRef& ref, const Literal& v, std::string* got) {
  const auto held = [&]<class T>(std::type_identity<T>) -> const T& {
    return *static_cast<const T*>(address(host, ref));
  };
  const auto check = Overloaded{
      [&](std::type_identity<int> t) {
        int h = held(t);
        *got = std::to_string(h);
        return h == v.whole;
      },
      [&](std::type_identity<float> t) {
        float h = held(t);
        *got = formatNumber(h);
        return near(h, v.number, kFloatTolerance);
      },
      [&](std::type_identity<bool> t) {
        bool h = held(t);
        *got = h ? "true" : "false";
        return h == v.flag;
      },
      [&](std::type_identity<std::string> t) {
        const std::string& h = held(t);
        *got = quoteText(h);
        return h == v.written;
      },
      [&](std::type_identity<SceneObject> t) {
        SceneObject want = objectValue(host, v);
        SceneObject h = held(t);
        *got = objectName(h);
        return h ? h == want : !want;  // a destroyed object reads as none
      },
      [&](std::type_identity<Picture> t) {
        Picture want = resolvePicture(host, *v.asset);
        Picture h = held(t);
        *got = assetName(h.path());
        return h == want;
      },
      [&](std::type_identity<Sound> t) {
        Sound want = resolveSound(host, *v.asset);
        Sound h = held(t);
        *got = assetName(h.path());
        return h == want;
      },
      [&](auto) -> bool { throw ScriptError("cannot compare a whole array"); },
  };
  return visitKind(ref.kind,
                   [&](auto row) { return check(std::type_identity<typename decltype(row)::type>{}); });
}

std::string describe(const Literal& v) {
  // Text is quoted just as holds quotes it, so both halves of a failure line read alike; other
  // kinds appear as the script wrote them.
  return v.kind == FieldKind::Text ? quoteText(v.written) : v.written;
}

}  // namespace tobira::script
