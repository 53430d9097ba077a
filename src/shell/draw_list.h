// What a frame shows, in drawing order, as a flat list of fixed records: the one draw order that
// every front end draws from.
#pragma once
#include <cstdint>
#include <vector>

#include "host/host.h"

namespace tobira {

enum class DrawKind : std::uint32_t {
  Clear = 0,    // fill the whole output, letterbox bars included, with the colour
  Fill = 1,     // a flat rectangle of the colour (an image without a picture)
  Picture = 2,  // the picture stretched over the rectangle, tinted by the colour (opacity in alpha)
  Label = 3,    // text centred in the rectangle, wrapped at its width
  Dim = 4,      // blend the colour over the whole output, bars included
  Plate = 5,    // the picture as it is; where it cannot be drawn, the colour as a flat fill
};

enum class DrawLayer : std::uint32_t { Scene = 0, Adverts = 1, Notice = 2 };

// Plain data, so that a front end without C++ (the page) can read the list in place.
struct DrawRecord {
  DrawKind kind = DrawKind::Fill;
  std::int32_t picture = 0;  // asset id, 0 for none
  std::uint32_t object = kNoObject;
  std::uint32_t generation = 0;
  Rect rect;                   // canvas units: origin at the canvas centre, y up
  Rect clip;                   // where the record may show: its masks and the canvas
  Color color;                 // opacity clamped to 0..1
  const char* text = nullptr;  // labels: NUL-terminated UTF-8, alive until the list is rebuilt
  std::uint32_t textLength = 0;
  float textSize = 0;  // the label's size at scale 1
  float scale = 1;     // the object's world scale: the label's size on the canvas is textSize * scale
  DrawLayer layer = DrawLayer::Scene;
};

// A shown object that loops its clip (music).
struct MusicTrack {
  std::uint32_t object = kNoObject;
  std::uint32_t generation = 0;
  std::int32_t clip = 0;  // sound asset id
  bool operator==(const MusicTrack&) const = default;
};

class DrawList {
 public:
  // Rebuilds the list from the host's objects and adverts, unless nothing drawn changed since the
  // last build (the host's change count and the adverts on screen). True when it differs from the
  // last build (then version() moves). Reuses its storage: a steady scene allocates nothing.
  bool build(Host& host);

  // Empties the list (its host is gone); the version moves, so nothing old is drawn again.
  void clear();

  const std::vector<DrawRecord>& records() const { return records_; }
  const std::vector<MusicTrack>& music() const { return music_; }
  std::uint32_t version() const { return version_; }

 private:
  void addObject(const Host& host, std::uint32_t index, Rect clip, Rect canvas);
  void addAdverts(Host& host, Rect canvas);
  void addNotice(const Host& host, Rect canvas);
  void addMusic(const Host& host, std::uint32_t index);
  void lookUpAdPictures(AssetLibrary& assets);

  std::vector<DrawRecord> records_, previous_;
  std::vector<std::uint64_t> textHashes_, previousTextHashes_;
  std::vector<MusicTrack> music_, previousMusic_;
  std::uint32_t version_ = 0;
  bool built_ = false;
  struct Seen {
    const Host* host = nullptr;
    std::uint64_t changes = 0;
    bool banner = false;
    AdService::Id interstitial = 0;
    bool operator==(const Seen&) const = default;
  };
  Seen seen_;
  bool adPicturesLooked_ = false;
  Picture banner_, interstitial_, close_;
};

}  // namespace tobira
