// Services the game asks of the platform: opening web addresses and adverts. Headless, both record
// their calls; the front end subclasses them to act for real.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tobira {

// True for http:// and https:// addresses with a host part; nothing else is ever opened.
bool isWebAddress(const std::string& address);

class Browser {
 public:
  virtual ~Browser() = default;
  // Refuses (returns false) anything that is not an http or https address.
  bool open(const std::string& address);
  const std::string& lastOpened() const { return last_; }
  int openedCount() const { return count_; }

 protected:
  virtual void launch(const std::string& /*address*/) {}

 private:
  std::string last_;
  int count_ = 0;
};

enum class BannerSize { Smart };
enum class AdPosition { Top, Bottom };

// The advertising service. Every call is counted under its name ("make banner", "load
// interstitial", ...) so that scripts can check them; subclasses draw the adverts.
class AdService {
 public:
  using Id = int;
  virtual ~AdService() = default;

  Id makeBanner(const std::string& unit, BannerSize size, AdPosition position);
  Id makeRequest(const std::vector<std::string>& testDevices);
  void loadBanner(Id banner, Id request);
  void showBanner(Id banner);
  void destroyBanner(Id banner);
  Id makeInterstitial(const std::string& unit);
  void attachClosed(Id interstitial, std::function<void()> onClosed);
  void loadInterstitial(Id interstitial, Id request);
  void showInterstitial(Id interstitial);
  void destroyInterstitial(Id interstitial);

  // The player closed a shown interstitial: fires its closed notification.
  void closeInterstitial(Id interstitial);

  // Counts since the last take of that call name.
  int takeCount(const std::string& call);
  static const std::vector<std::string>& callNames();

  // A destroyed advert stays in its table, so that late calls on its id do nothing.
  struct Advert {
    std::string unit;
    bool loaded = false, shown = false, destroyed = false;
  };
  struct Banner : Advert {};
  struct Interstitial : Advert {
    std::function<void()> onClosed;
  };
  const std::map<Id, Banner>& banners() const { return banners_; }
  const std::map<Id, Interstitial>& interstitials() const { return interstitials_; }
  const std::vector<std::string>& lastRequestTestDevices() const { return lastTestDevices_; }

 protected:
  // Hooks for a drawing service.
  virtual void changed() {}

 private:
  void count(const char* call) { ++counts_[call]; }
  template <class Ad>
  Id make(std::map<Id, Ad>& ads, const char* call, const std::string& unit);
  // Sets a flag of a live advert (loaded, shown); a destroyed or unknown one stays as it is.
  template <class Ad>
  void mark(std::map<Id, Ad>& ads, Id id, const char* call, bool Advert::*flag);
  template <class Ad>
  void destroy(std::map<Id, Ad>& ads, Id id, const char* call);
  std::map<std::string, int> counts_;
  std::map<Id, Banner> banners_;
  std::map<Id, Interstitial> interstitials_;
  std::vector<std::string> lastTestDevices_;
  Id next_ = 1;
};

}  // namespace tobira
