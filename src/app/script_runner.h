// Runs scene scripts (.tscript) against the headless host; shared by `tobira script` and screenshot.
#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "host/platform.h"

namespace tobira {

class AssetLibrary;
class Host;

struct ScriptOptions {
  std::string contentDir = "content";
  // Empty: each script gets its own empty store file in a fresh temporary folder.
  std::string savePath;
  // Where the save lives: every host a `launch` makes runs on it, and `store` lines between
  // launches open the save through it. The headless command's (native/platform.h): SQLite files.
  Platform platform;
  // Where a script that cannot be run at all is told of (no such file, not a regular file, too
  // big, no content folder, a --save it cannot use); null: with the report.
  std::ostream* errors = nullptr;
};

// A script is a text a person writes: anything larger is refused before it is read.
inline constexpr std::uintmax_t kMaxScriptBytes = 64ull << 20;
inline constexpr std::size_t kMaxScriptLineBytes = 64 << 10;

// Exit statuses of a script run.
inline constexpr int kScriptPassed = 0;
inline constexpr int kScriptFailed = 1;  // an expectation did not hold
inline constexpr int kScriptError = 2;   // a bad line, bad content or a fatal error in game code

// Runs one script. Failed expectations and errors go to `out` as "FILE:LINE: ..." lines, then the
// closing "N passed, N failed" line. `atEnd` runs on the last running host when the script ended
// without an error (not at all when no scene was launched). Returns one of the statuses above.
int runScript(const std::string& file, const ScriptOptions& options, std::ostream& out,
              std::function<void(Host&)> atEnd = {});

// Why PATH (or a file SQLite keeps beside it) cannot be a script's save file: a folder, a FIFO or
// another file that is not a regular one, a file that cannot be read. Empty when it can.
std::string savePathProblem(const std::string& path);

// Reads and checks every line of a script without running any. False after printing the first bad
// line's "FILE:LINE: error: ..." to `out`.
bool checkScript(const std::string& file, std::istream& in, const AssetLibrary& assets, std::ostream& out);

// Runs several scripts in turn; the status is the worst of them.
int runScripts(const std::vector<std::string>& files, const ScriptOptions& options, std::ostream& out);

}  // namespace tobira
