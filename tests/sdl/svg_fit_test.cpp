// Fitting an SVG document's root element to a pixel size.
#include "sdl/svg_fit.h"

#include <gtest/gtest.h>

namespace tobira::sdl {
namespace {

// The comparison is on the exact text, so it also pins the layout: attributes that stay keep their
// order, the old width, height and aspect rule go, the new three come last, and the line break
// before xmlns becomes one space.
TEST(SvgFitTest, RootIsSizedAndStretchedWithTheRestUntouched) {
  struct Case {
    const char* what;
    const char* in;
    const char* out;
  };
  // An empty out means that no complete root was found. In the prolog case, the tag-like word
  // inside the comment must not pass for the root, and the quoted a>b must not end the tag early.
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

// A gradient's fractions of its shape's box become percentages; one in user units, one that takes
// its units from another, and every other number stay as written.
TEST(SvgFitTest, GradientFractionsBecomePercentages) {
  struct Case {
    const char* what;
    const char* in;
    const char* out;
  };
  // A fraction is multiplied by 100 and written with six significant digits: 0.3333333 gives
  // 33.3333%, and +0.25 gives 25% without its sign. A value that is not wholly a number, such as
  // 1e, stays as it is. With the unclosed quote, the first value runs on to the next quote mark,
  // and the tag is left alone.
  const Case cases[] = {
      {"a radial glow", R"(<radialGradient id="g" cx="0.5" cy='0.5' r="0.5" fx="+0.25"><stop offset="0.5"/>)",
       R"(<radialGradient id="g" cx="50%" cy='50%' r="50%" fx="25%"><stop offset="0.5"/>)"},
      {"a linear one, closed at once", R"(<linearGradient x1="0" y1="0" x2="1" y2="0.3333333"/>)",
       R"(<linearGradient x1="0%" y1="0%" x2="100%" y2="33.3333%"/>)"},
      {"said to be of the box", R"(<radialGradient gradientUnits="objectBoundingBox" r="1">)",
       R"(<radialGradient gradientUnits="objectBoundingBox" r="100%">)"},
      {"percentages and units kept", R"(<radialGradient cx="50%" cy="3px" r="1e">)",
       R"(<radialGradient cx="50%" cy="3px" r="1e">)"},
      {"user units", R"(<radialGradient gradientUnits="userSpaceOnUse" cx="0.5" r="0.5">)",
       R"(<radialGradient gradientUnits="userSpaceOnUse" cx="0.5" r="0.5">)"},
      {"units from another", R"(<radialGradient href="#g" cx="0.5">)",
       R"(<radialGradient href="#g" cx="0.5">)"},
      {"an unclosed quote", R"(<radialGradient cx="0.5 r="0.5"/>)", R"(<radialGradient cx="0.5 r="0.5"/>)"},
  };
  // The root has no size of its own, so it changes the same way in each case and any other
  // difference comes from the gradient. The fragments need not be well formed, since only text is
  // compared.
  const std::string root = R"(<svg viewBox="0 0 2 2" width="40" height="20" preserveAspectRatio="none">)";
  for (const Case& c : cases)
    EXPECT_EQ(fitSvg(std::string(R"(<svg viewBox="0 0 2 2">)") + c.in + "</svg>", 40, 20),
              root + c.out + "</svg>")
        << c.what;
}

// A part keeps the scale of the whole: its viewBox is the region of the old one it shows.
TEST(SvgFitTest, APartCutsTheViewBox) {
  struct Case {
    const char* what;
    const char* in;
    // In pixels of the whole picture, which is 200 by 160 here, not in viewBox units.
    SvgPart part;
    const char* out;  // empty: refused
  };
  // In the first case 100 by 80 units fill 200 by 160 pixels, half a unit each, so the part at
  // 50,40 starts at 10 + 25 = 35 and 20 + 20 = 40 and spans 50 by 30. In the second the scales
  // differ: 100 / 200 = 0.5 across and 50 / 160 = 0.3125 down, so 80 pixels down are 25 units. A
  // part that is the whole keeps its viewBox as written, without the six decimals.
  const Case cases[] = {
      {"viewBox apart by commas, off the origin",
       R"(<svg viewBox="10,20, 100 80" width="5"><g/></svg>)",
       {50, 40, 100, 60},
       R"(<svg viewBox="35.000000 40.000000 50.000000 30.000000" width="100" height="60" preserveAspectRatio="none"><g/></svg>)"},
      {"no viewBox: the old size",
       R"(<svg width="100" height="50"/>)",
       {0, 80, 200, 80},
       R"(<svg viewBox="0.000000 25.000000 100.000000 25.000000" width="200" height="80" preserveAspectRatio="none"/>)"},
      {"the whole as fitSvg makes it",
       R"(<svg viewBox="0 0 1 1"/>)",
       {0, 0, 200, 160},
       R"(<svg viewBox="0 0 1 1" width="200" height="160" preserveAspectRatio="none"/>)"},
      {"no extent to cut", R"(<svg><rect/></svg>)", {0, 0, 10, 10}, ""},
      {"an empty viewBox", R"(<svg viewBox="0 0 0 10"/>)", {0, 0, 10, 10}, ""},
      {"a viewBox of words", R"(<svg viewBox="a b c d"/>)", {0, 0, 10, 10}, ""},
      {"a viewBox too short", R"(<svg viewBox="0 0 10"/>)", {0, 0, 10, 10}, ""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(fitSvgPart(c.in, 200, 160, c.part, &error), c.out) << c.what;
    // The right side is true when a document is expected, so a message must come with a refusal
    // and with nothing else. The string is new for each case, so no message carries over from the
    // one before.
    EXPECT_EQ(error.empty(), *c.out != 0) << c.what << ": " << error;
  }
}

// A part leaves out the plain shapes that draw nothing in it (the top half here, with two pixels
// for smoothing) and keeps whatever it cannot judge.
TEST(SvgFitTest, APartLeavesOutShapesThatDrawNothingInIt) {
  struct Case {
    const char* shape;
    // True when the shape's text must come through unchanged, false when it must be gone from the
    // result.
    bool kept;
  };
  // One unit is one pixel and the part ends at y 50, so with the smoothing margin a shape counts
  // if it reaches above 52: the circle at 80 with radius 27 stops at 53 and goes, radius 29
  // reaches 51 and stays. A stroke of 2 adds 1 at a round join, 56 - 1 = 55, but up to 4 at a
  // mitred corner under SVG's default limit, 56 - 4 = 52. Literals that contain a bracket followed
  // by a quote mark need the R"s( form, or they would end there.
  const Case cases[] = {
      {R"(<rect x="0" y="53" width="10" height="10"/>)", false},
      {R"(<rect x="0" y="51" width="10" height="10"/>)", true},
      {R"(<rect y="-20" width="10" height="10"/>)", false},
      {R"(<circle cx="50" cy="80" r="27"/>)", false},
      {R"(<circle cx="50" cy="80" r="29"/>)", true},
      {R"(<ellipse cx="50" cy="80" rx="1" ry="20"/>)", false},
      {R"(<line x1="0" y1="60" x2="100" y2="90" stroke="#000"/>)", false},
      {R"(<polygon points="0,60 100,60 50,90"/>)", false},
      {R"(<path d="M10 60l5 5h10v10c0 5 5 5 5 0s1-2 3-3q1 1 2 2t4 4z"/>)", false},
      {R"(<path d="M10 60c0 0 0 -20 5 0"/>)", true},   // a control point reaches in
      {R"(<path d="M10 60a5 5 0 0 1 10 0"/>)", true},  // arcs are not judged
      {R"(<rect x="0" y="56" width="10" height="10" stroke="#000" stroke-width="2"/>)", true},  // miter reach
      {R"(<rect x="0" y="56" width="10" height="10" stroke="#000" stroke-width="2" stroke-linejoin="round"/>)",
       false},
      {R"s(<rect x="0" y="60" width="10" height="10" transform="translate(0 -50)"/>)s", true},
      {R"(<rect x="0" y="60" width="10" height="10" style="stroke-width:90"/>)", true},
      {R"(<rect x="0" y="60%" width="10" height="10"/>)", true},
      {R"s(<rect x="0" y="60" width="10" height=10 transform="translate(0 -50)"/>)s", true},
      {R"(<g><rect x="0" y="60" width="10" height="10"/></g>)", true},
      {R"(<rect x="0" y="60" width="10" height="10"><title>t</title></rect>)", true},
  };
  // The comment in the document stays in the result, so the reader has to step over it to reach
  // the shape behind it.
  const std::string cut =
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0.000000 0.000000 100.000000 50.000000" width="100" )"
      R"(height="50" preserveAspectRatio="none"><!-- a -->)";
  for (const Case& c : cases)
    EXPECT_EQ(fitSvgPart(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><!-- a -->)" +
                             std::string(c.shape) + "</svg>",
                         100, 100, {0, 0, 100, 50}),
              cut + (c.kept ? c.shape : "") + "</svg>");
  // What the root or a style sheet gives every shape may reach anywhere.
  const std::string below = R"(<rect x="0" y="60" width="10" height="10"/>)";
  // Half of a stroke width of 90 is 45, enough to carry a rectangle at y 60 up to 15 and into the
  // part. The shape's own attributes show nothing of this, so the root and the style sheet have to
  // be looked at too.
  for (const std::string& doc : {R"(<svg viewBox="0 0 100 100" stroke-width="90">)" + below + "</svg>",
                                 R"(<svg viewBox="0 0 100 100"><style>rect{}</style>)" + below + "</svg>"})
    EXPECT_NE(fitSvgPart(doc, 100, 100, {0, 0, 100, 50}).find(below), std::string::npos) << doc;
}

}  // namespace
}  // namespace tobira::sdl

namespace tobira::sdl {
namespace {

// A yes needs proof that every pixel gets the same colour, so whatever could vary it or leave some
// of the view bare gives no.
TEST(SvgFitTest, OneColourIsOnePlainRectangleOverTheWholeView) {
  auto doc = [](const std::string& root, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + root + ">" + body + "</svg>";
  };
  // Size and viewBox agree, so a rectangle of 700 by 600 at the origin covers the view exactly.
  const std::string view = "width=\"700\" height=\"600\" viewBox=\"0 0 700 600\"";
  struct Case {
    std::string doc;
    // The second rectangle runs from -2 to 702 and -2 to 602, so reaching past the view is fine.
    // The third document has no viewBox and is measured by its width and height, and the white
    // space around its rectangle does not count as content. Opacity on the rectangle is accepted,
    // but on the root it gives no.
    bool oneColour;
  } cases[] = {
      {doc(view, "<rect width=\"700\" height=\"600\" fill=\"#FFF3D6\" fill-opacity=\"0.0769\"/>"), true},
      {doc(view, "<rect x=\"-2\" y=\"-2\" width=\"704\" height=\"604\" fill=\"#000\" opacity=\"0.5\"/>"),
       true},
      {doc("width=\"800\" height=\"1800\"", "\n  <rect width=\"800\" height=\"1800\" fill=\"#120D0A\"/>\n"),
       true},
      {doc(view, "<rect width=\"700\" height=\"599\" fill=\"#000\"/>"), false},           // a row uncovered
      {doc(view, "<rect width=\"700\" height=\"600\" rx=\"4\" fill=\"#000\"/>"), false},  // round corners
      {doc(view, "<rect width=\"700\" height=\"600\" stroke=\"#fff\"/>"), false},
      {doc(view, "<rect width=\"700\" height=\"600\" transform=\"rotate(1)\"/>"), false},
      {doc(view, "<rect width=\"700\" height=\"600\" fill=\"url(#g)\"/>"), false},
      {doc(view, "<rect width=\"700\" height=\"600\"/><circle cx=\"1\" cy=\"1\" r=\"1\"/>"), false},
      {doc(view + " opacity=\"0.5\"", "<rect width=\"700\" height=\"600\"/>"), false},
      {doc(view, "<style>rect{fill:red}</style><rect width=\"700\" height=\"600\"/>"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(svgIsOneColour(c.doc), c.oneColour) << c.doc;
}

}  // namespace
}  // namespace tobira::sdl
