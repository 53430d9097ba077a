// Descriptors, the registry of component types, and scheduling from a component.
#include "host/component.h"

#include <algorithm>
#include <iostream>
#include <iterator>

#include "host/error.h"
#include "host/host.h"

namespace tobira {

const char* kindName(FieldKind k) {
  return visitKind(k, [](auto row) { return row.name; });
}

bool isArrayKind(FieldKind k) {
  // A scalar kind's row names itself as its element, so only an array's row has an element that
  // differs from its kind.
  return visitKind(k, [](auto row) { return row.element != row.kind; });
}

// For a scalar kind this gives back the kind itself.
FieldKind elementKind(FieldKind k) {
  return visitKind(k, [](auto row) { return row.element; });
}

// The result points at the entry held in fields_, not at a copy; an unknown name gives null, which
// addField relies on to spot duplicates.
const FieldInfo* Descriptor::findField(std::string_view name) const {
  for (const auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

const HandlerInfo* Descriptor::findHandler(std::string_view name) const {
  for (const auto& h : handlers_)
    if (h.name == name) return &h;
  return nullptr;
}

const HandlerInfo* Descriptor::findStep(std::string_view name) const {
  for (const auto& h : steps_)
    if (h.name == name) return &h;
  return nullptr;
}

int Descriptor::stepIndex(std::string_view name) const {
  for (std::size_t i = 0; i < steps_.size(); ++i)
    if (steps_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Looks a step up by its function. addStep refuses repeated names but not repeated functions, so
// if two names share one function, the earlier entry's index is returned.
int Descriptor::stepIndex(Invoker fn) const {
  for (std::size_t i = 0; i < steps_.size(); ++i)
    if (steps_[i].invoke == fn) return static_cast<int>(i);
  return -1;
}

// A name bound twice is a programming error in the bind function; stop before any scene loads.
static void refuseDuplicate(const std::string& type, const char* what, const std::string& name) {
  std::cerr << "tobira: " << type << " binds " << what << " " << name << " twice\n";
  std::abort();
}

void Descriptor::addField(FieldInfo f) {
  if (findField(f.name)) refuseDuplicate(typeName_, "field", f.name);
  // Built here from the type and field names, as in "HintPanel.goals", before the entry is moved
  // into the table.
  f.label = typeName_ + "." + f.name;
  fields_.push_back(std::move(f));
}

void Descriptor::addHandler(HandlerInfo h) {
  if (findHandler(h.name)) refuseDuplicate(typeName_, "handler", h.name);
  handlers_.push_back(std::move(h));
}

void Descriptor::addStep(HandlerInfo h) {
  if (findStep(h.name)) refuseDuplicate(typeName_, "step", h.name);
  steps_.push_back(std::move(h));
}

Component* ComponentRef::get() const {
  return host_ ? host_->resolve(*this) : nullptr;
}

namespace detail {
void throwUnknownStep(const std::string& typeName) {
  throw FatalError("schedule: a step of " + typeName + " is not in its step table");
}
}  // namespace detail

// Queues a step by its position in the step table. The -1 that stepIndex gives for an unknown step
// fails the range check here and throws.
void Component::scheduleIndex(int stepIndex, double seconds) {
  const auto& steps = descriptor().steps();
  if (stepIndex < 0 || static_cast<std::size_t>(stepIndex) >= steps.size())
    throw FatalError("schedule: no step " + std::to_string(stepIndex) + " in " + descriptor().typeName());
  // A negative delay counts as none, so the step is due at the host's current time, not before it.
  if (seconds < 0) seconds = 0;
  Host& host = static_cast<Host&>(*host_);  // only the host attaches components
  // The due time is absolute, in microseconds on the host's clock. The entry carries ref_ and an
  // index rather than a pointer to this component.
  host.scheduler().add(ref_, stepIndex, host.now() + secondsToMicros(seconds));
}

float Component::frameTime() const {
  return host_->frameTime();
}

std::string Component::objectPlace() const {
  const Host& host = static_cast<const Host&>(*host_);  // only the host attaches components
  return host.sceneFile() + ": object " + echo(object_.name()) + ", " + descriptor().typeName();
}

// Extends objectPlace, so a HintPanel error on goals ends its place with "HintPanel.goals";
// callers append an index or the problem.
std::string Component::fieldPlace(std::string_view field) const {
  std::string place = objectPlace() + ".";
  place.append(field);
  return place;
}

ComponentRegistry& ComponentRegistry::instance() {
  // Constructed on the first call, so registration during another file's static initialisation
  // still finds a ready registry.
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::add(const Descriptor* d) {
  if (find(d->typeName())) {
    std::cerr << "tobira: component type " << d->typeName() << " registered twice\n";
    std::abort();
  }
  // Only the pointer is kept, so the descriptor must outlive its use through the registry.
  all_.push_back(d);
}

const Descriptor* ComponentRegistry::find(std::string_view typeName) const {
  for (const auto* d : all_)
    if (d->typeName() == typeName) return d;
  return nullptr;
}

// Array's check ends here. Index 3 into HintPanel's three prompts, once labelled, reads "index 3
// out of range for HintPanel.prompts (length 3)"; without a label it says "an array".
void throwIndexError(const std::string* label, long long index, std::size_t size) {
  throw FatalError("index " + std::to_string(index) + " out of range for " +
                   (label ? *label : std::string("an array")) + " (length " + std::to_string(size) + ")");
}

}  // namespace tobira
