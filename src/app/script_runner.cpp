// Running scene scripts: read and check every line first, then run them against a fresh app.
#include "app/script_runner.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <system_error>

#include "app/save_guard.h"
#include "app/script_session.h"
#include "host/error.h"
#include "host/host.h"

namespace fs = std::filesystem;

namespace tobira {

namespace script {

Session::Session(const ScriptOptions& o, std::string save, std::ostream& stream)
    : options(o), savePath(std::move(save)), out(stream) {}

Session::~Session() {
  quit();
}

// The reference is good only until the next quit or launch, so actions fetch it anew each time.
Host& Session::app() {
  if (!host) throw ScriptError("no scene is running yet; launch one first");
  return *host;
}

// The play marks go with the host they were counted in: against a new host's lower counts, the
// unsigned subtraction in the checks would wrap. The frame duration and the passed and failed
// totals stay.
void Session::quit() {
  host.reset();
  playsSeen.clear();
  allPlaysSeen = 0;
}

// A failed check is printed and counted, and the script goes on; errors are thrown instead and end
// it.
void Session::expect(bool held, const std::string& expected, const std::string& got) {
  if (held) {
    ++passed;
    return;
  }
  ++failed;
  out << file << ":" << line << ": expected " << expected << ", got " << got << "\n";
}

}  // namespace script

namespace {

struct Line {
  int number;
  script::Action action;
};

// A private folder for one script's store file, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      fs::path p = base / ("tobira-script-" + std::to_string(rd()));
      std::error_code ec;
      // Returns false without an error when the folder already exists, so a folder is never shared
      // and another number is tried.
      if (fs::create_directory(p, ec)) {
        fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace, ec);
        path_ = p;
        return;
      }
    }
    throw std::runtime_error("cannot make a temporary folder in " + base.string());
  }
  ~TempDir() {
    if (kept_) return;
    // The error_code form is used so that a failed removal does not throw from the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  // Left in place: it holds what could not be put back.
  void keep() { kept_ = true; }

 private:
  fs::path path_;
  bool kept_ = false;
};

// Reads and checks every line. An error is printed and stops the script before anything runs.
// One line of at most kMaxScriptLineBytes, without its newline; false at the end of the input.
// A longer line throws before more of it is read.
bool readLine(std::istream& in, std::string& text) {
  text.clear();
  std::istream::sentry ok(in, true);
  if (!ok) return false;
  std::streambuf* buf = in.rdbuf();
  for (;;) {
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return !text.empty();
    }
    if (c == '\n') return true;
    if (text.size() == kMaxScriptLineBytes)
      throw script::ScriptError("the line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes");
    text += static_cast<char>(c);
  }
}

// Reads and checks every line. An error is printed and stops the script before anything runs.
bool parseScript(const std::string& file, std::istream& in, const AssetLibrary& assets,
                 std::vector<Line>& lines, std::ostream& out) {
  std::string text;
  int number = 0;
  for (;;) {
    ++number;
    try {
      if (!readLine(in, text)) break;
      auto words = script::splitWords(text);
      if (words.empty()) continue;
      lines.push_back({number, script::parseCommand(words, assets)});
    } catch (const script::ScriptError& e) {
      out << file << ":" << number << ": error: " << e.what() << "\n";
      return false;
    }
  }
  return true;
}

// Why FILE cannot be run as a script: no such file, not a regular file (a folder, a device, a
// FIFO), larger than a script can be. Empty when it can.
std::string scriptFileProblem(const std::string& file) {
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  if (st.type() == fs::file_type::not_found) return "no such file";
  if (ec) return "cannot be read: " + ec.message();
  if (st.type() == fs::file_type::directory) return "is a folder, not a script file";
  if (st.type() != fs::file_type::regular) return "is not a regular file, so not a script file";
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return "cannot be read: " + ec.message();
  if (size > kMaxScriptBytes)
    return "is " + std::to_string(size >> 20) + " MB, more than a script can be (" +
           std::to_string(kMaxScriptBytes >> 20) + " MB)";
  return "";
}

}  // namespace

// The actions are built and then dropped without being run, so no host is needed.
bool checkScript(const std::string& file, std::istream& in, const AssetLibrary& assets, std::ostream& out) {
  std::vector<Line> lines;
  return parseScript(file, in, assets, lines, out);
}

