// The host on the platform its front end gives it: the save and the settings kept where the
// platform says, addresses opened by its browser; a save asked of a platform that keeps none fails
// loudly instead of vanishing into memory.
#include "host/platform.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/error.h"
#include "host/host.h"
#include "memory_backend.h"

namespace tobira {
namespace {

class ListBrowser : public Browser {
 public:
  explicit ListBrowser(std::vector<std::string>* opened) : opened_(opened) {}

 protected:
  void launch(const std::string& address) override { opened_->push_back(address); }

 private:
  std::vector<std::string>* opened_;
};

HostOptions fixtureOptions() {
  HostOptions o;
  o.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/tests/fixtures/content";
  return o;
}

TEST(Platform, HostKeepsTheSaveAndTheSettingsWhereItsPlatformSays) {
  std::map<std::string, std::shared_ptr<MemoryBackend::Disk>> disks;
  std::vector<std::string> opened;
  std::ostream* browserWarnings = nullptr;
  std::ostringstream warnings;
  HostOptions o = fixtureOptions();
  o.savePath = "slot";
  o.warnings = &warnings;
  o.platform.stores = [&](const std::string& place) {
    auto& disk = disks[place];
    if (!disk) disk = std::make_shared<MemoryBackend::Disk>();
    return std::make_unique<MemoryBackend>(disk);
  };
  o.platform.browser = [&](std::ostream& w) {
    browserWarnings = &w;
    return std::make_unique<ListBrowser>(&opened);
  };
  {
    Host host(std::move(o));
    host.store().setInt("progress", 3);
    host.settings().setInt("sound", 0);
    host.frame();
    EXPECT_TRUE(host.browser().open("https://example.org/help"));
    EXPECT_FALSE(host.browser().open("file:///etc/passwd"));
    EXPECT_EQ(host.store().path(), "slot");
  }
  ASSERT_EQ(disks.size(), 2u);
  EXPECT_EQ(disks["slot"]->rows, (std::map<std::string, int, std::less<>>{{"progress", 3}}));
  EXPECT_EQ(disks["slot.settings"]->rows, (std::map<std::string, int, std::less<>>{{"sound", 0}}));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/help"});
  EXPECT_EQ(browserWarnings, &warnings);
  EXPECT_EQ(warnings.str(), "");
}

TEST(Platform, ASaveOnAPlatformThatKeepsNoStoreIsRefused) {
  for (const char* field : {"save", "settings"}) {
    HostOptions o = fixtureOptions();
    (field == std::string("save") ? o.savePath : o.settingsPath) = "slot";
    EXPECT_THROW(Host{std::move(o)}, FatalError) << field;
  }
  std::ostringstream warnings;
  EXPECT_THROW(Platform{}.openStore("slot", warnings), FatalError);
  auto memory = Platform{}.openStore("", warnings);
  EXPECT_FALSE(memory->persistent());
  // Headless by default: every store in memory, addresses recorded and never opened.
  Host host(fixtureOptions());
  EXPECT_FALSE(host.store().persistent());
  EXPECT_TRUE(host.browser().open("https://example.org/"));
  EXPECT_EQ(host.browser().lastOpened(), "https://example.org/");
}

}  // namespace
}  // namespace tobira
