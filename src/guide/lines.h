// Content lines with a mark ("{n}", "{t}", "{item}") that stands for a value.
#pragma once
#include <string>
#include <string_view>

namespace tobira::guide {

// The first mark only: a line names its value once.
inline std::string filledIn(std::string text, std::string_view mark, std::string_view with) {
  std::size_t at = text.find(mark);
  if (at != std::string::npos) text.replace(at, mark.size(), with);
  return text;
}

}  // namespace tobira::guide
