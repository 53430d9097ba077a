// The `tobira` command line.
#include "app/cli.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/explore.h"
#include "app/release_check.h"
#include "app/script_runner.h"
#include "app/text_out.h"
#include "game/content_rules.h"
#include "host/scene_loader.h"

#ifdef TOBIRA_HAVE_SDL
#include "sdl/sdl.h"
#endif

namespace tobira {

namespace {

// Turns an argument list into one run of a subcommand and its exit status. runCommand wraps both
// output streams, answers help and version requests itself, and otherwise looks the first word up
// in kCommands and calls that row's function. Such a function sorts its arguments with
// parseOptions, reads them back through value(), and throws UsageError or BadFile for what it
// refuses before the real work starts. runCommand turns either exception into text on the error
// stream and the status kUsage, so bad usage and unusable files end alike.
constexpr int kUsage = 2;

#ifdef TOBIRA_VERSION
// TOBIRA_VERSION has to expand to a string literal, since it initialises a constexpr pointer to
// text.
constexpr const char* kTobiraVersion = TOBIRA_VERSION;
#else
constexpr const char* kTobiraVersion = "unknown";
#endif

// The message goes without a program name: runCommand writes "tobira: " before it and the
// command's usage lines after it. A BadFile message is printed as it is, so its throwers put
// "tobira COMMAND: " in themselves.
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
  // Keyed by the option with its dashes, as in "--save". An empty string can be stored here;
  // value() refuses it when the option is read.
  std::map<std::string, std::string> values;
  // Holds true for each switch given and no entry for the others, so commands test it with
  // count().
  std::map<std::string, bool> switches;
  std::vector<std::string> plain;
};

// args[0] is the command's name, so reading starts at 1 and the name serves only the
// unknown-option message. The names in valued and switches carry their dashes. With "--save"
// valued, {"script", "--save=a.db", "--", "-x"} gives values["--save"] = "a.db" and plain =
// {"-x"}.
Parsed parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                    const std::vector<std::string>& switches) {
  Parsed p;
  bool onlyPlain = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The emptiness test has to come before a[0] is compared. A lone "-" is a plain argument, and
    // after "--" everything is, even a second "--".
    if (onlyPlain || a.empty() || a[0] != '-' || a == "-") {
      p.plain.push_back(a);
      continue;
    }
    if (a == "--") {
      onlyPlain = true;
      continue;
    }
    std::string name = a, value;
    bool inlineValue = false;
    // Only names with two dashes are split, and at the first '=': "--out=a=b" gives the value
    // "a=b", while "-x=1" stays whole.
    if (auto eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) throw UsageError("option " + name + " needs a value");
        // The next word is taken whatever it looks like, so "--save --content" makes "--content"
        // the save path. Advancing i keeps the loop from reading that word again as an option.
        value = args[++i];
      }
      // A repeat is refused even when both values are equal, so no rule about which one wins is
      // needed. Switches may be repeated.
      if (p.values.count(name)) throw UsageError("option " + name + " given twice");
      p.values[name] = value;
    } else if (std::find(switches.begin(), switches.end(), name) != switches.end() && !inlineValue) {
      // A switch written with a value, such as "--release=1", does not get here; it is reported as
      // an unknown option.
      p.switches[name] = true;
    } else {
      throw UsageError("unknown option " + a + " for tobira " + args[0]);
    }
  }
  return p;
}

// Gives nullopt when the option is absent, which lets callers add their default with value_or. An
// empty value, from "--save=" or an empty next word, is a usage error and never reaches that
// default.
std::optional<std::string> value(const Parsed& p, const std::string& name) {
  auto it = p.values.find(name);
  if (it == p.values.end()) return std::nullopt;
  if (it->second.empty()) throw UsageError("option " + name + " needs a value");
  return it->second;
}

#ifndef TOBIRA_HAVE_SDL
int noFrontEnd(std::ostream& err, const std::string& command) {
  err << "tobira " << command << ": the front end is not built into this program (SDL2 missing)\n";
  return kUsage;
}
#endif

