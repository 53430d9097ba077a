// Components and their descriptors: one table per type of fields, handlers and named steps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/array.h"
#include "host/assets.h"
#include "host/object.h"

namespace tobira {

class Host;
class GameHost;
class Component;

enum class FieldKind {
  Int,
  Float,
  Bool,
  Text,
  Object,
  Picture,
  Sound,
  IntArray,
  FloatArray,
  TextArray,
  ObjectArray,
  PictureArray,
  SoundArray,
};
// The one table of what each kind is: the C++ type a field of that kind stores, its name in
// messages, and for an array kind the kind of its elements. Code that acts on a field's value
// dispatches through visitKind/visitField, never through a switch of its own.
namespace detail {
template <std::size_t N>
struct KindName {
  constexpr KindName(const char (&s)[N]) {  // implicit: a row names its kind with a plain literal
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
  char text[N];
};
template <FieldKind K, class T, KindName Name, FieldKind E = K>
struct KindRow {
  static constexpr FieldKind kind = K;
  static constexpr FieldKind element = E;
  static constexpr const char* name = Name.text;
  using type = T;
};
template <class... Rows>
struct KindTable {
  template <class T>
  static constexpr bool stores = (std::is_same_v<T, typename Rows::type> || ...);
  template <class T>
  static constexpr FieldKind kindOf() {
    FieldKind k{};
    (void)((std::is_same_v<T, typename Rows::type> ? (k = Rows::kind, true) : false) || ...);
    return k;
  }
  template <class F>
  static decltype(auto) visit(FieldKind k, F&& f) {
    return visitRow<F, Rows...>(k, f);
  }

 private:
  template <class F, class R, class... Rest>
  static decltype(auto) visitRow(FieldKind k, F& f) {
    if constexpr (sizeof...(Rest) == 0)
      return f(R{});
    else if (k == R::kind)
      return f(R{});
    else
      return visitRow<F, Rest...>(k, f);
  }
};
using FieldKinds =
    KindTable<KindRow<FieldKind::Int, int, "int">, KindRow<FieldKind::Float, float, "float">,
              KindRow<FieldKind::Bool, bool, "bool">, KindRow<FieldKind::Text, std::string, "text">,
              KindRow<FieldKind::Object, SceneObject, "object">,
              KindRow<FieldKind::Picture, Picture, "picture">, KindRow<FieldKind::Sound, Sound, "sound">,
              KindRow<FieldKind::IntArray, Array<int>, "int array", FieldKind::Int>,
              KindRow<FieldKind::FloatArray, Array<float>, "float array", FieldKind::Float>,
              KindRow<FieldKind::TextArray, Array<std::string>, "text array", FieldKind::Text>,
              KindRow<FieldKind::ObjectArray, Array<SceneObject>, "object array", FieldKind::Object>,
              KindRow<FieldKind::PictureArray, Array<Picture>, "picture array", FieldKind::Picture>,
              KindRow<FieldKind::SoundArray, Array<Sound>, "sound array", FieldKind::Sound>>;
}  // namespace detail

template <class T>
struct IsArray : std::false_type {};
template <class T>
struct IsArray<Array<T>> : std::true_type {};
template <class T>
inline constexpr bool isArray = IsArray<std::remove_cvref_t<T>>::value;

// One callable out of several lambdas, picked by overload resolution on the value's type.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

// Calls f(row) with the table's row for `kind`: row.kind, row.element and `typename
// decltype(row)::type`, the stored type.
template <class F>
decltype(auto) visitKind(FieldKind kind, F&& f) {
  return detail::FieldKinds::visit(kind, f);
}

// Calls f with the typed value a field of `kind` stores at `storage`.
template <class F>
decltype(auto) visitField(FieldKind kind, void* storage, F&& f) {
  return visitKind(kind, [&](auto row) -> decltype(auto) {
    return f(*static_cast<typename decltype(row)::type*>(storage));
  });
}

const char* kindName(FieldKind k);
bool isArrayKind(FieldKind k);
FieldKind elementKind(FieldKind arrayKind);

// Calls f with the typed array a field of array kind stores at `storage`; false for other kinds.
template <class F>
bool visitArray(FieldKind kind, void* storage, F&& f) {
  return visitField(kind, storage, [&](auto& value) {
    if constexpr (isArray<decltype(value)>) {
      f(value);
      return true;
    } else {
      return false;
    }
  });
}

struct FieldInfo {
  std::string name;
  FieldKind kind;
  std::size_t least = 0;  // least array length the code uses; the loader refuses shorter arrays
  bool isPublic = true;   // scene files may set only public fields; scripts reach every field
  std::function<void*(Component&)> address;
  std::string label;  // "Type.field", for error messages
};

using Invoker = void (*)(Component&);

struct HandlerInfo {
  std::string name;
  Invoker invoke;
};

// Everything the loader, schedule, the script runner and the validator know of a component type.
class Descriptor {
 public:
  Descriptor(std::string typeName, std::function<std::unique_ptr<Component>()> factory)
      : typeName_(std::move(typeName)), factory_(std::move(factory)) {}

