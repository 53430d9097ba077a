// The state of one scene script while it runs: the app, the clock setting and the check records.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/script_runner.h"
#include "app/script_words.h"
#include "host/assets.h"
#include "host/time.h"

namespace tobira::script {

struct Session {
  Session(const ScriptOptions& options, std::string savePath, std::ostream& out);
  ~Session();

  // The running app; a ScriptError when no scene has been launched yet.
  Host& app();
  // Ends the running app as a clean quit does (its store committed).
  void quit();

  // Records one expectation; a failed one prints "FILE:LINE: expected ..., got ...".
  void expect(bool held, const std::string& expected, const std::string& got);

  const ScriptOptions& options;
  std::string savePath;
  std::ostream& out;
  std::string file;
  int line = 0;

  std::unique_ptr<Host> host;
  Micros frameDuration = secondsToMicros(1.0 / 60);
  // Play counts as of the previous check: per clip id, and of all clips.
  std::unordered_map<int, std::uint64_t> playsSeen;
  std::uint64_t allPlaysSeen = 0;
  int passed = 0, failed = 0;
};

// One parsed line, ready to run.
using Action = std::function<void(Session&)>;

// Parses one line's words (never empty) into its action, checking every reference against the
// component tables and the content folder. Throws ScriptError.
Action parseCommand(const std::vector<Word>& words, const AssetLibrary& assets);

}  // namespace tobira::script
