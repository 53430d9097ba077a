// A recorded session closes on the game's own state: its view and selected item are read through
// the fields the game names, so a name that no longer resolves would drop those lines unnoticed.
#include "shell/session_record.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tobira {
namespace {

TEST(SessionRecord, ClosesOnTheGamesViewAndSelectedItem) {
  HostOptions options;
  options.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/content";
  Host host(std::move(options));
  std::ostringstream record;
  SessionRecord session(record);
  session.launch(host, "GameScene");
  host.loadSceneNow("GameScene");
  session.frame(host, 16'667);
  session.finish(host);
  const std::string text = record.str();
  EXPECT_NE(text.find("\nexpect scene GameScene\nexpect view "), std::string::npos) << text;
  EXPECT_NE(text.find("\nexpect ItemManager.item_Flame_Set 0\n"), std::string::npos) << text;

  // A scene without the game's components closes on the scene and the store alone.
  Host bare{HostOptions{}};
  std::ostringstream plain;
  SessionRecord(plain).finish(bare);
  EXPECT_EQ(plain.str().find("expect view"), std::string::npos) << plain.str();
  EXPECT_EQ(plain.str().find("expect ItemManager"), std::string::npos) << plain.str();
}

}  // namespace
}  // namespace tobira
