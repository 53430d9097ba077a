// Damaged and unusable saves, one table: for each, the game starts a new game and plays it, says
// one clear line, keeps the damaged file aside byte for byte (or leaves an unusable one where it
// is), deletes nothing it did not write, and saves the new game wherever it can write. The same
// table again with the damage in the settings file: the one line names that file, and the game's
// own save is written all the same.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <map>
#include <random>
#include <sstream>

#include "game/first_scene.h"
#include "host/host.h"
#include "native/platform.h"
#include "reliability.h"

namespace tobira::reliability {
namespace {

constexpr uid_t kNobody = 65534;

void sql(const std::string& path, const std::string& text) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

const char* const kTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";

// A sound save as the game writes it, without a saved game in it.
void soundSave(const std::string& path) {
  sql(path, std::string("PRAGMA journal_mode = WAL;") + kTable + "INSERT INTO prefs VALUES('KEY_DATE2', 0);");
}

std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// A save of many rows, so that cutting it leaves whole pages and a broken tree.
std::string bigSave(const std::string& scratch) {
  const std::string path = scratch + "/big.db";
  sql(path, std::string(kTable) +
                "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000) "
                "INSERT INTO prefs SELECT 'KEY_' || x, x FROM c;");
  std::string bytes = readBytes(path);
  fs::remove(path);
  return bytes;
}

enum class Kept { Aside, InPlace };

struct Case {
  const char* name;
  // Makes the damage in `dir` and gives the save path the game is told to use.
  std::function<std::string(const std::string& dir)> make;
  Kept kept;
  const char* keptSuffix = "";  // which file holds what is kept: the save, or its log ("-wal")
  bool fullDisk = false;
  bool locked = false;
  bool lockDirectory = false;  // the save's folder made read-only
};

std::string inDir(const std::string& dir, const std::function<void(const std::string&)>& f) {
  std::string save = dir + "/save.db";
  f(save);
  return save;
}

std::vector<Case> cases(const std::string& scratch) {
  const std::string big = bigSave(scratch);
  std::string log;  // a write-ahead log holding a saved game, taken while its store was open
  {
    const std::string live = scratch + "/live.db";
    std::ostringstream quiet;
    auto store = native::platform().openStore(live, quiet);
    store->setInt("KEY_DATE2", 1);
    store->commit();
    log = readBytes(live + "-wal");
  }
  auto bytes = [](std::string b) {
    return [b](const std::string& dir) { return inDir(dir, [&](auto& p) { writeBytes(p, b); }); };
  };
  auto db = [](std::string text) {
    return [text](const std::string& dir) { return inDir(dir, [&](auto& p) { sql(p, text); }); };
  };
  const std::string header = big.substr(0, 100);
  return {
      {"zero bytes", bytes(""), Kept::Aside},
      {"truncated to a quarter", bytes(big.substr(0, big.size() / 4)), Kept::Aside},
      {"truncated inside the header", bytes(big.substr(0, 60)), Kept::Aside},
      {"random bytes", bytes(randomBytes(3 * 4096, 1)), Kept::Aside},
      {"random bytes after a valid header", bytes(header + randomBytes(2 * 4096, 2)), Kept::Aside},
      {"text", bytes("KEY_DATE2 = 1\nKEY_HAVEITEM1 = 1\n"), Kept::Aside},
      {"another schema", db("CREATE TABLE songs(title TEXT, length REAL);"), Kept::Aside},
      {"wrong column types", db("CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT);"), Kept::Aside},
      {"a text value", db(std::string(kTable) + "INSERT INTO prefs VALUES('KEY_DATE2', 'yes');"),
       Kept::Aside},
      {"a real value", db(std::string(kTable) + "INSERT INTO prefs VALUES('KEY_DATE2', 1.5);"), Kept::Aside},
      {"a value beyond 32 bits",
       db(std::string(kTable) + "INSERT INTO prefs VALUES('KEY_DATE2', 4294967297);"), Kept::Aside},
      {"a BLOB key", db(std::string(kTable) + "INSERT INTO prefs VALUES(CAST('KEY_DATE2' AS BLOB), 1);"),
       Kept::Aside},
      {"a write-ahead log without its database",
       [log](const std::string& dir) { return inDir(dir, [&](auto& p) { writeBytes(p + "-wal", log); }); },
       Kept::Aside, "-wal"},
      {"a read-only file",
       [](const std::string& dir) {
         return inDir(dir, [](auto& p) {
           soundSave(p);
           chmod(p.c_str(), 0400);
         });
       },
       Kept::InPlace},
      {"a read-only directory",
       [](const std::string& dir) {
         std::string locked = dir + "/locked";
         fs::create_directory(locked);
         soundSave(locked + "/save.db");
         return locked + "/save.db";
       },
       Kept::InPlace, "", false, false, true},
      {"a file locked by another connection",
       [](const std::string& dir) { return inDir(dir, [](auto& p) { sql(p, std::string(kTable)); }); },
       Kept::InPlace, "", false, true},
      {"a directory where the file should be",
       [](const std::string& dir) {
         fs::create_directory(dir + "/save.db");
         writeBytes(dir + "/save.db/inside", "someone's file");
         return dir + "/save.db";
       },
       Kept::InPlace},
      {"a FIFO where the file should be",
       [](const std::string& dir) { return inDir(dir, [](auto& p) { mkfifo(p.c_str(), 0600); }); },
       Kept::InPlace},
      {"a dangling symlink where the file should be",
       [](const std::string& dir) {
         return inDir(dir, [&](auto& p) { fs::create_symlink(dir + "/nowhere.db", p); });
       },
       Kept::InPlace},
      {"a parent path that is a file",
       [](const std::string& dir) {
         writeBytes(dir + "/blocker", "not a folder");
         return dir + "/blocker/save.db";
       },
       Kept::InPlace},
      {"a full disk", [](const std::string& dir) { return inDir(dir, soundSave); }, Kept::InPlace, "", true},
  };
}

// Every entry under `dir`: its type, and the bytes of regular files.
std::map<std::string, std::string> listing(const std::string& dir) {
  std::map<std::string, std::string> entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    fs::file_status s = it->symlink_status(ec);
    std::string what = fs::is_symlink(s)     ? "link to " + fs::read_symlink(it->path(), ec).string()
                       : fs::is_directory(s) ? "directory"
                       : fs::is_fifo(s)      ? "fifo"
                                             : "file:" + readBytes(it->path());
    entries[it->path().string()] = what;
  }
  return entries;
}

// The game as a player meets it, in a child process (with privileges dropped when the test runs as
// root, so that permissions bind): the title, a new game, its first view. The child reports the
// scene, the new game's flag and what was warned.
std::string playNewGame(const std::string& content, const std::string& save, const std::string& settings,
                        bool asNobody, bool fullDisk) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "error: pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    std::ostringstream said;
    if (asNobody && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
    if (fullDisk) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit small{16 * 1024, 16 * 1024};
      setrlimit(RLIMIT_FSIZE, &small);
    }
    std::ostringstream warnings;
    try {
      HostOptions options;
      options.contentDir = content;
      options.savePath = save;
      options.platform = native::platform();
      options.settingsPath = settings;
      options.warnings = &warnings;
      Host host(std::move(options));
      host.loadSceneNow(game::kFirstScene);
      for (int i = 0; i < 160; ++i) host.frame();
      host.queueTap(host.worldRect(host.find("Btn_Title_NewGame")).centre());
      for (int i = 0; i < 340; ++i) host.frame();
      said << "scene " << host.currentScene() << "; new game flag " << host.store().getInt("KEY_DATE2", -1)
           << "\n";
    } catch (const std::exception& e) {
      said << "error: " << e.what() << "\n";
    }
    said << warnings.str();
    std::string text = said.str();
    if (write(pipeFds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) _exit(4);
    _exit(0);
  }
  close(pipeFds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    text += "child ended with status " + std::to_string(status) + "\n";
  return text;
}

void chownAll(const std::string& dir) {
  std::error_code ec;
  lchown(dir.c_str(), kNobody, kNobody);
  for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator();
       it.increment(ec))
    lchown(it->path().c_str(), kNobody, kNobody);
}

