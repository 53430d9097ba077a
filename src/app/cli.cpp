// The `tobira` command line.
#include "app/cli.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

#include "app/script_runner.h"
#include "app/text_out.h"
#include "host/scene_loader.h"
#include "title/title_manager.h"

#ifdef TOBIRA_HAVE_FRONTEND
#include "frontend/frontend.h"
#endif

namespace tobira {

namespace {

// Exit status for bad usage, an unusable file, a front end that is not built in and a screenshot
// that could not be drawn. It stays apart from 1, which callers read as a failed run.
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: tobira play [--save PATH] [--scene NAME] [--content DIR]\n"
    "       tobira script [--save PATH] [--content DIR] FILE...\n"
    "       tobira validate [--scene NAME] [CONTENT_DIR]\n"
    "       tobira screenshot --script FILE --out PNG [--overlay] [--save PATH] [--content DIR]\n"
    "       tobira --help\n";

// Thrown by the option parser and the subcommands; runCommand prints its text followed by the
// usage text. It and BadFile are siblings, so neither catch clause there can take the other's
// errors.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file named on the command line that cannot be used: one line, no usage text.
class BadFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Options of one subcommand: flags that take a value, switches, and plain arguments.
struct Parsed {
  // Keyed by the option name with its dashes, such as "--save". An empty value can be stored here;
  // value() refuses it when it is read.
  std::map<std::string, std::string> values;
  // Holds a switch only if it was given, so callers test for presence.
  std::map<std::string, bool> switches;
  std::vector<std::string> plain;
};

// Expects args[0] to be the subcommand, which is skipped here and named in the error for an
// unknown option. Both lists hold names with their dashes. Order among plain arguments is kept,
// and options may stand between them.
Parsed parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                    const std::vector<std::string>& switches) {
  Parsed p;
  bool onlyPlain = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty argument and a lone "-" count as plain; testing for empty first keeps a[0] from
    // reading past the text.
    if (onlyPlain || a.empty() || a[0] != '-' || a == "-") {
      p.plain.push_back(a);
      continue;
    }
    // The "--" itself is dropped: `script -- --odd` leaves the one plain argument "--odd".
    if (a == "--") {
      onlyPlain = true;
      continue;
    }
    std::string name = a, value;
    bool inlineValue = false;
    // Splits at the first '=' only, so "--save=a=b" gives the name "--save" and the value "a=b". A
    // single-dash word is not split.
    if (auto eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
        // Takes the next word whatever it looks like: `--save --scene` stores "--scene" as the
        // value. Advancing i keeps that word from being parsed again.
        value = args[++i];
      }
      // Only valued options refuse repetition, since a second value would replace the first;
      // repeating a switch changes nothing.
      if (p.values.count(name)) throw UsageError("option " + name + " given twice");
      p.values[name] = value;
    } else if (std::find(switches.begin(), switches.end(), name) != switches.end() && !inlineValue) {
      p.switches[name] = true;
    } else {
      // Also reached by a switch with an inline value, such as "--overlay=1".
      throw UsageError("unknown option " + a + " for tobira " + args[0]);
    }
  }
  return p;
}

// Returns nothing when the option was not given, so callers can fall back with value_or. An empty
// value is an error instead, so "--save=" is not mistaken for no --save.
std::optional<std::string> value(const Parsed& p, const std::string& name) {
  auto it = p.values.find(name);
  if (it == p.values.end()) return std::nullopt;
  if (it->second.empty()) throw UsageError("option " + name + " needs a value");
  return it->second;
}

#ifndef TOBIRA_HAVE_FRONTEND
int noFrontEnd(std::ostream& err, const std::string& command) {
  err << "tobira " << command << ": the front end is not built into this program (SDL2 missing)\n";
  return kUsage;
}
#endif

// The scene `tobira play` starts with, unless --scene says otherwise.
constexpr const char* kFirstScene = "TitleScene";

// What the game expects of its content beyond the component tables: the scenes its code loads
// and the fields holding the addresses it opens.
ContentRules gameContentRules(const std::string& firstScene) {
  ContentRules rules;
  rules.firstScene = firstScene;
  // MoveManager keeps kFirstScene even when --scene names another starting scene; only firstScene
  // follows the option.
  rules.loadsScene = {{"TitleManager", game::TitleManager::kGameScene}, {"MoveManager", kFirstScene}};
  rules.addressFields = {"TitleManager.privacyAddress", "MoveManager.storePageAddress"};
  return rules;
}

// --save names a file the run reads and writes: refuse one it cannot use before anything runs.
void checkSavePath(const Parsed& p, const std::string& command) {
  auto save = value(p, "--save");
  if (!save) return;
  if (std::string problem = savePathProblem(*save); !problem.empty())
    throw BadFile("tobira " + command + ": --save " + problem);
}

int cmdScript(const std::vector<std::string>& args, const CommandDefaults& d, std::ostream& out,
              std::ostream&) {
  Parsed p = parseOptions(args, {"--save", "--content"}, {});
  if (p.plain.empty()) throw UsageError("tobira script needs at least one script FILE");
  checkSavePath(p, "script");
  ScriptOptions o;
  o.contentDir = value(p, "--content").value_or(d.contentDir);
  o.savePath = value(p, "--save").value_or("");
  return runScripts(p.plain, o, out);
}

