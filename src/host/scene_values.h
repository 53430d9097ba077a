// The scene checker's value readers: each reads one JSON value into a field of the plan, or
// reports at the value's object and field why it cannot.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/scene_plan.h"

namespace tobira::scene_file {

// What a value is, for messages: "the text \"x\"", "an array", ...
std::string describe(const Json& v);

// Problems of one scene file, kept in the order of the objects they concern.
class Problems {
 public:
  explicit Problems(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }

  // `object` empty: the file as a whole; `field` empty: the object as a whole.
  // Parts from content are echo()ed where they are made; printable() is the last guard of the line.
  void add(int order, const std::string& object, const std::string& field, const std::string& message) {
    std::string line = file_ + ": ";
    if (!object.empty()) line += "object " + object + ": ";
    if (!field.empty()) line += "field " + field + ": ";
    line += message;
    lines_.push_back({order, printable(line)});
  }
  bool empty() const { return lines_.empty(); }
  std::vector<std::string> sorted() {
    std::stable_sort(lines_.begin(), lines_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& l : lines_) out.push_back(std::move(l.second));
    return out;
  }

 private:
  std::string file_;
  std::vector<std::pair<int, std::string>> lines_;
};

// Where a value sits, so that every check can report it.
struct Where {
  Problems& problems;
  int order;
  const std::string& object;
  std::string field;
  void error(const std::string& message) const { problems.add(order, object, field, message); }
  Where at(const std::string& sub) const { return {problems, order, object, field + sub}; }
};

// Asset checks touch the disk; a scene names the same few assets many times.
class AssetChecks {
 public:
  explicit AssetChecks(const AssetLibrary& assets) : assets_(assets) {}
  const std::string& check(const std::string& path) {
    auto it = known_.find(path);
    if (it == known_.end()) it = known_.emplace(path, assets_.check(path)).first;
    return it->second;
  }

 private:
  const AssetLibrary& assets_;
  std::unordered_map<std::string, std::string> known_;
};

// Checked readers: each reports its problem and returns false when the value does not fit.
bool readFloat(const Json& v, float& out, const Where& w);
bool readInt(const Json& v, int& out, const Where& w);
bool readBool(const Json& v, bool& out, const Where& w);
bool readText(const Json& v, std::string& out, const Where& w);
bool readNumbers(const Json& v, std::size_t least, std::size_t most, float* out, const Where& w);
bool readColor(const Json& v, Color& out, const Where& w);
bool hasSuffix(std::string_view s, std::string_view suffix);
// An asset path, or null for none (stored as the empty text).
bool readAsset(const Json& v, bool picture, AssetChecks& assets, std::string& out, const Where& w);
// Reports every key of `o` that is not in `known`, its field named `prefix` + the key.
void refuseUnknownKeys(const Json& o, std::initializer_list<std::string_view> known, const Where& w,
                       const std::string& prefix);

}  // namespace tobira::scene_file
