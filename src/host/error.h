// Errors the host raises: bad content, bad scripts, and checked-access failures in game code.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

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

// How many characters of a value from content a message repeats.
inline constexpr std::size_t kEchoLimit = 80;

// A value from content, fit for one line of a message: control characters and bytes that are not
// UTF-8 escaped (\n, \0, \x01, \xff, \u0085), backslashes (and, when `quote`, double quotes) escaped,
// and cut after `limit` characters with an ellipsis.
std::string echo(std::string_view raw, std::size_t limit = kEchoLimit, bool quote = false);

// `raw` cut after `limit` characters (a byte that is not UTF-8 counts as one) with an ellipsis;
// nothing escaped.
std::string cutText(std::string_view raw, std::size_t limit = kEchoLimit);

// A whole line made printable UTF-8 text: control characters and bytes that are not UTF-8 escaped
// as echo() does; everything else, backslashes too, left as it is and nothing cut.
std::string printable(std::string_view line);

// True when `text` is UTF-8 holding no control character other than newlines.
bool isPrintableText(std::string_view text);

}  // namespace tobira
