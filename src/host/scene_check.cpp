// Scene files checked in full against the component tables before anything is built.
#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string_view>
#include <unordered_map>

#include "host/error.h"
#include "host/scene_plan.h"

namespace tobira::scene_file {
namespace {

// What a value is, for messages: "the text \"x\"", "an array", ...
std::string describe(const Json& v) {
  auto shortDump = [&] {
    std::string s = v.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
  };
  switch (v.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "the integer " + shortDump();
    case Json::value_t::number_float:
      return "the number " + shortDump();
    case Json::value_t::string:
      return "the text " + shortDump();
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "a JSON object";
    default:
      return "an unreadable value";
  }
}

// Problems of one scene file, kept in the order of the objects they concern.
class Problems {
 public:
  explicit Problems(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }

  // `object` empty: the file as a whole; `field` empty: the object as a whole.
  void add(int order, const std::string& object, const std::string& field, const std::string& message) {
    std::string line = file_ + ": ";
    if (!object.empty()) line += "object " + object + ": ";
    if (!field.empty()) line += "field " + field + ": ";
    line += message;
    lines_.push_back({order, std::move(line)});
  }
  bool empty() const { return lines_.empty(); }
  std::vector<std::string> sorted() {
    std::stable_sort(lines_.begin(), lines_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(std::move(l.second));
    return out;
  }

 private:
  std::string file_;
  std::vector<std::pair<int, std::string>> lines_;
};

// Where a value sits, so that every check can report it.
struct Where {
  Problems& problems;
  int order;
  const std::string& object;
  std::string field;
  void error(const std::string& message) const { problems.add(order, object, field, message); }
  Where at(const std::string& sub) const { return {problems, order, object, field + sub}; }
};

// Checked readers: each reports its problem and returns false when the value does not fit.
bool readFloat(const Json& v, float& out, const Where& w) {
  if (!v.is_number()) {
    w.error("expected a number, got " + describe(v));
    return false;
  }
  double d = v.get<double>();
  if (!std::isfinite(static_cast<float>(d))) {
    w.error("the number " + v.dump() + " is out of range");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool readInt(const Json& v, int& out, const Where& w) {
  if (!v.is_number_integer()) {
    w.error("expected an integer, got " + describe(v));
    return false;
  }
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
  std::string shape =
      least == most ? std::to_string(least) : std::to_string(least) + " or " + std::to_string(most);
  if (!v.is_array() || v.size() < least || v.size() > most) {
    w.error("expected an array of " + shape + " numbers, got " + describe(v) +
            (v.is_array() ? " of " + std::to_string(v.size()) : ""));
    return false;
  }
  bool ok = true;
  for (std::size_t i = 0; i < v.size(); ++i)
    ok = readFloat(v[i], out[i], w.at("[" + std::to_string(i) + "]")) && ok;
  return ok;
}

bool readColor(const Json& v, Color& out, const Where& w) {
  float c[4];
  if (!readNumbers(v, 4, 4, c, w)) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool hasSuffix(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Asset checks touch the disk; a scene names the same few assets many times.
class AssetChecks {
 public:
  explicit AssetChecks(const AssetLibrary& assets) : assets_(assets) {}
  const std::string& check(const std::string& path) {
    auto it = known_.find(path);
    if (it == known_.end()) it = known_.emplace(path, assets_.check(path)).first;
    return it->second;
  }

 private:
  const AssetLibrary& assets_;
  std::unordered_map<std::string, std::string> known_;
};

// An asset path, or null for none (stored as the empty text).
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
  bool kindOk = picture ? hasSuffix(path, ".svg") || hasSuffix(path, ".png") : hasSuffix(path, ".wav");
  if (!kindOk) {
    w.error(std::string("expected ") + what + ", got " + describe(v));
    return false;
  }
  const std::string& problem = assets.check(path);
  if (!problem.empty()) {
    w.error(problem);
    return false;
  }
  out = std::move(path);
  return true;
}

void refuseUnknownKeys(const Json& o, std::initializer_list<std::string_view> known, const Where& w,
                       const std::string& prefix) {
  for (const auto& [key, value] : o.items()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    std::string list;
    for (auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    Where at = w.at(prefix + key);
    at.error("unknown key (expected one of " + list + ")");
  }
}

class Checker {
 public:
  Checker(const Json& root, const AssetLibrary& assets, Problems& problems)
      : root_(root), assets_(assets), problems_(problems) {}

  ScenePlan run() {
    static const std::string kNone;
    Where top{problems_, -1, kNone, ""};
    if (!root_.is_object()) {
      top.error("a scene file holds a JSON object with canvas, background and objects; got " +
                describe(root_));
      return std::move(plan_);
    }
    refuseUnknownKeys(root_, {"canvas", "background", "objects"}, top, "");
    if (root_.contains("canvas")) {
      float c[2];
      if (readNumbers(root_["canvas"], 2, 2, c, top.at("canvas"))) {
        if (c[0] <= 0 || c[1] <= 0)
          top.at("canvas").error("the canvas needs a positive width and height");
        else
          plan_.canvas = {c[0], c[1]};
      }
    }
    if (root_.contains("background")) readColor(root_["background"], plan_.background, top.at("background"));
    if (!root_.contains("objects")) {
      top.error("the scene has no objects array");
    } else if (!root_["objects"].is_array()) {
      top.at("objects").error("expected an array of objects, got " + describe(root_["objects"]));
    } else {
      flatten(root_["objects"], -1, "objects");
    }
    collectNames();
    for (std::size_t i = 0; i < plan_.objects.size(); ++i) checkObject(static_cast<int>(i));
    for (std::size_t i = 0; i < plan_.objects.size(); ++i) {
      const auto& comps = plan_.objects[i].components;
      for (std::size_t c = 0; c < comps.size(); ++c)
        placed_[comps[c].descriptor].push_back({static_cast<int>(i), static_cast<int>(c)});
    }
    for (std::size_t i = 0; i < plan_.objects.size(); ++i) checkButton(static_cast<int>(i));
    return std::move(plan_);
  }

 private:
  // Lists every object in pre-order: parents before their children.
  void flatten(const Json& list, int parent, const std::string& where) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& node = list[i];
      std::string at = where + "[" + std::to_string(i) + "]";
      ObjectPlan o;
      o.node = &node;
      o.parent = parent;
      o.where = at;
      const Json* name = node.is_object() && node.contains("name") ? &node["name"] : nullptr;
      // "/" separates Object/Type in bindings and scripts, so a name holding one is unreachable.
      if (name && name->is_string() && !name->get<std::string>().empty() &&
          name->get<std::string>().find('/') == std::string::npos) {
        o.name = name->get<std::string>();
        o.label = o.name;
      } else {
        o.label = "(unnamed, " + at + ")";
      }
      int index = static_cast<int>(plan_.objects.size());
      plan_.objects.push_back(std::move(o));
      if (!node.is_object()) continue;
      if (node.contains("children")) {
        const Json& children = node["children"];
        if (children.is_array())
          flatten(children, index, at + ".children");
        else
          whereOf(index, "children").error("expected an array of objects, got " + describe(children));
      }
    }
  }

  Where whereOf(int index, const std::string& field) {
    return {problems_, index, plan_.objects[static_cast<std::size_t>(index)].label, field};
  }

  void collectNames() {
    for (std::size_t i = 0; i < plan_.objects.size(); ++i) {
      const ObjectPlan& o = plan_.objects[i];
      if (o.name.empty()) continue;
      auto [it, fresh] = plan_.byName.emplace(o.name, static_cast<int>(i));
      if (!fresh)
        whereOf(static_cast<int>(i), "name")
            .error("duplicate object name (also at " +
                   plan_.objects[static_cast<std::size_t>(it->second)].where +
                   "); names are unique in a scene");
    }
  }

  void checkObject(int index) {
    ObjectPlan& o = plan_.objects[static_cast<std::size_t>(index)];
    const Json& node = *o.node;
    Where w = whereOf(index, "");
    if (!node.is_object()) {
      w.error("expected a JSON object, got " + describe(node));
      return;
    }
    refuseUnknownKeys(node,
                      {"name", "active", "keep", "position", "size", "pivot", "scale", "mask", "image",
                       "text", "button", "music", "components", "children"},
                      w, "");
    if (o.name.empty()) {
      if (node.contains("name"))
        w.at("name").error("expected a non-empty text without \"/\", got " + describe(node["name"]));
      else
        w.error("the object has no name");
    }
    if (node.contains("active")) readBool(node["active"], o.active, w.at("active"));
    if (node.contains("keep")) readBool(node["keep"], o.keep, w.at("keep"));
    if (node.contains("mask")) readBool(node["mask"], o.mask, w.at("mask"));
    if (node.contains("position")) {
      float p[3] = {0, 0, 0};
      if (readNumbers(node["position"], 2, 3, p, w.at("position"))) o.position = {p[0], p[1], p[2]};
    }
    if (node.contains("size")) {
      float s[2];
      if (readNumbers(node["size"], 2, 2, s, w.at("size"))) {
        if (s[0] < 0 || s[1] < 0)
          w.at("size").error("a size is never negative");
        else
          o.size = {s[0], s[1]};
      }
    }
    if (node.contains("pivot")) {
      float p[2];
      if (readNumbers(node["pivot"], 2, 2, p, w.at("pivot"))) o.pivot = {p[0], p[1]};
    }
    if (node.contains("scale")) readFloat(node["scale"], o.scale, w.at("scale"));
    if (node.contains("image")) checkImage(node["image"], o, w.at("image"));
    if (node.contains("text")) checkText(node["text"], o, w.at("text"));
    if (node.contains("music")) readAsset(node["music"], false, assets_, o.music, w.at("music"));
    if (node.contains("components")) checkComponents(node["components"], o, w);
  }

  void checkImage(const Json& v, ObjectPlan& o, const Where& w) {
    if (!v.is_object()) {
      w.error("expected a JSON object with picture, color and blocksTaps, got " + describe(v));
      return;
    }
    refuseUnknownKeys(v, {"picture", "color", "blocksTaps"}, w, ".");
    o.hasImage = true;
    if (v.contains("picture")) readAsset(v["picture"], true, assets_, o.picture, w.at(".picture"));
    if (v.contains("color")) readColor(v["color"], o.color, w.at(".color"));
    if (v.contains("blocksTaps")) readBool(v["blocksTaps"], o.blocksTaps, w.at(".blocksTaps"));
  }

  void checkText(const Json& v, ObjectPlan& o, const Where& w) {
    if (!v.is_object()) {
      w.error("expected a JSON object with value, size and color, got " + describe(v));
      return;
    }
    refuseUnknownKeys(v, {"value", "size", "color"}, w, ".");
    o.hasText = true;
    if (v.contains("value")) readText(v["value"], o.text.value, w.at(".value"));
    if (v.contains("size")) {
      float size = 0;
      if (readFloat(v["size"], size, w.at(".size"))) {
        if (size <= 0)
          w.at(".size").error("a text size is positive");
        else
          o.text.size = size;
      }
    }
    if (v.contains("color")) readColor(v["color"], o.text.color, w.at(".color"));
  }

  void checkComponents(const Json& list, ObjectPlan& o, const Where& w) {
    if (!list.is_array()) {
      w.at("components").error("expected an array of components, got " + describe(list));
      return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& c = list[i];
      Where cw = w.at("components[" + std::to_string(i) + "]");
      if (!c.is_object()) {
        cw.error("expected a JSON object with type and fields, got " + describe(c));
        continue;
      }
      refuseUnknownKeys(c, {"type", "fields"}, cw, ".");
      if (!c.contains("type") || !c["type"].is_string()) {
        cw.at(".type").error("expected the component's type name, got " +
                             (c.contains("type") ? describe(c["type"]) : std::string("nothing")));
        continue;
      }
      std::string type = c["type"].get<std::string>();
      const Descriptor* d = ComponentRegistry::instance().find(type);
      if (!d) {
        cw.at(".type").error("unknown component type " + inQuotes(type));
        continue;
      }
      ComponentPlan plan;
      plan.descriptor = d;
      if (c.contains("fields")) {
        const Json& fields = c["fields"];
        if (!fields.is_object()) {
          cw.at(".fields").error("expected a JSON object of field values, got " + describe(fields));
        } else {
          for (const auto& [name, value] : fields.items()) checkField(*d, name, value, plan, w);
        }
      }
      checkConstructedArrays(*d, c.contains("fields") ? c["fields"] : Json::object(), w);
      o.components.push_back(std::move(plan));
    }
  }

  // An array the file leaves out keeps the length the constructor gave it; that too must be long
  // enough, or the first use would stop the game instead of the load.
  void checkConstructedArrays(const Descriptor& d, const Json& given, const Where& w) {
    std::unique_ptr<Component> prototype;
    for (const FieldInfo& f : d.fields()) {
      if (!isArrayKind(f.kind) || f.least == 0) continue;
      if (given.is_object() && given.contains(f.name)) continue;
      if (!prototype) prototype = d.create();
      std::size_t n = 0;
      visitArray(f.kind, f.address(*prototype), [&](auto& array) { n = array.size(); });
      if (n < f.least)
        w.at(d.typeName() + "." + f.name)
            .error("not given, and the " + std::to_string(n) +
                   " entries it is made with are fewer than the " + std::to_string(f.least) +
                   " the code uses");
    }
  }

  void checkField(const Descriptor& d, const std::string& name, const Json& value, ComponentPlan& plan,
                  const Where& objectWhere) {
    Where w = objectWhere.at(d.typeName() + "." + name);
    const FieldInfo* info = d.findField(name);
    if (!info) {
      w.error(d.typeName() + " has no field " + inQuotes(name));
      return;
    }
    if (!info->isPublic) {
      w.error("a private field of " + d.typeName() + "; scene files set only public fields");
      return;
    }
    FieldPlan f;
    f.info = info;
    if (!isArrayKind(info->kind)) {
      if (checkElement(info->kind, value, f, w)) plan.fields.push_back(std::move(f));
      return;
    }
    if (!value.is_array()) {
      w.error(std::string("expected an array (") + kindName(info->kind) + "), got " + describe(value));
      return;
    }
    if (value.size() < info->least) {
      w.error("has " + std::to_string(value.size()) + (value.size() == 1 ? " entry" : " entries") +
              "; the code uses at least " + std::to_string(info->least));
      return;
    }
    bool ok = true;
    FieldKind element = elementKind(info->kind);
    for (std::size_t i = 0; i < value.size(); ++i)
      ok = checkElement(element, value[i], f, w.at("[" + std::to_string(i) + "]")) && ok;
    if (ok) plan.fields.push_back(std::move(f));
  }

  // Appends one value of a single kind to the field plan.
  bool checkElement(FieldKind kind, const Json& v, FieldPlan& f, const Where& w) {
    switch (kind) {
      case FieldKind::Int: {
        int i = 0;
        if (!readInt(v, i, w)) return false;
        f.ints.push_back(i);
        return true;
      }
      case FieldKind::Bool: {
        bool b = false;
        if (!readBool(v, b, w)) return false;
        f.ints.push_back(b ? 1 : 0);
        return true;
      }
      case FieldKind::Float: {
        float x = 0;
        if (!readFloat(v, x, w)) return false;
        f.floats.push_back(x);
        return true;
      }
      case FieldKind::Text: {
        std::string s;
        if (!readText(v, s, w)) return false;
        f.texts.push_back(std::move(s));
        return true;
      }
      case FieldKind::Object: {
        if (v.is_null()) {
          f.ints.push_back(-1);
          return true;
        }
        if (!v.is_string()) {
          w.error("expected an object name or null, got " + describe(v));
          return false;
        }
        auto it = plan_.byName.find(v.get<std::string>());
        if (it == plan_.byName.end()) {
          w.error("no object named " + inQuotes(v.get<std::string>()) + " in this scene");
          return false;
        }
        f.ints.push_back(it->second);
        return true;
      }
      case FieldKind::Picture:
      case FieldKind::Sound: {
        std::string path;
        if (!readAsset(v, kind == FieldKind::Picture, assets_, path, w)) return false;
        f.texts.push_back(std::move(path));
        return true;
      }
      default:
        break;
    }
    w.error("arrays of arrays are not a field kind");
    return false;
  }

  // Bindings are "Type.Handler" (the type once in the scene) or "Object/Type.Handler".
  void checkButton(int index) {
    ObjectPlan& o = plan_.objects[static_cast<std::size_t>(index)];
    if (!o.node->is_object() || !o.node->contains("button")) return;
    const Json& list = (*o.node)["button"];
    Where w = whereOf(index, "button");
    if (!list.is_array()) {
      w.error("expected an array of \"Type.Handler\" bindings, got " + describe(list));
      return;
    }
    o.hasButton = true;
    for (std::size_t i = 0; i < list.size(); ++i) {
      Where bw = w.at("[" + std::to_string(i) + "]");
      if (!list[i].is_string()) {
        bw.error("expected a \"Type.Handler\" binding, got " + describe(list[i]));
        continue;
      }
      BindingPlan b;
      if (resolveBinding(list[i].get<std::string>(), b, bw)) o.bindings.push_back(std::move(b));
    }
  }

  bool resolveBinding(const std::string& label, BindingPlan& b, const Where& w) {
    std::string_view text = label;
    std::string_view objectName;
    if (auto slash = text.find('/'); slash != std::string_view::npos) {
      objectName = text.substr(0, slash);
      text = text.substr(slash + 1);
    }
    auto dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size() ||
        (label.find('/') != std::string::npos && objectName.empty())) {
      w.error(inQuotes(label) + " is not Type.Handler or Object/Type.Handler");
      return false;
    }
    std::string type(text.substr(0, dot));
    std::string handler(text.substr(dot + 1));
    const Descriptor* d = ComponentRegistry::instance().find(type);
    if (!d) {
      w.error(inQuotes(label) + ": unknown component type " + inQuotes(type));
      return false;
    }
    // Every component of the type in the scene, or on the named object.
    std::vector<std::pair<int, int>> found;
    std::set<int> objects;
    int only = -1;
    if (!objectName.empty()) {
      auto it = plan_.byName.find(std::string(objectName));
      if (it == plan_.byName.end()) {
        w.error(inQuotes(label) + ": no object named " + inQuotes(objectName) + " in this scene");
        return false;
      }
      only = it->second;
    }
    if (auto it = placed_.find(d); it != placed_.end())
      for (const auto& [object, component] : it->second)
        if (only < 0 || object == only) {
          found.push_back({object, component});
          objects.insert(object);
        }
    if (found.empty()) {
      w.error(inQuotes(label) + ": " +
              (only >= 0 ? "object " + std::string(objectName) + " has no " + type + " component"
                         : "no " + type + " component in this scene"));
      return false;
    }
    if (found.size() > 1) {
      std::string names;
      for (int i : objects)
        names += (names.empty() ? "" : ", ") + plan_.objects[static_cast<std::size_t>(i)].label;
      if (objects.size() == 1)
        w.error(inQuotes(label) + ": ambiguous, object " + names + " has more than one " + type +
                " component");
      else
        w.error(inQuotes(label) + ": ambiguous, " + type + " is on more than one object (" + names +
                "); write Object/" + type + "." + handler);
      return false;
    }
    const HandlerInfo* h = d->findHandler(handler);
    if (!h) {
      w.error(inQuotes(label) + ": " + type + " has no handler " + inQuotes(handler));
      return false;
    }
    b.object = found[0].first;
    b.component = found[0].second;
    b.handler = h;
    b.label = label;
    return true;
  }

  const Json& root_;
  AssetChecks assets_;
  Problems& problems_;
  ScenePlan plan_;
  // Where each component type sits: (object, index among its components), in scene order.
  std::unordered_map<const Descriptor*, std::vector<std::pair<int, int>>> placed_;
};

// A JSON object naming one key twice would silently lose the first value: refuse it. The parser
// gives no positions here, so the message names the keys leading to it.
class DuplicateKeys {
 public:
  bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        frames_.push_back({});
        break;
      case Json::parse_event_t::object_end:
        if (!frames_.empty()) frames_.pop_back();
        break;
      case Json::parse_event_t::key: {
        if (frames_.empty()) break;
        std::string key = parsed.get<std::string>();
        if (!frames_.back().keys.insert(key).second) {
          std::string path;
          for (std::size_t i = 0; i + 1 < frames_.size(); ++i) path += frames_[i].last + " > ";
          found.push_back("key " + inQuotes(key) + " given twice in one JSON object" +
                          (path.empty() ? "" : " (under " + path.substr(0, path.size() - 3) + ")"));
        }
        frames_.back().last = std::move(key);
        break;
      }
      default:
        break;
    }
    return true;
  }
  std::vector<std::string> found;

