// Rewrites the root <svg> element's size attributes; the rest of the document is untouched.
#include "sdl/svg_fit.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace tobira::sdl {
namespace {

struct Attribute {
  std::string_view name, value;
  char quote = '"';
};

// ` name="value"`, in the attribute's own quotes.
void appendAttribute(std::string& out, const Attribute& a, std::string_view value) {
  out += ' ';
  out += a.name;
  out += '=';
  out += a.quote;
  out += value;
  out += a.quote;
}

bool isSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Where the tag that starts before `from` ends: its '>' outside quotes, or npos.
std::size_t tagEnd(std::string_view doc, std::size_t from) {
  char quote = 0;
  for (std::size_t i = from; i < doc.size(); ++i) {
    const char c = doc[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string_view::npos;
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
  *begin = at;
  *end = tagEnd(doc, at + 4);  // at the '>'
  return *end != std::string_view::npos;
}

// `complete` tells whether every attribute could be read (an unquoted value stops the reading).
std::vector<Attribute> attributes(std::string_view tag, bool* complete = nullptr) {
  std::vector<Attribute> out;
  if (complete) *complete = true;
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
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) {
      if (complete) *complete = false;
      break;
    }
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

// A plain number, nothing before or after it.
bool plainNumber(std::string_view v, double* out) {
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), *out);
  return !v.empty() && ec == std::errc() && end == v.data() + v.size() && std::isfinite(*out);
}

// A number in user units, strictly: any unit but px, or anything after it, makes it unknown.
bool userNumber(std::string_view v, double* out) {
  while (!v.empty() && isSpace(v.front())) v.remove_prefix(1);
  while (!v.empty() && isSpace(v.back())) v.remove_suffix(1);
  if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
  return plainNumber(v, out);
}

// Numbers one after another, apart by spaces, commas or nothing before a sign or point.
struct NumberList {
  std::string_view s;
  std::size_t i = 0;

  void skip() {
    while (i < s.size() && (isSpace(s[i]) || s[i] == ',')) ++i;
  }
  bool next(double* v) {
    skip();
    if (i < s.size() && s[i] == '+') ++i;
    auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), *v);
    if (ec != std::errc() || !std::isfinite(*v)) return false;
    i = static_cast<std::size_t>(end - s.data());
    return true;
  }
  bool done() {
    skip();
    return i >= s.size();
  }
};

struct Bounds {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void add(double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  bool any() const { return x0 <= x1; }
};

// Every point a path's data names, control points included (a curve lies within them). False
// for arcs and anything not understood.
bool pathBounds(std::string_view d, Bounds* b) {
  NumberList in{d};
  double cx = 0, cy = 0, startX = 0, startY = 0;
  char cmd = 0;
  while (!in.done()) {
    char c = d[in.i];
    if (std::isalpha(static_cast<unsigned char>(c))) {
      cmd = c;
      ++in.i;
      if (c == 'Z' || c == 'z') {
        cx = startX;
        cy = startY;
        continue;
      }
    } else if (cmd == 0 || cmd == 'Z' || cmd == 'z') {
      return false;
    }
    const bool rel = std::islower(static_cast<unsigned char>(cmd)) != 0;
    const char op = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
    const int n = op == 'M' || op == 'L' || op == 'T' ? 2
                  : op == 'H' || op == 'V'            ? 1
                  : op == 'C'                         ? 6
                  : op == 'S' || op == 'Q'            ? 4
                                                      : 0;
    if (n == 0) return false;
    double v[6];
    for (int k = 0; k < n; ++k)
      if (!in.next(&v[k])) return false;
    if (op == 'H') {
      cx = rel ? cx + v[0] : v[0];
      b->add(cx, cy);
    } else if (op == 'V') {
      cy = rel ? cy + v[0] : v[0];
      b->add(cx, cy);
    } else {
      double x = cx, y = cy;
      for (int k = 0; k < n; k += 2) {
        x = rel ? cx + v[k] : v[k];
        y = rel ? cy + v[k + 1] : v[k + 1];
        b->add(x, y);
      }
      cx = x;
      cy = y;
    }
    if (op == 'M') {
      startX = cx;
      startY = cy;
      cmd = rel ? 'l' : 'L';  // further pairs draw lines
    }
  }
  return b->any();
}

// Where a band or part lies in the document's user units, and how big a pixel is there.
struct Region {
  double x0, y0, x1, y1;
  double pxX, pxY;  // pixels per user unit across and down
};

// A plain shape's geometry and stroke, as its attributes give them.
struct Shape {
  std::string_view name;
  double x = 0, y = 0, w = 0, h = 0, cx = 0, cy = 0, rad = -1, rx = -1, ry = -1, x1 = 0, y1 = 0, x2 = 0,
         y2 = 0;
  double strokeWidth = 1, miterLimit = 4;
  bool stroked = false, miter = true, square = false, hasW = false, hasH = false;
  std::string_view d, points;