// Whatever the checkout's permissions, the unprivileged player can read its own copy of the game.
std::string playersContent(const ScratchDir& scratch, bool asNobody) {
  if (!asNobody) return kSource + "/content";
  std::string content = scratch.file("content");
  fs::create_directory(content);
  for (const char* part : {"index.json", "scenes", "pictures", "sounds", "ads"})
    fs::copy(kSource + "/content/" + part, content + "/" + part, fs::copy_options::recursive);
  chownAll(content);
  return content;
}

bool holdsTheNewGame(const SaveState& state) {
  return std::find(state.rows.begin(), state.rows.end(), std::pair<std::string, int>("KEY_DATE2", 1)) !=
         state.rows.end();
}

// A new game, whatever the save held, and one clear line naming the damaged file; returns the line.
// With the damage in the settings, the line does not speak of the progress and the game's own save
// (`game`) was written.
std::string expectANewGameAndOneLine(const std::string& said, const std::string& save,
                                     const std::string& game, bool inSettings, const ScratchDir& scratch) {
  EXPECT_TRUE(said.starts_with("scene GameScene; new game flag 1\n")) << said;
  std::string warning = said.substr(said.find('\n') + 1);
  EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << said;
  EXPECT_TRUE(warning.starts_with("warning: ")) << said;
  EXPECT_NE(warning.find(save), std::string::npos) << said;
  if (inSettings) {
    EXPECT_EQ(warning.find("progress"), std::string::npos) << "the settings are not the progress: " << said;
    EXPECT_EQ(warning.find("new game"), std::string::npos) << said;
    SaveState state = readSave(game, scratch.path());
    EXPECT_TRUE(holdsTheNewGame(state)) << "the game's save was not written " << state.error;
  }
  return warning;
}

