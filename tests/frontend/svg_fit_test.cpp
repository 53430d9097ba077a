// Fitting an SVG document's root element to a pixel size.
#include "frontend/svg_fit.h"

#include <gtest/gtest.h>

namespace tobira::frontend {
namespace {

// Runs SVG texts through fitSvg and fitSvgPart and compares the complete output string, so
// attribute order, quoting and number format count too. Both tests are tables walked by a loop,
// and a failure prints the name of its row. An empty expected string stands for a document that is
// refused.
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
  // The old size and aspect attributes are dropped and the new ones follow those that are kept,
  // whatever their former place. The > inside the quoted data-x must not end the root tag.
  for (const Case& c : cases) EXPECT_EQ(fitSvg(c.in, 40, 20), c.out) << c.what;
}

// A part keeps the scale of the whole: its viewBox is the region of the old one it shows.
TEST(SvgFitTest, APartCutsTheViewBox) {
  struct Case {
    const char* what;
    const char* in;
    SvgPart part;
    const char* out;  // empty: refused
  };
  // In the first row 200 pixels span 100 units and 160 span 80, half a unit per pixel: x is 10 +
  // 50 / 2 = 35, y is 20 + 40 / 2 = 40, and the extent is 50 by 30.
  const Case cases[] = {
      {"viewBox apart by commas, off the origin", R"(<svg viewBox="10,20, 100 80" width="5"><g/></svg>)",
       {50, 40, 100, 60},
       R"(<svg viewBox="35.000000 40.000000 50.000000 30.000000" width="100" height="60" preserveAspectRatio="none"><g/></svg>)"},
      {"no viewBox: the old size", R"(<svg width="100" height="50"/>)", {0, 80, 200, 80},
       R"(<svg viewBox="0.000000 25.000000 100.000000 25.000000" width="200" height="80" preserveAspectRatio="none"/>)"},
      {"the whole as fitSvg makes it", R"(<svg viewBox="0 0 1 1"/>)", {0, 0, 200, 160},
       R"(<svg viewBox="0 0 1 1" width="200" height="160" preserveAspectRatio="none"/>)"},
      {"no extent to cut", R"(<svg><rect/></svg>)", {0, 0, 10, 10}, ""},
      {"an empty viewBox", R"(<svg viewBox="0 0 0 10"/>)", {0, 0, 10, 10}, ""},
      {"a viewBox of words", R"(<svg viewBox="a b c d"/>)", {0, 0, 10, 10}, ""},
      {"a viewBox too short", R"(<svg viewBox="0 0 10"/>)", {0, 0, 10, 10}, ""},
  };
  for (const Case& c : cases) {
    // Made anew for each row, so a message from a refused row cannot count for the next.
    std::string error;
    EXPECT_EQ(fitSvgPart(c.in, 200, 160, c.part, &error), c.out) << c.what;
    // A non-empty expected string requires no message, and a refusal requires one.
    EXPECT_EQ(error.empty(), *c.out != 0) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace tobira::frontend
