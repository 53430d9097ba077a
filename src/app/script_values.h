// Values in scene scripts: numbers, and field values read, written and compared by kind.
#pragma once
#include <optional>
#include <string>

#include "app/script_refs.h"
#include "app/script_words.h"

namespace tobira::script {

// Parsers of plain words; each throws ScriptError naming the word and what was wanted.
long long parseWhole(const Word& w, const char* what, long long least = 0);
double parseNumber(const Word& w, const char* what);

// The written value of a field: a number, a bool (0/1, true/false), text, an object (name, field
// or none), a picture (field, asset path or none) or a sound (field or asset path).
struct Literal {
  FieldKind kind = FieldKind::Int;
  std::string written;
  long long whole = 0;
  double number = 0;
  bool flag = false;
  std::optional<ObjectRef> object;  // none when empty
  std::optional<AssetRef> asset;
};

Literal parseLiteral(const Word& w, FieldKind kind, const AssetLibrary& assets);
void write(Host& host, const FieldRef& ref, const Literal& value);
// True when the field holds the value; `got` receives what it holds, written as in a script.
bool holds(Host& host, const FieldRef& ref, const Literal& value, std::string* got);
// How the expected value is shown in a failure line.
std::string describe(const Literal& value);

// Floats are compared with a small tolerance: float fields and positions accumulate rounding.
bool near(double got, double expected, double tolerance);
inline constexpr double kFloatTolerance = 1e-4;
std::string formatNumber(double v);
std::string quoteText(const std::string& s);

}  // namespace tobira::script
