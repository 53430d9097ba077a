#include "guide/install_row.h"

namespace tobira::guide {
namespace {

InstallOffer gOffer = InstallOffer::None;
int gAsks = 0;

}  // namespace

void setInstallOffer(InstallOffer offer) {
  gOffer = offer;
}

InstallOffer installOffer() {
  return gOffer;
}

int takeInstallAsks() {
  int n = gAsks;
  gAsks = 0;
  return n;
}

TOBIRA_REGISTER_COMPONENT(InstallRow)

void InstallRow::bind(Binder<InstallRow>& b) {
  using T = InstallRow;
  TOBIRA_FIELD(b, T, Row_Go);
  TOBIRA_FIELD(b, T, installLine);
  TOBIRA_FIELD(b, T, homeScreenLine);
  TOBIRA_PRIVATE_FIELD(b, T, offer);
  TOBIRA_PRIVATE_FIELD(b, T, asked);
  TOBIRA_HANDLER(b, T, Tap);
}

void InstallRow::start() {
  update();
}

// Two compares a frame; the row changes only when the offer does.
void InstallRow::update() {
  int platform = static_cast<int>(gOffer);
  if (platform != platform_) offer = platform_ = platform;
  if (offer != shown) apply();
}

void InstallRow::apply() {
  shown = offer;
  if (offer == static_cast<int>(InstallOffer::Prompt)) {
    Row_Go.setText(installLine);
    Row_Go.show();
  } else if (offer == static_cast<int>(InstallOffer::HomeScreen)) {
    Row_Go.setText(homeScreenLine);
    Row_Go.show();
  } else {
    Row_Go.hide();
  }
}

// Only the browser can show its install sheet; on an iPhone the row's words are the help.
void InstallRow::Tap() {
  if (offer != static_cast<int>(InstallOffer::Prompt)) return;
  ++asked;
  ++gAsks;
}

}  // namespace tobira::guide
