// `tobira explore`: the input checked, the workers made, the search run, the report written.
#include "app/explore.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/explore_search.h"

namespace tobira::explore {
namespace {

// The rules, the content and the report file, checked before anything is searched; 0, or 2 with
// one line on `err`.
int checkInput(const Options& options, Rules& rules, std::ofstream& file, std::ostream& err) {
  try {
    rules = rulesFor(options.contentDir);
  } catch (const std::exception& e) {
    err << "tobira explore: " << e.what() << "\n";
    return 2;
  }
  std::error_code ec;
  const auto scene = std::filesystem::path(options.contentDir) / "scenes" / (rules.scene + ".json");
  if (!std::filesystem::is_regular_file(scene, ec)) {
    err << "tobira explore: " << options.contentDir << " is not the game's content (no " << scene.string()
        << ")\n";
    return 2;
  }
  if (!options.outFile.empty()) {
    file.open(options.outFile);
    if (!file) {
      err << "tobira explore: cannot write the report to " << options.outFile << "\n";
      return 2;
    }
  }
  return 0;
}

// One worker a thread, each with a host of its own; 0, or 2 with one line on `err`.
int makeWorkers(const Options& options, const Rules& rules, KeyTable& keys, DeviceCache& cache,
                std::vector<std::unique_ptr<Worker>>& workers, std::ostream& err) {
  try {
    workers.push_back(std::make_unique<Worker>(options, rules, keys, cache));
  } catch (const std::exception& e) {
    err << "tobira explore: " << options.contentDir << ": " << e.what() << "\n";
    return 2;
  }
  try {
    for (int i = 1; i < options.threads; ++i)
      workers.push_back(std::make_unique<Worker>(options, rules, keys, cache));
  } catch (const std::exception& e) {
    err << "tobira explore: " << e.what() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

int run(const Options& given, std::ostream& out, std::ostream& err) {
  const auto began = Clock::now();
  Options options = given;
  if (options.threads <= 0) options.threads = coresAvailable();
  Rules rules;
  std::ofstream file;
  if (int status = checkInput(options, rules, file, err)) return status;
  std::ostream& report = options.outFile.empty() ? out : file;
  KeyTable keys;
  DeviceCache cache;
  std::vector<std::unique_ptr<Worker>> workers;
  if (int status = makeWorkers(options, rules, keys, cache, workers, err)) return status;

  Search search(options, rules, workers, keys, began, err);
  search.explore();
  search.followHints();
  if (search.failure.empty()) search.findClues();
  const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  if (!search.failure.empty()) {
    err << "tobira explore: " << search.failure << "\n";
    return 1;
  }
  return writeReport(search, options, rules, *workers[0], seconds, report);
}

}  // namespace tobira::explore
