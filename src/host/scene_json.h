// A scene file's text before the checker reads it: nesting too deep and numbers beyond a double
// found in the text, keys given twice found while parsing, the parser's messages made plain.
#pragma once
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/scene_plan.h"

namespace tobira::scene_file {

// A path into the JSON: keys, and indices into arrays.
struct Step {
  std::string key;
  std::size_t index = 0;
  bool isIndex = false;
};

// A key a JSON object gives twice (the parser would silently keep only one value).
struct DuplicateKey {
  std::vector<Step> path;  // to the object holding the key
  std::string key;
};

// Numbers beyond a double stop the JSON parser with its own message, before any position in the
// scene is known. The scan finds them first; they are read as null (the text padded so that every
// column stays where it was) and turned into infinities while parsing, so that the checker reports
// them at their object and field.
class OverflowingNumbers {
 public:
  void add(bool negative) { found_.push_back({nulls_, negative}); }
  void countNull() { ++nulls_; }
  bool empty() const { return found_.empty(); }
  // Called on every null the parser reads, in order.
  void restore(Json& parsed) {
    if (next_ < found_.size() && found_[next_].first == seen_) {
      const double inf = std::numeric_limits<double>::infinity();
      parsed = found_[next_].second ? -inf : inf;
      ++next_;
    }
    ++seen_;
  }

 private:
  std::vector<std::pair<std::size_t, bool>> found_;  // (which null it became, negative)
  std::size_t nulls_ = 0, seen_ = 0, next_ = 0;
};

// One pass over the text before parsing: refuses nesting deeper than kMaxJsonDepth and finds the
// numbers beyond a double (patching them into `patched`). Returns the problem, or "".
std::string scanText(const std::string& text, std::string& patched, OverflowingNumbers& numbers);

// Step of a path into the JSON while parsing: where the parser is, for a key given twice.
// Also turns the overflowing numbers back (see OverflowingNumbers).
class ParseWatch {
 public:
  explicit ParseWatch(OverflowingNumbers& numbers) : numbers_(numbers) {}

  bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        frames_.push_back({event == Json::parse_event_t::array_start, 0, {}, {}});
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        if (!frames_.empty()) frames_.pop_back();
        elementDone();
        break;
      case Json::parse_event_t::key: {
        if (frames_.empty()) break;
        std::string key = parsed.get<std::string>();
        if (!frames_.back().keys.insert(key).second) {
          DuplicateKey d;
          for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            d.path.push_back(f.isArray ? Step{{}, f.count, true} : Step{f.last, 0, false});
          }
          d.key = key;
          duplicates.push_back(std::move(d));
        }
        frames_.back().last = std::move(key);
        break;
      }
      case Json::parse_event_t::value:
        if (parsed.is_null() && !numbers_.empty()) numbers_.restore(parsed);
        elementDone();
        break;
    }
    return true;
  }
  std::vector<DuplicateKey> duplicates;

 private:
  void elementDone() {
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().count;
  }
  struct Frame {
    bool isArray;
    std::size_t count;  // arrays: elements read so far, so the index of the one being read
    std::set<std::string> keys;
    std::string last;  // objects: the key whose value is being read
  };
  OverflowingNumbers& numbers_;
  std::vector<Frame> frames_;
};

// "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." becomes
// "line 3, column 5: syntax error ...".
std::string syntaxMessage(const Json::parse_error& e);

}  // namespace tobira::scene_file
