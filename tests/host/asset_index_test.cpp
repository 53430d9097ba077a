// Assets checked through the content folder's index, and handed out by id.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/assets.h"
#include "host/error.h"

namespace tobira {
namespace {

namespace fs = std::filesystem;

// Gives each test its own content folder, named after the test, with one picture in it and no
// index. A test that wants an index writes index.json before it constructs the AssetLibrary, since
// the constructor is where a broken index is refused. check returns an empty string for a usable
// path and a complaint otherwise.
class AssetIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("tobira_asset_index_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "pictures");
    write("pictures/on_disk.svg", "<svg/>");
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  fs::path dir;
};

TEST_F(AssetIndexTest, TheIndexNotTheDiskSaysWhatExists) {
  // Neither listed file is written to disk, while on_disk.svg is, so a library that probed the
  // disk would get both of the first two checks wrong.
  write("index.json", R"({"files": ["pictures/listed.svg", "sounds/a.wav"]})");
  AssetLibrary assets(dir.string());
  EXPECT_TRUE(assets.indexed());
  EXPECT_EQ(assets.check("pictures/listed.svg"), "");
  EXPECT_NE(assets.check("pictures/on_disk.svg"), "") << "a file the index does not list is missing";
  EXPECT_NE(assets.check("../pictures/listed.svg"), "") << "paths leaving the folder stay refused";
  Picture p = assets.picture("pictures/listed.svg");
  Sound s = assets.sound("sounds/a.wav");
  EXPECT_EQ(assets.assetCount(), 2);
  EXPECT_EQ(assets.record(p.id())->path, "pictures/listed.svg");
  EXPECT_EQ(assets.kind(s.id()), AssetKind::Sound);
  EXPECT_EQ(assets.pictureById(p.id()), p);
  EXPECT_TRUE(assets.pictureById(s.id()).none()) << "a sound's id is no picture";
  // Two assets have been handed out, so 0 and 3 fall just outside the ids in use and must give
  // null.
  EXPECT_EQ(assets.record(0), nullptr);
  EXPECT_EQ(assets.record(3), nullptr);
}

TEST_F(AssetIndexTest, WithoutAnIndexTheDiskIsProbed) {
  AssetLibrary assets(dir.string());
  EXPECT_FALSE(assets.indexed());
  EXPECT_EQ(assets.check("pictures/on_disk.svg"), "");
  EXPECT_NE(assets.check("pictures/listed.svg"), "");
}

TEST_F(AssetIndexTest, ABrokenIndexIsAnErrorNamingIt) {
  // In turn: JSON that breaks off, files that is no array, no files key at all, and an entry that
  // is not a string.
  for (std::string text : {"{", R"({"files": 3})", R"({"other": []})", R"({"files": [1]})"}) {
    SCOPED_TRACE(text);
    // Each round overwrites the same file, and write's temporary stream closes before the library
    // is constructed.
    write("index.json", text);
    try {
      AssetLibrary assets(dir.string());
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("index.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tobira
