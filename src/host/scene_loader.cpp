// Scene files: read, checked (scene_check.cpp), and only then built into the host.
#include "host/scene_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "host/component.h"
#include "host/error.h"
#include "host/host.h"
#include "host/scene_plan.h"
#include "host/services.h"

namespace tobira {
namespace {

namespace fs = std::filesystem;
using namespace scene_file;

// Builds a checked plan into the host, in the order the host's contracts need: every object, then
// every component, then the fields (which may name any object), then the buttons' bindings, and
// only then the components' create().
class SceneBuilder {
 public:
  // Both vectors are sized up front, so slot i in each belongs to plan.objects[i] throughout. The
  // plan and the file name are kept by reference and must outlive the builder.
  SceneBuilder(Host& host, const ScenePlan& plan, const std::string& file)
      : host_(host), plan_(plan), file_(file), made_(plan.objects.size()), components_(plan.objects.size()) {}

  // The old canvas and background are read before anything changes, so a failure in any step can
  // put them back. The steps can't be swapped, since each reads what earlier ones left in made_
  // and components_.
  void build() {
    const Vec2 oldCanvas = host_.canvasSize();
    const Color oldBackground = host_.background();
    try {
      host_.setCanvas(plan_.canvas, plan_.background);
      makeObjects();
      addComponents();
      setFields();
      bindButtons();
      host_.createComponents(host_.sceneSerial(), file_);
    } catch (...) {
      // Checked content cannot fail here short of a vanished file or a failing create(); either
      // way leave no half-built scene behind.
      for (std::size_t i = 0; i < made_.size(); ++i)
        if (plan_.objects[i].parent < 0 && made_[i]) host_.destroy(made_[i]);
      // The cleanup above destroys only the roots (parent -1) that were made; slots not reached
      // yet are still empty and are skipped. The rethrow passes the error on unchanged, and
      // loadSceneText puts the file name before a FatalError.
      host_.setCanvas(oldCanvas, oldBackground);
      throw;
    }
  }

 private:
  // The plan stores "no picture" as an empty path, which must not reach the asset library as a
  // name to look up. sound() treats its path the same way.
  Picture picture(const std::string& path) const {
    return path.empty() ? Picture() : host_.assets().picture(path);
  }
  Sound sound(const std::string& path) const { return path.empty() ? Sound() : host_.assets().sound(path); }
  // Turns a plan index into the object made for it, with a negative index meaning none. It gives a
  // real object only once that slot of made_ is filled.
  SceneObject object(long long index) const {
    return index < 0 ? SceneObject() : made_[static_cast<std::size_t>(index)];
  }

  // One forward pass is enough because the plan lists parents before children: an object at index
  // 2 with parent 0 finds made_[0] already filled, while parent -1 gives an empty SceneObject.
  void makeObjects() {
    for (std::size_t i = 0; i < made_.size(); ++i) {
      const ObjectPlan& o = plan_.objects[i];
      made_[i] = host_.createObject(o.name, object(o.parent));
      ObjectData* d = host_.data(made_[i]);
      d->active = o.active;
      d->kept = o.keep;
      d->position = o.position;
      d->size = o.size;
      d->pivot = o.pivot;
      d->scale = o.scale;
      d->mask = o.mask;
      d->hasImage = o.hasImage;
      if (o.hasImage) d->image = Image{picture(o.picture), o.color, o.blocksTaps};
      d->hasText = o.hasText;
      if (o.hasText) d->text = o.text;
      d->hasButton = o.hasButton;
      d->hitMargin = o.hitMargin;
      d->backKey = o.backKey;
      d->music = sound(o.music);
    }
  }

  // Appends in plan order, so components_[i][c] is the instance of plan_.objects[i].components[c].
  // setFields and bindButtons both index by that match, so skipping a component here would shift
  // the later ones.
  void addComponents() {
    for (std::size_t i = 0; i < made_.size(); ++i)
      for (const ComponentPlan& c : plan_.objects[i].components)
        components_[i].push_back(host_.addComponent(made_[i], *c.descriptor));
  }

  void setFields() {
    for (std::size_t i = 0; i < made_.size(); ++i) {
      const auto& comps = plan_.objects[i].components;
      for (std::size_t c = 0; c < comps.size(); ++c)
        for (const FieldPlan& f : comps[c].fields) setField(*components_[i][c], f);
    }
  }

