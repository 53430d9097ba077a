// Scene files checked in full against the component tables before anything is built.
#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>

#include "host/error.h"
#include "host/scene_json.h"
#include "host/scene_plan.h"
#include "host/scene_values.h"

namespace tobira::scene_file {
namespace {

// Checks a parsed scene tree against the component tables and turns it into a ScenePlan,
// collecting problems instead of stopping at the first. The Checker flattens the object tree into
// a list, indexes the names, checks the objects one by one and resolves the button bindings last;
// later passes rely on what earlier ones put in plan_ and placed_. checkScene drives it: it scans
// and parses the text, runs one Checker, and either throws a ContentError holding the sorted
// problems or returns the plan.
class Checker {
 public:
  Checker(const Json& root, const AssetLibrary& assets, Problems& problems,
          const std::vector<DuplicateKey>& duplicates)
      : root_(root), assets_(assets), problems_(problems), duplicates_(duplicates) {}

  // The order of the passes matters: the canvas comes before the objects because hit margins are
  // measured against it, names before fields because a field may name an object further down, and
  // placed_ before buttons because a binding may point to a later object. Call it once per
  // Checker, since plan_ is moved out at the end.
  ScenePlan run() {
    static const std::string kNone;
    Where top{problems_, -1, kNone, ""};
    if (!root_.is_object()) {
      top.error("a scene file holds a JSON object with canvas, background and objects; got " +
                describe(root_));
      // With no object at the top there is nothing to look up; the plan goes back empty and the
      // problem just reported makes checkScene throw.
      return std::move(plan_);
    }
    refuseUnknownKeys(root_, {"canvas", "background", "objects"}, top, "");
    if (root_.contains("canvas")) {
      float c[2];
      if (readNumbers(root_["canvas"], 2, 2, c, top.at("canvas"))) {
        // A refused canvas leaves the plan's default in place, and hit margins are then measured
        // against that default.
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
      flatten(root_["objects"]);
    }
    collectNames();
    reportDuplicates();
    for (std::size_t i = 0; i < plan_.objects.size(); ++i) checkObject(static_cast<int>(i));
    // Filled only once the objects have their components. A pair's second number counts accepted
    // components, not entries of the file's array: with a bad entry at 0 and a good one at 1, the
    // good one gets 0.
    for (std::size_t i = 0; i < plan_.objects.size(); ++i) {
      const auto& comps = plan_.objects[i].components;
      for (std::size_t c = 0; c < comps.size(); ++c)
        placed_[comps[c].descriptor].push_back({static_cast<int>(i), static_cast<int>(c)});
    }
    for (std::size_t i = 0; i < plan_.objects.size(); ++i) checkButton(static_cast<int>(i));
    // plan_ is a member, so without the explicit move it would be copied.
    return std::move(plan_);
  }

 private:
  // Lists every object in pre-order: parents before their children. A loop, not recursion, so
  // that no nesting can run the stack out; the depth bound keeps the paths short.
  void flatten(const Json& objects) {
    // One list being walked: `next` is the entry to take up, `parent` the plan index of the object
    // that owns the list, -1 for the top one.
    struct Level {
      const Json* list;
      std::size_t next;
      int parent;
      std::string where;
      int depth;
    };
    std::vector<Level> levels;
    levels.push_back({&objects, 0, -1, "objects", 1});
    while (!levels.empty()) {
      Level& top = levels.back();
      if (top.next >= top.list->size()) {
        levels.pop_back();
        continue;
      }
      // Advanced before anything is pushed: push_back may move the levels and leave `top`
      // dangling, so what is needed from it is copied out first.
      const std::size_t i = top.next++;
      const Json& node = (*top.list)[i];
      const int depth = top.depth;
      ObjectPlan o;
      // Points into the parsed tree, so the later passes read an object's raw JSON without walking
      // the tree again.
      o.node = &node;
      o.parent = top.parent;
      o.where = top.where + "[" + std::to_string(i) + "]";
      const Json* name = node.is_object() && node.contains("name") ? &node["name"] : nullptr;
      // "/" separates Object/Type in bindings and scripts, so a name holding one is unreachable.
      if (name && name->is_string() && !name->get<std::string>().empty() &&
          name->get<std::string>().find('/') == std::string::npos) {
        o.name = name->get<std::string>();
        o.label = echo(o.name);
      } else {
        // The name stays empty, which checkObject reports; the label still tells the object by its
        // place, such as "(unnamed, objects[2].children[0])".
        o.label = "(unnamed, " + o.where + ")";
      }
      const int index = static_cast<int>(plan_.objects.size());
      plan_.objects.push_back(std::move(o));
      // An entry that is no JSON object has its place in the list by now, so checkObject can
      // report it under its own index.
      if (!node.is_object() || !node.contains("children")) continue;
      const Json& children = node["children"];
      if (!children.is_array()) {
        whereOf(index, "children").error("expected an array of objects, got " + describe(children));
      } else if (depth >= kMaxObjectDepth && !children.empty()) {
        // The top list has depth 1, so an object at depth kMaxObjectDepth may exist but may not
        // hold children; an empty array there is let through.
        whereOf(index, "children")
            .error("objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                   " levels here; a scene needs far fewer");
      } else {
        // Pushed on top, so children are listed before the next sibling: A with children B and C,
        // followed by D, gives A, B, C, D, where B and C have parent 0.
        levels.push_back({&children, 0, index, plan_.objects.back().where + ".children", depth + 1});
      }
    }
  }

  Where whereOf(int index, const std::string& field) {
    return {problems_, index, plan_.objects[static_cast<std::size_t>(index)].label, field};
  }

  // Maps a name to the first object bearing it, as emplace leaves an existing entry alone. With
  // "Door" at objects[0] and objects[3], byName keeps 0 and the problem is reported at objects[3],
  // mentioning objects[0]. Empty names are skipped here because checkObject reports them.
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

  // Copies one object's JSON into its plan. A bad field does not keep the others from being
  // checked; only an entry that is no JSON object ends the work early. Position, size and pivot go
  // through local arrays, so a refused value leaves the plan's default untouched.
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
                       "text", "button", "hitMargin", "backKey", "music", "components", "children"},
                      w, "");
    // An empty name has two causes: the key is missing, or flatten refused its value.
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
      // The third number may be left out: [10, 20] gives a position whose z is 0.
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
    if (node.contains("hitMargin")) checkHitMargin(node, o, w.at("hitMargin"));
    // readBool must stand before o.backKey in the chain because it fills it. A backKey of false
    // without a button is no problem.
    if (node.contains("backKey") && readBool(node["backKey"], o.backKey, w.at("backKey")) && o.backKey &&
        !node.contains("button"))
      w.at("backKey").error("the object has no button for the back key to tap");
    if (node.contains("image")) checkImage(node["image"], o, w.at("image"));
    if (node.contains("text")) checkText(node["text"], o, w.at("text"));
    if (node.contains("music")) readAsset(node["music"], false, assets_, o.music, w.at("music"));
    if (node.contains("components")) checkComponents(node["components"], o, w);
  }