  const std::string& typeName() const { return typeName_; }
  std::unique_ptr<Component> create() const { return factory_(); }

  const std::vector<FieldInfo>& fields() const { return fields_; }
  const std::vector<HandlerInfo>& handlers() const { return handlers_; }
  const std::vector<HandlerInfo>& steps() const { return steps_; }

  const FieldInfo* findField(std::string_view name) const;
  const HandlerInfo* findHandler(std::string_view name) const;
  const HandlerInfo* findStep(std::string_view name) const;
  int stepIndex(std::string_view name) const;  // -1 when unknown
  int stepIndex(Invoker fn) const;             // -1 when unknown

  void addField(FieldInfo f);
  void addHandler(HandlerInfo h);
  void addStep(HandlerInfo h);

 private:
  std::string typeName_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::vector<FieldInfo> fields_;
  std::vector<HandlerInfo> handlers_, steps_;
};

// A handle to a component that reads absent once the component is destroyed.
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(Host* host, std::uint32_t index, std::uint32_t generation)
      : host_(host), index_(index), generation_(generation) {}
  Component* get() const;
  template <class T>
  T* as() const;
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ComponentRef&) const = default;
  std::uint32_t index() const { return index_; }

 private:
  Host* host_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

namespace detail {
template <class M>
struct MemberOwner;
template <class C>
struct MemberOwner<void (C::*)()> {
  using type = C;
};
template <auto M>
void invokeMember(Component& c) {
  using C = typename MemberOwner<decltype(M)>::type;
  (static_cast<C&>(c).*M)();
}
template <class C, auto M, int Arg>
void invokeMemberWith(Component& c) {
  (static_cast<C&>(c).*M)(Arg);
}
[[noreturn]] void throwUnknownStep(const std::string& typeName);
}  // namespace detail

class Component {
 public:
  virtual ~Component() = default;

  // After the scene file's field values are set, before any start step of the scene.
  virtual void create() {}
  // Once, in the first frame the object is active in the hierarchy.
  virtual void start() {}
  // Every frame while the object is active in the hierarchy, after the start.
  virtual void update() {}

  virtual const Descriptor& descriptor() const = 0;

  GameHost& host() const { return *host_; }
  SceneObject object() const { return object_; }
  ComponentRef ref() const { return ref_; }
  bool started() const { return started_; }
  bool created() const { return created_; }

  // Runs one of this component's own named steps once, no earlier than `seconds` from now.
  // The step must be in the type's step table; a missing one is a loud FatalError.
  template <auto Step>
  void schedule(double seconds) {
    using C = typename detail::MemberOwner<decltype(Step)>::type;
    static const int index = [] {
      int i = C::staticDescriptor().stepIndex(&detail::invokeMember<Step>);
      if (i < 0) detail::throwUnknownStep(C::staticDescriptor().typeName());
      return i;
    }();
    scheduleIndex(index, seconds);
  }
  void scheduleIndex(int stepIndex, double seconds);

  // Frame time of the current frame, in seconds.
  float frameTime() const;

  // "scenes/S.json: object O, Type", the start of a content error about this component, naming
  // the file being built (or the current scene's); fieldPlace adds ".field".
  std::string objectPlace() const;
  std::string fieldPlace(std::string_view field) const;

