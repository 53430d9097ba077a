// Damaged scene files fed to `tobira validate` and `tobira script`: the process always ends by
// itself, names the file, prints only UTF-8 text with content escaped and cut, and says what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/error.h"
#include "tobira_process.h"

namespace tobira::testing {
namespace {

namespace fs = std::filesystem;

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// One Counter on the object Controller with the given fields.
std::string counterScene(const std::string& fields, const std::string& name = "\"Controller\"") {
  return R"({"objects": [{"name": )" + name + R"(, "components": [{"type": "Counter", "fields": )" + fields +
         "}]}]}";
}

// An object chain `levels` deep through children.
std::string nestedObjects(std::size_t levels) {
  return R"({"objects": [)" + repeat(R"({"name": "L", "children": [)", levels - 1) + R"({"name": "Leaf"})" +
         repeat("]}", levels - 1) + "]}";
}

struct Damage {
  const char* name;
  std::string scene;              // scenes/Broken.json
  std::vector<std::string> says;  // each is in validate's output
  bool loads = false;             // the scene itself is sound: the fault is one only validate sees
  const char* dropped = nullptr;  // the shipped content instead, without this scene file
};

// Nesting that used to run the stack out: arrays, objects in a field value, children.
std::vector<Damage> nestingDamages() {
  return {
      {"deep arrays",
       R"({"objects": )" + repeat("[", 10000) + repeat("]", 10000) + "}",
       {"scenes/Broken.json: line 1, column 112: nested deeper than 100 levels"}},
      {"deep field value",
       counterScene(R"({"count": )" + repeat(R"({"a": )", 100000) + "1" + repeat("}", 100000) + "}"),
       {"nested deeper than 100 levels"}},
      {"deep children", nestedObjects(12000), {"nested deeper than 100 levels"}},
      {"children beyond the object bound",
       nestedObjects(40),
       {"object L: field children: objects nest deeper than 32 levels"}},
  };
}

// Numbers beyond a double, reported at their object and field.
std::vector<Damage> numberDamages() {
  return {
      {"float beyond a double",
       counterScene(R"({"stepDelay": 1e400})"),
       {"object Controller: field Counter.stepDelay: the number is beyond a double"}},
      {"negative int beyond a double",
       counterScene(R"({"count": -1e400})"),
       {"object Controller: field Counter.count: expected an integer, got a number beyond a double"}},
      {"400 digits in an array",
       counterScene(R"({"weights": [1, )" + repeat("9", 400) + R"(], "label": "after"})"),
       {"object Controller: field Counter.weights[1]: the number is beyond a double"}},
  };
}

// A key given twice names its object and component.
std::vector<Damage> repeatedKeyDamages() {
  return {
      {"key twice in fields",
       counterScene(R"({"count": 1, "label": "a", "count": 2})"),
       {"object Controller: field Counter.count: key \"count\" given twice in one JSON object"}},
      {"key twice in an object",
       R"({"objects": [{"name": "Lamp", "size": [1, 1], "size": [2, 2]}]})",
       {"object Lamp: key \"size\" given twice"}},
      {"key twice in an image",
       R"({"objects": [{"name": "Lamp", "image": {"color": [1,1,1,1], "color": []}}]})",
       {"object Lamp: field image: key \"color\" given twice"}},
  };
}

// Control characters and bytes that are not UTF-8, escaped; long values cut.
std::vector<Damage> textDamages() {
  const std::string megabyte(1 << 20, 'x');
  return {
      {"newline in a name",
       R"({"objects": [{"name": "Two\nLines", "colour": 1}]})",
       {"object Two\\nLines: field colour: unknown key"}},
      {"control characters in a value",
       counterScene(R"({"count": "a\u0001b\u007f\u0085c\td"})"),
       {"got the text \"a\\x01b\\x7f\\u0085c\\td\""}},
      {"escape sequence in a value",
       counterScene(R"({"count": "\u001b[2J"})"),
       {"got the text \"\\x1b[2J\""}},
      {"byte not UTF-8 in a name",
       "{\"objects\": [{\"name\": \"Bad\xff\xfe\"}]}",
       {"ill-formed UTF-8 byte; last read: '\"Bad\\xff'"}},
      {"bytes not UTF-8 outside strings",
       "{\"objects\": [\xc3\x28]}",
       {"scenes/Broken.json: line 1, column"}},
      {"megabyte name",
       R"({"objects": [{"name": ")" + megabyte + R"(", "colour": 1}]})",
       {"object " + std::string(80, 'x') + "\xE2\x80\xA6: field colour: unknown key"}},
      {"megabyte text in an int field",
       counterScene(R"({"count": ")" + megabyte + R"("})"),
       {"got the text \"" + std::string(80, 'x') + "\xE2\x80\xA6\""}},
      {"megabyte key",
       counterScene(R"({")" + megabyte + R"(": 1})"),
       {"Counter has no field \"" + std::string(80, 'x') + "\xE2\x80\xA6\""}},
      {"megabyte bad token", R"({"objects": [")" + megabyte + "\xff" + R"("]})", {"last read: '\"xxxx"}},
      {"megabyte bad key", R"({")" + megabyte + "\xff" + R"(": 1})", {"last read: '\"xxxx"}},
      // A bad token that itself holds what the parser's own tail looks like.
      {"bad token holding the parser's words",
       R"({"objects": [")" + std::string("'; expected ") + megabyte + "\n" + R"("]})",
       {"last read: '\"'; expected xxxx"}},
      {"megabyte asset path",
       counterScene(R"({"face": "pictures/)" + megabyte + R"(.svg"})"),
       {"object Controller: field Counter.face: "}},
  };
}

// Addresses the opener would refuse, and scenes the game loads that are not there.
std::vector<Damage> gameRuleDamages() {
  return {
      {"file address, and the scene it loads missing",
       R"({"objects": [{"name": "Title", "components": [{"type": "TitleManager", "fields": )"
       R"({"privacyAddress": "file:///etc/passwd"}}]}]})",
       {"scenes/Broken.json: object Title: field TitleManager.privacyAddress: \"file:///etc/passwd\" is not "
        "a "
        "web address",
        "scenes/GameScene.json: missing; TitleManager in scenes/Broken.json loads it"},
       true},
      {"no address",
       R"({"objects": [{"name": "Ending", "components": [{"type": "TitleManager"}]}]})",
       {"object Ending: field TitleManager.privacyAddress: no address given"},
       true},
      {"first scene missing",
       "",
       {"scenes/TitleScene.json: missing; the game starts with it"},
       false,
       "TitleScene"},
      {"game scene missing",
       "",
       {"scenes/GameScene.json: missing; TitleManager in scenes/TitleScene.json loads it"},
       false,
       "GameScene"},
  };
}

std::vector<Damage> damages() {
  std::vector<Damage> all;
  for (auto part : {nestingDamages, numberDamages, repeatedKeyDamages, textDamages, gameRuleDamages})
    for (Damage& d : part()) all.push_back(std::move(d));
  return all;
}

// Every line of the output names a scene file, is printable text and is of a sane length.
void expectClean(const std::string& output) {
  EXPECT_TRUE(isPrintableText(output)) << output.substr(0, 400);
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" passed, ") != std::string::npos) continue;  // a script's closing line
    EXPECT_EQ(line.rfind("scenes/", 0), 0u) << line.substr(0, 400);
    EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
  }
}