 private:
  struct Frame {
    std::set<std::string> keys;
    std::string last;
  };
  std::vector<Frame> frames_;
};

// "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." becomes
// "line 3, column 5: syntax error ...".
std::string syntaxMessage(const Json::parse_error& e) {
  std::string what = e.what();
  if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    what = what.substr(close + 2);
  const std::string lead = "parse error at ";
  if (what.rfind(lead, 0) == 0) return what.substr(lead.size());
  return "byte " + std::to_string(e.byte) + ": " + what;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

}  // namespace

bool isPlainName(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string inQuotes(std::string_view s) {
  std::string out = "\"";
  out += s;
  out += '"';
  return out;
}

ScenePlan checkScene(const std::string& file, const std::string& text, const AssetLibrary& assets) {
  Problems problems(file);
  DuplicateKeys duplicates;
  Json root;
  try {
    root = Json::parse(text, std::ref(duplicates));
  } catch (const Json::parse_error& e) {
    throw ContentError(file + ": " + syntaxMessage(e));
  }
  for (const auto& d : duplicates.found) problems.add(-1, "", "", d);

  ScenePlan plan = Checker(root, assets, problems).run();
  if (!problems.empty()) throw ContentError(joinLines(problems.sorted()));
  return plan;
}

}  // namespace tobira::scene_file
