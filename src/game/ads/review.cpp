// ReviewManager: a hook that waits 10 s after the review button once the exit door is unlocked.
#include "game/ads/ad_components.h"
#include "game/navigation/progress.h"

namespace tobira::game {

TOBIRA_REGISTER_COMPONENT(ReviewManager)

void ReviewManager::bind(Binder<ReviewManager>& b) {
  TOBIRA_PRIVATE_FIELD(b, ReviewManager, conect);
  TOBIRA_HANDLER(b, ReviewManager, PushButtonReview_0);
  TOBIRA_STEP(b, ReviewManager, PushButtonReview_1);
}

void ReviewManager::start() {
  conect = host().find("MoveManager");
}

void ReviewManager::PushButtonReview_0() {
  const Progress* mm = progressOn(conect);
  if (mm && mm->door == 1) schedule<&ReviewManager::PushButtonReview_1>(kReviewDelay);
}

void ReviewManager::PushButtonReview_1() {}

}  // namespace tobira::game
