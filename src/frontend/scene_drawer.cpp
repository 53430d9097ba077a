// Scene drawing with SDL's renderer: images, labels, masks, adverts and the button overlay.
#include "frontend/scene_drawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "frontend/ad_layer.h"

namespace tobira::frontend {
namespace {

// Draws a host's object tree depth first, so a parent lies under its children, then the adverts,
// then the optional button outlines. draw() drops all cached rasters when the scale changes, walks
// the tree, and ends the frame in each cache last, because the picture cache may destroy textures
// there. Masks narrow a clip in canvas units that drawObject() hands down; setClip() turns it into
// the renderer's pixel clip. That renderer clip is shared state, so it is set again for each
// object drawn.
Uint8 channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

SDL_FRect toSdl(const Viewport::PixelRect& r) {
  return SDL_FRect{r.x, r.y, r.w, r.h};
}

const Color kOverlayColor{1.0f, 0.1f, 0.6f, 1};
constexpr float kOverlayTextSize = 14;  // canvas units

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, Host& host)
    : renderer_(renderer),
      host_(host),
      pictures_(renderer, host.assets(), host.warnings()),
      texts_(renderer, host.warnings()),
      overlayTexts_(renderer, host.warnings()) {}

// False means nothing would show and the renderer still has its former clip, so callers must not
// draw then.
bool SceneDrawer::setClip(const Rect& clip, const Viewport& v) {
  Rect visible = clip.intersect(v.canvasRect());
  if (visible.empty()) return false;
  Viewport::PixelRect p = v.toPixels(visible);
  // Rounds both edges rather than position and size, so rectangles that share an edge meet on the
  // same pixel. With x 10.4 and width 20.3 the edges are 10 and 31, a width of 21, where rounding
  // the width alone would give 20.
  int x0 = static_cast<int>(std::lround(p.x)), y0 = static_cast<int>(std::lround(p.y));
  int x1 = static_cast<int>(std::lround(p.x + p.w)), y1 = static_cast<int>(std::lround(p.y + p.h));
  if (x1 <= x0 || y1 <= y0) return false;
  SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(renderer_, &r);
  return true;
}

void SceneDrawer::draw(const Viewport& v, bool overlay) {
  if (v.scale != lastScale_) {
    // Every raster size depends on the scale: keep only what the new one needs.
    lastScale_ = v.scale;
    pictures_.clear();
    texts_.clear();
    overlayTexts_.clear();
  }
  // Makes the alpha of filled rectangles count: translucent flat images, the veil behind an
  // interstitial and the backing of overlay labels rely on it.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Color bg = host_.background();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
  SDL_RenderClear(renderer_);

  const Rect everywhere{-1e30f, -1e30f, 1e30f, 1e30f};
  for (std::uint32_t root : host_.roots()) drawObject(root, everywhere, v);
  drawAdverts(v);
  if (overlay) {
    for (std::uint32_t root : host_.roots()) drawOverlay(root, v);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  pictures_.endFrame();
  texts_.endFrame();
  overlayTexts_.endFrame();
}

void SceneDrawer::drawObject(std::uint32_t index, Rect clip, const Viewport& v) {
  SceneObject o = host_.handle(index);
  const ObjectData* d = host_.data(o);
  if (!d || !d->active) return;
  Rect rect = host_.worldRect(o);
  // An object outside the clip is skipped but its children are still visited, since a child may
  // reach beyond its parent.
  if ((d->hasImage || d->hasText) && overlaps(rect, clip) && setClip(clip, v)) {
    if (d->hasImage) drawImage(*d, rect, v);
    if (d->hasText) drawText(index, *d, rect, v);
  }
  if (d->mask) {
    // Narrowed after the mask's own image and text are drawn, so those are cut by outer masks
    // only. clip is this call's copy, so siblings keep the wider one.
    clip = clip.intersect(rect);
    if (clip.empty()) return;  // nothing inside can be seen
  }
  for (std::uint32_t child : d->children) drawObject(child, clip, v);
}

void SceneDrawer::drawImage(const ObjectData& d, const Rect& rect, const Viewport& v) {
  const Color& c = d.image.color;
  Uint8 alpha = channel(c.a);
  if (alpha == 0) return;
  SDL_FRect dst = toSdl(v.toPixels(rect));
  if (d.image.picture.none()) {
    // An image without a picture is a flat rectangle of its colour.
    SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), alpha);
    SDL_RenderFillRectF(renderer_, &dst);
    return;
  }
  // The texture is asked for in whole pixels while dst keeps its fractions. A side that rounds to
  // 0 gets no texture, so nothing is drawn.
  int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
  SDL_Texture* t = pictures_.get(d.image.picture, w, h);
  if (!t) return;
  // Tint and alpha stay on the texture, which objects with the same picture and size share, so
  // they are set before each copy.
  SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(t, alpha);
  SDL_RenderCopyF(renderer_, t, nullptr, &dst);
}

