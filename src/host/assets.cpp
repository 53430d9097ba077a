// Interning of picture and sound paths under the content folder.
#include "host/assets.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "host/error.h"

namespace tobira {

namespace {
// Turns content paths into picture and sound handles that share one record per path and kind.
// picture() and sound() go through intern(), which returns the known record or has check() approve
// the path before making one. check() asks the index if one was loaded or set, and the disk
// otherwise. Each new record also goes into byId_, through which the lookups by id work.
const std::string kNoPath;
}

const std::string& Picture::path() const {
  return rec_ ? rec_->path : kNoPath;
}
const std::string& Sound::path() const {
  return rec_ ? rec_->path : kNoPath;
}

AssetLibrary::AssetLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {
  std::string path = fullPath(kContentIndex);
  std::ifstream in(path, std::ios::binary);
  // A missing index is no error: indexed_ stays false and check() probes the disk.
  if (!in) return;
  std::vector<std::string> paths;
  // A missing "files" entry or one that is not a string throws from the same exception family as a
  // parse error, so each ends as a ContentError naming the index.
  try {
    nlohmann::json j = nlohmann::json::parse(in);
    for (const auto& f : j.at("files")) paths.push_back(f.get<std::string>());
  } catch (const nlohmann::json::exception& e) {
    throw ContentError(path + ": not a content index (" + e.what() +
                       "); regenerate it with content/tools/build.py");
  }
  setIndex(std::move(paths));
}

// Assets interned earlier keep their records and handles, even if the new index lacks them,
// because intern() finds them before it checks.
void AssetLibrary::setIndex(std::vector<std::string> paths) {
  index_.clear();
  for (std::string& p : paths) index_.insert(std::move(p));
  indexed_ = true;
}

const AssetRecord* AssetLibrary::record(int id) const {
  if (id < 1 || id > assetCount()) return nullptr;
  return byId_[static_cast<std::size_t>(id - 1)].first;
}

AssetKind AssetLibrary::kind(int id) const {
  // An id out of range also reads as Picture, so a caller must test record() first, as
  // pictureById() does.
  if (id < 1 || id > assetCount()) return AssetKind::Picture;
  return byId_[static_cast<std::size_t>(id - 1)].second;
}

Picture AssetLibrary::pictureById(int id) const {
  const AssetRecord* r = record(id);
  return r && kind(id) == AssetKind::Picture ? Picture(r) : Picture();
}

std::string AssetLibrary::fullPath(const std::string& relative) const {
  return (std::filesystem::path(contentDir_) / relative).string();
}

std::string AssetLibrary::check(std::string_view path) const {
  if (path.empty()) return "empty asset path";
  std::filesystem::path p{std::string(path)};
  // The path comes from content or a script: repeated cut and escaped like any such value.
  if (p.is_absolute()) return "asset path " + echo(path) + " is absolute";
  // Compared part by part, so "pictures/../a.svg" is refused while a file named "a..b.svg" passes.
  for (const auto& part : p)
    if (part == "..") return "asset path " + echo(path) + " leaves the content folder";
  if (path.find('\\') != std::string_view::npos) return "asset path " + echo(path) + " uses a backslash";
  if (indexed_) {
    // The match is on the exact text: "pictures/./a.svg" is missing when the index lists
    // "pictures/a.svg".
    if (!index_.count(std::string(path)))
      return "missing asset " + echo(path) + " (not in the content folder's " + kContentIndex + ")";
    return {};
  }
  // With an error code the probe returns false on a disk error instead of throwing, and the asset
  // is reported missing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fullPath(std::string(path)), ec))
    return "missing asset " + echo(path);
  return {};
}

const AssetRecord* AssetLibrary::intern(std::unordered_map<std::string, std::unique_ptr<AssetRecord>>& table,
                                        std::string_view path, AssetKind kind) {
  std::string key(path);
  auto it = table.find(key);
  if (it != table.end()) return it->second.get();
  // Only a path's first use is checked. A refused path throws before anything changes, so it takes
  // no id and can be tried again.
  std::string problem = check(path);
  if (!problem.empty()) throw ContentError(problem);
  // nextId_ and byId_ advance together, which keeps id k at byId_[k - 1]. The record sits on the
  // heap, so the pointers in handles and in byId_ stay valid when the table rehashes.
  auto rec = std::make_unique<AssetRecord>(AssetRecord{key, nextId_++});
  const AssetRecord* out = rec.get();
  byId_.emplace_back(out, kind);
  table.emplace(std::move(key), std::move(rec));
  return out;
}

Picture AssetLibrary::picture(std::string_view path) {
  return Picture(intern(pictures_, path, AssetKind::Picture));
}
Sound AssetLibrary::sound(std::string_view path) {
  return Sound(intern(sounds_, path, AssetKind::Sound));
}

// Unlike picture(), this neither checks nor interns, so an unknown path gives no picture and no
// exception.
Picture AssetLibrary::findPicture(std::string_view path) const {
  auto it = pictures_.find(std::string(path));
  return it == pictures_.end() ? Picture() : Picture(it->second.get());
}

Sound AssetLibrary::findSound(std::string_view path) const {
  auto it = sounds_.find(std::string(path));
  return it == sounds_.end() ? Sound() : Sound(it->second.get());
}

}  // namespace tobira
