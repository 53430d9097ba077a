// References a scene script makes to components, fields, handlers, steps, objects, pictures and
// sounds: checked against the component tables when the script is read, resolved in the running
// host when the line runs.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "host/assets.h"
#include "host/component.h"
#include "host/object.h"

namespace tobira {
class Host;
}

namespace tobira::script {

// "Type" or "Object/Type": the type part is checked against the registry.
struct ComponentName {
  std::string written;
  const Descriptor* type = nullptr;
};

// "Component.field" or "Component.field[i]".
struct FieldRef {
  std::string written;
  ComponentName component;
  const FieldInfo* field = nullptr;
  std::optional<long long> index;
  FieldKind kind = FieldKind::Int;  // of the value referred to: the element kind when indexed
};

struct HandlerRef {
  std::string written;
  ComponentName component;
  const HandlerInfo* handler = nullptr;
};

// "Component.step", or a bare step name counted over every component that has it.
struct StepRef {
  std::string written;
  std::optional<ComponentName> component;
  std::string name;
};

struct ObjectRef {
  std::string written;
  std::optional<FieldRef> field;  // otherwise an object name
};

struct AssetRef {
  std::string written;
  std::optional<FieldRef> field;  // otherwise an asset path, or none when the path is empty
  std::string path;
};

// Parsing, against the registry and the content folder; each throws ScriptError.
ComponentName parseComponent(std::string_view word);
FieldRef parseField(std::string_view word);
HandlerRef parseHandler(std::string_view word);
StepRef parseStep(std::string_view word);
ObjectRef parseObject(std::string_view word);
AssetRef parsePicture(std::string_view word, const AssetLibrary& assets);
AssetRef parseSound(std::string_view word, const AssetLibrary& assets);
// True when the word is "Component.field..." with a registered type, as opposed to a name.
bool isFieldReference(std::string_view word);

// Resolution in a running host; each throws ScriptError naming what is missing.
Component& resolve(Host& host, const ComponentName& name);
// The storage of the referred value: int, float, bool, std::string, SceneObject, Picture or Sound
// by `kind`; the index is checked against the array's length.
void* address(Host& host, const FieldRef& ref);
// An object by name (shown or hidden), or the one a field holds (absent when it holds none).
SceneObject resolve(Host& host, const ObjectRef& ref);
Picture resolvePicture(Host& host, const AssetRef& ref);
Sound resolveSound(Host& host, const AssetRef& ref);

}  // namespace tobira::script
