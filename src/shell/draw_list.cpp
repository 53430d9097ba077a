// The draw order: objects in scene order, clipped by their masks, then the adverts on top.
#include "shell/draw_list.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "shell/house_ads.h"

namespace tobira {
namespace {

bool overlaps(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

Color clamped(Color c) {
  c.a = std::clamp(c.a, 0.0f, 1.0f);
  return c;
}

// Labels change in place (setText keeps the buffer), so their words are compared by hash.
std::uint64_t textHash(std::string_view s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ull;
  return h;
}

bool sameRecord(const DrawRecord& a, const DrawRecord& b) {
  return a.kind == b.kind && a.picture == b.picture && a.object == b.object && a.generation == b.generation &&
         std::memcmp(&a.rect, &b.rect, sizeof(Rect)) == 0 &&
         std::memcmp(&a.clip, &b.clip, sizeof(Rect)) == 0 && a.color == b.color && a.text == b.text &&
         a.textLength == b.textLength && a.textSize == b.textSize && a.scale == b.scale && a.layer == b.layer;
}

const Color kAdStandIn{0.96f, 0.91f, 0.78f, 1};
const Color kCloseStandIn{0.23f, 0.16f, 0.13f, 1};
const Color kAdDim{0, 0, 0, 230.0f / 255.0f};

}  // namespace

bool DrawList::build(Host& host) {
  Seen now{&host, host.drawnChanges(), bannerOnScreen(host.ads()), interstitialOnScreen(host.ads())};
  if (built_ && now == seen_) return false;
  seen_ = now;
  records_.swap(previous_);
  textHashes_.swap(previousTextHashes_);
  music_.swap(previousMusic_);
  records_.clear();
  textHashes_.clear();
  music_.clear();

  Vec2 size = host.canvasSize();
  const Rect canvas{-size.x / 2, -size.y / 2, size.x / 2, size.y / 2};
  DrawRecord clear;
  clear.kind = DrawKind::Clear;
  clear.rect = clear.clip = canvas;
  clear.color = host.background();
  clear.color.a = 1;
  records_.push_back(clear);

  const Rect everywhere{-1e30f, -1e30f, 1e30f, 1e30f};
  for (std::uint32_t root : host.roots()) addObject(host, root, everywhere, canvas);
  addAdverts(host, canvas);
  addNotice(host, canvas);
  for (std::uint32_t root : host.roots()) addMusic(host, root);

  bool same = built_ && records_.size() == previous_.size() && textHashes_ == previousTextHashes_ &&
              music_ == previousMusic_;
  for (std::size_t i = 0; same && i < records_.size(); ++i) same = sameRecord(records_[i], previous_[i]);
  built_ = true;
  if (same) return false;
  ++version_;
  return true;
}

void DrawList::clear() {
  records_.clear();
  previous_.clear();
  textHashes_.clear();
  previousTextHashes_.clear();
  music_.clear();
  previousMusic_.clear();
  built_ = false;
  ++version_;
}

void DrawList::addObject(const Host& host, std::uint32_t index, Rect clip, Rect canvas) {
  SceneObject o = host.handle(index);
  const ObjectData* d = host.data(o);
  if (!d || !d->active) return;
  Rect rect = host.worldRect(o);
  Rect visible = clip.intersect(canvas);
  if ((d->hasImage || d->hasText) && overlaps(rect, clip) && !visible.empty()) {
    DrawRecord r;
    r.object = index;
    r.generation = d->generation;
    r.rect = rect;
    r.clip = visible;
    if (d->hasImage) {
      r.kind = d->image.picture.none() ? DrawKind::Fill : DrawKind::Picture;
      r.picture = d->image.picture.id();
      r.color = clamped(d->image.color);
      records_.push_back(r);
    }
    if (d->hasText && !d->text.value.empty()) {
      r.kind = DrawKind::Label;
      r.picture = 0;
      r.color = clamped(d->text.color);
      r.text = d->text.value.c_str();
      r.textLength = static_cast<std::uint32_t>(d->text.value.size());
      r.textSize = d->text.size;
      r.scale = host.worldScale(o);
      records_.push_back(r);
      textHashes_.push_back(textHash(d->text.value));
    }
  }
  if (d->mask) {
    clip = clip.intersect(rect);
    if (clip.empty()) return;  // nothing inside can be seen
  }
  for (std::uint32_t child : d->children) addObject(host, child, clip, canvas);
}

void DrawList::lookUpAdPictures(AssetLibrary& assets) {
  if (adPicturesLooked_) return;
  adPicturesLooked_ = true;
  // Missing advert pictures are not an error of the game: flat colours stand in.
  if (assets.check(kBannerPicture).empty()) banner_ = assets.picture(kBannerPicture);
  if (assets.check(kInterstitialPicture).empty()) interstitial_ = assets.picture(kInterstitialPicture);
  if (assets.check(kClosePicture).empty()) close_ = assets.picture(kClosePicture);
}

void DrawList::addAdverts(Host& host, Rect canvas) {
  const AdService& ads = host.ads();
  bool banner = bannerOnScreen(ads);
  bool interstitial = interstitialOnScreen(ads) != 0;
  if (!banner && !interstitial) return;
  lookUpAdPictures(host.assets());
  auto plate = [&](Picture p, Rect rect, Rect clip, Color standIn) {
    DrawRecord r;
    r.kind = DrawKind::Plate;
    r.picture = p.id();
    r.rect = rect;
    r.clip = clip;
    r.color = standIn;
    r.layer = DrawLayer::Adverts;
    records_.push_back(r);
  };
  Rect bannerClip = kBannerRect.intersect(canvas);
  if (banner && !bannerClip.empty()) plate(banner_, kBannerRect, bannerClip, kAdStandIn);
  if (interstitial) {
    // Full screen, bars included, as an advert over the whole display would be.
    DrawRecord dim;
    dim.kind = DrawKind::Dim;
    dim.rect = dim.clip = canvas;
    dim.color = kAdDim;
    dim.layer = DrawLayer::Adverts;
    records_.push_back(dim);
    plate(interstitial_, canvas, canvas, kAdStandIn);
    plate(close_, kCloseRect, canvas, kCloseStandIn);
  }
}

// The host's word about saving, over everything, at the top: a band and its line. Not an object:
// it takes no taps and no scene knows of it.
void DrawList::addNotice(const Host& host, Rect canvas) {
  const char* text = host.saveNotice();
  if (!*text) return;
  // Just under the banner strip: the banner (and its home and advert marks) stays in sight for
  // as long as saving fails, which may be the whole run.
  const float top = std::min(canvas.top, kBannerRect.bottom) - 8;
  const Rect band{canvas.left + 24, top - 132, canvas.right - 24, top};
  DrawRecord r;
  r.kind = DrawKind::Fill;
  r.rect = band;
  r.clip = canvas;
  r.color = Color{0.12f, 0.08f, 0.05f, 0.94f};
  r.layer = DrawLayer::Notice;
  records_.push_back(r);
  r.kind = DrawKind::Label;
  r.rect = Rect{band.left + 24, band.bottom, band.right - 24, band.top};
  r.color = Color{1, 0.95f, 0.82f, 1};
  r.text = text;
  r.textLength = static_cast<std::uint32_t>(std::strlen(text));
  r.textSize = 32;
  records_.push_back(r);
  textHashes_.push_back(textHash(text));
}

void DrawList::addMusic(const Host& host, std::uint32_t index) {
  const ObjectData* d = host.data(host.handle(index));
  if (!d || !d->active) return;
  if (d->music) music_.push_back(MusicTrack{index, d->generation, d->music.id()});
  for (std::uint32_t child : d->children) addMusic(host, child);
}

}  // namespace tobira
