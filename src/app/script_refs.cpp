// Checking and resolving a scene script's references.
#include "app/script_refs.h"

#include <charconv>

#include "app/script_words.h"
#include "host/error.h"
#include "host/host.h"

namespace tobira::script {

namespace {

std::string quoted(std::string_view s) {
  return spell(s);
}

const Descriptor* findType(std::string_view typeName) {
  return ComponentRegistry::instance().find(typeName);
}

// Cuts at the first slash: "Panel/Door" gives "Door", but "A/B/Door" gives "B/Door", which must
// then be a registered type itself.
std::string_view typePart(std::string_view component) {
  auto slash = component.find('/');
  return slash == std::string_view::npos ? component : component.substr(slash + 1);
}

// Splits "Component.member" at the last dot before any index.
bool splitMember(std::string_view word, std::string_view& component, std::string_view& member) {
  // "Panel/Door.items[2]" splits into "Panel/Door" and "items[2]". The results are views into the
  // word and must not outlive it. A leading dot is refused; an empty member after a last dot is
  // left to the caller's lookup.
  std::string_view head = word.substr(0, word.find('['));
  auto dot = head.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  component = word.substr(0, dot);
  member = word.substr(dot + 1);
  return true;
}

// The match is case-sensitive, and a bare ".png" does not count because something must come before
// the extension.
bool hasAssetExtension(std::string_view word) {
  for (std::string_view ext : {".svg", ".png", ".jpg", ".wav", ".ogg", ".mp3"})
    if (word.size() > ext.size() && word.substr(word.size() - ext.size()) == ext) return true;
  return false;
}

// T must be the array's real element type, since storage is untyped, and ref.index must be set.
template <class T>
T* arrayAt(void* storage, const FieldRef& ref) {
  auto& array = *static_cast<Array<T>*>(storage);
  long long i = *ref.index;
  // Checked when the line runs, as the length is known only then. Negative indexes are tested
  // before the cast, which would make them huge.
  if (i < 0 || static_cast<std::size_t>(i) >= array.size())
    throw ScriptError("bad index in " + ref.written + ": " + ref.field->label + " has " +
                      std::to_string(array.size()) + " elements");
  return &array.items()[static_cast<std::size_t>(i)];
}

AssetRef parseAsset(std::string_view word, const AssetLibrary& assets, FieldKind kind, const char* what) {
  AssetRef ref{std::string(word), std::nullopt, {}};
  // Only pictures accept none, and their path stays empty, which resolvePicture reads as no
  // picture. For a sound, none goes on to the path check.
  if (kind == FieldKind::Picture && word == "none") return ref;
  // The extension test keeps a file such as "Door.png" from being read as field png of a
  // registered type Door.
  if (isFieldReference(word) && !hasAssetExtension(word)) {
    FieldRef f = parseField(word);
    if (f.kind != kind)
      throw ScriptError(f.written + " holds " + std::string(kindName(f.kind)) + ", not a " + what);
    ref.field = std::move(f);
    return ref;
  }
  // check returns the text of the problem, or an empty string when the path can be used.
  std::string problem = assets.check(word);
  if (!problem.empty()) throw ScriptError(problem);
  ref.path = std::string(word);
  return ref;
}

}  // namespace

ComponentName parseComponent(std::string_view word) {
  std::string_view type = typePart(word);
  // The second test catches "/Door", where the object name before the slash is empty. Whether a
  // named object exists is found out only in the running host, by resolve.
  if (type.empty() || word.rfind('/') == 0) throw ScriptError("bad component reference " + quoted(word));
  const Descriptor* d = findType(type);
  if (!d) throw ScriptError("unknown component type " + quoted(type));
  return {std::string(word), d};
}

// Looks at the type only, so "Door.typo" counts as a field when Door is registered, and parseField
// can then name the missing field.
bool isFieldReference(std::string_view word) {
  std::string_view component, member;
  return splitMember(word, component, member) && findType(typePart(component)) != nullptr;
}

FieldRef parseField(std::string_view word) {
  std::string_view component, member;
  if (!splitMember(word, component, member))
    throw ScriptError("expected a field Component.field, got " + quoted(word));
  FieldRef ref;
  ref.written = std::string(word);
  ref.component = parseComponent(component);
  std::string_view name = member;
  auto bracket = member.find('[');
  if (bracket != std::string_view::npos) {
    name = member.substr(0, bracket);
    std::string_view digits = member.substr(bracket + 1);
    if (digits.empty() || digits.back() != ']')
      throw ScriptError("bad index in " + quoted(word) + ": expected Component.field[N]");
    digits.remove_suffix(1);
    long long i = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    // The number must fill the brackets: "[2x]" stops early at x, "[]" has no digits, "[-1]" is
    // below zero, and a number too large for long long sets ec.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() || i < 0)
      throw ScriptError("bad index in " + quoted(word) + ": " + quoted(digits) +
                        " is not a whole number from 0");
    ref.index = i;
  }
  ref.field = ref.component.type->findField(name);
  if (!ref.field) throw ScriptError(ref.component.type->typeName() + " has no field " + quoted(name));
  // From here on, an index is present exactly when the field is an array. address relies on this
  // to choose between the field and an element.
  bool array = isArrayKind(ref.field->kind);
  if (ref.index && !array)
    throw ScriptError(ref.field->label + " is not an array; write it without an index");
  if (!ref.index && array) throw ScriptError(ref.field->label + " is an array; write " + ref.written + "[N]");
  ref.kind = elementKind(ref.field->kind);
  return ref;
}

HandlerRef parseHandler(std::string_view word) {
  std::string_view component, member;
  if (!splitMember(word, component, member) || member.find('[') != std::string_view::npos)
    throw ScriptError("expected a handler Component.Handler, got " + quoted(word));
  HandlerRef ref{std::string(word), parseComponent(component), nullptr};
  ref.handler = ref.component.type->findHandler(member);
  if (!ref.handler) throw ScriptError(ref.component.type->typeName() + " has no handler " + quoted(member));
  return ref;
}

StepRef parseStep(std::string_view word) {
  StepRef ref{std::string(word), std::nullopt, {}};
  std::string_view component, member;
  // A word with a dot is always taken as Component.step, so an unknown type there is an error and
  // the word is not tried as a bare name.
  if (splitMember(word, component, member)) {
    ref.component = parseComponent(component);
    if (!ref.component->type->findStep(member))
      throw ScriptError(ref.component->type->typeName() + " has no step " + quoted(member));
    ref.name = std::string(member);
    return ref;
  }
  for (const Descriptor* d : ComponentRegistry::instance().all())
    if (d->findStep(word)) {
      ref.name = std::string(word);
      return ref;
    }
  throw ScriptError("unknown step " + quoted(word));
}

ObjectRef parseObject(std::string_view word) {
  ObjectRef ref{std::string(word), std::nullopt};
  if (word.empty()) throw ScriptError("empty object name");
  // Any other word is taken as an object name and is not checked here, since the loaded scenes
  // decide which names exist. A dotted word with an unregistered type is therefore a name.
  if (isFieldReference(word)) {
    FieldRef f = parseField(word);
    if (f.kind != FieldKind::Object)
      throw ScriptError(f.written + " holds " + std::string(kindName(f.kind)) + ", not an object");
    ref.field = std::move(f);
  }
  return ref;
}

AssetRef parsePicture(std::string_view word, const AssetLibrary& assets) {
  return parseAsset(word, assets, FieldKind::Picture, "picture");
}

AssetRef parseSound(std::string_view word, const AssetLibrary& assets) {
  return parseAsset(word, assets, FieldKind::Sound, "sound");
}

// Looked up afresh each time a line runs, because a launch replaces the host and its components.
Component& resolve(Host& host, const ComponentName& name) {
  std::string error;
  Component* c = host.findComponent(name.written, &error);
  if (!c) throw ScriptError(error.empty() ? "no component " + quoted(name.written) : error);
  return *c;
}

void* address(Host& host, const FieldRef& ref) {
  Component& c = resolve(host, ref.component);
  void* storage = ref.field->address(c);
  if (!ref.index) return storage;
  void* element = storage;
  // visitArray hands over the array with its real type, from which arrayAt gets its element type;
  // the untyped storage alone could not give it.
  visitArray(ref.field->kind, storage, [&](auto& array) {
    element = arrayAt<typename std::remove_reference_t<decltype(array)>::value_type>(storage, ref);
  });
  return element;
}

SceneObject resolve(Host& host, const ObjectRef& ref) {
  // May return an empty object when the field holds none, while an unknown name throws. Callers
  // must handle the empty case.
  if (ref.field) return *static_cast<SceneObject*>(address(host, *ref.field));
  SceneObject o = host.findAny(ref.written);
  if (!o) throw ScriptError("no object named " + quoted(ref.written) + " in the loaded scenes");
  return o;
}

Picture resolvePicture(Host& host, const AssetRef& ref) {
  if (ref.field) return *static_cast<Picture*>(address(host, *ref.field));
  // An empty path is how parseAsset records the word none.
  if (ref.path.empty()) return {};
  try {
    return host.assets().picture(ref.path);
  } catch (const ContentError& e) {
    throw ScriptError(e.what());
  }
}

// Has no case for an empty path, because parseAsset accepts none only for pictures.
Sound resolveSound(Host& host, const AssetRef& ref) {
  if (ref.field) return *static_cast<Sound*>(address(host, *ref.field));
  try {
    return host.assets().sound(ref.path);
  } catch (const ContentError& e) {
    throw ScriptError(e.what());
  }
}

}  // namespace tobira::script
