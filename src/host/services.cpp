// The recording services: web addresses and adverts.
#include "host/services.h"

#include <cctype>

namespace tobira {

bool isWebAddress(const std::string& address) {
  std::string lower;
  for (char c : address.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t rest;
  if (lower.rfind("https://", 0) == 0)
    rest = 8;
  else if (lower.rfind("http://", 0) == 0)
    rest = 7;
  else
    return false;
  if (rest >= address.size()) return false;
  // A host part must follow; no spaces or control characters anywhere.
  char first = address[rest];
  if (first == '/' || first == '?' || first == '#' || first == ':' || first == '@') return false;
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool Browser::open(const std::string& address) {
  if (!isWebAddress(address)) return false;
  last_ = address;
  ++count_;
  launch(address);
  return true;
}

const std::vector<std::string>& AdService::callNames() {
  static const std::vector<std::string> names = {
      "make banner",       "make request",  "load banner",       "show banner",       "destroy banner",
      "make interstitial", "attach closed", "load interstitial", "show interstitial", "destroy interstitial"};
  return names;
}

AdService::Id AdService::makeBanner(const std::string& unit, BannerSize, AdPosition) {
  count("make banner");
  Id id = next_++;
  banners_[id].unit = unit;
  changed();
  return id;
}

AdService::Id AdService::makeRequest(const std::vector<std::string>& testDevices) {
  count("make request");
  lastTestDevices_ = testDevices;
  return next_++;
}

void AdService::loadBanner(Id banner, Id) {
  count("load banner");
  auto it = banners_.find(banner);
  if (it != banners_.end() && !it->second.destroyed) it->second.loaded = true;
  changed();
}

void AdService::showBanner(Id banner) {
  count("show banner");
  auto it = banners_.find(banner);
  if (it != banners_.end() && !it->second.destroyed) it->second.shown = true;
  changed();
}

void AdService::destroyBanner(Id banner) {
  count("destroy banner");
  auto it = banners_.find(banner);
  if (it != banners_.end()) {
    it->second.destroyed = true;
    it->second.shown = false;
  }
  changed();
}

AdService::Id AdService::makeInterstitial(const std::string& unit) {
  count("make interstitial");
  Id id = next_++;
  interstitials_[id].unit = unit;
  changed();
  return id;
}

void AdService::attachClosed(Id interstitial, std::function<void()> onClosed) {
  count("attach closed");
  auto it = interstitials_.find(interstitial);
  if (it != interstitials_.end()) it->second.onClosed = std::move(onClosed);
}

void AdService::loadInterstitial(Id interstitial, Id) {
  count("load interstitial");
  auto it = interstitials_.find(interstitial);
  if (it != interstitials_.end() && !it->second.destroyed) it->second.loaded = true;
  changed();
}

void AdService::showInterstitial(Id interstitial) {
  count("show interstitial");
  auto it = interstitials_.find(interstitial);
  if (it != interstitials_.end() && !it->second.destroyed) it->second.shown = true;
  changed();
}

void AdService::destroyInterstitial(Id interstitial) {
  count("destroy interstitial");
  auto it = interstitials_.find(interstitial);
  if (it != interstitials_.end()) {
    it->second.destroyed = true;
    it->second.shown = false;
  }
  changed();
}

void AdService::closeInterstitial(Id interstitial) {
  auto it = interstitials_.find(interstitial);
  if (it == interstitials_.end() || !it->second.shown) return;
  it->second.shown = false;
  // Copy first: the notification may replace the advert and with it this entry's callback.
  auto onClosed = it->second.onClosed;
  changed();
  if (onClosed) onClosed();
}

int AdService::takeCount(const std::string& call) {
  auto it = counts_.find(call);
  if (it == counts_.end()) return 0;
  int n = it->second;
  it->second = 0;
  return n;
}

}  // namespace tobira