std::string savePathProblem(const std::string& path) {
  // The folder takes SQLite's journal beside the save, and the save's settings file.
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return path + ": the folder " + folder.string() + " does not exist";
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    return path + ": cannot be written: the folder " + folder.string() + ": " + std::strerror(errno);
  const char* const suffixes[] = {"",          "-journal",          "-wal",          "-shm",
                                  ".settings", ".settings-journal", ".settings-wal", ".settings-shm"};
  for (const char* suffix : suffixes) {
    const std::string p = path + suffix;
    const fs::file_type type = fs::status(p, ec).type();
    if (type == fs::file_type::not_found) continue;
    if (ec) return p + ": " + ec.message();
    if (type == fs::file_type::directory) return p + ": is a folder, not a save file";
    // Opening a FIFO would wait for a writer: look at the type before anything opens it.
    if (type != fs::file_type::regular) return p + ": is not a regular file, so not a save file";
  }
  for (const char* suffix : suffixes) {
    const std::string p = path + suffix;
    if (!fs::exists(p, ec)) continue;
    std::ifstream probe(p, std::ios::binary);
    if (!probe) return p + ": cannot be read: " + std::strerror(errno);
    if (access(p.c_str(), W_OK) != 0) return p + ": cannot be written: " + std::strerror(errno);
  }
  return "";
}

int runScript(const std::string& file, const ScriptOptions& options, std::ostream& out,
              std::function<void(Host&)> atEnd) {
  std::ostream& err = options.errors ? *options.errors : out;
  if (!options.savePath.empty()) {
    if (std::string problem = savePathProblem(options.savePath); !problem.empty()) {
      err << file << ": error: --save " << problem << "\n";
      return kScriptError;
    }
  }
  if (std::string problem = scriptFileProblem(file); !problem.empty()) {
    err << file << ": error: " << problem << "\n";
    return kScriptError;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << file << ": error: cannot open the script: " << std::strerror(errno) << "\n";
    return kScriptError;
  }
  std::error_code ec;
  if (!fs::is_directory(options.contentDir, ec)) {
    err << file << ": error: no content folder " << options.contentDir << "\n";
    return kScriptError;
  }
  AssetLibrary assets(options.contentDir);
  std::vector<Line> lines;
  if (!parseScript(file, in, assets, lines, out)) {
    out << "0 passed, 0 failed\n";
    return kScriptError;
  }

  TempDir temp;
  std::optional<script::SaveGuard> guard;
  std::string savePath = options.savePath;
  if (savePath.empty()) {
    savePath = (temp.path() / "store.db").string();
  } else {
    try {
      guard.emplace(savePath, temp.path());
    } catch (const std::exception& e) {
      // Nothing ran yet; the temporary folder goes with `temp`.
      err << file << ": error: --save " << savePath << ": cannot keep a copy to restore: " << e.what()
          << "\n";
      return kScriptError;
    }
  }

  script::Session session(options, savePath, out);
  session.file = file;
  bool error = false;
  for (const Line& line : lines) {
    session.line = line.number;
    try {
      line.action(session);
    } catch (const std::exception& e) {
      // Bad references found while running, bad content at launch, fatal errors in game code.
      out << file << ":" << line.number << ": error: " << e.what() << "\n";
      error = true;
      break;
    }
  }
  if (!error && atEnd && session.host) atEnd(*session.host);
  session.quit();
  if (error && guard) {
    std::string why;
    if (!guard->restore(&why)) {
      temp.keep();
      out << file << ": error: could not restore " << why << "; the save as it was before the script is in "
          << temp.path().string() << "\n";
    }
  }
  out << session.passed << " passed, " << session.failed << " failed\n";
  if (error) return kScriptError;
  return session.failed ? kScriptFailed : kScriptPassed;
}

// Every file is run, even after one fails. The worst result is the largest number, so the result
// constants must rise with severity. An empty list counts as passed.
int runScripts(const std::vector<std::string>& files, const ScriptOptions& options, std::ostream& out) {
  int worst = kScriptPassed;
  for (const auto& f : files) worst = std::max(worst, runScript(f, options, out));
  return worst;
}

}  // namespace tobira