// --save names a file the run reads and writes: refuse one it cannot use before anything runs.
void checkSavePath(const Parsed& p, const std::string& command) {
  auto save = value(p, "--save");
  if (!save) return;
  // An empty answer from savePathProblem means the path can be used; other text becomes the end of
  // the message.
  if (std::string problem = savePathProblem(*save); !problem.empty())
    throw BadFile("tobira " + command + ": --save " + problem);
}

const char* const kScriptHelp =
    "usage: tobira script [--save PATH] [--content DIR] FILE...\n"
    "Runs scene scripts (.tscript) headless and prints each failed expectation as FILE:LINE, then\n"
    "\"N passed, N failed\" for each script.\n"
    "\n"
    "options:\n"
    "  --save PATH    read and write this save file (its settings beside it, PATH.settings); a script\n"
    "                 that stops on an error leaves both as they were. Without it every script starts\n"
    "                 from an empty save of its own.\n"
    "  --content DIR  the scenes, pictures and sounds (default: the installed game's; in a\n"
    "                 checkout content/ here, else the source tree's)\n"
    "  -h, --help     this text\n"
    "\n"
    "exit status: 0 every expectation held, 1 one did not, 2 a bad line, bad content, a file that\n"
    "cannot be read, or bad usage.\n";

// A content folder that is not there: one line on stderr and exit 2, before anything starts.
void checkContentDir(const std::string& dir, const std::string& command) {
  // With an error_code is_directory does not throw: a path that cannot be examined gives false and
  // is reported like a folder that is not there.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec))
    throw BadFile("tobira " + command + ": no content folder " + dir);
}

int cmdScript(const std::vector<std::string>& args, const CommandDefaults& d, std::ostream& out,
              std::ostream& err) {
  Parsed p = parseOptions(args, {"--save", "--content"}, {});
  if (p.plain.empty()) throw UsageError("tobira script needs at least one script FILE");
  checkSavePath(p, "script");
  ScriptOptions o;
  o.contentDir = value(p, "--content").value_or(d.contentDir);
  o.savePath = value(p, "--save").value_or("");
  o.platform = d.platform;
  // Only borrowed: the stream belongs to runCommand and outlives this call.
  o.errors = &err;
  return runScripts(p.plain, o, out);
}

const char* const kValidateHelp =
    "usage: tobira validate [--scene NAME] [--release] [CONTENT_DIR]\n"
    "Checks every scene and asset of a content folder (default: the installed game's; in a\n"
    "checkout content/ here, else the source tree's), and that each scene the game loads is\n"
    "there, and judges each scene on a 390 x 844 CSS px phone: every tappable spot at least 44 px\n"
    "each way in every view, no hit margin reaching into another spot, labels at least 14 px and\n"
    "lines a player reads at least 16 px. Prints one line per problem.\n"
    "\n"
    "options:\n"
    "  --scene NAME   the scene the game starts with (default: TitleScene)\n"
    "  --release      also refuse what a published build must not keep: an address (privacy page,\n"
    "                 store page) left at a placeholder such as *.example (set in\n"
    "                 content/tools/scenegen/release.json)\n"
    "  -h, --help     this text\n"
    "\n"
    "exit status: 0 no problem, 2 problems found or bad usage.\n";

// The problems are this command's result, so they go to the normal output and the error stream
// stays unused.
int cmdValidate(const std::vector<std::string>& args, const CommandDefaults& d, std::ostream& out,
                std::ostream&) {
  Parsed p = parseOptions(args, {"--scene"}, {"--release"});
  if (p.plain.size() > 1) throw UsageError("tobira validate takes one CONTENT_DIR at most");
  std::string dir = p.plain.empty() ? d.contentDir : p.plain[0];
  checkContentDir(dir, "validate");
  const ContentRules rules = game::contentRules(value(p, "--scene").value_or(game::kFirstScene));
  auto problems = validateContent(dir, rules);
  // Placeholder findings are added after the other problems and count the same: a single one is
  // enough for exit status 2.
  if (p.switches.count("--release")) {
    auto placeholders = placeholderAddresses(dir, rules.addressFields);
    problems.insert(problems.end(), placeholders.begin(), placeholders.end());
  }
  for (const auto& line : problems) out << line << "\n";
  return problems.empty() ? 0 : 2;
}

