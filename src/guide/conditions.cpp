// Parsing and evaluating the hint table's conditions.
#include "guide/conditions.h"

#include <stdexcept>

#include "game/inventory/item_manager.h"
#include "game/navigation/move_manager.h"
#include "host/error.h"
#include "host/game_host.h"

namespace tobira::guide {
namespace {

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A field of another kind counts as not found, because holds reads the field's address as an int.
const FieldInfo* intField(const Descriptor& d, std::string_view name) {
  const FieldInfo* f = d.findField(name);
  return f && f->kind == FieldKind::Int ? f : nullptr;
}

}  // namespace

Condition Condition::parse(std::string_view text) {
  Condition c;
  std::vector<Term> group;
  // The loop alternates between two states: waiting for a name, with any '!' before it, and
  // waiting for an operator.
  bool expectTerm = true, negated = false;
  auto fail = [&](const std::string& why) -> void {
    // Content repeated in a message: escaped and cut as every other message's.
    throw std::invalid_argument(why + " in \"" + echo(text, kEchoLimit, true) + "\"");
  };
  std::size_t i = 0;
  auto skipSpace = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  skipSpace();
  if (i == text.size()) return c;  // never holds
  while (true) {
    skipSpace();
    if (i == text.size()) break;
    char ch = text[i];
    if (expectTerm) {
      if (ch == '!') {
        // Each '!' flips the flag, so "!!door" means the same as "door".
        negated = !negated;
        ++i;
        continue;
      }
      std::size_t start = i;
      while (i < text.size() && isNameChar(text[i])) ++i;
      if (start == i) fail("a field name expected at '" + echo(std::string_view(&ch, 1)) + "'");
      std::string_view name = text.substr(start, i - start);
      Term t;
      t.negated = negated;
      // MoveManager is searched first, so a name that is an integer field on both classes reads
      // from MoveManager.
      if ((t.field = intField(game::MoveManager::staticDescriptor(), name))) {
        t.onItems = false;
      } else if ((t.field = intField(game::ItemManager::staticDescriptor(), name))) {
        t.onItems = true;
      } else {
        fail("no integer field " + echo(name) + " on MoveManager or ItemManager");
      }
      group.push_back(t);
      negated = false;
      expectTerm = false;
    } else if (ch == '&') {
      ++i;
      expectTerm = true;
    } else if (ch == '|') {
      ++i;
      // An '|' closes the current "and" group: "t7open & !cake_In | door" becomes one group of
      // t7open and negated cake_In, then one of door alone.
      c.groups_.push_back(std::move(group));
      // A moved-from vector has no guaranteed contents, so it is emptied before the next group
      // reuses it.
      group.clear();
      expectTerm = true;
    } else {
      fail("'&' or '|' expected at '" + echo(std::string_view(&ch, 1)) + "'");
    }
  }
  // Catches text that stops after an operator or a '!', such as "door &".
  if (expectTerm) fail("a field name expected at the end");
  c.groups_.push_back(std::move(group));
  return c;
}

bool Condition::holds(Component* mm, Component* im) const {
  for (const auto& group : groups_) {
    bool all = true;
    for (const Term& t : group) {
      Component* owner = t.onItems ? im : mm;
      // Only exactly 1 counts as set, so a field holding 2 satisfies its negated term, as does one
      // whose controller is absent.
      bool set = owner && *static_cast<int*>(t.field->address(*owner)) == 1;
      if (set == t.negated) {
        all = false;
        break;
      }
    }
    if (all) return true;
  }
  return false;
}

Controllers controllersOf(const GameHost& host) {
  Controllers c;
  for (Component* comp : host.components()) {
    // The first component of each type in the host's order is kept; later ones are ignored.
    if (!c.move) c.move = dynamic_cast<game::MoveManager*>(comp);
    if (!c.items) c.items = dynamic_cast<game::ItemManager*>(comp);
  }
  return c;
}

std::vector<Condition> parseConditions(const Component& owner, const char* field,
                                       const Array<std::string>& texts) {
  std::vector<Condition> out;
  out.reserve(texts.size());
  for (std::size_t k = 0; k < texts.size(); ++k) {
    try {
      out.push_back(Condition::parse(texts.items()[k]));
    } catch (const std::invalid_argument& e) {
      // Adds the zero-based entry number to the parser's reason, so the third text is reported as
      // [2].
      throw ContentError(owner.fieldPlace(field) + "[" + std::to_string(k) + "]: " + e.what());
    }
  }
  return out;
}

}  // namespace tobira::guide