// The damaged file kept as the case says: set aside once, byte for byte, and named in the line (the
// new game then reaching a sound file in its place), or left where it was, unchanged.
void expectTheDamageKept(const Case& c, const std::string& save, const std::string& original,
                         const std::string& warning, const std::string& said, bool inSettings,
                         const std::map<std::string, std::string>& after, const ScratchDir& scratch) {
  if (c.kept != Kept::Aside) {
    EXPECT_EQ(readBytes(save + c.keptSuffix), original) << "an unusable save was changed";
    return;
  }
  std::vector<std::string> aside;
  const std::string suffix = c.keptSuffix;
  for (const auto& [path, what] : after) {
    if (!path.starts_with(save + ".corrupt-")) continue;
    bool companion = path.ends_with("-wal") || path.ends_with("-shm") || path.ends_with("-journal");
    if (suffix.empty() ? !companion : path.ends_with(suffix)) aside.push_back(path);
  }
  ASSERT_EQ(aside.size(), 1u) << said;
  EXPECT_EQ(after.at(aside[0]), "file:" + original) << "what was kept aside is not the original";
  EXPECT_NE(warning.find(aside[0]), std::string::npos) << said;
  // The new game reached the file (a new settings file, sound, took the damaged one's place).
  SaveState state = readSave(save, scratch.path());
  EXPECT_EQ(state.integrity, "ok") << state.error;
  EXPECT_TRUE(holdsTheNewGame(state) || inSettings) << "the new game did not reach the file " << state.error;
}

// Nothing the game did not write has gone: each earlier entry is where it was, or kept aside.
void expectNothingElseGone(const std::map<std::string, std::string>& before,
                           const std::map<std::string, std::string>& after, const std::string& save) {
  for (const auto& [path, what] : before) {
    bool found = after.contains(path) && after.at(path) == what;
    for (const auto& [later, whatLater] : after)
      found = found || (later.starts_with(save + ".corrupt-") && whatLater == what);
    EXPECT_TRUE(found) << path << " is gone or changed";
  }
}

TEST(DamagedSave, TheGameRunsSaysOneLineAndKeepsTheDamage) {
  ScratchDir scratch;
  chmod(scratch.path().c_str(), 0755);
  const bool asNobody = geteuid() == 0;
  const std::string content = playersContent(scratch, asNobody);
  int tried = 0;
  const std::vector<Case> table = cases(scratch.path());
  for (bool inSettings : {false, true})
    for (const Case& c : table) {
      // A full disk fails the save too; its one line is then the save's.
      if (inSettings && c.fullDisk) continue;
      SCOPED_TRACE(std::string(c.name) + (inSettings ? " (the settings file)" : ""));
      const std::string dir = scratch.file("case" + std::to_string(tried++));
      fs::create_directory(dir);
      // `save` is the damaged file; with the damage in the settings, the game saves in a folder
      // of its own.
      const std::string save = c.make(dir);
      const std::string game = inSettings ? scratch.file("game" + std::to_string(tried)) + "/save.db" : save;
      if (inSettings) fs::create_directory(fs::path(game).parent_path());
      if (asNobody) chownAll(dir);
      if (asNobody && inSettings) chownAll(fs::path(game).parent_path());
      if (c.lockDirectory) chmod(fs::path(save).parent_path().c_str(), 0500);
      sqlite3* locker = nullptr;
      if (c.locked) {
        ASSERT_EQ(sqlite3_open(save.c_str(), &locker), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
      }
      const std::string original = readBytes(save + c.keptSuffix);
      const auto before = listing(dir);

      const std::string said = inSettings ? playNewGame(content, game, save, asNobody, false)
                                          : playNewGame(content, save, "", asNobody, c.fullDisk);
      if (locker) sqlite3_close(locker);
      if (c.lockDirectory) chmod(fs::path(save).parent_path().c_str(), 0700);

      const std::string warning = expectANewGameAndOneLine(said, save, game, inSettings, scratch);
      std::printf("%s: %s", c.name, warning.c_str());
      const auto after = listing(dir);
      expectTheDamageKept(c, save, original, warning, said, inSettings, after, scratch);
      if (HasFatalFailure()) return;
      expectNothingElseGone(before, after, save);
    }
  std::printf("damaged or unusable saves tried: %d\n", tried);
}

}  // namespace
}  // namespace tobira::reliability
