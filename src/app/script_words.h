// Splitting a scene-script line into words, and the error a bad line raises.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tobira::script {

// A bad line: reported as "FILE:LINE: error: MESSAGE" and the script stops.
class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& what) : std::runtime_error(what) {}
};

struct Word {
  std::string text;
  bool quoted = false;
};

// Words are separated by spaces or tabs; a word with spaces is written in double quotes (inside,
// \" and \\ stand for themselves); '#' outside quotes starts a comment. Throws ScriptError on a
// missing closing quote or a quote glued to other text.
std::vector<Word> splitWords(std::string_view line);

// A text cut after kEchoLimit characters (whole ones) with an ellipsis, for messages; the command's
// output escapes what is not printable.
std::string cutForMessage(std::string_view text);

// Writes a word back the way a script would spell it: quoted when it holds spaces, quotes or is
// empty. For messages.
std::string spell(std::string_view text);

}  // namespace tobira::script
