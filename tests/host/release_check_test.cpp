// `tobira validate --release`: the content's addresses left at a placeholder are refused.
#include "app/release_check.h"

#include <gtest/gtest.h>

#include <string>

#include "tobira_process.h"

namespace {

using namespace tobira::testing;

TEST(ReleaseCheck, PlaceholderHostsAreTold) {
  for (const char* address : {"https://tobira.example/privacy", "https://example.com/", "http://EXAMPLE.org",
                              "https://www.example.net/x", "https://x.invalid", "https://a.test/p",
                              "http://localhost:8080/", "https://user@tobira.example.:443/p", ""}) {
    EXPECT_TRUE(tobira::isPlaceholderAddress(address)) << address;
  }
  for (const char* address :
       {"https://tobira.games/privacy", "https://play.google.com/store/apps/details?id=x",
        "https://example.company.com/", "https://notexample.com/"}) {
    EXPECT_FALSE(tobira::isPlaceholderAddress(address)) << address;
  }
}

// The shipped content keeps a placeholder privacy address until a release sets one: plain
// validate passes, --release names the field and where to set it.
TEST(ReleaseCheck, ValidateReleaseRefusesTheShippedPlaceholder) {
  TempDir dir;
  const std::string content = std::string(TOBIRA_SOURCE_DIR) + "/content";
  Result plain = runTobira(dir, "validate '" + content + "'");
  EXPECT_EQ(plain.status, 0) << plain.out;
  Result release = runTobira(dir, "validate --release '" + content + "'");
  EXPECT_EQ(release.status, 2);
  EXPECT_NE(release.out.find("scenes/TitleScene.json: object TitleManager, TitleManager.privacyAddress: "
                             "https://tobira.example/privacy is a placeholder"),
            std::string::npos)
      << release.out;
  EXPECT_NE(release.out.find("content/tools/scenegen/release.json"), std::string::npos) << release.out;
  EXPECT_EQ(release.out.find("storePageAddress"), std::string::npos) << release.out;
}

}  // namespace