  // Where a numeric attribute goes; null for any other.
  double* numberField(std::string_view n) {
    return n == "x"                   ? &x
           : n == "y"                 ? &y
           : n == "width"             ? &w
           : n == "height"            ? &h
           : n == "cx"                ? &cx
           : n == "cy"                ? &cy
           : n == "r"                 ? &rad
           : n == "rx"                ? &rx
           : n == "ry"                ? &ry
           : n == "x1"                ? &x1
           : n == "y1"                ? &y1
           : n == "x2"                ? &x2
           : n == "y2"                ? &y2
           : n == "stroke-width"      ? &strokeWidth
           : n == "stroke-miterlimit" ? &miterLimit
                                      : nullptr;
  }
};

// Reads a shape's start tag (without "<" and "/>"). False when an attribute is not known here
// or cannot be read: a transform, a style or a class may reach further than the geometry says.
bool readShape(std::string_view tag, Shape* s) {
  std::size_t nameEnd = 0;
  while (nameEnd < tag.size() && !isSpace(tag[nameEnd])) ++nameEnd;
  s->name = tag.substr(0, nameEnd);
  bool complete;
  const std::vector<Attribute> all = attributes(tag.substr(nameEnd), &complete);
  if (!complete) return false;
  for (const Attribute& a : all) {
    const std::string_view n = a.name;
    if (double* number = s->numberField(n)) {
      if (!userNumber(a.value, number)) return false;
      s->hasW |= n == "width";
      s->hasH |= n == "height";
    } else if (n == "d") {
      s->d = a.value;
    } else if (n == "points") {
      s->points = a.value;
    } else if (n == "stroke") {
      s->stroked = a.value != "none";
    } else if (n == "stroke-linejoin") {
      s->miter = a.value == "miter";
    } else if (n == "stroke-linecap") {
      s->square = a.value == "square";
    } else if (n != "id" && n != "fill" && n != "fill-opacity" && n != "fill-rule" && n != "opacity" &&
               n != "stroke-opacity" && n != "stroke-dasharray" && n != "stroke-dashoffset") {
      return false;
    }
  }
  return true;
}

// The box a shape's geometry lies in, strokes aside. False for a shape not judged here.
bool shapeBounds(const Shape& s, Bounds* b) {
  if (s.name == "rect") {
    if (!s.hasW || !s.hasH) return false;
    b->add(s.x, s.y);
    b->add(s.x + s.w, s.y + s.h);
  } else if (s.name == "circle") {
    if (s.rad < 0) return false;
    b->add(s.cx - s.rad, s.cy - s.rad);
    b->add(s.cx + s.rad, s.cy + s.rad);
  } else if (s.name == "ellipse") {
    if (s.rx < 0 || s.ry < 0) return false;
    b->add(s.cx - s.rx, s.cy - s.ry);
    b->add(s.cx + s.rx, s.cy + s.ry);
  } else if (s.name == "line") {
    b->add(s.x1, s.y1);
    b->add(s.x2, s.y2);
  } else if (s.name == "path") {
    return pathBounds(s.d, b);
  } else if (s.name == "polygon" || s.name == "polyline") {
    NumberList in{s.points};
    double px, py;
    while (!in.done()) {
      if (!in.next(&px) || !in.next(&py)) return false;
      b->add(px, py);
    }
    return b->any();
  } else {
    return false;
  }
  return true;
}

// Whether a shape's start tag (without "<" and "/>") surely draws nothing in the region. Only
// plain shapes are judged: anything else stays.
bool drawsOutside(std::string_view tag, const Region& r) {
  Shape s;
  Bounds b;
  if (!readShape(tag, &s) || !shapeBounds(s, &b)) return false;
  // A stroke reaches half its width out, a miter join up to its limit times that; the
  // rasterizer scales it by the mean of the two scales. Two pixels more for smoothing.
  double reach = 0;
  if (s.stroked)
    reach = std::abs(s.strokeWidth) / 2 * std::max(s.miter ? s.miterLimit : 1.0, s.square ? 1.5 : 1.0);
  const double reachPx = reach * (r.pxX + r.pxY) / 2 + 2;
  const double mx = reachPx / r.pxX, my = reachPx / r.pxY;
  return b.x1 + mx < r.x0 || b.x0 - mx > r.x1 || b.y1 + my < r.y0 || b.y0 - my > r.y1;
}

// The root element's content without the plain shapes among its children that draw nothing in
// the region; what cannot be read is kept as it stands.
std::string withoutShapesOutside(std::string_view body, const Region& r) {
  std::string out;
  out.reserve(body.size());
  std::size_t i = 0;
  int depth = 0;
  auto skipTo = [&](std::size_t from, std::string_view close) {
    std::size_t e = body.find(close, from);
    return e == std::string_view::npos ? e : e + close.size();
  };
  while (i < body.size()) {
    const std::size_t lt = body.find('<', i);
    if (lt == std::string_view::npos) break;
    std::size_t next;
    bool drop = false;
    if (body.compare(lt, 4, "<!--") == 0) {
      next = skipTo(lt + 4, "-->");
    } else if (body.compare(lt, 9, "<![CDATA[") == 0) {
      next = skipTo(lt + 9, "]]>");
    } else if (body.compare(lt, 2, "<?") == 0) {
      next = skipTo(lt + 2, "?>");
    } else {
      next = tagEnd(body, lt + 1);
      if (next == std::string_view::npos) return std::string(body);
      ++next;
      const std::string_view tag = body.substr(lt + 1, next - lt - 2);
      if (!tag.empty() && tag.front() == '/') {
        if (--depth < 0) break;  // the root's end: the rest stays as it is
      } else if (!tag.empty() && tag.back() == '/') {
        drop = depth == 0 && drawsOutside(tag.substr(0, tag.size() - 1), r);
      } else if (!tag.empty() && tag.front() != '!') {
        ++depth;
      }
    }
    if (next == std::string_view::npos) return std::string(body);
    if (drop) {
      out += body.substr(i, lt - i);
    } else {
      out += body.substr(i, next - i);
    }
    i = next;
  }
  out += body.substr(i);
  return out;
}

// The body with each gradient's fractions of its shape's box written as percentages, which mean
// the same: the rasterizer reads a bare "0.5" there as half a user unit, so a glow drawn as
// cx="0.5" r="0.5" came out as nothing. Gradients in user units, or taking their units from
// another gradient, stay as they are.
std::string gradientFractionsAsPercentages(std::string_view body) {
  std::string out;
  std::size_t i = 0;
  for (;;) {
    std::size_t at = std::string_view::npos;
    std::size_t nameLength = 0;
    for (std::string_view name : {std::string_view("<radialGradient"), std::string_view("<linearGradient")}) {
      const std::size_t found = body.find(name, i);
      if (found < at) {
        at = found;
        nameLength = name.size();
      }
    }
    if (at == std::string_view::npos) break;
    const std::size_t close = tagEnd(body, at + nameLength);
    if (close == std::string_view::npos) break;
    std::string_view inner = body.substr(at + nameLength, close - at - nameLength);
    const bool selfClosing = !inner.empty() && inner.back() == '/';
    if (selfClosing) inner.remove_suffix(1);
    bool complete;
    const std::vector<Attribute> all = attributes(inner, &complete);
    bool fractions = complete;
    for (const Attribute& a : all)
      if ((a.name == "gradientUnits" && a.value != "objectBoundingBox") || a.name == "href" ||
          a.name == "xlink:href")
        fractions = false;
    out += body.substr(i, at - i);
    if (!fractions) {
      out += body.substr(at, close + 1 - at);
    } else {
      out += body.substr(at, nameLength);
      for (const Attribute& a : all) {
        double v;
        const bool fraction =
            (a.name == "cx" || a.name == "cy" || a.name == "r" || a.name == "fx" || a.name == "fy" ||
             a.name == "x1" || a.name == "y1" || a.name == "x2" || a.name == "y2") &&
            plainNumber(a.value, &v);
        char percent[48];
        if (fraction) std::snprintf(percent, sizeof percent, "%.6g%%", v * 100);
        appendAttribute(out, a, fraction ? std::string_view(percent) : a.value);
      }
      out += selfClosing ? "/>" : ">";
    }
    i = close + 1;
  }
  out += body.substr(i);
  return out;
}

// Whether shapes may be judged by their own attributes alone: nothing on the root or in a style
// sheet can give them a stroke or move them.
bool plainRoot(std::string_view doc, const std::vector<Attribute>& rootAttributes) {
  for (const Attribute& a : rootAttributes)
    if (a.name != "width" && a.name != "height" && a.name != "viewBox" && a.name != "preserveAspectRatio" &&
        a.name != "version" && a.name != "id" && a.name != "xmlns" && a.name.substr(0, 6) != "xmlns:")
      return false;
  return doc.find("<style") == std::string_view::npos;
}

}  // namespace