void SceneDrawer::drawText(std::uint32_t index, const ObjectData& d, const Rect& rect, const Viewport& v) {
  const Color& c = d.text.color;
  Uint8 alpha = channel(c.a);
  if (alpha == 0 || d.text.value.empty()) return;
  float scale = host_.worldScale(host_.handle(index)) * v.scale;
  // Size 30 under a world scale of 0.5 and a viewport scale of 2 gives 30 pixels. The wrap width
  // takes the viewport scale alone, because rect is already in canvas units.
  int px = static_cast<int>(std::lround(d.text.size * scale));
  int wrap = static_cast<int>(std::lround((rect.right - rect.left) * v.scale));
  TextCache::Label label = texts_.get(index, d.generation, d.text.value, px, wrap);
  if (!label.texture) return;
  Vec2 centre = v.toPixels(rect.centre());
  // A whole-pixel position keeps the label's texels on the pixel grid: centre 100 and width 31
  // give 84.5, rounded to 85.
  SDL_FRect dst{std::round(centre.x - static_cast<float>(label.width) / 2),
                std::round(centre.y - static_cast<float>(label.height) / 2), static_cast<float>(label.width),
                static_cast<float>(label.height)};
  SDL_SetTextureColorMod(label.texture, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(label.texture, alpha);
  SDL_RenderCopyF(renderer_, label.texture, nullptr, &dst);
}

void SceneDrawer::lookUpAdPictures() {
  // The lookup runs once per drawer, when the first advert shows; a picture that fails its check
  // then keeps the flat colour.
  if (adPicturesLooked_) return;
  adPicturesLooked_ = true;
  // Missing advert pictures are not an error of the game: flat colours stand in.
  AssetLibrary& assets = host_.assets();
  if (assets.check(kBannerPicture).empty()) banner_ = assets.picture(kBannerPicture);
  if (assets.check(kInterstitialPicture).empty()) interstitial_ = assets.picture(kInterstitialPicture);
  if (assets.check(kClosePicture).empty()) close_ = assets.picture(kClosePicture);
}

void SceneDrawer::drawPicture(Picture p, const Rect& rect, Color fallback, const Viewport& v) {
  SDL_FRect dst = toSdl(v.toPixels(rect));
  SDL_Texture* t =
      p.none() ? nullptr
               : pictures_.get(p, static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h)));
  if (t) {
    // The cache is shared with scene images, which may have left a tint or alpha on this same
    // texture.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    return;
  }
  SDL_SetRenderDrawColor(renderer_, channel(fallback.r), channel(fallback.g), channel(fallback.b),
                         channel(fallback.a));
  SDL_RenderFillRectF(renderer_, &dst);
}

void SceneDrawer::drawAdverts(const Viewport& v) {
  const AdService& ads = host_.ads();
  bool banner = bannerOnScreen(ads);
  bool interstitial = interstitialOnScreen(ads) != 0;
  if (!banner && !interstitial) return;
  lookUpAdPictures();
  if (banner && setClip(kBannerRect, v)) drawPicture(banner_, kBannerRect, Color{0.96f, 0.91f, 0.78f, 1}, v);
  if (interstitial) {
    // Full screen, bars included, as an advert over the whole display would be.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 230);
    SDL_RenderFillRectF(renderer_, nullptr);
    if (setClip(v.canvasRect(), v)) {
      drawPicture(interstitial_, v.canvasRect(), Color{0.96f, 0.91f, 0.78f, 1}, v);
      drawPicture(close_, kCloseRect, Color{0.23f, 0.16f, 0.13f, 1}, v);
    }
  }
}

void SceneDrawer::drawOverlay(std::uint32_t index, const Viewport& v) {
  SceneObject o = host_.handle(index);
  const ObjectData* d = host_.data(o);
  if (!d || !d->active) return;
  if (d->hasButton && setClip(host_.clipRect(o), v)) {
    Rect rect = host_.worldRect(o);
    SDL_FRect dst = toSdl(v.toPixels(rect));
    SDL_SetRenderDrawColor(renderer_, channel(kOverlayColor.r), channel(kOverlayColor.g),
                           channel(kOverlayColor.b), 255);
    SDL_RenderDrawRectF(renderer_, &dst);
    // A second outline one pixel further in makes the border two pixels thick.
    SDL_FRect inner{dst.x + 1, dst.y + 1, dst.w - 2, dst.h - 2};
    SDL_RenderDrawRectF(renderer_, &inner);
    std::string text = d->name;
    if (!d->button.bindings.empty()) text += "\n" + d->button.bindings.front().label;
    if (d->button.hitTest == HitTest::Never) text += "\n(ignores taps)";
    // At least 8 pixels: scale 0.5 gives 7, raised to 8, and scale 2 gives 28.
    int px = std::max(8, static_cast<int>(std::lround(kOverlayTextSize * v.scale)));
    // Asked with the same index and generation as the object's scene text, hence a cache of its
    // own.
    TextCache::Label label = overlayTexts_.get(index, d->generation, text, px, 0);
    if (label.texture) {
      SDL_FRect at{std::round(dst.x + 3), std::round(dst.y + 3), static_cast<float>(label.width),
                   static_cast<float>(label.height)};
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 170);
      SDL_RenderFillRectF(renderer_, &at);
      SDL_SetTextureColorMod(label.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(label.texture, 255);
      SDL_RenderCopyF(renderer_, label.texture, nullptr, &at);
    }
  }
  for (std::uint32_t child : d->children) drawOverlay(child, v);
}

}  // namespace tobira::frontend
