// The shipped game running headless, moved about the way a player's taps move it: what the look
// ahead's tests start from, in the window and in the shared search alike.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/host.h"

namespace tobira::test {

inline const std::string kGameContent = std::string(TOBIRA_SOURCE_DIR) + "/content";

struct LiveGame {
  explicit LiveGame(const std::string& scene) {
    HostOptions o;
    o.contentDir = kGameContent;
    host = std::make_unique<Host>(std::move(o));
    host->loadSceneNow(scene);
  }
  void seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) host->frame();
  }
  // The same walk a tap on the back button or a hotspot makes: the view's name, then Display.
  void goTo(const std::string& view) {
    Component* move = host->findComponent("MoveManager", nullptr);
    ASSERT_NE(move, nullptr);
    *static_cast<std::string*>(move->descriptor().findField("wallNo")->address(*move)) = view;
    move->descriptor().findHandler("Display")->invoke(*move);
    seconds(0.5);
  }
  void tap(const std::string& button) {
    SceneObject b = host->find(button);
    ASSERT_TRUE(b) << button;
    host->tap(host->worldRect(b).centre());
  }
  std::unique_ptr<Host> host;
};

}  // namespace tobira::test