bool svgIsOneColour(std::string_view doc) {
  std::size_t begin, end;
  if (!findRoot(doc, &begin, &end)) return false;
  std::string_view inner = doc.substr(begin + 4, end - begin - 4);
  if (!inner.empty() && inner.back() == '/') return false;
  bool complete;
  const std::vector<Attribute> root = attributes(inner, &complete);
  if (!complete || !plainRoot(doc, root)) return false;
  double box[4] = {0, 0, 0, 0};
  bool hasViewBox = false;
  for (const Attribute& a : root) {
    if (a.name == "viewBox") {
      if (!parseViewBox(a.value, box)) return false;
      hasViewBox = true;
    } else if (a.name == "width" && !hasViewBox) {
      box[2] = length(a.value);
    } else if (a.name == "height" && !hasViewBox) {
      box[3] = length(a.value);
    } else if (a.name == "preserveAspectRatio") {
      return false;
    }
  }
  if (!(box[2] > 0 && box[3] > 0)) return false;
  // The body is one <rect .../> and nothing else.
  std::string_view body = doc.substr(end + 1);
  const std::size_t close = body.rfind("</svg>");
  if (close == std::string_view::npos) return false;
  body = body.substr(0, close);
  while (!body.empty() && isSpace(body.front())) body.remove_prefix(1);
  while (!body.empty() && isSpace(body.back())) body.remove_suffix(1);
  if (body.size() < 8 || body.substr(0, 6) != "<rect " || body.substr(body.size() - 2) != "/>" ||
      body.find('<', 1) != std::string_view::npos || body.find("url(") != std::string_view::npos)
    return false;
  Shape r;
  if (!readShape(body.substr(1, body.size() - 3), &r) || r.name != "rect" || !r.hasW || !r.hasH ||
      r.stroked || r.rx >= 0 || r.ry >= 0)
    return false;
  return r.x <= box[0] && r.y <= box[1] && r.x + r.w >= box[0] + box[2] && r.y + r.h >= box[1] + box[3];
}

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
  if (selfClosing) inner.remove_suffix(1);
  double oldW = 0, oldH = 0;
  std::string_view viewBox;
  bool hasViewBox = false;
  std::size_t viewBoxAt = 0;
  std::string tag = "<svg";
  bool rootComplete;
  const std::vector<Attribute> rootAttributes = attributes(inner, &rootComplete);
  std::optional<Region> region;
  for (const Attribute& a : rootAttributes) {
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
      viewBoxAt = tag.size();
      tag += a.quote;
    } else {
      if (a.name == "viewBox") hasViewBox = true;
      appendAttribute(tag, a, a.value);
    }
  }
  if (whole) {
    if (!hasViewBox && oldW > 0 && oldH > 0)
      tag += " viewBox=\"0 0 " + std::to_string(oldW) + " " + std::to_string(oldH) + "\"";
  } else {
    double box[4] = {0, 0, oldW, oldH};
    if (hasViewBox && !parseViewBox(viewBox, box)) return fail("the <svg> element's viewBox cannot be read");
    if (!hasViewBox && !(oldW > 0 && oldH > 0))
      return fail("a part of an <svg> without a viewBox or a width and height");
    const double sx = box[2] / fullWidth, sy = box[3] / fullHeight;
    std::string cut = number(box[0] + part.x * sx) + " " + number(box[1] + part.y * sy) + " " +
                      number(part.w * sx) + " " + number(part.h * sy);
    if (hasViewBox)
      tag.insert(viewBoxAt, cut);
    else
      tag += " viewBox=\"" + cut + "\"";
    if (!selfClosing && rootComplete && plainRoot(doc, rootAttributes))
      region = Region{box[0] + part.x * sx,
                      box[1] + part.y * sy,
                      box[0] + (part.x + part.w) * sx,
                      box[1] + (part.y + part.h) * sy,
                      1 / sx,
                      1 / sy};
  }
  tag += " width=\"" + std::to_string(part.w) + "\" height=\"" + std::to_string(part.h) +
         "\" preserveAspectRatio=\"none\"";
  tag += selfClosing ? "/>" : ">";
  std::string out(doc.substr(0, begin));
  out += tag;
  // A part parses and draws only what shows in it: the rasterizer visits every row of the
  // picture for every shape, wherever the shape lies.
  const std::string body =
      region ? withoutShapesOutside(doc.substr(end + 1), *region) : std::string(doc.substr(end + 1));
  out += gradientFractionsAsPercentages(body);
  return out;
}

std::string fitSvg(std::string_view doc, int width, int height) {
  return fitSvgPart(doc, width, height, {0, 0, width, height});
}

}  // namespace tobira::sdl
