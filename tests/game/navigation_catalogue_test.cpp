// The shipped game scene against the view catalogue: every view's cell lands in the view window
// when Display shows it, and every view has a way back.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "game/navigation/lock_table.h"
#include "game/navigation/move_manager.h"
#include "game/navigation/view_catalogue.h"
#include "host/host.h"

namespace tobira::game {
namespace {

struct GameScene {
  std::unique_ptr<Host> host;
  MoveManager* mm = nullptr;

  GameScene() {
    HostOptions options;
    options.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/content";
    host = std::make_unique<Host>(std::move(options));
    host->loadSceneNow("GameScene");
    host->frame();
    mm = host->findAny("MoveManager").component<MoveManager>();
  }
  std::string& wallNo() {
    const FieldInfo* f = MoveManager::staticDescriptor().findField("wallNo");
    return *static_cast<std::string*>(f->address(*mm));
  }
  void call(const char* handler) { MoveManager::staticDescriptor().findHandler(handler)->invoke(*mm); }
};

TEST(NavigationCatalogue, EveryViewsCellFillsTheViewWindow) {
  GameScene g;
  ASSERT_NE(g.mm, nullptr);
  const Rect window = g.host->worldRect(g.host->findAny("ViewWindow"));
  std::set<std::string> seen;
  for (const ViewPlace& v : viewCatalogue()) {
    SCOPED_TRACE(std::string(v.name));
    EXPECT_TRUE(seen.insert(std::string(v.name)).second) << "listed twice";
    SceneObject cell = g.host->findAny(v.name);
    ASSERT_TRUE(cell) << "no cell object";
    EXPECT_EQ(cell.parent(), g.mm->move);
    g.wallNo() = std::string(v.name);
    g.call("Display");
    const Rect r = g.host->worldRect(cell);
    EXPECT_FLOAT_EQ(r.centre().x, window.centre().x);
    EXPECT_FLOAT_EQ(r.centre().y, window.centre().y);
    EXPECT_FLOAT_EQ(r.right - r.left, window.right - window.left);
    EXPECT_FLOAT_EQ(r.top - r.bottom, window.top - window.bottom);
  }
  // The room's 39 views and every view of the lock table, each its own cell.
  std::size_t lockViews = 0;
  for (const LockRow& lock : kLockRows) lockViews += lock.ownViews().size();
  EXPECT_EQ(seen.size(), 39u + lockViews);
}

// Following the back button from any view reaches the start view within a few taps, so no view
// is a dead end and no back row names a view that does not exist.
TEST(NavigationCatalogue, BackLeadsHomeFromEveryView) {
  GameScene g;
  for (const ViewPlace& v : viewCatalogue()) {
    SCOPED_TRACE(std::string(v.name));
    if (v.name == "NIWA") continue;  // back there runs the garden door's fade
    g.wallNo() = std::string(v.name);
    int taps = 0;
    while (g.wallNo() != "MAE" && g.wallNo() != "NIWA" && taps < 8) {
      g.call("PushButtonBack");
      ASSERT_NE(findView(g.wallNo()), nullptr) << "back led to " << g.wallNo();
      ++taps;
    }
    EXPECT_LT(taps, 8);
  }
}

}  // namespace
}  // namespace tobira::game
