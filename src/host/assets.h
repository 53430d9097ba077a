// Pictures and sounds: interned handles to assets, loaded once per path and compared by identity.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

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

// Interns asset paths. Records live as long as the library (the whole process run), so handles
// never dangle across scene loads.
class AssetLibrary {
 public:
  explicit AssetLibrary(std::string contentDir);
  const std::string& contentDir() const { return contentDir_; }

  // Throws ContentError when the file does not exist under the content folder or the path
  // leaves it ("..", absolute paths).
  Picture picture(std::string_view path);
  Sound sound(std::string_view path);
  // Already-interned lookups only; none when never loaded.
  Picture findPicture(std::string_view path) const;
  Sound findSound(std::string_view path) const;

  std::string fullPath(const std::string& relative) const;
  // Checks a relative asset path: inside the content folder and present on disk. Empty when fine,
  // otherwise the problem.
  std::string check(std::string_view path) const;

 private:
  const AssetRecord* intern(std::unordered_map<std::string, std::unique_ptr<AssetRecord>>& table,
                            std::string_view path);
  std::string contentDir_;
  std::unordered_map<std::string, std::unique_ptr<AssetRecord>> pictures_, sounds_;
  int nextId_ = 1;
};

}  // namespace tobira
