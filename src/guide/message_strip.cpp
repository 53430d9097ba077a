// MessageStrip: watching the controllers' fields for pickups, selections and opened locks, and
// answering taps that did nothing.
#include "guide/message_strip.h"

#include "game/inventory/item_manager.h"
#include "game/navigation/move_manager.h"
#include "guide/lines.h"

namespace tobira::guide {
namespace {

using game::ItemManager;
using game::MoveManager;

constexpr const char* kTipShownKey = "TIP_SHOWN";
// The inspection pictures past the items: the turned magnifying glass, the unfolded note, the key.
constexpr int kAboutLens = 37, kAboutNote = 38, kAboutKey = 39;

}  // namespace

TOBIRA_REGISTER_COMPONENT(MessageStrip)

void MessageStrip::bind(Binder<MessageStrip>& b) {
  using M = MessageStrip;
  TOBIRA_FIELD(b, M, itemNames, kNames);
  TOBIRA_FIELD(b, M, itemLines, kNames);
  TOBIRA_FIELD(b, M, lockLines, game::kLockCount + 1);
  TOBIRA_FIELD(b, M, pickupLine);
  TOBIRA_FIELD(b, M, lockedLine);
  TOBIRA_FIELD(b, M, stuckLine);
  TOBIRA_FIELD(b, M, uselessLine);
  TOBIRA_FIELD(b, M, tipLine);
  TOBIRA_FIELD(b, M, rattle);
  TOBIRA_FIELD(b, M, showFor);
  TOBIRA_FIELD(b, M, fadeFor);
  TOBIRA_FIELD(b, M, Strip_Go);
  TOBIRA_FIELD(b, M, About_Text);
  TOBIRA_PRIVATE_FIELD(b, M, line);
  TOBIRA_PRIVATE_FIELD(b, M, queued);
  TOBIRA_PRIVATE_FIELD(b, M, age);
  TOBIRA_PRIVATE_FIELD(b, M, described);
  TOBIRA_HANDLER(b, M, TapLocked);
  TOBIRA_HANDLER(b, M, TapStuck);
  TOBIRA_HANDLER(b, M, TapUse);
}

void MessageStrip::start() {
  move_ = host().find("MoveManager");
  items_ = host().find("ItemManager");
  Strip_Go.setText("");
  About_Text.setText("");
}

void MessageStrip::update() {
  observe();
  describeInspected();
  if (line.empty()) return;
  age += frameTime();
  float fade = fadeFor > 0 ? fadeFor : 0.001f;
  float alpha = age <= showFor ? 1.0f : 1.0f - (age - showFor) / fade;
  if (alpha <= 0) {
    line.clear();
    Strip_Go.setText("");
    if (!queued.empty()) {
      line.swap(queued);
      queued.clear();
      showLine();
    }
    return;
  }
  Color c = Strip_Go.textColor();
  if (c.a != alpha) {
    c.a = alpha;
    Strip_Go.setTextColor(c);
  }
}

void MessageStrip::say(const std::string& text) {
  line = text;
  showLine();
}

void MessageStrip::showLine() {
  age = 0;
  Strip_Go.setText(line);
  Color c = Strip_Go.textColor();
  c.a = 1;
  Strip_Go.setTextColor(c);
}

// Compares the fields with the last frame's; the first frame only takes them in, so a continued
// game does not announce everything it loaded.
void MessageStrip::observe() {
  const MoveManager* mm = move_.component<MoveManager>();
  const ItemManager* im = items_.component<ItemManager>();
  if (mm) {
    for (int k = 0; k <= game::kLockCount; ++k) {
      int now = mm->*game::openedFlag(k);
      if (primed_ && locks_[static_cast<std::size_t>(k)] == 0 && now == 1) say(lockLines[k]);
      locks_[static_cast<std::size_t>(k)] = now;
    }
    if (view_ != mm->view()) view_ = mm->view();
  }
  if (im) {
    bool firstPickup = false;
    for (int n = 1; n <= kItems; ++n) {
      int now = im->held(n);
      if (primed_ && held_[static_cast<std::size_t>(n)] == 0 && now == 1) {
        say(withItem(pickupLine, n, true));
        firstPickup = true;
      }
      held_[static_cast<std::size_t>(n)] = now;
    }
    if (im->item_Flame_Set != selection_) {
      selection_ = im->item_Flame_Set;
      if (primed_ && selection_ != 0) say(itemName(selectedItem(), true));
    }
    if (firstPickup && !tipLine.empty() && host().settings().getInt(kTipShownKey, 0) != 1) {
      queued = tipLine;
      host().settings().setInt(kTipShownKey, 1);
    }
  }
  plays_ = host().totalPlays();
  primed_ = true;
}

int MessageStrip::selectedItem() const {
  const ItemManager* im = items_.component<ItemManager>();
  if (!im || im->item_Flame_Set < 1 || im->item_Flame_Set > ItemManager::kSlots) return 0;
  int slot = im->item_Flame_Set;
  int entry = im->slotEntry(slot);
  if (entry == 4) return kAssembledKey;
  return entry == 0 ? 0 : slot + 10 * (entry - 1);
}

std::string MessageStrip::itemName(int n, bool capital) const {
  if (n < 1 || n >= kNames) return {};
  std::string name = itemNames[n];
  if (capital && !name.empty() && name[0] >= 'a' && name[0] <= 'z')
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

std::string MessageStrip::withItem(const std::string& text, int n, bool capital) const {
  // Capital only where the name begins the line.
  return filledIn(text, "{item}", itemName(n, capital && text.starts_with("{item}")));
}

// Nothing the player could notice: no sound since the last frame, the same view, no blocker and
// no ending.
bool MessageStrip::tapDidNothing() const {
  const MoveManager* mm = move_.component<MoveManager>();
  if (!mm || host().totalPlays() != plays_ || mm->view() != view_) return false;
  if (mm->NoBack_In != 0 || mm->NoBack2_In != 0) return false;
  return !mm->Clear_fadeout.activeInHierarchy();
}

void MessageStrip::lockedTap(const std::string& text) {
  // With an item selected the player tried it on the lock: that is a useless use, and silent.
  if (selectedItem() != 0) {
    TapUse();
    return;
  }
  if (!tapDidNothing()) return;
  say(text);
  object().playOneShot(rattle);
  plays_ = host().totalPlays();
}

void MessageStrip::TapLocked() {
  lockedTap(lockedLine);
}

void MessageStrip::TapStuck() {
  lockedTap(stuckLine);
}

void MessageStrip::TapUse() {
  int n = selectedItem();
  if (n == 0 || !tapDidNothing()) return;
  say(withItem(uselessLine, n, false));
}

// The inspection panel's picture names what it shows; the line under it follows.
void MessageStrip::describeInspected() {
  const ItemManager* im = items_.component<ItemManager>();
  if (!im) return;
  Picture shown = im->About_Item.picture();
  if (shown == about_) return;
  about_ = shown;
  int n = 0;
  for (int k = 1; k < ItemManager::kAboutPictures && n == 0; ++k)
    if (!shown.none() && im->about_Item[k] == shown) n = k;
  if (n == kAboutLens) n = 11;
  if (n == kAboutNote) n = 7;
  if (n == kAboutKey) n = kAssembledKey;
  if (n < 1 || n >= kNames || itemNames[n].empty())
    described.clear();
  else
    described = itemName(n, true) + ": " + itemLines[n];
  About_Text.setText(described);
}

}  // namespace tobira::guide
