// The message strip: one line under the item bar that names items, answers locked taps and
// useless uses, tells of opened locks and gives the first game's tip; it fades by itself.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "game/navigation/lock_table.h"
#include "host/component.h"
#include "host/game_host.h"

namespace tobira::guide {

class MessageStrip : public Component {
  TOBIRA_COMPONENT(MessageStrip)

 public:
  static constexpr int kItems = 30;
  static constexpr int kAssembledKey = 31;  // the blade and the bow once combined
  static constexpr int kNames = 32;         // entry 0 unused, 1 ... 30 the items, 31 the assembled key

  // Content: names ("matchbox"), one-line descriptions, one line per lock (entry 0 the front door,
  // k lock k), and the strip's own lines; "{item}" stands for an item's name.
  Array<std::string> itemNames{kNames}, itemLines{kNames}, lockLines{game::kLockCount + 1};
  std::string pickupLine = "{item}: taken.";
  std::string lockedLine = "Locked.";
  std::string stuckLine = "It won't budge.";
  std::string uselessLine = "The {item} does nothing here.";
  std::string tipLine;
  Sound rattle;
  float showFor = 2.5f;  // seconds at full strength, then the fade
  float fadeFor = 0.6f;
  SceneObject Strip_Go;    // the text under the item bar
  SceneObject About_Text;  // the description line in the inspection panel

  void start() override;
  void update() override;

  // Bound after a door's or lid's own handlers: "Locked." and a rattle when the tap did nothing.
  void TapLocked();
  // The same for things that are stuck rather than locked.
  void TapStuck();
  // Bound after an item use's handlers: a line when the selected item did nothing.
  void TapUse();

  // Shows a line now; the front of any queued one.
  void say(const std::string& text);

 private:
  std::string line;    // what the strip shows now, empty once faded
  std::string queued;  // shown once the current line has faded
  float age = 0;
  std::string described;  // the inspection panel's line
  bool primed_ = false;
  std::array<int, kItems + 1> held_{};
  std::array<int, game::kLockCount + 1> locks_{};
  int selection_ = 0;
  std::string view_;
  std::uint64_t plays_ = 0;
  Picture about_;
  SceneObject move_, items_;

  void observe();
  void showLine();
  bool tapDidNothing() const;
  void lockedTap(const std::string& text);
  std::string itemName(int n, bool capital) const;
  std::string withItem(const std::string& text, int n, bool capital) const;
  int selectedItem() const;
  void describeInspected();
};

}  // namespace tobira::guide
