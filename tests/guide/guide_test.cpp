// The guide's mechanics that scene scripts cannot reach: the hint table's checks at load, and the
// host's switch that silences one-shots without hiding them from the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "guide/conditions.h"
#include "guide/play_stats.h"
#include "host/error.h"
#include "host/host.h"
#include "host/scene_loader.h"
#include "native/platform.h"

namespace tobira::guide {
namespace {

namespace fs = std::filesystem;

// Checks the guide from the parsing of one condition up to a whole loaded scene. The condition and
// time tests call their functions directly; the others build a Host, either on files written under
// the temp directory or on the shipped content in TOBIRA_SOURCE_DIR. Temp folders carry the
// process id, so test processes running at once do not share one. Expected refusals arrive as
// exceptions or as a list of problems, and are matched by part of their text.
TEST(HintConditions, BadConditionsNameTheWord) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // Each reason is only a part of the message. In "t7open cake_In" two names stand with no
  // operator between them, and the error points at the second name's first letter, 'c'.
  const Case cases[] = {
      {"t7open & cake", "no integer field cake"},
      {"wallNo", "no integer field wallNo"},  // a text field is not a condition
      {"t7open &", "a field name expected at the end"},
      {"t7open cake_In", "'&' or '|' expected at 'c'"},
      {"| door", "a field name expected at '|'"},
  };
  for (const Case& c : cases) {
    try {
      Condition::parse(c.text);
      ADD_FAILURE() << c.text << ": parsed";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.text << ": " << e.what();
    }
  }
  // Blank text is no parse error: it gives an empty condition, which the hint table refuses for
  // availableWhen.
  EXPECT_TRUE(Condition::parse("  ").empty());
  EXPECT_FALSE(Condition::parse("!!door | haveItem22 & !t13open").empty());
}

// A scene whose hint table is broken does not load, and says where.
TEST(HintTable, BrokenTablesFailTheLoadNamingTheEntry) {
  struct Case {
    const char* fields;
    const char* message;
  };
  // In the first table nudges has one entry where every other list has two, so only its length can
  // be at fault.
  const Case cases[] = {
      {R"("goals": ["a", "b"], "nudges": ["n"], "clues": ["c", "c"], "answers": ["x", "x"],
          "doneWhen": ["door", "door"], "availableWhen": ["door", "door"])",
       "HintPanel.nudges: 1 entries, but 2 goals"},
      {R"("goals": ["a"], "nudges": ["n"], "clues": ["c"], "answers": ["x"], "doneWhen": ["door"],
          "availableWhen": ["dor"])",
       "HintPanel.availableWhen[0]: no integer field dor"},
      {R"("goals": ["a"], "nudges": ["n"], "clues": ["c"], "answers": ["x"], "doneWhen": [""],
          "availableWhen": [""])",
       "HintPanel.availableWhen[0]: empty"},
  };
  fs::path dir = fs::temp_directory_path() / ("tobira_guide_test_" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  for (const Case& c : cases) {
    {
      // The inner block closes the stream, so the whole file is written out before the host reads
      // it.
      std::ofstream f(dir / "scenes" / "Hints.json");
      f << R"({"objects": [{"name": "Hints", "components": [{"type": "HintPanel", "fields": {)" << c.fields
        << "}}]}]}";
    }
    HostOptions options;
    options.contentDir = dir.string();
    Host host(std::move(options));
    try {
      host.loadSceneNow("Hints");
      ADD_FAILURE() << "loaded: " << c.fields;
    } catch (const ContentError& e) {
      std::string what = e.what();
      // rfind from position 0 can match only at the very start, so file and object must open the
      // message, while the reason may stand anywhere in it.
      EXPECT_EQ(what.rfind("scenes/Hints.json: object Hints, ", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
    // Built from text while no scene is current (as the fuzzer does): the refusal still names the file.
    try {
      std::ifstream in(dir / "scenes" / "Hints.json");
      // The text is read from Hints.json but passed under the name Other.json, so the message must
      // take its file name from the argument.
      loadSceneText(host, "scenes/Other.json", std::string(std::istreambuf_iterator<char>(in), {}));
      ADD_FAILURE() << "loaded from text: " << c.fields;
    } catch (const ContentError& e) {
      std::string what = e.what();
      EXPECT_EQ(what.rfind("scenes/Other.json: object Hints, ", 0), 0u) << what;
    }
  }
  // An object's name is repeated escaped: the refusal stays one line naming the file.
  HostOptions options;
  options.contentDir = dir.string();
  Host host(std::move(options));
  try {
    // In the raw string \n is JSON's own escape, so the parsed name holds a real newline, which
    // the message must show as a backslash and an n.
    loadSceneText(host, "scenes/Hints.json",
                  R"({"objects": [{"name": "Hi\nnts", "components": [{"type": "HintPanel", "fields": {)" +
                      std::string(cases[0].fields) + "}}]}]}");
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("scenes/Hints.json: object Hi\\nnts, HintPanel.nudges", 0), 0u)
        << e.what();
  }
  fs::remove_all(dir);
}

// validate names the scene of a bad condition, and repeats the condition on one line, escaped
// and cut as every message repeats content.
TEST(HintTable, ABadConditionIsOneEscapedLineNamingItsScene) {
  fs::path dir = fs::temp_directory_path() / ("tobira_guide_validate_" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  {
    std::ofstream f(dir / "scenes" / "Hints.json");
    f << R"({"objects": [{"name": "Hints", "components": [{"type": "HintPanel", "fields": {)"
      << R"("goals": ["a"], "nudges": ["n"], "clues": ["c"], "answers": ["x"], "doneWhen": ["door"],)"
      << R"("availableWhen": ["door\n& dor\u0000)" << std::string(300, 'y') << R"("]}}]}]})";
  }
  std::vector<std::string> problems = validateContent(dir.string());
  ASSERT_EQ(problems.size(), 1u);
  const std::string& line = problems[0];
  EXPECT_EQ(line.rfind("scenes/Hints.json: object Hints, HintPanel.availableWhen[0]: ", 0), 0u) << line;
  EXPECT_NE(line.find("door\\n& dor\\0yyy"), std::string::npos) << line;
  EXPECT_TRUE(isPrintableText(line)) << line;
  // The y's alone are 300 characters, so a shorter line proves the condition was cut.
  EXPECT_LT(line.size(), 300u) << line;
  fs::remove_all(dir);
}

// The settings panel names the game's version, the number in CMake's project().
TEST(GuideSettings, ThePanelShowsTheVersion) {
  HostOptions options;
  options.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/content";
  Host host(std::move(options));
  host.loadSceneNow("GameScene");
  host.frame();
  const ObjectData* version = host.data(host.findAny("Settings_Version"));
  ASSERT_NE(version, nullptr);
  std::ifstream cmake(std::string(TOBIRA_SOURCE_DIR) + "/CMakeLists.txt");
  std::stringstream text;
  text << cmake.rdbuf();
  const std::string all = text.str(), marker = "project(tobira VERSION ";
  const std::size_t at = all.find(marker);
  ASSERT_NE(at, std::string::npos);
  // Takes the text from the marker's end to the next space: "project(tobira VERSION 1.2.3
  // LANGUAGES" would give "1.2.3". The version must therefore be followed by a space in
  // CMakeLists.txt.
  const std::string number =
      all.substr(at + marker.size(), all.find(' ', at + marker.size()) - at - marker.size());
  EXPECT_EQ(version->text.value, "Tobira " + number);
}

// Counts the one-shots that reach the output, which tells a sound let through from one the host
// held back.
class Recorder : public AudioOut {
 public:
  void playOneShot(Sound) override { ++heard; }
  int heard = 0;
};

TEST(EffectsSwitch, MutedOneShotsAreCountedButNotHeard) {
  fs::path dir = fs::temp_directory_path() / ("tobira_guide_mute_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sounds");
  // Without overwrite_existing, copy_file would throw on a file left by an earlier run with the
  // same process id.
  fs::copy_file(fs::path(TOBIRA_SOURCE_DIR) / "content/sounds/guide/rattle.wav", dir / "sounds/rattle.wav",
                fs::copy_options::overwrite_existing);
  HostOptions options;
  options.contentDir = dir.string();
  Host host(std::move(options));
  Recorder out;
  host.setAudioOut(&out);
  Sound clip = host.assets().sound("sounds/rattle.wav");
  host.playOneShot({}, clip);
  host.setEffectsMuted(true);
  host.playOneShot({}, clip);
  EXPECT_EQ(out.heard, 1);
  EXPECT_EQ(host.playCount(clip), 2u);
  fs::remove_all(dir);
}

// Settings live beside the save and outlast a wipe of it.
TEST(SettingsStore, BesideTheSaveAndNotWipedWithIt) {
  fs::path dir = fs::temp_directory_path() / ("tobira_guide_settings_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string save = (dir / "save.db").string();
  {
    // This host ends with the block, so the second one below reads what was stored, not what the
    // first held in memory.
    HostOptions options;
    options.savePath = save;
    options.platform = native::platform();
    Host host(std::move(options));
    host.settings().setInt("SOUND_EFFECTS", 0);
    host.store().setInt("KEY_T1OPEN", 1);
    host.frame();
    host.store().deleteAll();
    host.frame();
  }
  HostOptions options;
  options.savePath = save;
  options.platform = native::platform();
  Host host(std::move(options));
  // The fallback 1 differs from the stored 0, so a lost setting cannot pass for a kept one.
  EXPECT_EQ(host.settings().getInt("SOUND_EFFECTS", 1), 0);
  EXPECT_FALSE(host.store().has("KEY_T1OPEN"));
  EXPECT_TRUE(fs::exists(save + ".settings"));
  fs::remove_all(dir);
}

// The message strip lies over no button of the shipped game, shown or hidden, wherever it can be hit.
TEST(MessageStripLayout, CoversNoButton) {
  HostOptions options;
  options.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/content";
  Host host(std::move(options));
  host.loadSceneNow("GameScene");
  const Rect strip = host.worldRect(host.findAny("Guide_Strip"));
  // An empty strip would overlap nothing, and every button would pass.
  ASSERT_FALSE(strip.empty());
  int buttons = 0;
  // Walks the tree with a stack of its own instead of recursion. Children are pushed without
  // looking at active, which is how hidden buttons get checked too.
  std::vector<std::uint32_t> pending(host.roots().begin(), host.roots().end());
  while (!pending.empty()) {
    SceneObject o = host.handle(pending.back());
    pending.pop_back();
    const ObjectData* d = host.data(o);
    if (!d) continue;
    pending.insert(pending.end(), d->children.begin(), d->children.end());
    if (!d->hasButton) continue;
    ++buttons;
    // Only the part of a button inside its clip counts, so one scrolled or cut out of view there
    // may share the strip's place.
    Rect r = host.worldRect(o).intersect(host.clipRect(o));
    EXPECT_TRUE(r.empty() || r.intersect(strip).empty()) << d->name << " lies under the message strip";
  }
  // Guards against a walk that finds few or no buttons and so proves nothing.
  EXPECT_GT(buttons, 100);
}

// 245 s is 4 min 5 s, and 3729 s is 1 h, 2 min and 9 s. Minutes are padded to two digits only when
// hours precede them, and a negative time reads as zero.
TEST(PlayStats, TimeReadsAsMinutesOrHours) {
  EXPECT_EQ(PlayStats::formatTime(0), "0:00");
  EXPECT_EQ(PlayStats::formatTime(245), "4:05");
  EXPECT_EQ(PlayStats::formatTime(3729), "1:02:09");
  EXPECT_EQ(PlayStats::formatTime(-3), "0:00");
}

}  // namespace
}  // namespace tobira::guide
