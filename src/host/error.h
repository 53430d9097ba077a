// Errors the host raises: bad content, bad scripts, and checked-access failures in game code.
#pragma once
#include <stdexcept>
#include <string>

namespace tobira {

// A fault in content or code that must stop the run loudly (bad index, unknown name).
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& what) : std::runtime_error(what) {}
};

// A problem in a scene file or content folder, already naming file, object and field.
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace tobira