  // The overload is picked by the field's own type. Each takes a non-const reference, so a bool
  // field can't slip into the int version by conversion. Object fields go through object(), which
  // is why all objects must exist by now.
  void setField(Component& target, const FieldPlan& f) const {
    // Element i of the field's plan, into a value of the field's type.
    const auto put = Overloaded{
        [](int& out, std::size_t i, const FieldPlan& p) { out = static_cast<int>(p.ints[i]); },
        [](bool& out, std::size_t i, const FieldPlan& p) { out = p.ints[i] != 0; },
        [](float& out, std::size_t i, const FieldPlan& p) { out = p.floats[i]; },
        [](std::string& out, std::size_t i, const FieldPlan& p) { out = p.texts[i]; },
        [this](SceneObject& out, std::size_t i, const FieldPlan& p) { out = object(p.ints[i]); },
        [this](Picture& out, std::size_t i, const FieldPlan& p) { out = picture(p.texts[i]); },
        [this](Sound& out, std::size_t i, const FieldPlan& p) { out = sound(p.texts[i]); },
    };
    visitField(f.info->kind, f.info->address(target), [&](auto& field) {
      if constexpr (isArray<decltype(field)>) {
        // One vector of the plan holds the elements, the others are empty.
        auto& items = field.items();
        // With one vector in use the sum is simply its length: 0 ints, 3 floats and 0 texts give 3
        // items. An array planned with no elements is resized to 0.
        items.resize(f.ints.size() + f.floats.size() + f.texts.size());
        for (std::size_t e = 0; e < items.size(); ++e) put(items[e], e, f);
      } else {
        // A single value is read from entry 0, so its plan must hold at least one entry in the
        // vector its type uses.
        put(field, 0, f);
      }
    });
  }

  // A button may call a component on an object later in the plan, so this runs only after
  // addComponents has finished for all of them. Both indices must be set: the default -1 would
  // turn into a huge index in the casts.
  void bindButtons() {
    for (std::size_t i = 0; i < made_.size(); ++i) {
      ObjectData* d = host_.data(made_[i]);
      for (const BindingPlan& b : plan_.objects[i].bindings) {
        Component* target =
            components_[static_cast<std::size_t>(b.object)][static_cast<std::size_t>(b.component)];
        d->button.bindings.push_back(Binding{target->ref(), b.handler, b.label});
      }
    }
  }

