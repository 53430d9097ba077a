// Reading, writing and comparing field values for scene scripts.
#include "app/script_values.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "host/host.h"

namespace tobira::script {

long long parseWhole(const Word& w, const char* what, long long least) {
  long long v = 0;
  const char* begin = w.text.data();
  const char* end = begin + w.text.size();
  if (begin != end && *begin == '+') ++begin;
  auto [stop, ec] = std::from_chars(begin, end, v);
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
  if (s.empty() || stop != s.c_str() + s.size() || !std::isfinite(v) ||
      s.find_first_of("xXnN") != std::string::npos)  // no hex, inf or nan spellings
    throw ScriptError("expected " + std::string(what) + " (a number), got " + spell(s));
  return v;
}

std::string formatNumber(double v) {
  std::ostringstream s;
  s.precision(7);
  s << (v == 0 ? 0.0 : v);
  return s.str();
}

std::string quoteText(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool near(double got, double expected, double tolerance) {
  return std::fabs(got - expected) <= tolerance + 1e-5 * std::fabs(expected);
}

Literal parseLiteral(const Word& w, FieldKind kind, const AssetLibrary& assets) {
  Literal v;
  v.kind = kind;
  v.written = w.text;
  switch (kind) {
    case FieldKind::Int: {
      long long i = parseWhole(w, "an integer", std::numeric_limits<int>::min());
      if (i > std::numeric_limits<int>::max())
        throw ScriptError(w.text + " does not fit in an integer field");
      v.whole = i;
      break;
    }
    case FieldKind::Float:
      v.number = parseNumber(w, "a number");
      break;
    case FieldKind::Bool:
      if (w.text == "1" || w.text == "true")
        v.flag = true;
      else if (w.text == "0" || w.text == "false")
        v.flag = false;
      else
        throw ScriptError("expected 0, 1, true or false, got " + spell(w.text));
      break;
    case FieldKind::Text:
      break;
    case FieldKind::Object:
      if (w.text != "none" || w.quoted) v.object = parseObject(w.text);
      break;
    case FieldKind::Picture:
      v.asset = parsePicture(w.text, assets);
      break;
    case FieldKind::Sound:
      v.asset = parseSound(w.text, assets);
      break;
    default:
      throw ScriptError("an array is set one element at a time: Component.field[N]");
  }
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
  switch (ref.kind) {
    case FieldKind::Int:
      *static_cast<int*>(address(host, ref)) = static_cast<int>(v.whole);
      break;
    case FieldKind::Float:
      *static_cast<float*>(address(host, ref)) = static_cast<float>(v.number);
      break;
    case FieldKind::Bool:
      *static_cast<bool*>(address(host, ref)) = v.flag;
      break;
    case FieldKind::Text:
      *static_cast<std::string*>(address(host, ref)) = v.written;
      break;
    case FieldKind::Object: {
      SceneObject o = objectValue(host, v);
      *static_cast<SceneObject*>(address(host, ref)) = o;
      break;
    }
    case FieldKind::Picture: {
      Picture p = resolvePicture(host, *v.asset);
      *static_cast<Picture*>(address(host, ref)) = p;
      break;
    }
    case FieldKind::Sound: {
      Sound s = resolveSound(host, *v.asset);
      *static_cast<Sound*>(address(host, ref)) = s;
      break;
    }
    default:
      throw ScriptError("cannot set a whole array");
  }
}

bool holds(Host& host, const FieldRef& ref, const Literal& v, std::string* got) {
  switch (ref.kind) {
    case FieldKind::Int: {
      int held = *static_cast<int*>(address(host, ref));
      *got = std::to_string(held);
      return held == v.whole;
    }
    case FieldKind::Float: {
      float held = *static_cast<float*>(address(host, ref));
      *got = formatNumber(held);
      return near(held, v.number, kFloatTolerance);
    }
    case FieldKind::Bool: {
      bool held = *static_cast<bool*>(address(host, ref));
      *got = held ? "true" : "false";
      return held == v.flag;
    }
    case FieldKind::Text: {
      const std::string& held = *static_cast<std::string*>(address(host, ref));
      *got = quoteText(held);
      return held == v.written;
    }
    case FieldKind::Object: {
      SceneObject want = objectValue(host, v);
      SceneObject held = *static_cast<SceneObject*>(address(host, ref));
      *got = objectName(held);
      return held ? held == want : !want;  // a destroyed object reads as none
    }
    case FieldKind::Picture: {
      Picture want = resolvePicture(host, *v.asset);
      Picture held = *static_cast<Picture*>(address(host, ref));
      *got = assetName(held.path());
      return held == want;
    }
    case FieldKind::Sound: {
      Sound want = resolveSound(host, *v.asset);
      Sound held = *static_cast<Sound*>(address(host, ref));
      *got = assetName(held.path());
      return held == want;
    }
    default:
      throw ScriptError("cannot compare a whole array");
  }
}

std::string describe(const Literal& v) {
  return v.kind == FieldKind::Text ? quoteText(v.written) : v.written;
}

}  // namespace tobira::script
