// What a player on a phone needs of every scene: spots a thumb can hit, text read without strain.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tobira {

class GameHost;
class Host;

// The phone a scene is judged on, in CSS px; the canvas fits its width or its height.
struct PhoneRules {
  float width = 0, height = 0;  // 0: no phone checks
  float minTarget = 44;         // each side of every tappable spot
  float minText = 14;           // every label
  float minReadText = 16;       // lines a player reads: labels the code fills, labels of several words
  double settleSeconds = 10;    // game time a scene runs before it is judged (opening fades)
  bool enabled() const { return width > 0 && height > 0; }
};

// Puts a loaded scene into each state worth judging (a game's views, say) and calls `check`,
// naming the state, in each; the scene as loaded is judged without it.
using SceneTour = std::function<void(GameHost&, const std::function<void(const std::string& state)>& check)>;

// Appends one line per problem ("FILE: object NAME: field F: ..."): labels under the text sizes,
// tappable spots under the target size, and hit margins reaching into another spot's hit area.
void checkPhoneFit(Host& host, const std::string& file, const PhoneRules& phone, const SceneTour& tour,
                   std::vector<std::string>& problems);

}  // namespace tobira