int cmdValidate(const std::vector<std::string>& args, const CommandDefaults& d, std::ostream& out,
                std::ostream&) {
  Parsed p = parseOptions(args, {"--scene"}, {});
  if (p.plain.size() > 1) throw UsageError("tobira validate takes one CONTENT_DIR at most");
  std::string dir = p.plain.empty() ? d.contentDir : p.plain[0];
  auto problems = validateContent(dir, gameContentRules(value(p, "--scene").value_or(kFirstScene)));
  for (const auto& line : problems) out << line << "\n";
  return problems.empty() ? 0 : 2;
}

int cmdPlay(const std::vector<std::string>& args, const CommandDefaults& d, std::ostream&,
            std::ostream& err) {
  Parsed p = parseOptions(args, {"--save", "--scene", "--content"}, {});
  if (!p.plain.empty()) throw UsageError("tobira play takes no argument " + p.plain[0]);
#ifdef TOBIRA_HAVE_FRONTEND
  frontend::PlayOptions o;
  o.savePath = value(p, "--save").value_or("");
  // Without --scene, the default already in PlayOptions stays.
  o.scene = value(p, "--scene").value_or(o.scene);
  o.contentDir = value(p, "--content").value_or(d.contentDir);
  (void)err;
  return frontend::play(o);
#else
  (void)d;
  return noFrontEnd(err, "play");
#endif
}

int cmdScreenshot(const std::vector<std::string>& args, const CommandDefaults& d, std::ostream& out,
                  std::ostream& err) {
  Parsed p = parseOptions(args, {"--script", "--out", "--save", "--content"}, {"--overlay"});
  if (!p.plain.empty()) throw UsageError("tobira screenshot takes no argument " + p.plain[0]);
  auto script = value(p, "--script");
  auto png = value(p, "--out");
  // Checked ahead of the build switch below, so bad usage gets the same answer with or without the
  // front end.
  if (!script || !png) throw UsageError("tobira screenshot needs --script FILE and --out PNG");
  checkSavePath(p, "screenshot");
#ifdef TOBIRA_HAVE_FRONTEND
  ScriptOptions o;
  o.contentDir = value(p, "--content").value_or(d.contentDir);
  o.savePath = value(p, "--save").value_or("");
  bool overlay = p.switches.count("--overlay") > 0;
  bool drawn = false;
  std::string error;
  // The callback draws from the host it is handed. If it is never called, drawn stays false and
  // error stays empty, which the message below reads as a script that launched no scene.
  int status = runScript(*script, o, out, [&](Host& host) {
    drawn = frontend::renderToPng(host, *png, overlay, &error);
    // Fills in a reason so that a failed drawing is not reported as a missing scene.
    if (!drawn && error.empty()) error = "drawing failed";
  });
  // A script error wins over the missing picture, so no second message is added.
  if (status == kScriptError) return status;
  // No picture means failure even if the script itself succeeded. Once drawn, the script's own
  // status is returned, so failed expectations still show.
  if (!drawn) {
    err << "tobira screenshot: "
        << (error.empty() ? *script + " launches no scene, so there is nothing to draw" : error) << "\n";
    return kUsage;
  }
  return status;
#else
  (void)d, (void)out;
  return noFrontEnd(err, "screenshot");
#endif
}

}  // namespace

// Picks the subcommand by args[0] and passes the whole list on. Exceptions other than the two
// caught below reach the caller.
int runCommand(const std::vector<std::string>& args, const CommandDefaults& defaults, std::ostream& rawOut,
               std::ostream& rawErr) {
  // Messages repeat content, scripts and arguments: only printable text leaves the command.
  PrintableLines outLines(rawOut), errLines(rawErr);
  // Declared after the buffers they write through, so they are destroyed first.
  std::ostream out(&outLines), err(&errLines);
  using Command =
      int (*)(const std::vector<std::string>&, const CommandDefaults&, std::ostream&, std::ostream&);
  static const std::map<std::string, Command> commands = {
      {"play", cmdPlay},
      {"script", cmdScript},
      {"validate", cmdValidate},
      {"screenshot", cmdScreenshot},
  };
  // Usage shown for a missing command is an error on err; the same text asked for with --help goes
  // to out with status 0.
  if (args.empty()) {
    err << kUsageText;
    return kUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    out << kUsageText;
    return 0;
  }
  auto it = commands.find(args[0]);
  if (it == commands.end()) {
    // A leading dash selects the wording: "--foo" is an unknown option, "foo" an unknown command.
    err << "tobira: unknown " << (args[0].rfind('-', 0) == 0 ? "option " : "command ") << args[0] << "\n"
        << kUsageText;
    return kUsage;
  }
  try {
    return it->second(args, defaults, out, err);
  } catch (const UsageError& e) {
    err << "tobira: " << e.what() << "\n" << kUsageText;
    return kUsage;
  } catch (const BadFile& e) {
    err << e.what() << "\n";
    return kUsage;
  }
}

}  // namespace tobira