  Host& host_;
  const ScenePlan& plan_;
  const std::string& file_;
  std::vector<SceneObject> made_;
  // Outer index: the object's place in the plan; inner index: the component's place within that
  // object.
  std::vector<std::vector<Component*>> components_;
};

void build(Host& host, const ScenePlan& plan, const std::string& file) {
  SceneBuilder(host, plan, file).build();
}

}  // namespace

void loadSceneFile(Host& host, const std::string& sceneName) {
  // Checked before any path is made from the name. A plain name has no dots or separators, so the
  // path built below stays directly inside the scenes folder.
  if (!isPlainName(sceneName))
    throw ContentError("scene name " + inQuotes(sceneName) +
                       " is not a plain name (letters, digits, _ and - only)");
  const std::string file = "scenes/" + sceneName + ".json";
  const fs::path full = fs::path(host.assets().contentDir()) / "scenes" / (sceneName + ".json");
  std::error_code ec;
  // The error_code overload returns false instead of throwing, so a missing file, a folder of that
  // name and a failed lookup all end in the same message.
  if (!fs::is_regular_file(full, ec))
    throw ContentError(file + ": no such scene file in " + host.assets().contentDir());
  std::ifstream in(full, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) throw ContentError(file + ": cannot read the file");
  loadSceneText(host, file, text.str());
}

void loadSceneText(Host& host, const std::string& file, const std::string& text) {
  try {
    // checkScene finishes before build() is entered, so content it refuses leaves the host
    // untouched. The returned plan is a temporary that lives until the whole statement ends, long
    // enough for the references SceneBuilder keeps.
    build(host, scene_file::checkScene(file, text, host.assets()), file);
  } catch (const FatalError& e) {
    // A component's create() refused its fields: still a problem of this file.
    throw FatalError(file + ": making the scene's components failed: " + e.what());
  }
}

namespace {

// The components of a loaded scene that the rules speak of: scenes they load, addresses they hold.
void checkRules(const Host& host, const std::string& file, const ContentRules& rules,
                std::map<std::string, std::string>& needed, std::vector<std::string>& problems) {
  for (Component* c : host.components()) {
    const Descriptor& d = c->descriptor();
    // emplace leaves an existing entry alone, so a scene wanted by several components is listed
    // once, with the first reason found.
    for (const auto& [type, scene] : rules.loadsScene)
      if (d.typeName() == type) needed.emplace(scene, type + " in " + file + " loads it");
    for (const std::string& label : rules.addressFields) {
      // A label such as "Shop.url" splits at index 4 into the type "Shop" and the field "url".
      auto dot = label.find('.');
      if (label.substr(0, dot) != d.typeName()) continue;
      const FieldInfo* f = d.findField(label.substr(dot + 1));
      // Passed over quietly here, because checkRulesThemselves reports such a label once for the
      // whole content instead of once per component. The kind test must also come before the cast
      // below, which takes the field to be a std::string.
      if (!f || f->kind != FieldKind::Text) continue;
      const std::string& address = *static_cast<const std::string*>(f->address(*c));
      if (isWebAddress(address)) continue;
      problems.push_back(file + ": object " + echo(c->object().name()) + ": field " + label + ": " +
                         (address.empty() ? std::string("no address given")
                                          : scene_file::inQuotes(address) + " is not a web address") +
                         "; only http and https addresses open");
    }
  }
}

// Rules naming a type or field no component has would check nothing: a maintainer's slip.
void checkRulesThemselves(const ContentRules& rules, std::vector<std::string>& problems) {
  const ComponentRegistry& registry = ComponentRegistry::instance();
  for (const auto& [type, scene] : rules.loadsScene) {
    if (!registry.find(type)) problems.push_back("content rules: no component type " + echo(type));
    if (!scene_file::isPlainName(scene))
      problems.push_back("content rules: " + scene_file::inQuotes(scene) + " is not a scene name");
  }
  for (const std::string& label : rules.addressFields) {
    auto dot = label.find('.');
    // A label without a dot, an unknown type, an unknown field and a field that isn't text all
    // fall through to the one message below, with no null pointer followed on the way.
    const Descriptor* d = dot == std::string::npos ? nullptr : registry.find(label.substr(0, dot));
    const FieldInfo* f = d ? d->findField(label.substr(dot + 1)) : nullptr;
    if (!f || f->kind != FieldKind::Text) problems.push_back("content rules: no text field " + echo(label));
  }
  if (!rules.firstScene.empty() && !scene_file::isPlainName(rules.firstScene))
    problems.push_back("content rules: " + scene_file::inQuotes(rules.firstScene) + " is not a scene name");
}

}  // namespace

// Problems are gathered, not thrown, so one run reports on all the scenes. Only a missing scenes
// folder ends the check early.
std::vector<std::string> validateContent(const std::string& contentDir, const ContentRules& rules) {
  std::vector<std::string> problems;
  checkRulesThemselves(rules, problems);
  const fs::path scenes = fs::path(contentDir) / "scenes";
  std::error_code ec;
  if (!fs::is_directory(scenes, ec)) {
    problems.push_back(echo(contentDir, 4 * kEchoLimit) + ": no scenes folder");
    return problems;
  }
  std::vector<fs::path> files;
  // If the folder can't be opened, the iterator starts at its end and ec is set. The list is then
  // empty, and the !ec test further down keeps that from also being reported as "no scene files".
  // Subfolders are not entered.
  for (const auto& entry : fs::directory_iterator(scenes, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  if (ec)
    problems.push_back(echo(contentDir, 4 * kEchoLimit) + "/scenes: cannot list the folder: " + ec.message());
  // Directory order is unspecified. Sorting keeps the report, and the reason recorded first for
  // each needed scene, the same from run to run.
  std::sort(files.begin(), files.end());
  if (files.empty() && !ec) problems.push_back(echo(contentDir, 4 * kEchoLimit) + "/scenes: no scene files");

  // Scenes the game loads, each with the reason it needs it; the first scene's reason comes first.
  std::map<std::string, std::string> needed;
  if (!rules.firstScene.empty()) needed.emplace(rules.firstScene, "the game starts with it");
  std::set<std::string> present;
  for (const auto& path : files) {
    const std::string name = path.stem().string();
    const std::string file = "scenes/" + echo(path.filename().string());
    if (!scene_file::isPlainName(name)) {
      problems.push_back(file + ": the file name is not a plain scene name (letters, digits, _ and - only)");
      continue;
    }
    // Recorded before loading, so a scene that exists but fails to load isn't reported as missing
    // too.
    present.insert(name);
    try {
      // Each scene in a fresh host, so one scene's problems cannot hide or cause another's.
      HostOptions options;
      options.contentDir = contentDir;
      options.savePath.clear();
      Host host(std::move(options));
      host.loadSceneNow(name);  // as the game loads it: messages name the scene
      // Reached only when the scene loaded, so a broken scene adds nothing to `needed` until it
      // loads again.
      checkRules(host, file, rules, needed, problems);
      checkPhoneFit(host, file, rules.phone, rules.tour, problems);
    } catch (const ContentError& e) {
      // One ContentError can carry many problems, one per line; they are split so that each entry
      // of the result is a single problem.
      std::istringstream lines(e.what());
      for (std::string line; std::getline(lines, line);)
        if (!line.empty()) problems.push_back(line);
    } catch (const FatalError& e) {
      problems.push_back(printable(e.what()));
    } catch (const std::exception& e) {
      problems.push_back(file + ": making the scene's components failed: " + printable(e.what()));
    }
  }
  // Has to wait until all files are seen, since a scene early in the sorted order may need a later
  // one.
  for (const auto& [scene, why] : needed)
    if (!present.count(scene)) problems.push_back("scenes/" + scene + ".json: missing; " + why);
  return problems;
}

}  // namespace tobira
