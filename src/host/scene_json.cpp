// The scan of a scene file's text and the parser's messages.
#include "host/scene_json.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/error.h"

namespace tobira::scene_file {

// One pass over the text before parsing: refuses nesting deeper than kMaxJsonDepth and finds the
std::string scanText(const std::string& text, std::string& patched, OverflowingNumbers& numbers) {
  int depth = 0, line = 1;
  std::size_t lineStart = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > kMaxJsonDepth)
          return "line " + std::to_string(line) + ", column " + std::to_string(i - lineStart + 1) +
                 ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels; a scene needs far fewer";
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      case '\n':
        ++line;
        lineStart = i + 1;
        break;
      case 'n':
        numbers.countNull();
        break;
      default:
        if (c == '-' || (c >= '0' && c <= '9')) {
          std::size_t end = i;
          bool exponent = false;
          while (end < text.size() && std::strchr("0123456789+-.eE", text[end]) && text[end] != '\0') {
            exponent = exponent || text[end] == 'e' || text[end] == 'E';
            ++end;
          }
          // Only an exponent or some 300 digits can reach beyond a double.
          if (exponent || end - i >= 300) {
            const std::string token = text.substr(i, end - i);
            if (std::isinf(std::strtod(token.c_str(), nullptr))) {
              if (patched.empty()) patched = text;
              patched.replace(i, token.size(), "null" + std::string(token.size() - 4, ' '));
              numbers.add(c == '-');
              numbers.countNull();
            }
          }
          i = end - 1;
        }
        break;
    }
  }
  return "";
}

// "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." becomes
std::string syntaxMessage(const Json::parse_error& e) {
  std::string what = e.what();
  if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    what = what.substr(close + 2);
  // The parser repeats what it read of the bad token: cut and escaped like any value from content.
  const std::string lastRead = "; last read: '";
  if (auto at = what.find(lastRead); at != std::string::npos) {
    const std::size_t from = at + lastRead.size();
    // The parser's own tail ("'; expected end of input") is short; a longer one is the token's.
    const std::string expected = "'; expected ";
    std::size_t end = what.rfind(expected);
    if (end == std::string::npos || end < from || what.size() - end > expected.size() + 60)
      end = what.back() == '\'' ? what.size() - 1 : what.size();
    if (end >= from)
      what = what.substr(0, from) + echo(std::string_view(what).substr(from, end - from)) + what.substr(end);
  }
  what = printable(what);
  const std::string lead = "parse error at ";
  if (what.rfind(lead, 0) == 0) return what.substr(lead.size());
  return "byte " + std::to_string(e.byte) + ": " + what;
}

}  // namespace tobira::scene_file
