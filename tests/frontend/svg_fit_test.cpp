// Fitting an SVG document's root element to a pixel size.
#include "frontend/svg_fit.h"

#include <gtest/gtest.h>

namespace tobira::frontend {
namespace {

TEST(SvgFitTest, RootIsSizedAndStretchedWithTheRestUntouched) {
  struct Case {
    const char* what;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"size and viewBox", R"(<svg width="256" height="256" viewBox="0 0 256 256"><rect/></svg>)",
       R"(<svg viewBox="0 0 256 256" width="40" height="20" preserveAspectRatio="none"><rect/></svg>)"},
      {"no viewBox: the old size becomes one", R"(<svg width="100px" height="50"><g/></svg>)",
       R"(<svg viewBox="0 0 100.000000 50.000000" width="40" height="20" preserveAspectRatio="none"><g/></svg>)"},
      {"an aspect rule is replaced", R"(<svg viewBox="0 0 1 1" preserveAspectRatio="xMidYMid meet"/>)",
       R"(<svg viewBox="0 0 1 1" width="40" height="20" preserveAspectRatio="none"/>)"},
      {"prolog, comment and quotes kept",
       "<?xml version=\"1.0\"?><!-- <svgish> --><svg\n  xmlns='http://www.w3.org/2000/svg' data-x='a>b' "
       "viewBox=\"0 0 2 2\">x</svg>",
       "<?xml version=\"1.0\"?><!-- <svgish> --><svg xmlns='http://www.w3.org/2000/svg' data-x='a>b' "
       "viewBox=\"0 0 2 2\" width=\"40\" height=\"20\" preserveAspectRatio=\"none\">x</svg>"},
      {"no root element", "<html></html>", ""},
      {"an unclosed root", "<svg width=\"1", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fitSvg(c.in, 40, 20), c.out) << c.what;
}

}  // namespace
}  // namespace tobira::frontend
