// The checked form of a scene file: everything the builder needs, with no JSON left to interpret.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/assets.h"
#include "host/component.h"
#include "host/host.h"

namespace tobira::scene_file {

// Ordered, so that problems come out in the order the author wrote them.
using Json = nlohmann::ordered_json;

// The scene as checked: everything the build needs, with no JSON left to interpret.
struct FieldPlan {
  const FieldInfo* info = nullptr;
  // One entry per element (one for a single value). Ints also hold bools and object indices
  // (-1 for none); texts also hold asset paths ("" for none).
  std::vector<long long> ints;
  std::vector<float> floats;
  std::vector<std::string> texts;
};

struct ComponentPlan {
  const Descriptor* descriptor = nullptr;
  std::vector<FieldPlan> fields;
};

struct BindingPlan {
  int object = -1;     // index of the object carrying the component
  int component = -1;  // index in that object's components
  const HandlerInfo* handler = nullptr;
  std::string label;
};

struct ObjectPlan {
  const Json* node = nullptr;
  std::string name;
  std::string label;  // the name, or where the unnamed object sits
  std::string where;  // "objects[0].children[2]"
  int parent = -1;
  bool active = true, keep = false, mask = false;
  Vec3 position;
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
  float scale = 1;
  bool hasImage = false;
  std::string picture;
  Color color;
  bool blocksTaps = false;
  bool hasText = false;
  Text text;
  bool hasButton = false;
  bool backKey = false;
  Vec2 hitMargin;
  std::vector<BindingPlan> bindings;
  std::string music;
  std::vector<ComponentPlan> components;
};

struct ScenePlan {
  Vec2 canvas = kDefaultCanvas;
  Color background{0.227f, 0.165f, 0.118f, 1};
  std::vector<ObjectPlan> objects;  // parents before children, in draw order
  std::unordered_map<std::string, int> byName;
};

// Nesting bounds: the game's scenes need about a dozen JSON levels and a handful of object levels;
// deeper files are refused before they can run the stack or the memory out.
inline constexpr int kMaxJsonDepth = 100;
inline constexpr int kMaxObjectDepth = 32;

// Letters, digits, '_' and '-': a scene name that can never become a path.
bool isPlainName(std::string_view s);
std::string inQuotes(std::string_view s);

// Parses and checks one scene file's text against the component tables and the content's assets.
// Throws one ContentError listing every problem ("FILE: object NAME: field F: ...").
ScenePlan checkScene(const std::string& file, const std::string& text, const AssetLibrary& assets);

}  // namespace tobira::scene_file
