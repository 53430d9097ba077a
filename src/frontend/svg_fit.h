// Makes an SVG document fill a given pixel size exactly, as an image stretches its picture.
#pragma once
#include <string>
#include <string_view>

namespace tobira::frontend {

// The document with its root element sized `width` x `height` and told not to keep its aspect
// ratio (a viewBox is added from the old size when there is none). Empty when no <svg> root
// element is found.
std::string fitSvg(std::string_view document, int width, int height);

}  // namespace tobira::frontend