const char* const kPlayHelp =
    "usage: tobira play [--save PATH] [--scene NAME] [--content DIR] [--record FILE]\n"
    "Opens the game in a window.\n"
    "\n"
    "options:\n"
    "  --save PATH    the save file (default: $XDG_DATA_HOME/tobira/tobira/save.db, that is\n"
    "                 ~/.local/share/tobira/tobira/save.db); the settings are kept beside it in\n"
    "                 PATH.settings. When it cannot be written the game plays on in memory and says so.\n"
    "  --scene NAME   the scene to start with (default: TitleScene)\n"
    "  --record FILE  write the session into FILE as a scene script as it is played (the save it\n"
    "                 started from, every tap, the frames between them, the store at the end);\n"
    "                 `tobira script FILE` replays it\n"
    "  --content DIR  the scenes, pictures and sounds (default: the installed game's; in a\n"
    "                 checkout content/ here, else the source tree's)\n"
    "  -h, --help     this text\n"
    "\n"
    "keys: Escape or Backspace presses the back button, F11 toggles full screen.\n"
    "\n"
    "environment:\n"
    "  TOBIRA_LAUNCH_TIMES=1   print when each step of the launch ends, and the first frame\n"
    "  DISPLAY, WAYLAND_DISPLAY, SDL_VIDEODRIVER, SDL_AUDIODRIVER   the display and sound to use\n"
    "\n"
    "exit status: 0 the window was closed, 1 the game stopped on an error, 2 no display, bad\n"
    "content or bad usage.\n";

int cmdPlay(const std::vector<std::string>& args, const CommandDefaults& d, std::ostream&,
            std::ostream& err) {
  Parsed p = parseOptions(args, {"--save", "--scene", "--content", "--record"}, {});
  if (!p.plain.empty()) throw UsageError("tobira play takes no argument " + p.plain[0]);
  // The record is written as the session goes: a file that cannot be is refused before it starts.
  if (auto record = value(p, "--record")) {
    // Append mode tests that the file can be written without emptying one that exists; a missing
    // file is created. The probe closes at the end of this block, before the session starts.
    std::ofstream probe(*record, std::ios::app);
    if (!probe) throw BadFile("tobira play: --record " + *record + ": cannot be written");
  }
#ifdef TOBIRA_HAVE_SDL
  sdl::PlayOptions o;
  o.savePath = value(p, "--save").value_or("");
  o.scene = value(p, "--scene").value_or(game::kFirstScene);
  o.contentDir = value(p, "--content").value_or(d.contentDir);
  o.recordPath = value(p, "--record").value_or("");
  checkContentDir(o.contentDir, "play");
  (void)err;
  return sdl::play(o);
#else
  (void)d;
  return noFrontEnd(err, "play");
#endif
}

const char* const kScreenshotHelp =
    "usage: tobira screenshot --script FILE --out PNG [--overlay] [--save PATH] [--content DIR]\n"
    "Runs a scene script headless and draws its last frame at the canvas size into a PNG.\n"
    "\n"
    "options:\n"
    "  --script FILE  the scene script to run\n"
    "  --out PNG      the picture to write\n"
    "  --overlay      outline every button with its object name and first handler\n"
    "  --save PATH    read and write this save file, as `tobira script --save` does\n"
    "  --content DIR  the scenes, pictures and sounds (default: the installed game's; in a\n"
    "                 checkout content/ here, else the source tree's)\n"
    "  -h, --help     this text\n"
    "\n"
    "exit status: 0 drawn, 1 an expectation of the script did not hold, 2 a bad script, nothing to\n"
    "draw, a file that cannot be written, or bad usage.\n";

