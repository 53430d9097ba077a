// Arrays a scene file leaves out keep their constructed length, which must also cover the code's use.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/error.h"
#include "host/host.h"
#include "host/scene_loader.h"

namespace tobira::testing {
namespace {

// Checks that the loader compares an array's length with the least length bound for it, even when
// the scene does not mention the array. The component is registered so that scene files can name
// it, writeScene puts one on the object Holder, and each test loads that scene.
class ShortByDefault : public Component {
  TOBIRA_COMPONENT(ShortByDefault)

 public:
  ShortByDefault() : levels(1), names(4) {}
  Array<int> levels;         // made too short for the code on purpose
  Array<std::string> names;  // made long enough
};

void ShortByDefault::bind(Binder<ShortByDefault>& b) {
  // The last argument is the least length: levels is constructed with 1 entry against 3 and fails,
  // names with 4 against 4 and passes.
  TOBIRA_FIELD(b, ShortByDefault, levels, 3);
  TOBIRA_FIELD(b, ShortByDefault, names, 4);
}
TOBIRA_REGISTER_COMPONENT(ShortByDefault)

std::string writeScene(const std::string& fields) {
  auto dir = std::filesystem::temp_directory_path() / ("tobira-arrays-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "S.json")
      << R"({"objects": [{"name": "Holder", "components": [{"type": "ShortByDefault", "fields": )" << fields
      << "}]}]}";
  return dir.string();
}

TEST(LoaderArrays, AnArrayLeftOutMustBeMadeLongEnough) {
  HostOptions o;
  o.contentDir = writeScene("{}");
  Host host(std::move(o));
  try {
    host.loadSceneNow("S");
    FAIL() << "the scene loaded";
  } catch (const ContentError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("scenes/S.json: object Holder: field ShortByDefault.levels"), std::string::npos) << m;
    EXPECT_EQ(m.find("names"), std::string::npos) << m;
  }
  // A refused scene must leave no half-built objects behind.
  EXPECT_TRUE(host.roots().empty());
}

TEST(LoaderArrays, AnArrayGivenInFullLoads) {
  HostOptions o;
  // names is still left out and loads with its constructed 4 entries; only levels needs the
  // scene's help.
  o.contentDir = writeScene(R"({"levels": [1, 2, 3]})");
  Host host(std::move(o));
  host.loadSceneNow("S");
  EXPECT_EQ(host.findAny("Holder").component<ShortByDefault>()->levels.size(), 3u);
}

}  // namespace
}  // namespace tobira::testing
