// Interning of picture and sound paths under the content folder.
#include "host/assets.h"

#include <filesystem>

#include "host/error.h"

namespace tobira {

namespace {
const std::string kNoPath;
}

const std::string& Picture::path() const {
  return rec_ ? rec_->path : kNoPath;
}
const std::string& Sound::path() const {
  return rec_ ? rec_->path : kNoPath;
}

AssetLibrary::AssetLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}

std::string AssetLibrary::fullPath(const std::string& relative) const {
  return (std::filesystem::path(contentDir_) / relative).string();
}

std::string AssetLibrary::check(std::string_view path) const {
  if (path.empty()) return "empty asset path";
  std::filesystem::path p{std::string(path)};
  if (p.is_absolute()) return "asset path " + std::string(path) + " is absolute";
  for (const auto& part : p)
    if (part == "..") return "asset path " + std::string(path) + " leaves the content folder";
  if (path.find('\\') != std::string_view::npos)
    return "asset path " + std::string(path) + " uses a backslash";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fullPath(std::string(path)), ec))
    return "missing asset " + std::string(path);
  return {};
}

const AssetRecord* AssetLibrary::intern(std::unordered_map<std::string, std::unique_ptr<AssetRecord>>& table,
                                        std::string_view path) {
  std::string key(path);
  auto it = table.find(key);
  if (it != table.end()) return it->second.get();
  std::string problem = check(path);
  if (!problem.empty()) throw ContentError(problem);
  auto rec = std::make_unique<AssetRecord>(AssetRecord{key, nextId_++});
  const AssetRecord* out = rec.get();
  table.emplace(std::move(key), std::move(rec));
  return out;
}

Picture AssetLibrary::picture(std::string_view path) {
  return Picture(intern(pictures_, path));
}
Sound AssetLibrary::sound(std::string_view path) {
  return Sound(intern(sounds_, path));
}

Picture AssetLibrary::findPicture(std::string_view path) const {
  auto it = pictures_.find(std::string(path));
  return it == pictures_.end() ? Picture() : Picture(it->second.get());
}

Sound AssetLibrary::findSound(std::string_view path) const {
  auto it = sounds_.find(std::string(path));
  return it == sounds_.end() ? Sound() : Sound(it->second.get());
}

}  // namespace tobira