  // [x, y]: how far the button's hit area reaches beyond its rectangle, left and right, below and
  // above. Only a button takes taps through it, and a reach past the canvas is a slip.
  void checkHitMargin(const Json& node, ObjectPlan& o, const Where& w) {
    float m[2];
    if (!readNumbers(node["hitMargin"], 2, 2, m, w)) return;
    if (m[0] < 0 || m[1] < 0) {
      w.error("a hit margin is never negative");
      return;
    }
    if (!node.contains("button")) {
      w.error("the object has no button, so nothing takes taps through its hit margin");
      return;
    }
    const Vec2 canvas = plan_.canvas;  // read before any object
    // Each number is held against its own side: on a canvas of 800 by 600, [0, 600] passes and [0,
    // 601] is refused.
    if (m[0] > canvas.x || m[1] > canvas.y) {
      w.error("a hit margin of " + node["hitMargin"].dump() + " reaches past the whole canvas (" +
              std::to_string(static_cast<int>(canvas.x)) + " by " +
              std::to_string(static_cast<int>(canvas.y)) + ")");
      return;
    }
    o.hitMargin = {m[0], m[1]};
  }

  void checkImage(const Json& v, ObjectPlan& o, const Where& w) {
    if (!v.is_object()) {
      w.error("expected a JSON object with picture, color and blocksTaps, got " + describe(v));
      return;
    }
    refuseUnknownKeys(v, {"picture", "color", "blocksTaps"}, w, ".");
    // Set as soon as the value is a JSON object, so an empty {} already gives an image with the
    // plan's defaults; checkText treats its text the same way.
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
      // Read into a local so that a size of zero or less does not reach the plan.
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

  // Turns the entries into ComponentPlans. An entry without a known type is reported and skipped,
  // as there is no table to check its fields against; the entries after it are still checked.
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
          // Gets the object's `w`, not `cw`: checkField names the place Type.field instead of
          // components[i].
          for (const auto& [name, value] : fields.items()) checkField(*d, name, value, plan, w);
        }
      }
      // Runs without `fields` too, since every array then keeps its constructed length.
      checkConstructedArrays(*d, c.contains("fields") ? c["fields"] : Json::object(), w);
      // Added even when some fields failed, so that a binding to this component still resolves and
      // raises no second, misleading problem.
      o.components.push_back(std::move(plan));
    }
  }

  // An array the file leaves out keeps the length the constructor gave it; that too must be long
  // enough, or the first use would stop the game instead of the load.
  void checkConstructedArrays(const Descriptor& d, const Json& given, const Where& w) {
    // Built for the first array that has to be measured and reused for the rest; a component that
    // gives all its arrays with a minimum costs no construction.
    std::unique_ptr<Component> prototype;
    for (const FieldInfo& f : d.fields()) {
      if (!isArrayKind(f.kind) || f.least == 0) continue;
      // A given array is measured by checkField instead. A `fields` value that is no JSON object
      // counts as giving nothing.
      if (given.is_object() && given.contains(f.name)) continue;
      if (!prototype) prototype = d.create();
      std::size_t n = 0;
      // The length is known only from a made component, so the array is reached inside the
      // prototype. With 2 entries there and a least of 3 the scene is refused.
      visitArray(f.kind, f.address(*prototype), [&](auto& array) { n = array.size(); });
      if (n < f.least)
        w.at(d.typeName() + "." + f.name)
            .error("not given, and the " + std::to_string(n) +
                   " entries it is made with are fewer than the " + std::to_string(f.least) +
                   " the code uses");
    }
  }

  // Checks one value from `fields` and adds a FieldPlan only when the whole value is good. The
  // name must be in the type's table and public. A single value then goes through checkElement
  // once, an array once per entry, all of them gathering in the same plan.
  void checkField(const Descriptor& d, const std::string& name, const Json& value, ComponentPlan& plan,
                  const Where& objectWhere) {
    Where w = objectWhere.at(d.typeName() + "." + echo(name));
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
    // An array may be longer than `least` but not shorter: with a least of 3, two entries are
    // refused and four pass.
    if (value.size() < info->least) {
      w.error("has " + std::to_string(value.size()) + (value.size() == 1 ? " entry" : " entries") +
              "; the code uses at least " + std::to_string(info->least));
      return;
    }
    // checkElement stands left of the && below, so an entry is checked and reported even after an
    // earlier one failed.
    bool ok = true;
    FieldKind element = elementKind(info->kind);
    for (std::size_t i = 0; i < value.size(); ++i)
      ok = checkElement(element, value[i], f, w.at("[" + std::to_string(i) + "]")) && ok;
    // After a failure f lacks the bad entries and its values no longer sit at their own indices,
    // so it is dropped whole.
    if (ok) plan.fields.push_back(std::move(f));
  }

  // Appends one value of a single kind to the field plan.
  bool checkElement(FieldKind kind, const Json& v, FieldPlan& f, const Where& w) {
    // One reader per element type, picked by overload on std::type_identity. `ints` carries whole
    // numbers, booleans as 0 or 1 and object references as plan indices; `texts` carries plain
    // texts and the paths of pictures and sounds. The stored values do not tell which they are:
    // the kind in f.info does.
    const auto read = Overloaded{
        [&](std::type_identity<int>) {
          int i = 0;
          if (!readInt(v, i, w)) return false;
          f.ints.push_back(i);
          return true;
        },
        [&](std::type_identity<bool>) {
          bool b = false;
          if (!readBool(v, b, w)) return false;
          f.ints.push_back(b ? 1 : 0);
          return true;
        },
        [&](std::type_identity<float>) {
          float x = 0;
          if (!readFloat(v, x, w)) return false;
          f.floats.push_back(x);
          return true;
        },
        [&](std::type_identity<std::string>) {
          std::string s;
          if (!readText(v, s, w)) return false;
          f.texts.push_back(std::move(s));
          return true;
        },
        [&](std::type_identity<SceneObject>) {
          // null means no object and is stored as -1, which cannot be an index.
          if (v.is_null()) {
            f.ints.push_back(-1);
            return true;
          }
          if (!v.is_string()) {
            w.error("expected an object name or null, got " + describe(v));
            return false;
          }
          // byName covers the whole scene by now, so a reference to a later object resolves like
          // one to an earlier object.
          auto it = plan_.byName.find(v.get<std::string>());
          if (it == plan_.byName.end()) {
            w.error("no object named " + inQuotes(v.get<std::string>()) + " in this scene");
            return false;
          }
          f.ints.push_back(it->second);
          return true;
        },
        [&](std::type_identity<Picture>) { return checkAsset(v, true, f, w); },
        [&](std::type_identity<Sound>) { return checkAsset(v, false, f, w); },
        [&](auto) {
          // The exact overloads win over this generic one, so only a kind without a reader of its
          // own lands here.
          w.error("arrays of arrays are not a field kind");
          return false;
        },
    };
    // visitKind turns the kind known at run time into a row whose `type` selects the reader at
    // compile time.
    return visitKind(kind,
                     [&](auto row) { return read(std::type_identity<typename decltype(row)::type>{}); });
  }

  bool checkAsset(const Json& v, bool isPicture, FieldPlan& f, const Where& w) {
    std::string path;
    if (!readAsset(v, isPicture, assets_, path, w)) return false;
    f.texts.push_back(std::move(path));
    return true;
  }

  // Bindings are "Type.Handler" (the type once in the scene) or "Object/Type.Handler".
  void checkButton(int index) {
    ObjectPlan& o = plan_.objects[static_cast<std::size_t>(index)];
    // An entry that is no JSON object was already reported by checkObject.
    if (!o.node->is_object() || !o.node->contains("button")) return;
    const Json& list = (*o.node)["button"];
    Where w = whereOf(index, "button");
    if (!list.is_array()) {
      w.error("expected an array of \"Type.Handler\" bindings, got " + describe(list));
      return;
    }
    // Set for an empty array too: [] makes a button without bindings.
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

  // Splits the label, gathers the components it may mean and demands exactly one.
  // "Door/Lever.Pull" looks for a Lever on the object Door only, while "Lever.Pull" searches the
  // whole scene. `b` is filled at the very end, so a failure leaves it as it was.
  bool resolveBinding(const std::string& label, BindingPlan& b, const Where& w) {
    std::string_view text = label;
    std::string_view objectName;
    if (auto slash = text.find('/'); slash != std::string_view::npos) {
      objectName = text.substr(0, slash);
      text = text.substr(slash + 1);
    }
    // Splits at the first dot and wants text on both sides: "Lever", ".Pull" and "Lever." are
    // refused. The slash is looked for in `label` again because "/Lever.Pull" and "Lever.Pull"
    // both leave objectName empty, and only the first is wrong.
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
    // A set, so that two components on one object count as one object; its size picks between the
    // two ambiguity messages below.
    std::set<int> objects;
    // Plan index of the named object; -1 lets every object through.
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
              (only >= 0 ? "object " + echo(objectName) + " has no " + type + " component"
                         : "no " + type + " component in this scene"));
      return false;
    }
    // Naming the object settles a clash between objects. Two components of one type on the same
    // object cannot be told apart by any label, so that message offers no other spelling.
    if (found.size() > 1) {
      std::string names;
      for (int i : objects)
        names += (names.empty() ? "" : ", ") + plan_.objects[static_cast<std::size_t>(i)].label;
      if (objects.size() == 1)
        w.error(inQuotes(label) + ": ambiguous, object " + names + " has more than one " + type +
                " component");
      else
        w.error(inQuotes(label) + ": ambiguous, " + type + " is on more than one object (" + names +
                "); write Object/" + type + "." + echo(handler));
      return false;
    }
    const HandlerInfo* h = d->findHandler(handler);
    if (!h) {
      w.error(inQuotes(label) + ": " + type + " has no handler " + inQuotes(handler));
      return false;
    }
    // Exactly one pair is left here, so the first is the one meant.
    b.object = found[0].first;
    b.component = found[0].second;
    b.handler = h;
    b.label = label;
    return true;
  }

  // A key given twice is reported at the object it sits in, as every other problem is.
  void reportDuplicates() {
    if (duplicates_.empty()) return;
    // Keyed by address: the paths below are followed down the same tree that flatten walked, so a
    // listed object is met at the address it was listed with.
    std::unordered_map<const Json*, int> indexOf;
    for (std::size_t i = 0; i < plan_.objects.size(); ++i)
      indexOf.emplace(plan_.objects[i].node, static_cast<int>(i));
    auto isKey = [](const Step& s, const char* key) { return !s.isIndex && s.key == key; };
    for (const DuplicateKey& d : duplicates_) {
      const std::vector<Step>& path = d.path;
      const std::string message = "key " + inQuotes(d.key) + " given twice in one JSON object";
      // objects[i], then children[j] as deep as the path goes.
      const Json* node = nullptr;
      int object = -1;
      std::size_t s = 0;
      // The tree keeps one value per key, so a path into the value that lost to its duplicate may
      // lead nowhere. Each step is tested and gives null, because [] on a const Json needs the key
      // to exist.
      auto element = [](const Json* parent, const char* key, std::size_t i) -> const Json* {
        if (!parent || !parent->is_object() || !parent->contains(key)) return nullptr;
        const Json& list = (*parent)[key];
        return list.is_array() && i < list.size() ? &list[i] : nullptr;
      };
      // Takes a key and an index per round. The path objects, [1], children, [0], image ends with
      // s at 4, `object` at the child, and image left over as the field.
      while (s + 1 < path.size() && isKey(path[s], s == 0 ? "objects" : "children") && path[s + 1].isIndex) {
        const Json* next =
            element(s == 0 ? &root_ : node, s == 0 ? "objects" : "children", path[s + 1].index);
        auto it = next ? indexOf.find(next) : indexOf.end();
        // Objects below the depth bound were not listed; the deepest listed one above them takes
        // the report.
        if (it == indexOf.end()) break;
        node = next;
        object = it->second;
        s += 2;
      }
      if (object < 0) {
        // The key sits in no listed object, for example when "canvas" is given twice at the top of
        // the file.
        problems_.add(-1, "", "", message + (path.empty() ? "" : " (under " + spellPath(path, 0) + ")"));
        continue;
      }
      // Inside the object: a component's fields are named Type.field, as the other messages do.
      std::string field;
      // The path leads to the JSON object holding the repeated key. If it ends at `fields`, the
      // key completes the name: "speed" given twice for a Lever is reported at Lever.speed. If it
      // goes on, the rest of the path is used instead. Without a readable type the place is
      // spelled components[i].
      if (s + 1 < path.size() && isKey(path[s], "components") && path[s + 1].isIndex) {
        const Json* c = element(node, "components", path[s + 1].index);
        std::string type = c && c->is_object() && c->contains("type") && (*c)["type"].is_string()
                               ? echo((*c)["type"].get<std::string>())
                               : "";
        if (!type.empty() && s + 2 < path.size() && isKey(path[s + 2], "fields"))
          field = type + "." + (s + 3 < path.size() ? spellPath(path, s + 3) : echo(d.key));
        else
          field = "components[" + std::to_string(path[s + 1].index) + "]" +
                  (s + 2 < path.size() ? "." + spellPath(path, s + 2) : "");
      } else if (s < path.size()) {
        field = spellPath(path, s);
      }
      // The field is empty when the key is repeated directly in the scene object; the message
      // itself names the key.
      whereOf(object, field).error(message);
    }
  }

  // "image.color[2]" from the steps of a path.
  static std::string spellPath(const std::vector<Step>& path, std::size_t from) {
    std::string out;
    // A key gets a dot only when something is already written, so the spelling can start at any
    // step of the path.
    for (std::size_t i = from; i < path.size(); ++i) {
      if (path[i].isIndex)
        out += "[" + std::to_string(path[i].index) + "]";
      else
        out += (out.empty() ? "" : ".") + echo(path[i].key);
    }
    return out;
  }

  // Borrowed, like the duplicates: both must outlive the Checker, and the listed objects point
  // into this tree.
  const Json& root_;
  AssetChecks assets_;
  Problems& problems_;
  const std::vector<DuplicateKey>& duplicates_;
  ScenePlan plan_;
  // Where each component type sits: (object, index among its components), in scene order.
  std::unordered_map<const Descriptor*, std::vector<std::pair<int, int>>> placed_;
};

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

}  // namespace

