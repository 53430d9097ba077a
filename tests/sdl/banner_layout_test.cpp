// The shipped scenes keep the advert banner's strip free: no button lies under it.
// Built only with the front end, the one part that has SDL.
#ifdef TOBIRA_HAVE_SDL
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "host/host.h"
#include "shell/house_ads.h"

namespace tobira::sdl {
namespace {

bool overlaps(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

TEST(BannerLayoutTest, NoButtonOfTheShippedScenesLiesUnderTheBanner) {
  const std::string content = std::string(TOBIRA_SOURCE_DIR) + "/content";
  int scenes = 0;
  for (const char* scene : {"TitleScene", "GameScene"}) {
    if (!std::filesystem::exists(content + "/scenes/" + scene + ".json")) continue;
    ++scenes;
    std::ostringstream warnings;
    HostOptions o;
    o.contentDir = content;
    o.warnings = &warnings;
    Host host(std::move(o));
    host.loadSceneNow(scene);
    for (int i = 0; i < 3; ++i) host.frame();  // start steps place the moving parts
    std::vector<std::uint32_t> pending(host.roots().begin(), host.roots().end());
    while (!pending.empty()) {
      std::uint32_t index = pending.back();
      pending.pop_back();
      SceneObject obj = host.handle(index);
      const ObjectData* d = host.data(obj);
      if (!d) continue;
      pending.insert(pending.end(), d->children.begin(), d->children.end());
      // Hidden buttons count too: any of them may be shown later.
      if (!d->hasButton || d->button.hitTest == HitTest::Never) continue;
      Rect seen = host.worldRect(obj).intersect(host.clipRect(obj));
      EXPECT_FALSE(!seen.empty() && overlaps(seen, kBannerRect))
          << scene << ": button " << d->name << " lies under the banner strip";
    }
  }
  if (scenes == 0) GTEST_SKIP() << "no shipped scenes yet";
}

}  // namespace
}  // namespace tobira::sdl

#endif  // TOBIRA_HAVE_SDL
