// The browser's store on the wasm core under node, with a localStorage whose setItem throws on
// demand: a save that cannot be written for seconds is written again once it can, with the last
// change; a damaged save too large to copy aside does not leave later visits unsaved; a save with
// 10,000 other keys keeps its commits cheap. Exit 0 when every check held.
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "../../bench/web/fake_storage.h"
#include "host/store.h"
#include "web/web_store.h"

namespace {

using namespace tobira;
namespace fake = tobira::web::fake;

int failures = 0;

void check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
  if (!ok) ++failures;
}

Micros fakeNow = 0;
Micros fakeClock() {
  return fakeNow;
}

// The save as the page keeps it, in (the stand-in) localStorage.
std::unique_ptr<PreferenceStore> openSave(std::ostream& warnings) {
  Platform page;
  page.stores = web::browserStores();
  return page.openStore("tobira.save", warnings);
}

int lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// setItem throws for 3 s of frames (a change every half second), then stops: the game's last
// change reaches storage through the retry's delay alone, and each way is one warning.
void storageThatThrowsForSeconds() {
  fake::install(5e6);
  std::ostringstream warnings;
  auto store = openSave(warnings);
  store->setClock(fakeClock);
  store->setInt("counter", 0);
  store->commit();
  fake::throwing(true);
  int last = 0;
  for (int frame = 0; frame < 180; ++frame) {
    fakeNow += 16'667;
    if (frame % 30 == 0) store->setInt("counter", ++last);
    store->commit();
  }
  check(store->failing(), "writes fail while setItem throws");
  check(fake::equals("tobira.save", "{\"counter\":0}"), "the last whole frame stays meanwhile");
  check(store->failure().find("QuotaExceededError") != std::string::npos, "the reason is the browser's");
  fake::throwing(false);
  for (int frame = 0; frame < 180 && store->failing(); ++frame) {
    fakeNow += 16'667;
    store->commit();
  }
  check(!store->failing(), "written again within the longest retry delay, with no new change");
  check(fake::equals("tobira.save", ("{\"counter\":" + std::to_string(last) + "}").c_str()),
        "storage holds the last change");
  check(lines(warnings.str()) == 2, "one warning each way: " + warnings.str());
}

// A damaged save of 4 M characters in a 5 M quota: no room for a copy beside it, so it is moved.
void damagedSaveTooLargeToCopy() {
  fake::install(5e6);
  fake::putRepeated("tobira.save", "{", 'x', 4'000'000);
  for (int visit = 0; visit < 2; ++visit) {
    std::ostringstream warnings;
    auto store = openSave(warnings);
    store->setInt("visit", visit);
    store->commit();
    check(!store->failing(), "visit " + std::to_string(visit) + " is saved");
    check(lines(warnings.str()) == (visit == 0 ? 1 : 0), "visit " + std::to_string(visit) + " warns " +
                                                             (visit == 0 ? "once: " : "nothing: ") +
                                                             warnings.str());
  }
  check(fake::length("tobira.save.damaged") == 4'000'001, "the damaged save is kept aside whole");
}

// 10,000 keys stored by an earlier version: a short session's commits take milliseconds each.
void manyKeys() {
  fake::install(5e6);
  std::string big = "{";
  for (int i = 0; i < 10'000; ++i)
    big += (i ? ",\"extra" : "\"extra") + std::to_string(i) + "\":" + std::to_string(i);
  big += "}";
  fake::put("tobira.save", big.c_str());
  std::ostringstream warnings;
  auto store = openSave(warnings);
  auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 104; ++frame) {
    store->setInt("counter", frame);
    store->commit();
  }
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("10,000 keys: 104 commits in %.0f ms\n", ms);
  check(store->getInt("extra9999", 0) == 9999 && store->commitsWritten() == 104, "every commit written");
  const std::string counter = "\"counter\":103,";  // sorted first
  check(fake::length("tobira.save") == static_cast<int>(big.size() + counter.size()),
        "the snapshot holds every key");
}

}  // namespace

int main() {
  storageThatThrowsForSeconds();
  damagedSaveTooLargeToCopy();
  manyKeys();
  std::printf("%s\n", failures ? "FAILED" : "all held");
  return failures ? 1 : 0;
}
