// What a published build must not ship with: the content's addresses left at a placeholder.
#pragma once
#include <string>
#include <vector>

namespace tobira {

// One line per address field ("Type.field") of a scene in `contentDir` that is empty or names a
// host reserved for examples and tests (example.com, *.example, *.invalid, *.test, localhost).
std::vector<std::string> placeholderAddresses(const std::string& contentDir,
                                              const std::vector<std::string>& addressFields);

// True when the address's host is one of those reserved names.
bool isPlaceholderAddress(const std::string& address);

}  // namespace tobira