int cmdScreenshot(const std::vector<std::string>& args, const CommandDefaults& d, std::ostream& out,
                  std::ostream& err) {
  Parsed p = parseOptions(args, {"--script", "--out", "--save", "--content"}, {"--overlay"});
  if (!p.plain.empty()) throw UsageError("tobira screenshot takes no argument " + p.plain[0]);
  auto script = value(p, "--script");
  auto png = value(p, "--out");
  if (!script || !png) throw UsageError("tobira screenshot needs --script FILE and --out PNG");
  // This and the checks above stand outside the SDL condition, so a build without the front end
  // refuses bad arguments in the same way before it says that it cannot draw.
  checkSavePath(p, "screenshot");
#ifdef TOBIRA_HAVE_SDL
  ScriptOptions o;
  o.contentDir = value(p, "--content").value_or(d.contentDir);
  o.savePath = value(p, "--save").value_or("");
  o.platform = d.platform;
  o.errors = &err;
  bool overlay = p.switches.count("--overlay") > 0;
  bool drawn = false;
  std::string error;
  // The callback hands its outcome back through drawn and error, which it captures by reference.
  // Both outlive the runScript call.
  int status = runScript(*script, o, out, [&](Host& host) {
    drawn = sdl::renderToPng(host, *png, overlay, &error);
    // A failed drawing must leave some text in error, because an empty error is read below as the
    // callback never having run.
    if (!drawn && error.empty()) error = "drawing failed";
  });
  // Leaving here keeps the "nothing to draw" message from being added after a script that stopped
  // on an error.
  if (status == kScriptError) return status;
  // A missing picture outweighs the script's own status: if an expectation failed and nothing was
  // drawn, the result is 2 and not 1. When the picture was drawn, the script's status is passed
  // on.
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

// A whole number or a number of seconds within its bounds, or one line naming the option.
double boundedNumber(const Parsed& p, const std::string& name, double least, double most, bool whole,
                     double fallback) {
  auto text = value(p, name);
  // The fallback is not held to the bounds, so a caller may pass one outside them to mark an
  // absent option.
  if (!text) return fallback;
  // The number of characters stod consumed. It is compared with the whole length below, so "12abc"
  // (3 characters left over) is refused and not read as 12.
  std::size_t used = 0;
  double v = 0;
  try {
    v = std::stod(*text, &used);
  } catch (const std::exception&) {
    // stod throws on text that starts with no number and on one too large for a double. Zero then
    // fails the length test below, because value() has already refused empty text.
    used = 0;
  }
  std::ostringstream range;
  // The lower bound is written before std::fixed takes effect, so 0.001 does not shrink to 0. The
  // upper one needs it, or 50000000 would read 5e+07.
  range << least << " to " << std::fixed << std::setprecision(0) << most;
  // stod accepts "nan" and "inf". NaN compares false with both bounds, so only the isfinite test
  // stops it. With whole set, "2.5" fails because its floor is 2, while "1e3" passes as 1000.
  if (used != text->size() || !std::isfinite(v) || v < least || v > most || (whole && v != std::floor(v)))
    throw BadFile("tobira explore: " + name + " must be " +
                  (whole ? "a whole number" : "a number of seconds") + " from " + range.str() + ", got " +
                  *text);
  return v;
}

int cmdExplore(const std::vector<std::string>& args, const CommandDefaults& d, std::ostream& out,
               std::ostream& err) {
  Parsed p = parseOptions(args, {"--content", "--limit", "--seconds", "--out", "--threads"}, {});
  if (!p.plain.empty()) throw UsageError("tobira explore takes no argument " + p.plain[0]);
  // Limits not given on the command line keep the defaults this object starts with, which are
  // passed below as fallbacks.
  explore::Options o;
  o.contentDir = value(p, "--content").value_or(d.contentDir);
  // The count passes through a double on its way. Whole numbers are exact there up to 2^53, far
  // above the 50000000 the help names, so the cast loses nothing.
  o.limit = static_cast<std::size_t>(boundedNumber(p, "--limit", 1, static_cast<double>(explore::kMostStates),
                                                   true, static_cast<double>(o.limit)));
  o.seconds = boundedNumber(p, "--seconds", 0.001, explore::kMostSeconds, false, o.seconds);
  // 0 stands for "not given". It cannot be typed, since the least accepted value is 1.
  o.threads = static_cast<int>(boundedNumber(p, "--threads", 1, 1024, true, 0));
  o.outFile = value(p, "--out").value_or("");
  return explore::run(o, out, err);
}

const char* const kExploreHelp =
    "usage: tobira explore [--content DIR] [--limit N] [--seconds S] [--out FILE]\n"
    "Searches every state a player can reach from a new game, headless, and reports the dead ends\n"
    "(states from which the ending cannot be reached) as scene scripts that tap into them, the\n"
    "fewest taps to the ending, whether each lock's clue can be seen before the lock, whether every\n"
    "state has a hint goal that can be done, and whether a quit and continue from any state can\n"
    "still reach the ending.\n"
    "\n"
    "options:\n"
    "  --content DIR  the game's content (default: the installed game's; in a checkout content/\n"
    "                 here, else the source tree's); explore.json there replaces the game's rules\n"
    "  --limit N      states at most, 1 to 50000000 (default 2000000)\n"
    "  --seconds S    time at most, up to a week (default 600): half for the search, the rest\n"
    "                 for the way to the ending by the hints\n"
    "  --out FILE     the report (default: standard output); the scripts go beside it as\n"
    "                 FILE.deadend-N.tscript, FILE.ending.tscript, FILE.hints.tscript, ...\n"
    "  --threads N    workers (default: one a core)\n"
    "  -h, --help     this text\n"
    "\n"
    "exit status: 0 nothing wrong found (the report says whether the search was complete), 1 a\n"
    "dead end, a lost clue, a state without a hint goal or another failure, 2 bad input.\n";

}  // namespace

