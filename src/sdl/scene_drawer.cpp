// Scene drawing with SDL's renderer: the core's draw list, and the button overlay.
#include "sdl/scene_drawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace tobira::sdl {
namespace {

// Turns one frame of the host's state into SDL renderer calls. draw() first empties caches that
// the new scale or scene has made stale, then has prepare() rebuild the draw list and batch the
// missing vector pictures, and finally walks that list in order, so later records cover earlier
// ones. Picture, fill and label records set their own clip before drawing. The optional overlay
// walks the object tree afterwards. The renderer's clip and blend mode are shared state: helpers
// that change the blend mode put it back.
Uint8 channel(float v) {
  // Clamping comes first so the cast cannot wrap. 0.5 gives 127.5, which rounds to 128; an alpha
  // below about 0.002 becomes 0 and counts as invisible to the callers that test for it.
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_FRect toSdl(const Viewport::PixelRect& r) {
  return SDL_FRect{r.x, r.y, r.w, r.h};
}

// A fill of full alpha is set, not blended: what a blend would give, at a fraction of its cost in
// the software renderer (a full-window fill is a few milliseconds there).
template <class R>
void fillRect(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a, const R* to) {
  SDL_SetRenderDrawColor(renderer, r, g, b, a);
  if (a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  if constexpr (std::is_same_v<R, SDL_FRect>)
    SDL_RenderFillRectF(renderer, to);
  else
    SDL_RenderFillRect(renderer, to);
  // draw() sets blending once per frame, so leaving it off here would make later translucent fills
  // overwrite what is under them.
  if (a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

const Color kOverlayColor{1.0f, 0.1f, 0.6f, 1};
constexpr float kOverlayTextSize = 14;  // canvas units

}  // namespace

// The text caches are separate because an object's label and its overlay text are requested under
// the same index and generation but with different strings. The notice, which has no object, uses
// 0 and 0.
SceneDrawer::SceneDrawer(SDL_Renderer* renderer, Host& host)
    : renderer_(renderer),
      host_(host),
      pictures_(renderer, host.assets(), host.warnings()),
      texts_(renderer, host.warnings()),
      overlayTexts_(renderer, host.warnings()),
      noticeTexts_(renderer, host.warnings()) {}

bool SceneDrawer::setClip(const Rect& clip, const Viewport& v) {
  PixelBox p = pixelBox(clip.intersect(v.canvasRect()), v);
  // On false the previous clip is still set, so the caller must skip its drawing.
  if (p.empty()) return false;
  SDL_Rect r{p.x, p.y, p.w, p.h};
  SDL_RenderSetClipRect(renderer_, &r);
  return true;
}

void SceneDrawer::draw(const Viewport& v, bool overlay) {
  // This has to run before prepare(), which asks the picture cache what is missing at the new
  // scale.
  if (v.scale != lastScale_) {
    // Every raster size depends on the scale: keep only what the new one needs.
    lastScale_ = v.scale;
    pictures_.clear();
    texts_.clear();
    overlayTexts_.clear();
    noticeTexts_.clear();
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (host_.sceneSerial() != lastScene_) {
    // A new scene: what only the old one showed is memory now, not a head start.
    lastScene_ = host_.sceneSerial();
    pictures_.dropUnwanted();
  }
  // Also rebuilds list_, which the loop below walks; without it the previous frame's records would
  // be drawn.
  prepare(v);
  for (const DrawRecord& r : list_.records()) drawRecord(r, v);
  if (overlay) {
    for (std::uint32_t root : host_.roots()) drawOverlay(root, v);
  }
  // A clip outlives the frame on the renderer and would cut whatever is drawn next.
  SDL_RenderSetClipRect(renderer_, nullptr);
  pictures_.endFrame();
  texts_.endFrame();
  overlayTexts_.endFrame();
  noticeTexts_.endFrame();
}

void SceneDrawer::prepare(const Viewport& v) {
  list_.build(host_);
  missing_.clear();
  for (const DrawRecord& r : list_.records()) {
    // A picture whose alpha rounds to 0 is left out because drawImage() returns before asking for
    // it. A plate is not tested: its colour is just the fallback for a missing picture.
    if (r.kind != DrawKind::Plate && (r.kind != DrawKind::Picture || channel(r.color.a) == 0)) continue;
    Picture p = host_.assets().pictureById(r.picture);
    if (p.none() || !pictures_.isVector(p)) continue;
    PictureSize size;
    if (r.kind == DrawKind::Picture) {
      // The size must be worked out as drawImage() does it, and for plates below as drawPicture()
      // does, or the batch would make pictures under sizes the draw never requests.
      const Placement at = placePicture(r.rect, r.clip, v);
      if (at.shown.empty()) continue;
      size = PictureSize(at.whole.w, at.whole.h, at.part);
    } else {
      const PixelBox box = pixelBox(r.rect, v);
      if (box.empty()) continue;
      size = PictureSize(box.w, box.h);
    }
    if (pictures_.shows(p, size) || pictures_.failed(p)) continue;
    // Several records may show one picture at one size; ten equal icons give one entry, not ten.
    auto same = [&](const PictureCache::Missing& m) { return m.picture == p && m.size == size; };
    if (std::none_of(missing_.begin(), missing_.end(), same)) missing_.push_back({p, size});
  }
  // One alone is drawn by the draw itself, its bands on the raster pool all the same.
  if (missing_.size() > 1) pictures_.makeAtOnce(missing_);
}

void SceneDrawer::drawRecord(const DrawRecord& r, const Viewport& v) {
  const Color& c = r.color;
  switch (r.kind) {
    case DrawKind::Clear:
      SDL_RenderSetClipRect(renderer_, nullptr);
      SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), 255);
      SDL_RenderClear(renderer_);
      return;
    case DrawKind::Dim:
      // A null rectangle fills the whole target but still obeys the clip, so the one left by the
      // previous record has to go first.
      SDL_RenderSetClipRect(renderer_, nullptr);
      SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
      SDL_RenderFillRectF(renderer_, nullptr);
      return;
    case DrawKind::Fill:
    case DrawKind::Picture:
      if (setClip(r.clip, v)) drawImage(r, v);
      return;
    case DrawKind::Label:
      if (setClip(r.clip, v)) drawText(r, v);
      return;
    case DrawKind::Plate:
      if (setClip(r.clip, v)) drawPicture(host_.assets().pictureById(r.picture), r.rect, c, v);
      return;
  }
}

void SceneDrawer::drawImage(const DrawRecord& r, const Viewport& v) {
  const Color& c = r.color;
  Uint8 alpha = channel(c.a);
  if (alpha == 0) return;
  SDL_FRect dst = toSdl(v.toPixels(r.rect));
  if (r.kind == DrawKind::Fill) {
    fillRect(renderer_, channel(c.r), channel(c.g), channel(c.b), alpha, &dst);
    return;
  }
  Picture picture = host_.assets().pictureById(r.picture);
  if (!pictures_.isVector(picture)) {
    // A raster picture is one texture stretched over its rectangle.
    const PixelBox box = pixelBox(r.rect, v);
    const PictureCache::Made* m = box.empty() ? nullptr : pictures_.get(picture, PictureSize(box.w, box.h));
    if (!m || !m->texture) return;
    // Tint and opacity stay on the texture, and a cached texture can serve records with different
    // colours, so they are set before the copy.
    SDL_SetTextureColorMod(m->texture, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(m->texture, alpha);
    SDL_SetTextureBlendMode(m->texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, m->texture, nullptr, &dst);
    return;
  }
  Placement at = placePicture(r.rect, r.clip, v);
  if (at.shown.empty()) return;  // nothing of it can be seen: not even made
  // The part is included in the size, so a large picture that is mostly clipped away is requested
  // for its visible piece. Positions still count from the corner of the whole.
  const PictureCache::Made* m = pictures_.get(picture, PictureSize(at.whole.w, at.whole.h, at.part));
  if (m) drawMade(*m, at.whole.x, at.whole.y, at.shown, c, alpha);
}

void SceneDrawer::drawMade(const PictureCache::Made& m, int x, int y, const PixelBox& shown,
                           const Color& tint, Uint8 alpha) {
  if (!m.texture && !m.flat) return;
  // The texture holds the picture's visible pixels; copy what of them shows, pixel for pixel.
  const PixelBox content{x + m.content.x, y + m.content.y, m.content.w, m.content.h};
  const PixelBox copy = shown.intersect(content);
  if (copy.empty()) return;
  PixelBox textured = content;
  if (m.flat) {
    // The fill around the texture's pixels, in the four bands that miss them.
    const PixelBox inset =
        m.texture ? PixelBox{x + m.inset.x, y + m.inset.y, m.inset.w, m.inset.h} : PixelBox{};
    // The bands must not overlap, or a translucent fill would blend twice. With a copy area of
    // 100x100 at 0,0 and an inset of 40x50 at 20,30, top is 30, bottom 80, left 20 and right 60:
    // bands of 100x30, 100x20, 20x50 and 40x50. With an empty inset the first band takes the whole
    // area and the others have no size.
    const int top = inset.empty() ? copy.y + copy.h : std::clamp(inset.y, copy.y, copy.y + copy.h);
    const int bottom = inset.empty() ? top : std::clamp(inset.y + inset.h, top, copy.y + copy.h);
    const int left = inset.empty() ? copy.x : std::clamp(inset.x, copy.x, copy.x + copy.w);
    const int right = inset.empty() ? copy.x : std::clamp(inset.x + inset.w, left, copy.x + copy.w);
    const SDL_Rect bands[] = {{copy.x, copy.y, copy.w, top - copy.y},
                              {copy.x, bottom, copy.w, copy.y + copy.h - bottom},
                              {copy.x, top, left - copy.x, bottom - top},
                              {right, top, copy.x + copy.w - right, bottom - top}};
    for (const SDL_Rect& band : bands)
      if (band.w > 0 && band.h > 0) fill(m, tint, alpha, band);
    if (!m.texture) return;
    // With a flat surround the texture holds just the inset, so source coordinates must count from
    // the inset's corner.
    textured = inset;
  }
  const PixelBox piece = copy.intersect(textured);
  if (piece.empty()) return;
  // Source and target have equal sizes, so nothing is scaled. If the textured area starts at x 110
  // and the piece at 120, copying starts at texture column 10.
  const SDL_Rect from{piece.x - textured.x, piece.y - textured.y, piece.w, piece.h};
  const SDL_Rect to{piece.x, piece.y, piece.w, piece.h};
  SDL_SetTextureColorMod(m.texture, channel(tint.r), channel(tint.g), channel(tint.b));
  SDL_SetTextureAlphaMod(m.texture, alpha);
  SDL_SetTextureBlendMode(m.texture, alpha == 255 && m.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_, m.texture, &from, &to);
}

void SceneDrawer::fill(const PictureCache::Made& m, const Color& tint, Uint8 alpha, const SDL_Rect& to) {
  // What the texture would give: its colour times the tint, its alpha times the opacity.
  auto times = [](std::uint8_t a, Uint8 b) { return static_cast<Uint8>((a * b + 127) / 255); };
  fillRect(renderer_, times(m.colour.r, channel(tint.r)), times(m.colour.g, channel(tint.g)),
           times(m.colour.b, channel(tint.b)), times(m.colour.a, alpha), &to);
}

void SceneDrawer::drawText(const DrawRecord& r, const Viewport& v) {
  const Color& c = r.color;
  Uint8 alpha = channel(c.a);
  const ObjectData* d = host_.data(host_.handle(r.object));
  // A label of no object (the host's notice) carries its own text.
  if (alpha == 0 || (!d && (r.object != kNoObject || !r.text))) return;
  float scale = r.scale * v.scale;
  int px = static_cast<int>(std::lround(r.textSize * scale));
  // The wrap width takes the viewport's scale alone, while the text size also takes the record's.
  // Size 20 at record scale 1.5 and viewport scale 2 gives 60 pixels; a rectangle 100 wide wraps
  // at 200.
  int wrap = static_cast<int>(std::lround((r.rect.right - r.rect.left) * v.scale));
  TextCache::Label label = d ? texts_.get(r.object, r.generation, d->text.value, px, wrap)
                             : noticeTexts_.get(0, 0, std::string(r.text, r.textLength), px, wrap);
  if (!label.texture) return;
  Vec2 centre = v.toPixels(r.rect.centre());
  // Whole-pixel positions keep the unscaled text sharp. A label larger than its rectangle spills
  // evenly on both sides, up to the clip.
  SDL_FRect dst{std::round(centre.x - static_cast<float>(label.width) / 2),
                std::round(centre.y - static_cast<float>(label.height) / 2), static_cast<float>(label.width),
                static_cast<float>(label.height)};
  SDL_SetTextureColorMod(label.texture, channel(c.r), channel(c.g), channel(c.b));
  SDL_SetTextureAlphaMod(label.texture, alpha);
  SDL_RenderCopyF(renderer_, label.texture, nullptr, &dst);
}

void SceneDrawer::drawPicture(Picture p, const Rect& rect, Color fallback, const Viewport& v) {
  SDL_FRect dst = toSdl(v.toPixels(rect));
  const PixelBox box = pixelBox(rect, v);
  const PictureCache::Made* m =
      p.none() || box.empty() ? nullptr : pictures_.get(p, PictureSize(box.w, box.h));
  if (m && pictures_.isVector(p)) {
    // White at full alpha shows the picture in its own colours; the fallback colour does not tint
    // it.
    drawMade(*m, box.x, box.y, box, Color{1, 1, 1, 1}, 255);
    return;
  }
  if (m) {
    if (!m->texture) return;  // a clear picture
    SDL_SetTextureColorMod(m->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(m->texture, 255);
    SDL_SetTextureBlendMode(m->texture, m->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, m->texture, nullptr, &dst);
    return;
  }
  // Reached when there is no picture or the cache returned none, so the plate still shows as a
  // plain colour.
  fillRect(renderer_, channel(fallback.r), channel(fallback.g), channel(fallback.b), channel(fallback.a),
           &dst);
}

void SceneDrawer::drawOverlay(std::uint32_t index, const Viewport& v) {
  SceneObject o = host_.handle(index);
  const ObjectData* d = host_.data(o);
  // An inactive object ends the walk here, so its whole subtree gets no outlines.
  if (!d || !d->active) return;
  if (d->hasButton && setClip(host_.clipRect(o), v)) {
    Rect rect = host_.worldRect(o);
    SDL_FRect dst = toSdl(v.toPixels(rect));
    SDL_SetRenderDrawColor(renderer_, channel(kOverlayColor.r), channel(kOverlayColor.g),
                           channel(kOverlayColor.b), 255);
    SDL_RenderDrawRectF(renderer_, &dst);
    // A second outline one pixel further in makes the frame two pixels thick.
    SDL_FRect inner{dst.x + 1, dst.y + 1, dst.w - 2, dst.h - 2};
    SDL_RenderDrawRectF(renderer_, &inner);
    std::string text = d->name;
    if (!d->button.bindings.empty()) text += "\n" + d->button.bindings.front().label;
    if (d->button.hitTest == HitTest::Never) text += "\n(ignores taps)";
    // The floor of 8 keeps names readable in small windows: scale 0.5 would give 7, while scale 2
    // gives 28.
    int px = std::max(8, static_cast<int>(std::lround(kOverlayTextSize * v.scale)));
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
  // Children are visited even if this object has no button or is clipped away, and their outlines
  // land on top of it.
  for (std::uint32_t child : d->children) drawOverlay(child, v);
}

}  // namespace tobira::sdl
