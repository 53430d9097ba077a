// Mutations that know JSON: most inputs stay well-formed scenes with one thing made wrong, the
// way a hand-edited or generated scene goes wrong (wrong types, deep nesting, keys given twice,
// huge numbers, long or broken strings), so that the checker's paths are reached at depth.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using Json = nlohmann::ordered_json;
using Rng = std::mt19937;

// Text the DOM cannot hold (raw tokens, a key twice, bytes that are not UTF-8) goes in as a
// marker string, replaced in the dumped text.
const std::string kMarker = "\x01mark\x01";
const std::string kDumpedMarker = "\"\\u0001mark\\u0001\"";

std::size_t pick(Rng& rng, std::size_t n) {
  return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
}

template <class T, std::size_t N>
const T& pickOf(Rng& rng, const T (&items)[N]) {
  return items[pick(rng, N)];
}

// Every node, parents before children, without recursion.
std::vector<Json*> nodes(Json& root) {
  std::vector<Json*> all{&root};
  for (std::size_t i = 0; i < all.size() && all.size() < 200000; ++i) {
    Json& n = *all[i];
    if (n.is_array())
      for (auto& c : n) all.push_back(&c);
    else if (n.is_object())
      for (auto& [k, v] : n.items()) all.push_back(&v);
  }
  return all;
}

const char* const kKeys[] = {"name",       "active",   "keep",   "position",   "size",    "pivot",
                             "scale",      "mask",     "image",  "text",       "button",  "music",
                             "components", "children", "type",   "fields",     "picture", "color",
                             "blocksTaps", "value",    "canvas", "background", "objects"};
const char* const kTokens[] = {"1e400",  "-1e400",     "1e309",       "1e39",
                               "-1e39",  "2147483648", "-2147483649", "18446744073709551616",
                               "1e-400", "-0",         "0.1e1",       "99999999999999999999999999"};
const char* const kBytes[] = {"\xff", "\xc3\x28", "\xe2\x82", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc0\xaf"};
const char* const kTexts[] = {"\n",
                              "\r\n",
                              "\x1b[2J",
                              "\x7f",
                              "\xc2\x85",
                              "\t",
                              "/",
                              "\"",
                              "\\",
                              "Type.Handler",
                              "pictures/../../etc/passwd.svg",
                              "file:///etc/passwd",
                              "sounds/x.wav",
                              ""};

// Object iterators only step one at a time.
std::string keyAt(const Json& object, std::size_t i) {
  auto it = object.begin();
  while (i-- > 0) ++it;
  return it.key();
}

Json randomScalar(Rng& rng) {
  switch (pick(rng, 6)) {
    case 0:
      return nullptr;
    case 1:
      return pick(rng, 2) == 1;
    case 2:
      return static_cast<std::int64_t>(rng()) - (1LL << 31);
    case 3:
      return std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
    case 4:
      return std::string(pickOf(rng, kTexts));
    default:
      return Json::array();
  }
}

// Wraps a node in `depth` arrays or objects, or makes a chain of children that deep.
Json nest(Rng& rng, Json inner, std::size_t depth) {
  const std::size_t kind = pick(rng, 3);
  for (std::size_t i = 0; i < depth; ++i) {
    if (kind == 0)
      inner = Json::array({std::move(inner)});
    else if (kind == 1)
      inner = Json::object({{pickOf(rng, kKeys), std::move(inner)}});
    else
      inner =
          Json::object({{"name", "N" + std::to_string(i)}, {"children", Json::array({std::move(inner)})}});
  }
  return inner;
}

// Mutates the parsed scene in place; returns the text that replaces the marker, if one was set.
std::string mutateTree(Rng& rng, Json& root) {
  std::vector<Json*> all = nodes(root);
  Json& n = *all[pick(rng, all.size())];
  switch (pick(rng, 9)) {
    case 0:  // a value of the wrong type
      n = randomScalar(rng);
      return "";
    case 1:  // a number no double or int holds
      n = kMarker;
      return pickOf(rng, kTokens);
    case 2: {  // nesting around the bounds and well beyond
      const std::size_t depths[] = {30, 33, 50, 99, 101, 200, 1000};
      n = nest(rng, n, pickOf(rng, depths));
      return "";
    }
    case 3:  // a key given twice
      if (n.is_object() && !n.empty()) {
        std::string key = keyAt(n, pick(rng, n.size()));
        n[kMarker] = randomScalar(rng);
        return Json(key).dump() + ":" + Json(n[kMarker]).dump() + "," + Json(key).dump();
      }
      return "";
    case 4: {  // a long string, with control characters
      std::string s(std::size_t{1} << (6 + pick(rng, 12)), 'x');
      s.insert(pick(rng, s.size()), pickOf(rng, kTexts));
      n = s;
      return "";
    }
    case 5:  // bytes that are not UTF-8 inside a string
      n = kMarker;
      return "\"a" + std::string(pickOf(rng, kBytes)) + "b\"";
    case 6:  // a key the format knows, in a place it does not belong
      if (n.is_object()) n[pickOf(rng, kKeys)] = randomScalar(rng);
      return "";
    case 7:  // a copy of another node, so that real structure lands elsewhere
      n = *all[pick(rng, all.size())];
      return "";
    default:  // a node removed
      if (n.is_object() && !n.empty())
        n.erase(keyAt(n, pick(rng, n.size())));
      else if (n.is_array() && !n.empty())
        n.erase(n.begin() + static_cast<std::ptrdiff_t>(pick(rng, n.size())));
      return "";
  }
}

// Nesting of the text, strings skipped: the DOM's dump recurses, so very deep inputs get byte-level
// mutations only.
std::size_t depthOf(const std::uint8_t* data, std::size_t size) {
  std::size_t depth = 0, most = 0;
  bool inString = false;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      most = std::max(most, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return most;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  Rng rng(seed);
  // Some byte-level mutations too: broken syntax is a case of its own.
  if (pick(rng, 5) == 0 || depthOf(data, size) > 1500) return LLVMFuzzerMutate(data, size, maxSize);
  Json root = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return LLVMFuzzerMutate(data, size, maxSize);
  std::string marker = mutateTree(rng, root);
  std::string text = root.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (!marker.empty())
    if (auto at = text.find(kDumpedMarker); at != std::string::npos)
      text.replace(at, kDumpedMarker.size(), marker);
  if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memcpy(data, text.data(), text.size());
  return text.size();
}