TEST(DamagedScenes, ValidateAndScriptNameTheFileAndPrintCleanText) {
  const std::string source = TOBIRA_SOURCE_DIR;
  for (const Damage& d : damages()) {
    SCOPED_TRACE(d.name);
    TempDir dir;
    const std::string content = dir.file("content");
    const std::string from = source + (d.dropped ? "/content" : "/tests/fixtures/content");
    fs::create_directories(content + "/scenes");
    for (const char* sub : {"pictures", "sounds", "ads"})
      if (fs::exists(from + "/" + sub)) fs::create_directory_symlink(from + "/" + sub, content + "/" + sub);
    if (d.dropped) {
      for (const auto& e : fs::directory_iterator(from + "/scenes"))
        if (e.path().stem() != d.dropped)
          fs::copy_file(e.path(), fs::path(content) / "scenes" / e.path().filename());
    } else {
      writeFile(dir, "content/scenes/Broken.json", d.scene);
    }

    Result v =
        runTobira(dir, std::string("validate ") + (d.dropped ? "" : "--scene Broken ") + "'" + content + "'");
    EXPECT_EQ(v.signal, 0);
    EXPECT_EQ(v.status, 2) << v.out.substr(0, 400) << v.err.substr(0, 2000);
    EXPECT_EQ(v.err, "");
    expectClean(v.out);
    for (const auto& part : d.says) EXPECT_NE(v.out.find(part), std::string::npos) << v.out.substr(0, 400);
    if (d.dropped) continue;

    const std::string script = writeFile(dir, "launch.tscript", "launch Broken\n");
    Result s = runTobira(dir, "script --content '" + content + "' '" + script + "'");
    EXPECT_EQ(s.signal, 0);
    if (d.loads) {
      // Only validate knows what the game will do with the scene; it loads.
      EXPECT_EQ(s.status, 0) << s.out << s.err;
      continue;
    }
    EXPECT_EQ(s.status, 2) << s.out.substr(0, 400) << s.err.substr(0, 2000);
    EXPECT_NE(s.out.find(script + ":1: error: scenes/Broken.json: "), std::string::npos)
        << s.out.substr(0, 400);
    // The script's error lines carry its own name first, then the scene's.
    expectClean(s.out.substr(s.out.find('\n') + 1));
    EXPECT_TRUE(isPrintableText(s.out));
  }
}

}  // namespace
}  // namespace tobira::testing
