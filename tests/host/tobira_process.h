// Runs the tobira binary as a child process in a private folder, for the command's tests.
#pragma once
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tobira::testing {

class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/tobira-script-test-XXXXXX";
    path_ = mkdtemp(name);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Result {
  int status = -1;  // the exit status; -1 when a signal ended it
  int signal = 0;
  std::string out, err;
};

// Runs `tobira ARGS` (quoted where needed) with its output kept in `dir`; `env` goes before it
// ("TMPDIR=/x").
inline Result runTobira(const TempDir& dir, const std::string& args, const std::string& env = "") {
  std::string out = dir.file("stdout"), err = dir.file("stderr");
  std::string cmd = env + (env.empty() ? "" : " ") + "'" + TOBIRA_BINARY + "' " + args + " >'" + out +
                    "' 2>'" + err + "' </dev/null";
  int raw = std::system(cmd.c_str());
  Result r;
  // The shell reports a child killed by signal N as status 128 + N.
  if (WIFEXITED(raw) && WEXITSTATUS(raw) > 128) r.signal = WEXITSTATUS(raw) - 128;
  if (WIFSIGNALED(raw)) r.signal = WTERMSIG(raw);
  r.status = WIFEXITED(raw) && !r.signal ? WEXITSTATUS(raw) : -1;
  r.out = readAll(out);
  r.err = readAll(err);
  return r;
}

inline std::string writeFile(const TempDir& dir, const std::string& name, const std::string& text) {
  std::string path = dir.file(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

}  // namespace tobira::testing
