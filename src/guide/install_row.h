// InstallRow: the settings panel's row for putting the game on the home screen, shown only where
// the front end can do it (a browser that offers to install the page, or an iPhone, where the
// row says how). The desktop window offers nothing, and the row stays hidden.
#pragma once
#include <string>

#include "host/component.h"
#include "host/game_host.h"

namespace tobira::guide {

// What the front end can offer: set by the web page, read by every InstallRow.
enum class InstallOffer { None = 0, Prompt = 1, HomeScreen = 2 };
void setInstallOffer(InstallOffer offer);
InstallOffer installOffer();
// Taps on the row that asked for the browser's install prompt since the last call.
int takeInstallAsks();

class InstallRow : public Component {
  TOBIRA_COMPONENT(InstallRow)

 public:
  SceneObject Row_Go;
  std::string installLine = "Install the game";
  std::string homeScreenLine = "Share, then Add to Home Screen";

  void start() override;
  void update() override;

  void Tap();

 private:
  int offer = 0;  // as the front end offers it; scripts may set it
  int asked = 0;  // taps that asked for the install prompt
  int shown = -1;
  int platform_ = -1;

  void apply();
};

}  // namespace tobira::guide
