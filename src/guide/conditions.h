// Conditions over the controllers' progress fields, written in content: "t7open & !cake_In | door".
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/component.h"
#include "host/game_host.h"
#include "host/object.h"

namespace tobira::guide {

// A parsed condition: an "or" of "and" groups of (possibly negated) integer fields of
// MoveManager or ItemManager, each true when exactly 1 as the saved game counts it. An empty
// text never holds. Names are checked when the condition is parsed, so a misspelt field fails the
// scene load rather than a hint at play time.
class Condition {
 public:
  Condition() = default;
  // Throws std::invalid_argument with a reason naming the bad word.
  static Condition parse(std::string_view text);

  // The controllers (MoveManager, ItemManager); an absent one reads every field as 0.
  bool holds(Component* move, Component* items) const;
  bool empty() const { return groups_.empty(); }

 private:
  struct Term {
    bool onItems = false;
    const FieldInfo* field = nullptr;
    bool negated = false;
  };
  std::vector<std::vector<Term>> groups_;
};

// The controllers conditions read, as a host's scene has them (null where it has none).
struct Controllers {
  Component* move = nullptr;
  Component* items = nullptr;
};
Controllers controllersOf(const GameHost& host);

// Parses every entry of a text array field, naming the scene, object, field and entry on error.
std::vector<Condition> parseConditions(const Component& owner, const char* field,
                                       const Array<std::string>& texts);

}  // namespace tobira::guide