// Accepts ASCII letters, digits, "_" and "-" by comparing ranges, so the locale has no say.
// "score_2" passes; an empty text, a space, a dot, a "/" or an accented letter fails.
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
  return "\"" + echo(s, kEchoLimit, true) + "\"";
}

// Text that cannot be parsed throws at once, as there is no tree to check; problems with the
// content are gathered and thrown as one ContentError, a line each. A plan is returned only when
// no problem was added.
ScenePlan checkScene(const std::string& file, const std::string& text, const AssetLibrary& assets) {
  Problems problems(file);
  std::string patched;
  OverflowingNumbers numbers;
  // Goes before the parser so that too deep nesting is refused first. `patched` stays empty unless
  // a number overflows a double; it then holds the text with such numbers turned into null and
  // padded to their old length, which keeps the parser's positions right: 1e999 becomes null and
  // one space.
  if (std::string problem = scanText(text, patched, numbers); !problem.empty())
    throw ContentError(file + ": " + problem);
  ParseWatch watch(numbers);
  Json root;
  try {
    // std::ref keeps the parser from working on a copy of the watch; the duplicates it notes must
    // land in this object, which the Checker reads below.
    root = Json::parse(patched.empty() ? text : patched, std::ref(watch));
  } catch (const Json::parse_error& e) {
    throw ContentError(file + ": " + syntaxMessage(e));
  } catch (const Json::exception& e) {
    // Not expected after the scan; still our own line naming the file, never the library's alone.
    std::string what = e.what();
    // Cuts the library's bracketed id, up to and including the "] " that closes it.
    if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    throw ContentError(file + ": the text cannot be read as JSON: " + echo(what, 2 * kEchoLimit));
  }

  ScenePlan plan = Checker(root, assets, problems, watch.duplicates).run();
  if (!problems.empty()) throw ContentError(joinLines(problems.sorted()));
  return plan;
}

}  // namespace tobira::scene_file
