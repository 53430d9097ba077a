// The scene checker's value readers.
#include "host/scene_values.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace tobira::scene_file {

// Numbers are written out, so 5 gives "the integer 5" and 5.0 gives "the number 5.0". Arrays and
// objects are only named, which keeps a message short however large the value is.
std::string describe(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "the integer " + v.dump();
    case Json::value_t::number_float:
      // A number beyond a double is read as an infinity (see OverflowingNumbers).
      return std::isfinite(v.get<double>()) ? "the number " + v.dump() : "a number beyond a double";
    case Json::value_t::string:
      return "the text " + inQuotes(v.get_ref<const std::string&>());
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "a JSON object";
    default:
      return "an unreadable value";
  }
}

// Integers are accepted as well. `out` is written only on success, so a refused value leaves the
// plan's default in place.
bool readFloat(const Json& v, float& out, const Where& w) {
  if (!v.is_number()) {
    w.error("expected a number, got " + describe(v));
    return false;
  }
  double d = v.get<double>();
  // Needs its own message: dump() writes an infinity as null, which would mislead the reader.
  if (!std::isfinite(d)) {
    w.error("the number is beyond a double, out of range");
    return false;
  }
  // Catches numbers that fit a double but not a float, such as 1e39, which becomes infinite when
  // narrowed.
  if (!std::isfinite(static_cast<float>(d))) {
    w.error("the number " + v.dump() + " is out of range");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool readInt(const Json& v, int& out, const Where& w) {
  // Goes by how the number was written: 3 passes, while 3.0 and 3e0 are parsed as floats and
  // refused.
  if (!v.is_number_integer()) {
    w.error("expected an integer, got " + describe(v));
    return false;
  }
  // Each value is compared in the type the parser stored it in. Read as signed,
  // 18446744073709551615 would wrap to -1 and pass. As it stands, 2147483647 is accepted and
  // 2147483648 refused.
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
                             : (v.get<std::int64_t>() > INT_MAX || v.get<std::int64_t>() < INT_MIN)) {
    w.error("the integer " + v.dump() + " does not fit in an int");
    return false;
  }
  out = v.get<int>();
  return true;
}

bool readBool(const Json& v, bool& out, const Where& w) {
  if (!v.is_boolean()) {
    w.error("expected true or false, got " + describe(v));
    return false;
  }
  out = v.get<bool>();
  return true;
}

bool readText(const Json& v, std::string& out, const Where& w) {
  if (!v.is_string()) {
    w.error("expected a text, got " + describe(v));
    return false;
  }
  out = v.get<std::string>();
  return true;
}

// A fixed-length run of numbers: [x, y] or [x, y, z], a colour...
bool readNumbers(const Json& v, std::size_t least, std::size_t most, float* out, const Where& w) {
  // `out` needs room for `most` floats. When a shorter array is given, the remaining entries keep
  // what the caller put there.
  std::string shape =
      least == most ? std::to_string(least) : std::to_string(least) + " or " + std::to_string(most);
  if (!v.is_array() || v.size() < least || v.size() > most) {
    w.error("expected an array of " + shape + " numbers, got " + describe(v) +
            (v.is_array() ? " of " + std::to_string(v.size()) : ""));
    return false;
  }
  // readFloat stands left of && so that it runs for every element even after a failure: [1, "a",
  // true] reports both [1] and [2]. On failure `out` may be partly written.
  bool ok = true;
  for (std::size_t i = 0; i < v.size(); ++i)
    ok = readFloat(v[i], out[i], w.at("[" + std::to_string(i) + "]")) && ok;
  return ok;
}

bool readColor(const Json& v, Color& out, const Where& w) {
  // Read into a local array first, so a colour with one bad component doesn't leave `out` half
  // changed.
  float c[4];
  if (!readNumbers(v, 4, 4, c, w)) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool hasSuffix(std::string_view s, std::string_view suffix) {
  // The length test must come first, as the subtraction would wrap around for a text shorter than
  // the suffix. Case counts: "a.PNG" does not end in ".png".
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

bool readAsset(const Json& v, bool picture, AssetChecks& assets, std::string& out, const Where& w) {
  if (v.is_null()) {
    out.clear();
    return true;
  }
  const char* what = picture ? "a picture path (.svg or .png) or null" : "a sound path (.wav) or null";
  if (!v.is_string()) {
    w.error(std::string("expected ") + what + ", got " + describe(v));
    return false;
  }
  std::string path = v.get<std::string>();
  // The ending is tested before the asset check, so a path of the wrong kind never causes a disk
  // lookup.
  bool kindOk = picture ? hasSuffix(path, ".svg") || hasSuffix(path, ".png") : hasSuffix(path, ".wav");
  if (!kindOk) {
    w.error(std::string("expected ") + what + ", got " + describe(v));
    return false;
  }
  // An empty text means no problem. The reference points into the cache of AssetChecks, whose
  // entries stay put when others are added.
  const std::string& problem = assets.check(path);
  if (!problem.empty()) {
    // The asset library repeats the path whole; a message repeats a cut one.
    std::string message = problem;
    if (auto at = message.find(path); at != std::string::npos && path.size() > kEchoLimit)
      message.replace(at, path.size(), echo(path));
    w.error(message);
    return false;
  }
  out = std::move(path);
  return true;
}

// Returns nothing and doesn't stop at the first unknown key. Keys come out in the order they were
// written, because Json is the ordered kind.
void refuseUnknownKeys(const Json& o, std::initializer_list<std::string_view> known, const Where& w,
                       const std::string& prefix) {
  for (const auto& [key, value] : o.items()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    std::string list;
    for (auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    Where at = w.at(prefix + echo(key));
    at.error("unknown key (expected one of " + list + ")");
  }
}

}  // namespace tobira::scene_file
