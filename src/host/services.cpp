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
  // Read as unsigned, bytes of 0x80 and above pass; as signed chars they could be negative and
  // fail the test.
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

// True means the address was accepted; what launch does is not reported. The record is updated
// first, so an override of launch already sees the new address and count.
bool Browser::open(const std::string& address) {
  if (!isWebAddress(address)) return false;
  last_ = address;
  ++count_;
  launch(address);
  return true;
}

// These spellings must match the literals the methods below pass to count, since takeCount looks a
// call up by exact text.
const std::vector<std::string>& AdService::callNames() {
  static const std::vector<std::string> names = {
      "make banner",       "make request",  "load banner",       "show banner",       "destroy banner",
      "make interstitial", "attach closed", "load interstitial", "show interstitial", "destroy interstitial"};
  return names;
}

// Banners, interstitials and requests draw from the same next_, so a banner, a request and an
// interstitial made in turn get 1, 2 and 3, and an id never fits two tables.
template <class Ad>
AdService::Id AdService::make(std::map<Id, Ad>& ads, const char* call, const std::string& unit) {
  count(call);
  Id id = next_++;
  ads[id].unit = unit;
  changed();
  return id;
}

// The call is counted and changed() fires even when the id is unknown or destroyed; only the flag
// is withheld.
template <class Ad>
void AdService::mark(std::map<Id, Ad>& ads, Id id, const char* call, bool Advert::*flag) {
  count(call);
  auto it = ads.find(id);
  if (it != ads.end() && !it->second.destroyed) it->second.*flag = true;
  changed();
}

template <class Ad>
void AdService::destroy(std::map<Id, Ad>& ads, Id id, const char* call) {
  count(call);
  auto it = ads.find(id);
  if (it != ads.end()) {
    it->second.destroyed = true;
    // With shown cleared, a later closeInterstitial returns early and the closed notification does
    // not fire.
    it->second.shown = false;
  }
  changed();
}

AdService::Id AdService::makeBanner(const std::string& unit, BannerSize, AdPosition) {
  return make(banners_, "make banner", unit);
}

// A request has no table entry: it uses up an id, and only the latest device list is kept.
AdService::Id AdService::makeRequest(const std::vector<std::string>& testDevices) {
  count("make request");
  lastTestDevices_ = testDevices;
  return next_++;
}

void AdService::loadBanner(Id banner, Id) {
  mark(banners_, banner, "load banner", &Advert::loaded);
}

void AdService::showBanner(Id banner) {
  mark(banners_, banner, "show banner", &Advert::shown);
}

void AdService::destroyBanner(Id banner) {
  destroy(banners_, banner, "destroy banner");
}

AdService::Id AdService::makeInterstitial(const std::string& unit) {
  return make(interstitials_, "make interstitial", unit);
}

void AdService::attachClosed(Id interstitial, std::function<void()> onClosed) {
  count("attach closed");
  auto it = interstitials_.find(interstitial);
  if (it != interstitials_.end()) it->second.onClosed = std::move(onClosed);
}

void AdService::loadInterstitial(Id interstitial, Id) {
  mark(interstitials_, interstitial, "load interstitial", &Advert::loaded);
}

void AdService::showInterstitial(Id interstitial) {
  mark(interstitials_, interstitial, "show interstitial", &Advert::shown);
}

void AdService::destroyInterstitial(Id interstitial) {
  destroy(interstitials_, interstitial, "destroy interstitial");
}

void AdService::closeInterstitial(Id interstitial) {
  auto it = interstitials_.find(interstitial);
  if (it == interstitials_.end() || !it->second.shown) return;
  // Cleared before the callback runs, so a callback that closes the same interstitial again
  // returns at the check above.
  it->second.shown = false;
  // Copy first: the notification may replace the advert and with it this entry's callback.
  auto onClosed = it->second.onClosed;
  changed();
  if (onClosed) onClosed();
}

// Reading resets: after three calls the first take gives 3 and the next 0. A name never counted
// also gives 0.
int AdService::takeCount(const std::string& call) {
  auto it = counts_.find(call);
  if (it == counts_.end()) return 0;
  int n = it->second;
  it->second = 0;
  return n;
}

}  // namespace tobira
