// Rewrites the root <svg> element's size attributes; the rest of the document is untouched.
#include "frontend/svg_fit.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace tobira::frontend {
namespace {

struct Attribute {
  std::string_view name, value;
  char quote = '"';
};

bool isSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The root element's start tag: from "<svg" to its closing '>', quotes respected.
bool findRoot(std::string_view doc, std::size_t* begin, std::size_t* end) {
  std::size_t at = 0;
  while ((at = doc.find("<svg", at)) != std::string_view::npos) {
    std::size_t after = at + 4;
    if (after < doc.size() && (isSpace(doc[after]) || doc[after] == '>' || doc[after] == '/')) break;
    at = after;
  }
  if (at == std::string_view::npos) return false;
  char quote = 0;
  for (std::size_t i = at + 4; i < doc.size(); ++i) {
    char c = doc[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      *begin = at;
      *end = i;  // at the '>'
      return true;
    }
  }
  return false;
}

std::vector<Attribute> attributes(std::string_view tag) {
  std::vector<Attribute> out;
  std::size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && isSpace(tag[i])) ++i;
    std::size_t nameStart = i;
    while (i < tag.size() && !isSpace(tag[i]) && tag[i] != '=') ++i;
    std::string_view name = tag.substr(nameStart, i - nameStart);
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') {
      if (!name.empty()) out.push_back({name, {}, '"'});
      continue;
    }
    ++i;
    while (i < tag.size() && isSpace(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) break;
    char quote = tag[i++];
    std::size_t valueStart = i;
    while (i < tag.size() && tag[i] != quote) ++i;
    out.push_back({name, tag.substr(valueStart, i - valueStart), quote});
    ++i;
  }
  return out;
}

// A length in user units; percentages and unknown units read as absent.
double length(std::string_view v) {
  std::string s(v);
  char* end = nullptr;
  double n = std::strtod(s.c_str(), &end);
  if (end == s.c_str()) return 0;
  std::string_view unit(end);
  return unit.empty() || unit == "px" ? n : 0;
}

}  // namespace

std::string fitSvg(std::string_view doc, int width, int height) {
  std::size_t begin, end;
  if (!findRoot(doc, &begin, &end)) return {};
  std::string_view inner = doc.substr(begin + 4, end - begin - 4);
  bool selfClosing = !inner.empty() && inner.back() == '/';
  if (selfClosing) inner.remove_suffix(1);
  double oldW = 0, oldH = 0;
  bool hasViewBox = false;
  std::string tag = "<svg";
  for (const Attribute& a : attributes(inner)) {
    if (a.name == "width")
      oldW = length(a.value);
    else if (a.name == "height")
      oldH = length(a.value);
    else if (a.name == "preserveAspectRatio")
      continue;
    else {
      if (a.name == "viewBox") hasViewBox = true;
      tag += " ";
      tag += a.name;
      tag += "=";
      tag += a.quote;
      tag += a.value;
      tag += a.quote;
    }
  }
  if (!hasViewBox && oldW > 0 && oldH > 0)
    tag += " viewBox=\"0 0 " + std::to_string(oldW) + " " + std::to_string(oldH) + "\"";
  tag += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" preserveAspectRatio=\"none\"";
  tag += selfClosing ? "/>" : ">";
  std::string out(doc.substr(0, begin));
  out += tag;
  out += doc.substr(end + 1);
  return out;
}

}  // namespace tobira::frontend
