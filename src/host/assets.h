// Pictures and sounds: interned handles to assets, loaded once per path and compared by identity.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tobira {

struct AssetRecord {
  std::string path;  // relative to the content folder, e.g. "pictures/views/MAE.svg"
  int id = 0;        // dense, from 1; 0 is never used
};

// A picture handle. Default-constructed is "no picture", a value of its own.
class Picture {
 public:
  Picture() = default;
  explicit Picture(const AssetRecord* r) : rec_(r) {}
  bool none() const { return rec_ == nullptr; }
  explicit operator bool() const { return rec_ != nullptr; }
  const std::string& path() const;
  int id() const { return rec_ ? rec_->id : 0; }
  bool operator==(const Picture& o) const { return rec_ == o.rec_; }

 private:
  const AssetRecord* rec_ = nullptr;
};

// A sound clip handle; default-constructed is "no sound".
class Sound {
 public:
  Sound() = default;
  explicit Sound(const AssetRecord* r) : rec_(r) {}
  bool none() const { return rec_ == nullptr; }
  explicit operator bool() const { return rec_ != nullptr; }
  const std::string& path() const;
  int id() const { return rec_ ? rec_->id : 0; }
  bool operator==(const Sound& o) const { return rec_ == o.rec_; }

 private:
  const AssetRecord* rec_ = nullptr;
};

enum class AssetKind { Picture, Sound };

// The file that lists every file of a content folder, so that a front end without files (the
// browser) can check assets without a disk to probe.
inline constexpr const char* kContentIndex = "index.json";

// Interns asset paths. Records live as long as the library (the whole process run), so handles
// never dangle across scene loads.
class AssetLibrary {
 public:
  // Reads the content folder's index when it has one (a ContentError when it does not parse);
  // without one, assets are checked on disk.
  explicit AssetLibrary(std::string contentDir);
  const std::string& contentDir() const { return contentDir_; }
  // Replaces the index: assets are checked against these paths only.
  void setIndex(std::vector<std::string> paths);
  bool indexed() const { return indexed_; }

  // Every interned asset by id, from 1; ids never change and the table only grows.
  int assetCount() const { return static_cast<int>(byId_.size()); }
  // Null for an id never given out.
  const AssetRecord* record(int id) const;
  AssetKind kind(int id) const;
  Picture pictureById(int id) const;  // none unless the id is a picture's

  // Throws ContentError when the file does not exist under the content folder or the path
  // leaves it ("..", absolute paths).
  Picture picture(std::string_view path);
  Sound sound(std::string_view path);
  // Already-interned lookups only; none when never loaded.
  Picture findPicture(std::string_view path) const;
  Sound findSound(std::string_view path) const;

  std::string fullPath(const std::string& relative) const;
  // Checks a relative asset path: inside the content folder and present (in the index, or on
  // disk without one). Empty when fine, otherwise the problem.
  std::string check(std::string_view path) const;

 private:
  const AssetRecord* intern(std::unordered_map<std::string, std::unique_ptr<AssetRecord>>& table,
                            std::string_view path, AssetKind kind);
  std::string contentDir_;
  bool indexed_ = false;
  std::unordered_set<std::string> index_;
  std::vector<std::pair<const AssetRecord*, AssetKind>> byId_;
  std::unordered_map<std::string, std::unique_ptr<AssetRecord>> pictures_, sounds_;
  int nextId_ = 1;
};

}  // namespace tobira
