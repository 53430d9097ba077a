// Rewrites the root <svg> element's size attributes; the rest of the document is untouched.
#include "frontend/svg_fit.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tobira::frontend {
namespace {

// Makes an SVG document render at a given pixel size, whole or as a cut-out, by rebuilding its
// root start tag as text. fitSvgPart() finds the tag with findRoot(), splits it with attributes(),
// copies what it keeps into a new tag and adds the new size. The shapes' coordinates stay as they
// are, because the viewBox maps them to that size. Attributes are views into the caller's
// document, which must stay alive until the result is built.
struct Attribute {
  std::string_view name, value;
  char quote = '"';
};

// The cast matters for UTF-8 text: std::isspace is undefined for negative char values.
bool isSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The root element's start tag: from "<svg" to its closing '>', quotes respected.
bool findRoot(std::string_view doc, std::size_t* begin, std::size_t* end) {
  std::size_t at = 0;
  while ((at = doc.find("<svg", at)) != std::string_view::npos) {
    std::size_t after = at + 4;
    // The name must end here, so an element such as "<svgfoo" is passed over.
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
    // A name without a value is kept and comes out as name="".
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

// "minx miny width height", numbers apart by spaces and/or commas; width and height positive.
bool parseViewBox(std::string_view v, double box[4]) {
  std::string s(v);
  const char* at = s.c_str();
  for (int i = 0; i < 4; ++i) {
    while (*at && (isSpace(*at) || *at == ',')) ++at;
    char* end = nullptr;
    box[i] = std::strtod(at, &end);
    // strtod also accepts "inf" and "nan", which would spoil the arithmetic on the box.
    if (end == at || !std::isfinite(box[i])) return false;
    at = end;
  }
  while (*at && (isSpace(*at) || *at == ',')) ++at;
  return *at == 0 && box[2] > 0 && box[3] > 0;
}

// Six decimals: SDL_image's nanosvg reads the viewBox with SDL_sscanf, whose fractions go wrong
// past nine digits.
std::string number(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

}  // namespace

std::string fitSvgPart(std::string_view doc, int fullWidth, int fullHeight, SvgPart part,
                       std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return std::string();
  };
  std::size_t begin, end;
  if (!findRoot(doc, &begin, &end)) return fail("no <svg> element");
  const bool whole = part.x == 0 && part.y == 0 && part.w == fullWidth && part.h == fullHeight;
  std::string_view inner = doc.substr(begin + 4, end - begin - 4);
  bool selfClosing = !inner.empty() && inner.back() == '/';
  // The slash of "/>" has to go before the split, or it would read as an attribute name; it is put
  // back at the end.
  if (selfClosing) inner.remove_suffix(1);
  double oldW = 0, oldH = 0;
  std::string_view viewBox;
  bool hasViewBox = false;
  std::size_t viewBoxAt = 0;
  std::string tag = "<svg";
  for (const Attribute& a : attributes(inner)) {
    if (a.name == "width")
      oldW = length(a.value);
    else if (a.name == "height")
      oldH = length(a.value);
    else if (a.name == "preserveAspectRatio")
      continue;
    else if (a.name == "viewBox" && !whole) {
      hasViewBox = true;
      viewBox = a.value;  // rewritten below, in the same place among the attributes
      tag += " viewBox=";
      tag += a.quote;
      // Marks the spot between the two quotes. Later text is only appended, so the position still
      // holds when the cut is inserted.
      viewBoxAt = tag.size();
      tag += a.quote;
    } else {
      if (a.name == "viewBox") hasViewBox = true;
      tag += " ";
      tag += a.name;
      tag += "=";
      // Reusing the attribute's own quote keeps values that contain the other kind intact.
      tag += a.quote;
      tag += a.value;
      tag += a.quote;
    }
  }
  if (whole) {
    // Without a viewBox the old size defines the coordinates; setting a new size alone would crop
    // or pad the drawing instead of scaling it. A 64 by 32 document gets "0 0 64.000000
    // 32.000000".
    if (!hasViewBox && oldW > 0 && oldH > 0)
      tag += " viewBox=\"0 0 " + std::to_string(oldW) + " " + std::to_string(oldH) + "\"";
  } else {
    double box[4] = {0, 0, oldW, oldH};
    if (hasViewBox && !parseViewBox(viewBox, box)) return fail("the <svg> element's viewBox cannot be read");
    if (!hasViewBox && !(oldW > 0 && oldH > 0))
      return fail("a part of an <svg> without a viewBox or a width and height");
    // User units per output pixel, so the full size must not be zero. With viewBox "0 0 100 50"
    // and a full size of 200 x 100 both are 0.5, and the part at x 50, y 0, sized 100 x 100,
    // becomes viewBox "25 0 50 50" in six-decimal form.
    const double sx = box[2] / fullWidth, sy = box[3] / fullHeight;
    std::string cut = number(box[0] + part.x * sx) + " " + number(box[1] + part.y * sy) + " " +
                      number(part.w * sx) + " " + number(part.h * sy);
    if (hasViewBox)
      tag.insert(viewBoxAt, cut);
    else
      tag += " viewBox=\"" + cut + "\"";
  }
  tag += " width=\"" + std::to_string(part.w) + "\" height=\"" + std::to_string(part.h) +
         "\" preserveAspectRatio=\"none\"";
  tag += selfClosing ? "/>" : ">";
  std::string out(doc.substr(0, begin));
  out += tag;
  out += doc.substr(end + 1);
  return out;
}

// The part equals the full size, so an existing viewBox is copied without being parsed, and an
// empty result can only mean that no complete root tag was found.
std::string fitSvg(std::string_view doc, int width, int height) {
  return fitSvgPart(doc, width, height, {0, 0, width, height});
}

}  // namespace tobira::frontend
