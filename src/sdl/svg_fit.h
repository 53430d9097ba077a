// Makes an SVG document fill a given pixel size exactly, as an image stretches its picture, in
// words the rasterizer reads as a browser does.
#pragma once
#include <string>
#include <string_view>

namespace tobira::sdl {

// The document with its root element sized `width` x `height` and told not to keep its aspect
// ratio (a viewBox is added from the old size when there is none), and its gradients' fractions
// of their shapes' boxes written as percentages, which the rasterizer reads right. Empty when no
// <svg> root element is found.
std::string fitSvg(std::string_view document, int width, int height);

// A region of pixels of a picture drawn at a full size.
struct SvgPart {
  int x = 0, y = 0, w = 0, h = 0;
};

// The document drawn only where `part` lies when the whole is stretched to fullWidth x
// fullHeight: its root element sized part.w x part.h with the viewBox cut to that region. The
// whole picture gives what fitSvg gives. Empty with `error` set when no <svg> root element is
// found, or when a part is asked of a document whose extent is unknown (no viewBox and no
// width and height) or whose viewBox cannot be read.
std::string fitSvgPart(std::string_view document, int fullWidth, int fullHeight, SvgPart part,
                       std::string* error = nullptr);

// True when the document is one plain filled rectangle over the whole of its view (a fade's
// frame, a wall): drawn at any size, every pixel is the same colour.
bool svgIsOneColour(std::string_view document);

}  // namespace tobira::sdl