namespace {

using CommandRun = int (*)(const std::vector<std::string>&, const CommandDefaults&, std::ostream&,
                           std::ostream&);

// One command: how it is called, what `tobira --help` says of it, and its own --help. A new command
// is a function with its help text beside it and one row here.
struct CommandSpec {
  const char* name;
  // Receives the arguments with the command's name still at index 0, as parseOptions expects, and
  // returns the exit status.
  CommandRun run;
  // One line without a newline; overview() adds the newline and the column before it.
  const char* summary;
  const char* help;  // starts with its "usage:" line(s), ends with its exit statuses
};

// The order of the rows is the order in which `tobira --help` lists the commands.
const CommandSpec kCommands[] = {
    {"play", cmdPlay, "the game in a window", kPlayHelp},
    {"script", cmdScript, "run scene scripts headless", kScriptHelp},
    {"validate", cmdValidate, "check every scene and asset of a content folder", kValidateHelp},
    {"screenshot", cmdScreenshot, "draw a script's last frame into a PNG", kScreenshotHelp},
    {"explore", cmdExplore, "search every state of the game for dead ends", kExploreHelp},
};

// Matches the whole name, with no abbreviations, and gives null for an unknown one. The pointer
// leads into the static table, so it stays valid and is not to be freed.
const CommandSpec* findCommand(const std::string& name) {
  for (const CommandSpec& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

// The usage lines of a command's help: everything before its first empty line but the summary.
std::string usageOf(const CommandSpec& c) {
  std::string help = c.help, out;
  for (std::size_t at = 0; at < help.size();) {
    // Relies on a newline after each usage line: without one end would be npos, and end + 1 would
    // wrap to 0 and start the text over.
    std::size_t end = help.find('\n', at);
    std::string line = help.substr(at, end - at);
    // Continuation lines of a usage are known by six leading spaces. The summary starts at the
    // margin and ends the loop; it must end there and not just skip lines, because wrapped option
    // descriptions further down are indented as well.
    if (line.rfind("usage:", 0) != 0 && line.rfind("      ", 0) != 0) break;
    out += line + "\n";
    at = end + 1;
  }
  return out;
}

std::string overview() {
  std::string text = std::string("Tobira ") + kTobiraVersion +
                     ", an escape-the-room puzzle game, and the tools for its content.\n\n"
                     "usage: tobira COMMAND [OPTION...] [ARGUMENT...]\n"
                     "       tobira COMMAND --help\n"
                     "       tobira --help | --version\n\n"
                     "commands:\n";
  for (const CommandSpec& c : kCommands) {
    std::string name = c.name;
    // Summaries line up 12 characters after the name starts: "play" gets 8 spaces and "screenshot"
    // 2. A name of 12 or more gets one space, since the unsigned subtraction would give 0 or wrap
    // to a huge count.
    text += "  " + name + std::string(name.size() < 12 ? 12 - name.size() : 1, ' ') + c.summary + "\n";
  }
  text +=
      "\n"
      "`tobira COMMAND --help` names the command's options. Without --content a command reads the\n"
      "installed game's content (in a checkout: content/ here, else the source tree's).\n"
      "`tobira play` keeps the game in $XDG_DATA_HOME/tobira/tobira/save.db\n"
      "(~/.local/share/tobira/tobira/save.db) unless --save says otherwise, and the settings beside\n"
      "it (save.db.settings).\n"
      "\n"
      "environment: TOBIRA_LAUNCH_TIMES=1 prints the launch's timing (play).\n"
      "\n"
      "exit status: 0 success, 1 a failed expectation or a failed run, 2 bad usage or bad input.\n";
  return text;
}

// --help anywhere before a lone "--" asks for the command's help, whatever else is there.
bool asksForHelp(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--") return false;
    // Looks at words without knowing which are option values: "tobira play --save -h" prints the
    // help, although parseOptions would take "-h" as the path.
    if (args[i] == "--help" || args[i] == "-h") return true;
  }
  return false;
}

}  // namespace

// Expects the arguments without the program's name, so args[0] is the command. Only UsageError and
// BadFile are caught here; another exception from a command goes on to the caller.
int runCommand(const std::vector<std::string>& args, const CommandDefaults& defaults, std::ostream& rawOut,
               std::ostream& rawErr) {
  // Messages repeat content, scripts and arguments: only printable text leaves the command.
  PrintableLines outLines(rawOut), errLines(rawErr);
  // These streams write through the two buffers above, which are declared first so that they are
  // destroyed last.
  std::ostream out(&outLines), err(&errLines);
  if (args.empty()) {
    // Calling with nothing is bad usage, so the same text that --help prints to the output goes to
    // the error stream here, with status 2.
    err << overview();
    return kUsage;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    // Only the word "help" looks at what follows: "help play" prints the same text as "play
    // --help", while "--help play" prints the general overview.
    if (args.size() > 1 && args[0] == "help") {
      if (const CommandSpec* c = findCommand(args[1])) {
        out << c->help;
        return 0;
      }
      err << "tobira: no command " << args[1] << "; `tobira --help` lists the commands\n";
      return kUsage;
    }
    out << overview();
    return 0;
  }
  if (args[0] == "--version" || args[0] == "-V") {
    out << "tobira " << kTobiraVersion << "\n";
    return 0;
  }
  const CommandSpec* command = findCommand(args[0]);
  if (!command) {
    // rfind with position 0 tests just the first character, so "-x" is called an option. An empty
    // first argument fails the test and is called a command.
    err << "tobira: unknown " << (args[0].rfind('-', 0) == 0 ? "option " : "command ") << args[0] << "\n"
        << "usage: tobira COMMAND [OPTION...]; `tobira --help` lists the commands\n";
    return kUsage;
  }
  // Asked before the command parses anything, so a wrong option or a missing file beside --help
  // does not get in the way.
  if (asksForHelp(args)) {
    out << command->help;
    return 0;
  }
  try {
    return command->run(args, defaults, out, err);
  } catch (const UsageError& e) {
    // Only the usage lines are repeated, not the whole help, so that the message itself stays in
    // view.
    err << "tobira: " << e.what() << "\n"
        << usageOf(*command) << "`tobira " << command->name << " --help` tells more\n";
    return kUsage;
  } catch (const BadFile& e) {
    err << e.what() << "\n";
    return kUsage;
  }
}

}  // namespace tobira