 private:
  friend class Host;
  GameHost* host_ = nullptr;
  SceneObject object_;
  ComponentRef ref_;
  bool started_ = false;
  bool created_ = false;
};

template <class T>
T* SceneObject::component() const {
  return static_cast<T*>(componentWith(T::staticDescriptor()));
}

template <class T>
T* ComponentRef::as() const {
  Component* c = get();
  if (!c || &c->descriptor() != &T::staticDescriptor()) return nullptr;
  return static_cast<T*>(c);
}

// Fills a descriptor from member pointers; used in each component's bind().
template <class T>
class Binder {
 public:
  explicit Binder(Descriptor& d) : d_(d) {}

  // A member of T or of one of its bases (a plain struct of shared fields).
  template <class F, class B>
  Binder& field(const char* name, F B::*member, std::size_t least = 0) {
    return addField(name, member, least, true);
  }
  template <class F, class B>
  Binder& privateField(const char* name, F B::*member, std::size_t least = 0) {
    return addField(name, member, least, false);
  }
  template <void (T::*M)()>
  Binder& handler(const char* name) {
    d_.addHandler({name, &detail::invokeMember<M>});
    return *this;
  }
  // A row of buttons that differ only in their number: handlers `prefix`1 ... `prefix`N, the
  // k-th calling M(k - 1).
  template <void (T::*M)(int), int N>
  Binder& numberedHandlers(std::string_view prefix) {
    addNumbered<M>(prefix, std::make_integer_sequence<int, N>{});
    return *this;
  }
  template <void (T::*M)()>
  Binder& step(const char* name) {
    d_.addStep({name, &detail::invokeMember<M>});
    return *this;
  }

 private:
  template <void (T::*M)(int), int... K>
  void addNumbered(std::string_view prefix, std::integer_sequence<int, K...>) {
    (d_.addHandler({std::string(prefix) + std::to_string(K + 1), &detail::invokeMemberWith<T, M, K>}), ...);
  }
  template <class F, class B>
  Binder& addField(const char* name, F B::*member, std::size_t least, bool isPublic) {
    static_assert(std::is_base_of_v<B, T>, "a field of another type");
    static_assert(detail::FieldKinds::stores<F>, "unsupported field type");
    d_.addField({name,
                 detail::FieldKinds::kindOf<F>(),
                 least,
                 isPublic,
                 [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); },
                 {}});
    return *this;
  }
  Descriptor& d_;
};

// The table of every registered component type.
class ComponentRegistry {
 public:
  static ComponentRegistry& instance();
  void add(const Descriptor* d);
  const Descriptor* find(std::string_view typeName) const;
  const std::vector<const Descriptor*>& all() const { return all_; }

 private:
  std::vector<const Descriptor*> all_;
};

struct ComponentRegistration {
  explicit ComponentRegistration(const Descriptor* d) { ComponentRegistry::instance().add(d); }
};

}  // namespace tobira

// In the class body: declares the descriptor and the bind function the type must define.
#define TOBIRA_COMPONENT(T)                                 \
 public:                                                    \
  static const ::tobira::Descriptor& staticDescriptor();    \
  const ::tobira::Descriptor& descriptor() const override { \
    return staticDescriptor();                              \
  }                                                         \
  static void bind(::tobira::Binder<T>& b);                 \
                                                            \
 private:

// In one .cpp file of the type: defines the descriptor and registers the type by its name.
#define TOBIRA_REGISTER_COMPONENT(T)                                                                  \
  const ::tobira::Descriptor& T::staticDescriptor() {                                                 \
    static const ::tobira::Descriptor* d = [] {                                                       \
      auto* desc =                                                                                    \
          new ::tobira::Descriptor(#T, [] { return std::unique_ptr<::tobira::Component>(new T()); }); \
      ::tobira::Binder<T> b(*desc);                                                                   \
      T::bind(b);                                                                                     \
      return desc;                                                                                    \
    }();                                                                                              \
    return *d;                                                                                        \
  }                                                                                                   \
  static const ::tobira::ComponentRegistration tobira_registration_##T(&T::staticDescriptor());

// Bind helpers that name a member once.
#define TOBIRA_FIELD(b, T, name, ...) (b).field(#name, &T::name __VA_OPT__(, ) __VA_ARGS__)
#define TOBIRA_PRIVATE_FIELD(b, T, name, ...) (b).privateField(#name, &T::name __VA_OPT__(, ) __VA_ARGS__)
#define TOBIRA_HANDLER(b, T, name) (b).template handler<&T::name>(#name)
#define TOBIRA_STEP(b, T, name) (b).template step<&T::name>(#name)
