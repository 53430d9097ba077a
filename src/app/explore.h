// `tobira explore`: a search of every state a player can reach from a new game, on the headless
// host, that proves (or refutes) that the ending stays reachable from each of them.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tobira::explore {

// What the search must know of a game beyond its scenes: where the view and the selection live,
// when input is blocked, what counts as the ending, what only looks or counts (left out of the
// state), its devices and its locks. A content folder may bring its own in `explore.json` (the
// fixtures do); else they are the shipped game's, which the game gives in the same form
// (game::exploreRules).
struct Rules {
  std::string scene;                       // the scene searched, from its first frame
  std::string viewField;                   // a text or int field: the view shown
  std::string selectedField;               // an int field: the selected item (slot), 0 for none
  std::vector<std::string> blockedFields;  // int fields: input is blocked while one is not 0
  // The ending: an object that shows once the ending has begun, or an int field reaching a value.
  std::string endedShown;
  std::string endedField;
  int endedValue = 1;
  // Steps of endless loops that never need to run out (a clock ticking on its own).
  std::vector<std::string> ambientSteps;
  // Buttons no search taps: a new game from inside the game is not a way out of a dead end.
  std::vector<std::string> skipButtons;
  // Left out of the state's hash (they show or count but decide nothing): whole component
  // types, single fields, store keys, and whole objects (by name) that only animate or sound.
  std::vector<std::string> cosmeticTypes;
  std::vector<std::string> cosmeticFields;
  std::vector<std::string> cosmeticKeys;
  std::vector<std::string> cosmeticObjects;
  // A device: the fields holding its positions (objects, whose pictures are the positions, or
  // int arrays) and words in the names of the handlers its buttons call.
  struct Device {
    std::string name;
    std::vector<std::string> fields;
    std::vector<std::string> handlers;
  };
  std::vector<Device> devices;
  // What a device's buttons (and the handlers they call) read besides its positions: the fields
  // of these component types, and the store. Two states that agree on these and on the positions
  // they enter with give the device the same moves, so its local search is done once for both.
  // Empty: the whole state. The selection is never among them.
  std::vector<std::string> deviceReads;
  // A lock: the int field that opens it and the views that show its clue, with a condition over
  // the controllers' fields that must hold as well (empty: none).
  struct Lock {
    std::string name;
    std::string flag;
    std::vector<std::string> clueViews;
    std::string clueWhen;
  };
  std::vector<Lock> locks;
  bool hints = false;  // the scene has the hint panel: check a goal in every state
};

// `explore.json` of DIR when there is one, else the shipped game's; a std::runtime_error naming
// the file and the problem when it does not read.
Rules rulesFor(const std::string& contentDir);

struct Options {
  std::string contentDir = "content";
  std::size_t limit = 2'000'000;  // states at most
  double seconds = 600;
  std::string outFile;  // the report, and beside it the dead ends' scripts; empty: standard output
  int threads = 0;      // 0: as many as cores
  bool guided = true;   // also find the way to the ending by the hint goals
};

inline constexpr std::size_t kMostStates = 50'000'000;
inline constexpr double kMostSeconds = 7 * 24 * 3600;

// Runs the search and prints its report. Exit status: 0 nothing wrong found (the report says
// whether the search was complete), 1 a dead end or another property failed; 2 bad input (one
// line on `err`, before the search starts).
int run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace tobira::explore
