// Hit margins and the phone checks: a margin declared wrong is refused at load, the hit test takes
// taps in the margin but not past a mask, and validate names spots under a thumb's size, margins
// reaching into another spot and labels under the text sizes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/error.h"
#include "host/host.h"
#include "host/scene_loader.h"

namespace tobira {
namespace {

namespace fs = std::filesystem;

// A scene of the given objects beside one Counter to bind buttons to.
std::string sceneOf(const std::string& objects) {
  return R"({"objects": [{"name": "Controller", "components": [{"type": "Counter"}]})" +
         (objects.empty() ? "" : ", " + objects) + "]}";
}

std::string button(const std::string& name, int x, int y, int w, int h, const std::string& extra = "") {
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(], "size": [)" + std::to_string(w) + ", " + std::to_string(h) +
         R"(], "button": ["Counter.Bump"])" + extra + "}";
}

std::string loadError(const std::string& text) {
  HostOptions options;
  options.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/tests/fixtures/content";
  Host host(std::move(options));
  try {
    loadSceneText(host, "scenes/Probe.json", text);
  } catch (const ContentError& e) {
    EXPECT_TRUE(host.roots().empty());
    return e.what();
  }
  return "";
}

TEST(HitMargin, DeclaredWrongIsRefusedNamingFileObjectAndField) {
  struct Case {
    std::string object;
    std::string says;
  };
  const Case cases[] = {
      {button("Close", 0, 0, 60, 60, R"(, "hitMargin": 11)"),
       "expected an array of 2 numbers, got the integer 11"},
      {button("Close", 0, 0, 60, 60, R"(, "hitMargin": [11, 11, 11])"), "expected an array of 2 numbers"},
      {button("Close", 0, 0, 60, 60, R"(, "hitMargin": ["wide", 11])"),
       "field hitMargin[0]: expected a number"},
      {button("Close", 0, 0, 60, 60, R"(, "hitMargin": [-1, 11])"), "a hit margin is never negative"},
      {button("Close", 0, 0, 60, 60, R"(, "hitMargin": [1e39, 11])"), "field hitMargin[0]: the number"},
      {button("Close", 0, 0, 60, 60, R"(, "hitMargin": [11, 5000])"), "reaches past the whole canvas"},
      {R"({"name": "Close", "size": [60, 60], "hitMargin": [11, 11]})", "the object has no button"},
      {button("Close", 0, 0, 60, 60, R"(, "backKey": "yes")"), "field backKey: expected true or false"},
      {R"({"name": "Close", "size": [60, 60], "backKey": true})", "no button for the back key to tap"},
      {R"({"name": "Close", "text": {"value": "Hi", "size": 0}})",
       "field text.size: a text size is positive"},
      {R"({"name": "Close", "text": {"value": "Hi", "size": "big"}})", "field text.size: expected a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    const std::string message = loadError(sceneOf(c.object));
    EXPECT_EQ(message.rfind("scenes/Probe.json: object Close: field ", 0), 0u) << message;
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
  EXPECT_EQ(loadError(sceneOf(button("Close", 0, 0, 60, 60, R"(, "hitMargin": [11, 0])"))), "");
}

TEST(HitMargin, TheHitTestTakesTapsInTheMarginButNotPastAMask) {
  HostOptions options;
  options.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/tests/fixtures/content";
  Host host(std::move(options));
  loadSceneText(
      host, "scenes/Probe.json",
      sceneOf(button("Close", 0, 0, 60, 60, R"(, "hitMargin": [11, 11])") + ", " +
              R"({"name": "Window", "position": [300, 0], "size": [100, 100], "mask": true, "children": [)" +
              button("Edge", 20, 0, 60, 60, R"(, "hitMargin": [11, 11])") + "]}"));
  SceneObject close = host.findAny("Close");
  // A tap 6 units past the drawn box still closes; the drawn-box test alone misses it.
  EXPECT_EQ(host.hitTest({36, 0}), close);
  EXPECT_EQ(host.hitTest({-36, 36}), close);
  EXPECT_FALSE(host.hitTest({42, 0}));
  EXPECT_FALSE(host.hitTestDrawn({36, 0}));
  const Rect hit = host.hitRect(close);
  EXPECT_FLOAT_EQ(hit.right - hit.left, 82);
  // Edge's margin reaches past the window's right side (350); the mask cuts it off there.
  SceneObject edge = host.findAny("Edge");
  EXPECT_EQ(host.hitTest({345, 0}), edge);
  EXPECT_FALSE(host.hitTest({355, 0}));
}

class PhoneChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tobira-phone-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> validate(const std::string& scene) {
    std::ofstream(dir_ / "scenes" / "Probe.json") << scene;
    ContentRules rules;
    rules.phone = PhoneRules{390, 844};
    return validateContent(dir_.string(), rules);
  }

  static std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }

  fs::path dir_;
};

TEST_F(PhoneChecks, SoundContentPasses) {
  const auto lines = validate(sceneOf(
      button("Big", -200, 0, 200, 100) + ", " +
      button("Close", 200, 0, 60, 60, R"(, "hitMargin": [11, 11])") +
      R"(, {"name": "Word", "position": [0, 300], "size": [300, 40], "text": {"value": "Settings", "size": 26}})" +
      R"(, {"name": "Line", "position": [0, 400], "size": [600, 40], "text": {"value": "", "size": 30}})"));
  EXPECT_TRUE(lines.empty()) << joined(lines);
}

TEST_F(PhoneChecks, NamesSmallSpotsReachingMarginsAndSmallLabels) {
  const auto lines = validate(sceneOf(
      // 60 units is 32.5 CSS px on a 390 px wide phone.
      button("Small", -300, 500, 60, 60) + ", " +
      // Margins of two neighbours meet between them.
      button("Left", -35, 0, 60, 60, R"(, "hitMargin": [11, 11])") + ", " +
      button("Right", 35, 0, 60, 60, R"(, "hitMargin": [11, 11])") + ", " +
      // A margin reaching out of a spot drawn on a bigger one takes that one's taps.
      button("Desk", 0, -300, 300, 200) + ", " +
      button("Glass", 0, -300, 80, 80, R"(, "hitMargin": [1, 1])") + ", " +
      // A label of one word needs 14 px, a line a player reads (several words, or filled by the
      // code) 16 px.
      R"({"name": "Word", "position": [0, 300], "size": [300, 40], "text": {"value": "Reset", "size": 24}},)" +
      R"({"name": "Line", "position": [0, 400], "size": [600, 40], "text": {"value": "Hints used", "size": 28}},)" +
      R"({"name": "Filled", "position": [0, 450], "size": [600, 40], "text": {"value": "", "size": 20}},)" +
      // A hidden panel's own spot is judged as the panel shows.
      R"({"name": "Panel", "active": false, "position": [0, 200], "size": [200, 100], "children": [)" +
      button("Panel_Close", 0, 0, 70, 70) + "]}"));
  const std::string all = joined(lines);
  for (const char* says : {
           "scenes/Probe.json: object Small: field size: the tappable spot is 60 × 60 units (32.5 × 32.5 CSS "
           "px",
           "a thumb needs 44 px (81.2 units) each way",
           "object Right: field hitMargin: its hit area overlaps that of Left",
           "object Glass: field hitMargin: its hit area overlaps that of Desk",
           "object Word: field text.size: 24 is 13 CSS px",
           "a label needs 14 px",
           "object Line: field text.size: 28 is 15.2 CSS px",
           "object Filled: field text.size: 20 is 10.8 CSS px",
           "a line a player reads needs 16 px",
           "object Panel_Close: field size: the tappable spot is 70 × 70 units",
       })
    EXPECT_NE(all.find(says), std::string::npos) << says << "\n" << all;
  EXPECT_EQ(lines.size(), 7u) << all;
}

TEST_F(PhoneChecks, AMarginUnderAPanelDrawnAboveIsNoOverlap) {
  // The close button's margin reaches over the view's button only where the panel covers it.
  const auto lines = validate(sceneOf(
      button("View", 0, 230, 400, 100) + R"(, {"name": "Panel", "position": [0, 0], "size": [500, 500],)" +
      R"( "image": {"picture": null, "blocksTaps": true}, "children": [)" +
      button("Close", 200, 200, 60, 60, R"(, "hitMargin": [11, 11])") + "]}"));
  EXPECT_TRUE(lines.empty()) << joined(lines);
}

}  // namespace
}  // namespace tobira
