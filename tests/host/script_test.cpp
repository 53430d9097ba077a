// The tobira command run as a process: script results and exit statuses, bad lines, bad flags,
// save files left alone by bad scripts, and validate.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/save_guard.h"
#include "host/error.h"
#include "tobira_process.h"

namespace {

namespace fs = std::filesystem;
using namespace tobira::testing;

// Runs the built tobira command on scripts written to a temporary folder and checks its exit
// status and both output streams. Status 0 means that the expectations held, 1 that some failed,
// and 2 that a script, the content or the command line was bad. Problems in a script go to
// standard output with its path, while a refused command line goes to standard error. One test
// starts no process and drives SaveGuard directly.
const std::string kFixture = std::string(TOBIRA_SOURCE_DIR) + "/tests/fixtures/content";

std::string writeScript(const TempDir& dir, const std::string& name, const std::string& text) {
  return writeFile(dir, name, text);
}

// The extra options are inserted as they are, so a caller has to quote any path in them, as is
// done here for the content folder and the script.
Result script(const TempDir& dir, const std::string& path, const std::string& extra = "") {
  return runTobira(dir, "script --content '" + kFixture + "' " + extra + " '" + path + "'");
}

TEST(ScriptCommand, FailedExpectationNamesFileAndLineAndExitsOne) {
  TempDir dir;
  std::string path = writeScript(dir, "fail.tscript",
                                 "launch Fixture\n"
                                 "expect Counter.count 5\n"
                                 "# a comment, then a check that does not hold\n"
                                 "expect Counter.label \"other\"\n"
                                 "expect hidden BumpButton\n");
  Result r = script(dir, path);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(path + ":4: expected Counter.label \"other\", got \"fixture\"\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(path + ":5: expected hidden BumpButton, got shown\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 passed, 2 failed\n"), std::string::npos) << r.out;
}

TEST(ScriptCommand, PassingScriptExitsZero) {
  TempDir dir;
  Result r = script(dir, writeScript(dir, "ok.tscript", "launch Fixture\nexpect Counter.count 5\n"));
  EXPECT_EQ(r.status, 0) << r.out;
  // The whole output is compared, so an expectation that holds must print nothing of its own.
  EXPECT_EQ(r.out, "1 passed, 0 failed\n");
}

// Each bad line is on line 3 and stops the script with exit status 2.
TEST(ScriptCommand, BadLinesAreErrorsNamingFileAndLine) {
  struct Case {
    const char* line;
    // Looked for anywhere in the output; the path and line number are checked separately.
    const char* says;
  };
  // Some rows are wrong in themselves, such as an unknown command, while others, such as tapping
  // the hidden MarkB, depend on the Fixture scene. The limits are tested just past their edge: a
  // day is 86400 seconds, or 5184000 frames at 60 a second, so 86400.001 and 5184001 are refused.
  // The count with twenty digits does not fit a 64-bit integer and is reported as no count at all.
  const Case cases[] = {
      {"frobnicate 3", "unknown command frobnicate"},
      {"expect Nothing.count 1", "unknown component type Nothing"},
      {"expect Counter.cuont 1", "Counter has no field cuont"},
      {"expect Counter.marks[2] MarkA", "bad index"},
      {"expect Counter.marks[-1] MarkA", "bad index"},
      {"expect Counter.marks MarkA", "is an array"},
      {"expect Counter.count[0] 1", "is not an array"},
      {"expect pending TOCK 1", "unknown step TOCK"},
      {"expect pending Counter.TOCK 1", "Counter has no step TOCK"},
      {"call Counter.Bomp", "Counter has no handler Bomp"},
      {"set Counter.label \"no end", "missing closing quote"},
      {"frames ten", "expected a frame count"},
      {"frames -1", "at least 0"},
      {"expect Counter.count 1.5", "expected an integer"},
      {"expect Counter.stepDelay fast", "expected a number"},
      {"expect Counter.enabled yes", "expected 0, 1, true or false"},
      {"expect opacity MarkA", "usage: expect opacity"},
      {"expect ad \"show everything\" 1", "unknown advert call"},
      {"expect picture MarkA pictures/nothing.svg", "missing asset pictures/nothing.svg"},
      {"expect played sounds/../x.wav 1", "leaves the content folder"},
      // A long path that is not UTF-8 is repeated escaped and cut.
      {"expect picture MarkA pictures/\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
       "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
       "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
       "\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff.svg",
       "missing asset pictures/\\xff\\xff"},
      {"launch Nowhere", "no scene Nowhere"},
      {"launch ../Fixture", "bad scene name"},
      {"tap Nobody", "no object named Nobody"},
      {"tap MarkB", "cannot tap MarkB: it is hidden"},
      {"expect Counter.count 1 2", "usage: expect FIELD VALUE"},
      {"fps 0", "frames per second"},
      {"fps 1e-300", "at least one a day"},
      // A day of game time at most: beyond it a slip, not a wait.
      {"wait 1e300", "cannot wait more than a day"},
      {"wait 9e12", "cannot wait more than a day"},
      {"wait 86400.001", "cannot wait more than a day"},
      {"frames 2147483648", "at most 5184000 frames"},
      {"frames 5184001", "at most 5184000 frames"},
      {"frames 99999999999999999999", "expected a frame count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TempDir dir;
    std::string path = writeScript(dir, "bad.tscript", std::string("launch Fixture\n\n") + c.line + "\n");
    Result r = script(dir, path);
    EXPECT_EQ(r.status, 2);
    std::string prefix = path + ":3: error: ";
    EXPECT_NE(r.out.find(prefix), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    // Has to hold even for the row whose path is made of \xff bytes, which is why they are printed
    // as escapes.
    EXPECT_TRUE(tobira::isPrintableText(r.out)) << r.out;
    // The position of the first newline is the length of the first line. Output without a newline
    // fails as well, since npos is larger than any limit.
    EXPECT_LT(r.out.find('\n'), 600u) << "an error line too long: " << r.out;
  }
}

// What is not a script file is refused with one line on stderr and exit 2, before it is read: a
// run of no script is no pass.
TEST(ScriptCommand, WhatIsNoScriptFileIsRefusedBeforeItIsRead) {
  TempDir dir;
  fs::create_directory(dir.file("folder"));
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0666), 0);
  { std::ofstream(dir.file("huge.tscript")); }
  fs::resize_file(dir.file("huge.tscript"), (64u << 20) + 1);  // sparse: costs no disk
  const std::pair<std::string, const char*> cases[] = {
      {dir.file("folder"), "is a folder"},          {dir.file("fifo"), "is not a regular file"},
      {"/dev/zero", "is not a regular file"},       {dir.file("huge.tscript"), "more than a script can be"},
      {dir.file("absent.tscript"), "no such file"},
  };
  for (const auto& [path, says] : cases) {
    SCOPED_TRACE(path);
    Result r = runTobira(dir, "script --content '" + kFixture + "' '" + path + "'", "timeout 20");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(path + ": error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
  }
  // A line longer than any script needs stops the read there, naming the line.
  Result r =
      script(dir, writeScript(dir, "long.tscript", "launch Fixture\n# " + std::string(70000, 'x') + "\n"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("long.tscript:2: error: the line is longer than 65536 bytes"), std::string::npos)
      << r.out;
  // A NUL in a word is shown, not a cut in the message.
  r = script(dir, writeScript(dir, "nul.tscript", std::string("launch Fix\0ture\n", 15)));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find(":1: error: bad scene name \"Fix\\0ture\""), std::string::npos) << r.out;
}

// The limits themselves are allowed: exactly 86400 seconds and exactly 5184000 frames pass.
TEST(ScriptCommand, ADayOfGameTimePassesTheLineCheck) {
  TempDir dir;
  // The bad line after them is reported, so the waits themselves passed; nothing ran.
  Result r =
      script(dir, writeScript(dir, "day.tscript", "launch Fixture\nwait 86400\nframes 5184000\nbogus\n"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find(":4: error: unknown command bogus"), std::string::npos) << r.out;
}

// --save naming what cannot be a save file: one line, exit 2, no temporary folder, nothing touched.
TEST(ScriptCommand, SavePathThatIsNoFileIsRefused) {
  TempDir dir;
  // The child may run as another user (below): it must reach the folder and write its output.
  fs::permissions(dir.path(), fs::perms::all);
  std::string ok = writeScript(dir, "ok.tscript", "launch Fixture\nstore set level 2\n");
  fs::create_directory(dir.file("folder"));
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0666), 0);
  writeFile(dir, "locked.db", "kept as it is");
  fs::permissions(dir.file("locked.db"), fs::perms::none);
  writeFile(dir, "walled.db", "");
  fs::create_directory(dir.file("walled.db-wal"));
  writeFile(dir, "readonly.db", "kept as it is");
  fs::permissions(dir.file("readonly.db"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  writeFile(dir, "plain.db", "");
  fs::permissions(dir.file("plain.db"), fs::perms::all);
  writeFile(dir, "plain.db.settings", "");
  fs::permissions(dir.file("plain.db.settings"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory(dir.file("shut"));
  fs::permissions(dir.file("shut"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
  fs::create_directory(dir.file("tmp"));
  fs::permissions(dir.file("tmp"), fs::perms::all);
  // Root reads any file: run the child as nobody so that the unreadable file is unreadable.
  const std::string asUser = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string env = "TMPDIR='" + dir.file("tmp") + "' timeout 60 " + asUser;
  const std::pair<const char*, const char*> cases[] = {
      {"folder", "is a folder"},
      {"fifo", "is not a regular file"},
      {"locked.db", "cannot be read"},
      {"walled.db", "walled.db-wal: is a folder"},
      // Nothing a script writes would be kept: refused before it runs, not reported as a pass.
      {"readonly.db", "readonly.db: cannot be written"},
      {"plain.db", "plain.db.settings: cannot be written"},
      {"shut/save.db", "cannot be written: the folder"},
      {"absent/save.db", "does not exist"},
  };
  for (const auto& [name, says] : cases) {
    const std::string save = dir.file(name);
    std::vector<std::string> commands = {"script --content '" + kFixture + "' --save '" + save + "' '" + ok +
                                         "'"};
#ifdef TOBIRA_HAVE_SDL
    commands.push_back("screenshot --content '" + kFixture + "' --save '" + save + "' --script '" + ok +
                       "' --out '" + dir.file("shot.png") + "'");
#endif
    for (const std::string& command : commands) {
      SCOPED_TRACE(command);
      Result r = runTobira(dir, command, env);
      EXPECT_EQ(r.status, 2) << r.out << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_NE(r.err.find("--save " + save), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
      EXPECT_TRUE(fs::is_empty(dir.file("tmp")));
      EXPECT_FALSE(fs::exists(dir.file("shot.png")));
    }
  }
  fs::permissions(dir.file("locked.db"), fs::perms::owner_read);
  EXPECT_EQ(readAll(dir.file("locked.db")), "kept as it is");
  EXPECT_EQ(readAll(dir.file("readonly.db")), "kept as it is");
  EXPECT_TRUE(fs::is_fifo(dir.file("fifo")));
}

// The content error is reported at the launch line that loaded the scene, and it keeps the
// loader's own text with the misspelt field name.
TEST(ScriptCommand, BadContentAtLaunchIsAnError) {
  TempDir dir;
  std::string path = writeScript(dir, "broken.tscript", "launch Broken\n");
  Result r = runTobira(dir, "script --content '" + std::string(TOBIRA_SOURCE_DIR) +
                                "/tests/fixtures/broken/unknown_field' '" + path + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find(path + ":1: error: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("cuont"), std::string::npos) << r.out;
}

TEST(ScriptCommand, ReferencesBeforeALaunchAreErrors) {
  TempDir dir;
  Result r = script(dir, writeScript(dir, "early.tscript", "expect Counter.count 5\n"));
  // Asking for a field with no scene running is an error in the script, status 2, and not a failed
  // expectation, which would give 1.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find(":1: error: no scene is running"), std::string::npos) << r.out;
}

TEST(ScriptCommand, SaveFileCarriesTheStoreBetweenScripts) {
  TempDir dir;
  std::string save = dir.file("save.db");
  std::string write = writeScript(dir, "write.tscript", "launch Fixture\nstore set best 7\n");
  // The first expect stands before the launch: the store can be read without a running scene,
  // unlike a component's field. The second shows that launching leaves the stored value alone.
  std::string read =
      writeScript(dir, "read.tscript", "expect store best 7\nlaunch Fixture\nexpect store best 7\n");
  EXPECT_EQ(script(dir, write, "--save '" + save + "'").status, 0);
  Result r = script(dir, read, "--save '" + save + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  // Without --save every script starts from an empty store of its own.
  r = script(dir, read);
  EXPECT_EQ(r.status, 1) << r.out;
  // Several scripts in one run: the worst status wins.
  r = runTobira(dir, "script --content '" + kFixture + "' '" + write + "' '" + read + "'");
  EXPECT_EQ(r.status, 1) << r.out;
}

TEST(ScriptCommand, BadScriptWritesNothingToItsSaveFile) {
  TempDir dir;
  std::string save = dir.file("save.db");
  ASSERT_EQ(
      script(dir, writeScript(dir, "seed.tscript", "store set level 1\n"), "--save '" + save + "'").status,
      0);
  std::string before = readAll(save);
  // Two empty files would compare equal and prove nothing, so the seeded file must have content.
  ASSERT_FALSE(before.empty());

  // A bad line found when the script is read: nothing runs.
  std::string early = writeScript(dir, "early.tscript", "store set level 2\nlaunch Fixture\nbogus\n");
  EXPECT_EQ(script(dir, early, "--save '" + save + "'").status, 2);
  EXPECT_EQ(readAll(save), before);

  // A bad reference found while running, after the store was changed and committed.
  std::string late = writeScript(
      dir, "late.tscript", "store set level 2\nlaunch Fixture\nstore set other 3\nframes 2\ntap Nobody\n");
  EXPECT_EQ(script(dir, late, "--save '" + save + "'").status, 2);
  EXPECT_EQ(readAll(save), before);
  // Reads the values back through the command as well: level still has its seeded value, and the
  // key set by the failed script is absent.
  std::string check = writeScript(dir, "check.tscript", "expect store level 1\nexpect store other absent\n");
  EXPECT_EQ(script(dir, check, "--save '" + save + "'").status, 0);

  // A save file that did not exist is not left behind.
  std::string fresh = dir.file("fresh.db");
  EXPECT_EQ(script(dir, late, "--save '" + fresh + "'").status, 2);
  EXPECT_FALSE(fs::exists(fresh));
}

// The settings file is part of the save: a changed setting is put back with it, and a save the
// script did not change (read-only too) is left alone with no complaint and no folder kept.
TEST(ScriptCommand, ABadScriptPutsTheSettingsBackAndLeavesWhatItDidNotChange) {
  TempDir dir;
  fs::create_directory(dir.file("tmp"));
  const std::string env = "TMPDIR='" + dir.file("tmp") + "'";
  const std::string game = "--content '" + std::string(TOBIRA_SOURCE_DIR) + "/content'";
  const std::string save = dir.file("save.db");
  auto run = [&](const std::string& text) {
    return runTobira(
        dir, "script " + game + " --save '" + save + "' '" + writeScript(dir, "s.tscript", text) + "'", env);
  };
  const std::string toggle =
      "launch GameScene\nframes 2\ntap Btn_Guide_Settings\ntap Btn_Settings_Sound\nframes 2\n";
  ASSERT_EQ(run(toggle + "expect GuideSettings.soundEffects 0\n").status, 0);
  const std::string settings = readAll(save + ".settings"), saved = readAll(save);
  ASSERT_FALSE(settings.empty());
  Result r = run(toggle + "expect GuideSettings.soundEffects 1\ntap Nobody\n");
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  // Compared whole, not printed: SQLite files.
  EXPECT_TRUE(readAll(save + ".settings") == settings) << "the changed setting stayed";
  EXPECT_TRUE(readAll(save) == saved);
  EXPECT_TRUE(fs::is_empty(dir.file("tmp")));
  // A script that stops before it changes anything: nothing to put back, nothing reported.
  r = run("launch GameScene\ntap Nobody\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out.find("could not restore"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(fs::is_empty(dir.file("tmp")));
  EXPECT_TRUE(readAll(save + ".settings") == settings);
}

// Restoring can fail and be tried again later, so the guard must hold on to its copy until the
// save is back in place.
TEST(ScriptCommand, ASaveThatCannotBePutBackKeepsItsCopy) {
  TempDir dir;
  const std::string save = writeFile(dir, "save.db", "before");
  const fs::path backup = dir.file("backup");
  fs::create_directory(backup);
  // The copy is taken here, while the save still reads "before", and is kept as "saved" in the
  // backup folder.
  tobira::script::SaveGuard guard(save, backup);
  // Something a file cannot replace now stands where the save was.
  fs::remove(save);
  fs::create_directory(save);
  // With a file inside, the folder is not empty, so neither a rename nor a plain remove can clear
  // it out of the way.
  writeFile(dir, "save.db/inside", "x");
  std::string why;
  EXPECT_FALSE(guard.restore(&why));
  EXPECT_NE(why.find(save), std::string::npos) << why;
  EXPECT_EQ(readAll((backup / "saved").string()), "before");
  // The half-way file next to the save must not be left behind when the restore fails.
  EXPECT_FALSE(fs::exists(save + ".restoring"));
  // Once the way is clear it goes back whole.
  fs::remove_all(save);
  EXPECT_TRUE(guard.restore(&why)) << why;
  EXPECT_EQ(readAll(save), "before");
}

TEST(ScriptCommand, BadCommandLinesAreUsageErrors) {
  TempDir dir;
  std::string ok = writeScript(dir, "ok.tscript", "launch Fixture\n");
  const std::pair<std::string, std::string> cases[] = {
      {"script --frobnicate '" + ok + "'", "--frobnicate"},
      {"script", "needs at least one script"},
      {"script --save", "--save needs a value"},
      {"frobnicate", "unknown command frobnicate"},
      {"--frobnicate", "unknown option --frobnicate"},
      {"validate a b", "one CONTENT_DIR"},
      {"screenshot --out x.png", "--script FILE"},
      {"", "usage: tobira"},
  };
  for (const auto& [args, says] : cases) {
    SCOPED_TRACE(args);
    Result r = runTobira(dir, args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: tobira"), std::string::npos) << r.err;
  }
  Result help = runTobira(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("script"), std::string::npos);

  Result missing = runTobira(dir, "script --content '" + kFixture + "' '" + dir.file("absent.tscript") + "'");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("absent.tscript: error: no such file"), std::string::npos) << missing.err;
}

#ifdef TOBIRA_HAVE_SDL
TEST(ScreenshotCommand, DrawsTheLastFrameOfTheScript) {
  TempDir dir;
  std::string png = dir.file("shot.png");
  std::string shot = writeScript(dir, "shot.tscript", "launch Fixture\ntap BumpButton\nframes 1\n");
  Result r =
      runTobira(dir, "screenshot --content '" + kFixture + "' --script '" + shot + "' --out '" + png + "'");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(readAll(png).substr(0, 4), "\x89PNG");

  std::string empty = writeScript(dir, "empty.tscript", "fps 30\n");
  r = runTobira(dir, "screenshot --content '" + kFixture + "' --script '" + empty + "' --out '" + png + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("nothing to draw"), std::string::npos) << r.err;
}
#endif

// Good content gives no output at all, so a caller can go by the status alone; problems are listed
// on standard output.
TEST(ValidateCommand, ReportsProblemsAndExitsTwo) {
  TempDir dir;
  Result good = runTobira(dir, "validate --scene Fixture '" + kFixture + "'");
  EXPECT_EQ(good.status, 0) << good.out;
  EXPECT_EQ(good.out, "");
  Result bad =
      runTobira(dir, "validate '" + std::string(TOBIRA_SOURCE_DIR) + "/tests/fixtures/broken/several'");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.out.find("Broken.json"), std::string::npos) << bad.out;
}

}  // namespace
