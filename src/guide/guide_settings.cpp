// GuideSettings and EffectsSwitch.
#include "guide/guide_settings.h"

#include <array>

#include "game/first_scene.h"
#include "game/navigation/move_manager.h"
#include "host/error.h"

namespace tobira::guide {
namespace {

constexpr const char* kSoundKey = "SOUND_EFFECTS";
// Deep enough for any view's tree; deeper objects are not outlined.
constexpr std::size_t kMaxDepth = 16;

}  // namespace

bool effectsOn(GameHost& host) {
  // A missing key reads as 1, so effects are on until a 0 is stored.
  return host.settings().getInt(kSoundKey, 1) != 0;
}

TOBIRA_REGISTER_COMPONENT(GuideSettings)
TOBIRA_REGISTER_COMPONENT(EffectsSwitch)

void GuideSettings::bind(Binder<GuideSettings>& b) {
  using G = GuideSettings;
  TOBIRA_FIELD(b, G, soundOnLine);
  TOBIRA_FIELD(b, G, soundOffLine);
  TOBIRA_FIELD(b, G, spotsFor);
  TOBIRA_FIELD(b, G, barWidth);
  TOBIRA_FIELD(b, G, Panel_Go);
  TOBIRA_FIELD(b, G, Sound_Go);
  TOBIRA_FIELD(b, G, Confirm_Go);
  TOBIRA_FIELD(b, G, Version_Go);
  TOBIRA_FIELD(b, G, spotBars, kBarsPerSpot);
  TOBIRA_PRIVATE_FIELD(b, G, soundEffects);
  TOBIRA_PRIVATE_FIELD(b, G, spotsShown);
  TOBIRA_HANDLER(b, G, Open);
  TOBIRA_HANDLER(b, G, Close);
  TOBIRA_HANDLER(b, G, ToggleSound);
  TOBIRA_HANDLER(b, G, ShowSpots);
  TOBIRA_HANDLER(b, G, AskReset);
  TOBIRA_HANDLER(b, G, ResetNo);
  TOBIRA_HANDLER(b, G, ResetYes);
  TOBIRA_STEP(b, G, SPOTS_END);
  TOBIRA_STEP(b, G, RESET_1);
}

void GuideSettings::create() {
  // ShowSpots and placeSpot address the bars in whole groups of four: eight bars make two
  // outlines, six are refused, and an empty array passes and gives none.
  if (spotBars.size() % kBarsPerSpot != 0)
    throw ContentError(fieldPlace("spotBars") + ": " + std::to_string(spotBars.size()) +
                       " objects, not a whole number of outlines of four bars");
}

void GuideSettings::start() {
  move_ = host().find("MoveManager");
  soundEffects = effectsOn(host()) ? 1 : 0;
  host().setEffectsMuted(soundEffects == 0);
  Sound_Go.setText(soundEffects ? soundOnLine : soundOffLine);
#ifdef TOBIRA_VERSION
  Version_Go.setText("Tobira " TOBIRA_VERSION);
#endif
  Panel_Go.hide();
  Confirm_Go.hide();
  hideSpots();
}

void GuideSettings::update() {
  if (!spotsShown) return;
  const game::MoveManager* mm = move_.component<game::MoveManager>();
  // Outlines belong to the view they were drawn for.
  if (!mm || mm->view() != spotsView) hideSpots();
}

void GuideSettings::Open() {
  // A confirmation left showing is hidden first, so the panel opens without the reset question.
  Confirm_Go.hide();
  Panel_Go.show();
}

void GuideSettings::Close() {
  Confirm_Go.hide();
  Panel_Go.hide();
}

void GuideSettings::ToggleSound() {
  soundEffects = soundEffects ? 0 : 1;
  // Stored at once, because the next scene's start or EffectsSwitch reads the choice back from
  // here.
  host().settings().setInt(kSoundKey, soundEffects);
  host().setEffectsMuted(soundEffects == 0);
  Sound_Go.setText(soundEffects ? soundOnLine : soundOffLine);
}

void GuideSettings::ShowSpots() {
  Close();
  // An earlier showing may have used more outlines than this one will, and the surplus bars would
  // otherwise stay on screen.
  hideSpots();
  const game::MoveManager* mm = move_.component<game::MoveManager>();
  if (!mm) return;
  // The view's name is also the name of the object whose tree is searched.
  SceneObject cell = host().find(mm->view());
  if (!cell) return;
  Rect window = cell.clipRect();
  int spots = static_cast<int>(spotBars.size()) / kBarsPerSpot, used = 0;
  // Depth-first over the view's tree, buttons in draw order.
  std::array<std::pair<SceneObject, std::size_t>, kMaxDepth> stack;
  std::size_t depth = 0;
  stack[depth++] = {cell, 0};
  while (depth > 0 && used < spots) {
    // These are references into the top stack entry, so next++ below advances the stored index and
    // the walk resumes at the following sibling once a subtree is popped. The fixed array never
    // moves its entries.
    auto& [node, next] = stack[depth - 1];
    if (next >= node.childCount()) {
      --depth;
      continue;
    }
    SceneObject child = node.child(next++);
    // Skipping an inactive child skips everything beneath it as well.
    if (!child.activeInHierarchy()) continue;
    if (child.hasButton()) {
      // Only the part inside the view's clip rectangle is outlined; a button wholly outside it
      // uses up no outline.
      Rect r = child.worldRect().intersect(window);
      if (!r.empty()) placeSpot(used++, r);
    }
    // Buttons are descended into as well, so a button nested in another gets its own outline.
    if (depth < kMaxDepth) stack[depth++] = {child, 0};
  }
  spotsShown = 1;
  spotsView = mm->view();
  // With spotsFor at 2, showings at 0 s and 1.5 s leave the deadline at 3.5 s: the step due at 2 s
  // finds it not yet reached, and the later one hides the bars.
  spotsUntil_ = host().now() + secondsToMicros(spotsFor);
  schedule<&GuideSettings::SPOTS_END>(spotsFor);
}

void GuideSettings::placeSpot(int spot, Rect r) {
  float w = r.right - r.left, h = r.top - r.bottom, t = barWidth;
  float cx = (r.left + r.right) / 2, cy = (r.bottom + r.top) / 2;
  // Bars are placed by their centres, half a thickness inside the edge. For a rectangle from 0,0
  // to 100,50 and t = 4, the top bar is centred at 50,48 and the left one at 2,25.
  const Vec3 at[kBarsPerSpot] = {
      {cx, r.top - t / 2, 0}, {cx, r.bottom + t / 2, 0}, {r.left + t / 2, cy, 0}, {r.right - t / 2, cy, 0}};
  const Vec2 size[kBarsPerSpot] = {{w, t}, {w, t}, {t, h}, {t, h}};
  for (int k = 0; k < kBarsPerSpot; ++k) {
    // Outline 0 owns bars 0 to 3 and outline 1 owns bars 4 to 7, in the same order as at and size.
    SceneObject bar = spotBars[spot * kBarsPerSpot + k];
    bar.setLocalPosition(at[k]);
    bar.setSize(size[k]);
    bar.show();
  }
}

void GuideSettings::SPOTS_END() {
  // An earlier showing's end leaves a later showing its full time.
  if (host().now() >= spotsUntil_) hideSpots();
}

void GuideSettings::hideSpots() {
  for (SceneObject bar : spotBars) bar.hide();
  spotsShown = 0;
}

void GuideSettings::AskReset() {
  Confirm_Go.show();
}

void GuideSettings::ResetNo() {
  Confirm_Go.hide();
}

// The wipe waits for the next frame's steps, after the controllers' save of that frame, so
// nothing of the old game is written back before the title loads.
void GuideSettings::ResetYes() {
  // Close hides the confirmation, so a repeated call stops here instead of scheduling a second
  // reset.
  if (!Confirm_Go.activeInHierarchy()) return;
  Close();
  schedule<&GuideSettings::RESET_1>(0);
}

void GuideSettings::RESET_1() {
  host().store().deleteAll();
  host().requestScene(game::kFirstScene);
}

void EffectsSwitch::bind(Binder<EffectsSwitch>&) {}

void EffectsSwitch::create() {
  host().setEffectsMuted(!effectsOn(host()));
}

}  // namespace tobira::guide
