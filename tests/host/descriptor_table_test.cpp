// Every registered component type's tables, walked in one table-driven test: what the loader, the
// script runner and `schedule` reach by name must resolve, once, to real code and storage.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "host/host.h"

namespace tobira {
namespace {

// Scripts write `Type.name` and `Type.name[i]`: a name with anything else could not be reached.
bool isIdentifier(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (unsigned char c : s)
    if (!std::isalnum(c) && c != '_') return false;
  return true;
}

// Test types made short on purpose, to show the loader refusing a scene that leaves them out.
const std::set<std::string> kMadeShortOnPurpose = {"ShortByDefault"};

std::size_t arrayLength(FieldKind kind, void* storage) {
  std::size_t n = 0;
  visitArray(kind, storage, [&](auto& a) { n = a.size(); });
  return n;
}

TEST(DescriptorTable, EveryRegisteredTypeResolvesEveryNameOnce) {
  const auto& all = ComponentRegistry::instance().all();
  ASSERT_FALSE(all.empty());
  std::set<std::string> typeNames;
  for (const Descriptor* d : all) {
    SCOPED_TRACE(d->typeName());
    EXPECT_TRUE(typeNames.insert(d->typeName()).second) << "type registered twice";
    EXPECT_TRUE(isIdentifier(d->typeName()));
    EXPECT_EQ(ComponentRegistry::instance().find(d->typeName()), d);

    std::unique_ptr<Component> c = d->create();
    ASSERT_TRUE(c);
    EXPECT_EQ(&c->descriptor(), d) << "the factory makes another type";

    std::set<std::string> names;
    std::set<void*> storage;
    for (const FieldInfo& f : d->fields()) {
      SCOPED_TRACE(f.name);
      EXPECT_TRUE(isIdentifier(f.name));
      EXPECT_TRUE(names.insert(f.name).second) << "field bound twice";
      EXPECT_EQ(f.label, d->typeName() + "." + f.name);
      EXPECT_EQ(d->findField(f.name), &f);
      void* at = f.address(*c);
      ASSERT_NE(at, nullptr);
      EXPECT_TRUE(storage.insert(at).second) << "two fields share one member";
      if (isArrayKind(f.kind)) {
        // A scene that leaves the array out keeps the constructor's: it must be long enough.
        if (!kMadeShortOnPurpose.contains(d->typeName())) {
          EXPECT_GE(arrayLength(f.kind, at), f.least) << "made shorter than the code uses";
        }
      } else {
        EXPECT_EQ(f.least, 0u) << "a least length on a single value";
      }
    }

    names.clear();
    for (const HandlerInfo& h : d->handlers()) {
      SCOPED_TRACE(h.name);
      EXPECT_TRUE(isIdentifier(h.name));
      EXPECT_TRUE(names.insert(h.name).second) << "handler bound twice";
      EXPECT_NE(h.invoke, nullptr);
      EXPECT_EQ(d->findHandler(h.name), &h);
    }

    names.clear();
    std::set<Invoker> invokers;
    for (std::size_t i = 0; i < d->steps().size(); ++i) {
      const HandlerInfo& s = d->steps()[i];
      SCOPED_TRACE(s.name);
      EXPECT_TRUE(isIdentifier(s.name));
      EXPECT_TRUE(names.insert(s.name).second) << "step bound twice";
      ASSERT_NE(s.invoke, nullptr);
      // schedule<&T::step> finds its entry by the invoker, scripts by the name: both must land here.
      EXPECT_TRUE(invokers.insert(s.invoke).second) << "one member bound as two steps";
      EXPECT_EQ(d->stepIndex(s.name), static_cast<int>(i));
      EXPECT_EQ(d->stepIndex(s.invoke), static_cast<int>(i));
    }
  }
}

}  // namespace
}  // namespace tobira
