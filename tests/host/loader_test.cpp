// Scene files: every broken case reports its file, object and field and builds nothing; the fixture
// scene builds with its fields, references and bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fixtures/counter.h"
#include "host/error.h"
#include "host/host.h"
#include "host/scene_loader.h"

namespace tobira {
namespace {

using fixtures::Counter;

// Checks scene loading from two sides: loadSceneFile must throw on bad content and leave the host
// empty, and validateContent must return the same text for the same folder. Tests that load make a
// fresh host over a fixture folder, pass a bare scene name, and then look at the host's roots,
// components and object data. The broken folders are driven by one table, while the good scene is
// compared value by value with what its file should give.
std::string fixturePath(const std::string& sub) {
  return std::string(TOBIRA_SOURCE_DIR) + "/tests/fixtures/" + sub;
}

std::unique_ptr<Host> makeHost(const std::string& contentDir) {
  HostOptions options;
  options.contentDir = contentDir;
  return std::make_unique<Host>(std::move(options));
}

struct BrokenCase {
  const char* dir;
  // Also the number of lines in the loader's message, since the two texts are compared whole.
  std::size_t problems;  // lines the validator reports
  // Each piece must occur somewhere in the message, in any order. One problem may need two pieces,
  // as in ambiguous_binding, where the text between them is left unchecked.
  std::vector<std::string> mustContain;
};

// A new row needs a folder of that name under broken/ whose scene is called Broken, because the
// test loads that name for each row. The last row expects four problems from one load, so the
// loader has to go on after the first bad field and collect the rest.
const BrokenCase kBroken[] = {
    {"malformed", 1, {"scenes/Broken.json: line 3, column 20: syntax error"}},
    {"unknown_component",
     1,
     {"object Controller: field components[0].type: unknown component type \"Countr\""}},
    {"unknown_field", 1, {"object Controller: field Counter.cuont: Counter has no field \"cuont\""}},
    {"private_field", 1, {"object Controller: field Counter.ticks: a private field"}},
    {"wrong_kind", 1, {"object Controller: field Counter.count: expected an integer, got the text \"five\""}},
    {"short_array", 1, {"object Controller: field Counter.marks: has 1 entry; the code uses at least 2"}},
    {"missing_asset", 1, {"object Door: field image.picture: missing asset pictures/absent.svg"}},
    {"duplicate_name", 1, {"object Twin: field name: duplicate object name (also at objects[0])"}},
    {"unknown_handler",
     1,
     {"object Press: field button[0]: \"Counter.Bumpp\": Counter has no handler \"Bumpp\""}},
    {"dangling_reference", 1, {"object Controller: field Counter.marks[1]: no object named \"Ghost\""}},
    {"unknown_key", 1, {"object Lamp: field colour: unknown key"}},
    {"ambiguous_binding", 1, {"object Press: field button[0]: \"Counter.Bump\": ambiguous", "(Left, Right)"}},
    {"absent_type",
     1,
     {"object Press: field button[0]: \"Counter.Bump\": no Counter component in this scene"}},
    {"duplicate_key", 1, {"key \"fields\" given twice"}},
    {"slash_name", 1, {"field name: expected a non-empty text without \"/\", got the text \"Room/Lamp\""}},
    {"several",
     4,
     {"object Press: field button[0]", "object Controller: field Counter.stepDelay: expected a number",
      "object Lamp: field image.picture: expected a picture path", "object Other: field Counter.count"}},
};

TEST(SceneLoader, BrokenFilesReportWhereAndBuildNothing) {
  for (const auto& c : kBroken) {
    SCOPED_TRACE(c.dir);
    const std::string dir = fixturePath(std::string("broken/") + c.dir);
    auto host = makeHost(dir);
    std::string message;
    try {
      // Without a throw, message stays empty and the checks after the try block fail too. An
      // exception of another type is not caught here and fails the test.
      loadSceneFile(*host, "Broken");
      ADD_FAILURE() << "loaded without error";
    } catch (const ContentError& e) {
      message = e.what();
    }
    for (const auto& part : c.mustContain) EXPECT_NE(message.find(part), std::string::npos) << message;
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with the file's path.
    EXPECT_EQ(message.rfind("scenes/Broken.json: ", 0), 0u) << message;
    EXPECT_TRUE(host->roots().empty());
    EXPECT_TRUE(host->components().empty());

    std::vector<std::string> lines = validateContent(dir);
    EXPECT_EQ(lines.size(), c.problems) << message;
    // The validator reports what the loader does, one line each, in the order of the file.
    std::string joined;
    // The separator is left out before the first line, so the four lines of "several" are joined
    // by three newlines with none at the end.
    for (const auto& l : lines) joined += (joined.empty() ? "" : "\n") + l;
    EXPECT_EQ(joined, message);
  }
}

// Here the file passes the field checks and the failure comes out as FatalError, not ContentError,
// so objects made up to that point have to be removed again.
TEST(SceneLoader, FailingCreateTakesTheHalfBuiltSceneDown) {
  const std::string dir = fixturePath("broken/create_fails");
  auto host = makeHost(dir);
  // Read before the load, because a scene file sets the canvas size as well; a failed load has to
  // leave the old value in place.
  const Vec2 canvas = host->canvasSize();
  EXPECT_THROW(loadSceneFile(*host, "Broken"), FatalError);
  EXPECT_TRUE(host->roots().empty());
  EXPECT_TRUE(host->components().empty());
  EXPECT_FALSE(host->findAny("Controller"));
  EXPECT_EQ(host->canvasSize(), canvas);

  std::vector<std::string> lines = validateContent(dir);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("scenes/Broken.json: "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("Counter.chainLength is negative"), std::string::npos) << lines[0];
}

// A name with a slash, an extension or nothing in it is refused for its form. Fixture does exist
// in this folder, so the refusal of "Fixture.json" is about the spelling and not about a file that
// cannot be found.
TEST(SceneLoader, SceneNamesArePlainNamesNeverPaths) {
  auto host = makeHost(fixturePath("content"));
  for (const char* name :
       {"../content/scenes/Fixture", "scenes/Fixture", "Fixture.json", "", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    try {
      loadSceneFile(*host, name);
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("is not a plain name"), std::string::npos) << e.what();
    }
  }
  // A well-formed name without a file gets a different message, which shows the path that was
  // tried.
  try {
    loadSceneFile(*host, "NoSuchScene");
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("scenes/NoSuchScene.json: no such scene file"), std::string::npos);
  }
  EXPECT_TRUE(host->roots().empty());
}

TEST(SceneLoader, FixtureSceneBuildsFieldsReferencesAndBindings) {
  auto host = makeHost(fixturePath("content"));
  loadSceneFile(*host, "Fixture");

  EXPECT_EQ(host->canvasSize(), (Vec2{720, 1280}));
  EXPECT_EQ(host->background(), (Color{0.1f, 0.2f, 0.3f, 1}));
  SceneObject controller = host->findAny("Controller"), panel = host->findAny("Panel");
  SceneObject markA = host->findAny("MarkA"), markB = host->findAny("MarkB");
  SceneObject bump = host->findAny("BumpButton"), flip = host->findAny("FlipButton");
  // Stops the test here if an object was not built, since the lines below use these handles and
  // the data behind them without further checks.
  ASSERT_TRUE(controller && panel && markA && markB && bump && flip);

  // Object properties and the tree.
  EXPECT_EQ(markA.parent(), panel);
  EXPECT_EQ(markA.localPosition(), (Vec3{-150, 0, 1}));
  EXPECT_FALSE(markB.activeSelf());
  const ObjectData* b = host->data(markB);
  EXPECT_EQ(b->pivot, (Vec2{0, 1}));
  EXPECT_EQ(b->scale, 2);
  EXPECT_TRUE(b->image.blocksTaps);
  EXPECT_EQ(b->image.color.a, 0.5f);
  EXPECT_EQ(markB.picture().path(), "pictures/mark.svg");
  const ObjectData* p = host->data(panel);
  EXPECT_TRUE(p->mask && p->hasImage);
  EXPECT_TRUE(p->image.picture.none());
  EXPECT_EQ(host->data(bump)->text.value, "Bump");
  EXPECT_EQ(host->data(bump)->text.size, 40);
  EXPECT_EQ(host->data(host->findAny("Music"))->music.path(), "sounds/loop.wav");

  // Every field kind, the arrays replacing the constructor's, object references as handles.
  Counter* c = controller.component<Counter>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->count, 5);
  EXPECT_EQ(c->createdWith, 5);  // create() ran after the fields were set
  // Private to the component, so a scene file cannot set it (see the private_field case) and it
  // keeps its starting value.
  EXPECT_EQ(c->ticks, 0);
  EXPECT_FLOAT_EQ(c->stepDelay, 0.1f);
  EXPECT_EQ(c->chainLength, 3);
  EXPECT_FALSE(c->enabled);
  EXPECT_EQ(c->label, "fixture");
  EXPECT_EQ(c->target, bump);
  ASSERT_EQ(c->marks.size(), 2u);
  EXPECT_EQ(c->marks[0], markA);
  EXPECT_EQ(c->marks[1], markB);
  // Equal handles show that the field and a lookup by path lead to the same asset.
  EXPECT_EQ(c->face, host->assets().findPicture("pictures/face.svg"));
  EXPECT_EQ(c->click.path(), "sounds/click.wav");
  EXPECT_EQ(c->steps.items(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(c->weights.items(), (std::vector<float>{0.5f, 1.5f}));
  EXPECT_EQ(c->words.items(), (std::vector<std::string>{"one", "two words"}));
  ASSERT_EQ(c->faces.size(), 3u);
  EXPECT_EQ(c->faces[0], c->face);  // one asset, one handle
  // An empty entry keeps its place in the array, so the picture after it stays at index 2.
  EXPECT_TRUE(c->faces[1].none());
  EXPECT_EQ(c->faces[2], markB.picture());
  ASSERT_EQ(c->clips.size(), 1u);
  EXPECT_EQ(c->clips[0], c->click);

  // Bindings, in order, reaching the one Counter.
  const auto& bindings = host->data(flip)->button.bindings;
  ASSERT_EQ(bindings.size(), 2u);
  // The label keeps the text as the file gives it. This one names the object as well; the second
  // gives only the type, which works because the scene has a single Counter, whereas two would
  // make it ambiguous.
  EXPECT_EQ(bindings[0].label, "Controller/Counter.Flip");
  EXPECT_EQ(bindings[0].handler->name, "Flip");
  EXPECT_EQ(bindings[0].target.get(), c);
  EXPECT_EQ(bindings[1].label, "Counter.Bump");
  // No frame has run, so press must act at once. Afterwards count is 6, up from the loaded 5,
  // MarkA is inactive and the click has been played once.
  host->press(flip);
  EXPECT_TRUE(markA.activeSelf() == false);
  EXPECT_EQ(c->count, 6);
  EXPECT_EQ(host->playCount(c->click), 1u);
}

TEST(SceneLoader, ValidatorPassesSoundContentAndNamesAMissingFolder) {
  std::vector<std::string> lines = validateContent(fixturePath("content"));
  std::string joined;
  // Joined only so that a failure prints the problems found.
  for (const auto& l : lines) joined += l + "\n";
  EXPECT_TRUE(lines.empty()) << joined;

  // A folder that is not there comes back as one reported line, not as an exception.
  lines = validateContent(fixturePath("no_such_folder"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no_such_folder: no scenes folder"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace tobira
