#include "game/content_rules.h"

#include "game/navigation/move_manager.h"
#include "game/navigation/view_catalogue.h"
#include "game/title/title_manager.h"

namespace tobira::game {

namespace {

// In a scene with the MoveManager: each view of the catalogue shown in turn, as the game shows it;
// any other scene is left as loaded.
void tourViews(GameHost& host, const std::function<void(const std::string& state)>& check) {
  MoveManager* mm = nullptr;
  for (Component* c : host.components())
    if ((mm = dynamic_cast<MoveManager*>(c))) break;
  if (!mm) return;
  const Descriptor& d = MoveManager::staticDescriptor();
  const FieldInfo* wall = d.findField("wallNo");
  const HandlerInfo* display = d.findHandler("Display");
  if (!wall || !display) return;
  auto& wallNo = *static_cast<std::string*>(wall->address(*mm));
  const std::string start = wallNo;
  for (const ViewPlace& v : viewCatalogue()) {
    wallNo = std::string(v.name);
    display->invoke(*mm);
    check("view " + wallNo);
  }
  wallNo = start;
  display->invoke(*mm);
}

}  // namespace

ContentRules contentRules(const std::string& firstScene) {
  ContentRules rules;
  rules.firstScene = firstScene;
  rules.loadsScene = {{"TitleManager", TitleManager::kGameScene},
                      {"MoveManager", kFirstScene},
                      {"GuideSettings", kFirstScene}};
  rules.addressFields = {"TitleManager.privacyAddress", "MoveManager.storePageAddress"};
  rules.phone = PhoneRules{390, 844};  // a common phone's CSS size; the canvas fits its width
  rules.tour = tourViews;
  return rules;
}

}  // namespace tobira::game
