/*
 * Walks a scene's MoveManager through the view catalogue: each name goes into its wallNo field,
 * Display is invoked, and the caller's check runs on the result. The starting view is then shown
 * again.
 */
#include "app/view_tour.h"

#include "game/navigation/move_manager.h"
#include "game/navigation/view_catalogue.h"
#include "host/host.h"

namespace tobira {

void tourGameViews(Host& host, const std::function<void(const std::string& state)>& check) {
  SceneObject holder = host.findAny("MoveManager");
  game::MoveManager* mm = holder ? holder.component<game::MoveManager>() : nullptr;
  if (!mm) return;
  const Descriptor& d = game::MoveManager::staticDescriptor();
  const FieldInfo* wall = d.findField("wallNo");
  const HandlerInfo* display = d.findHandler("Display");
  if (!wall || !display) return;
  auto& wallNo = *static_cast<std::string*>(wall->address(*mm));
  // A copy, because wallNo refers to the component's own field, which the loop overwrites.
  const std::string start = wallNo;
  for (const game::ViewPlace& v : game::viewCatalogue()) {
    wallNo = std::string(v.name);
    display->invoke(*mm);
    check("view " + wallNo);
  }
  wallNo = start;
  display->invoke(*mm);
}

}  // namespace tobira
