// Placeholder addresses in the content, refused by `tobira validate --release`.
#include "app/release_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "host/error.h"

namespace fs = std::filesystem;

namespace tobira {

namespace {

// The size test comes first: with a tail longer than `s` the subtraction would wrap round to a
// huge offset.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Names kept for documentation and tests (RFC 2606, RFC 6761): no real page lives there.
bool reservedHost(const std::string& host) {
  // Expects the host in lower case, without port or final dot, as isPlaceholderAddress leaves it.
  // The dot put before each name keeps the match to whole labels: "shop.example.com" ends with
  // ".example.com" and is reserved, "myexample.com" is not.
  for (const char* name :
       {"localhost", "example", "invalid", "test", "example.com", "example.net", "example.org"})
    if (host == name || endsWith(host, std::string(".") + name)) return true;
  return false;
}

}  // namespace

bool isPlaceholderAddress(const std::string& address) {
  const std::size_t scheme = address.find("://");
  // Without "://" no host is looked for, so only an empty text counts as a placeholder here.
  if (scheme == std::string::npos) return address.empty();
  std::string host = address.substr(scheme + 3);
  host = host.substr(0, host.find_first_of("/?#"));
  if (auto at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
  host = host.substr(0, host.find(':'));
  std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
  while (!host.empty() && host.back() == '.') host.pop_back();
  return host.empty() || reservedHost(host);
}

std::vector<std::string> placeholderAddresses(const std::string& contentDir,
                                              const std::vector<std::string>& addressFields) {
  std::vector<std::string> problems;
  std::error_code ec;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(contentDir) / "scenes", ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // A directory is listed in no fixed order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    // With exceptions off, a text that does not parse gives a discarded value, which is_object()
    // below turns away.
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    // A file that does not parse is validate's own problem, told there.
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) continue;
    const std::string file = "scenes/" + echo(path.filename().string());
    for (const auto& object : scene["objects"]) {
      if (!object.is_object() || !object.contains("components") || !object["components"].is_array()) continue;
      const std::string name = object.value("name", std::string());
      for (const auto& component : object["components"]) {
        if (!component.is_object() || !component.contains("fields") || !component["fields"].is_object())
          continue;
        const std::string type = component.value("type", std::string());
        for (const std::string& wanted : addressFields) {
          const std::size_t dot = wanted.find('.');
          // "Link.url" splits at its first dot into the type "Link" and the field "url";
          // components of other types are passed over.
          if (wanted.substr(0, dot) != type) continue;
          const auto& fields = component["fields"];
          const std::string field = wanted.substr(dot + 1);
          // A field that is missing or not a string is no problem here; an empty string goes on
          // and is reported.
          if (!fields.contains(field) || !fields[field].is_string()) continue;
          const std::string address = fields[field];
          if (!isPlaceholderAddress(address)) continue;
          problems.push_back(file + ": object " + echo(name) + ", " + wanted + ": " +
                             (address.empty() ? std::string("empty") : echo(address, 4 * kEchoLimit)) +
                             " is a placeholder, not for a release; set it in "
                             "content/tools/scenegen/release.json and run content/tools/build.py");
        }
      }
    }
  }
  return problems;
}

}  // namespace tobira
