// Label textures set with SDL_ttf in DejaVu Sans.
#include "sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace tobira::sdl {
namespace {
// Both how often the sweep runs and how old a label must be for it: one last used in frame 0
// survives the sweep at 600 (0 + 600 is not below 600) and goes at 1200, one from frame 599 goes
// at 1200 too.
constexpr std::uint64_t kSweepEvery = 600;  // frames
constexpr int kMaxPixelSize = 512;

// The file fontconfig gives for DejaVu Sans itself (not a substitute of other metrics).
std::string askFontconfig() {
  std::string path;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return path;
  FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Book"));
  if (want) {
    // Both substitutions must come before the match, which fontconfig expects of a completed
    // pattern.
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result;
    if (FcPattern* got = FcFontMatch(config, want, &result)) {
      FcChar8* family = nullptr;
      FcChar8* file = nullptr;
      // A match returns the nearest font even when the wanted one is absent, so the family name is
      // compared. Both strings belong to the pattern, so the path is copied before it is
      // destroyed.
      if (FcPatternGetString(got, FC_FAMILY, 0, &family) == FcResultMatch &&
          FcPatternGetString(got, FC_FILE, 0, &file) == FcResultMatch &&
          std::string(reinterpret_cast<char*>(family)) == "DejaVu Sans")
        path = reinterpret_cast<char*>(file);
      FcPatternDestroy(got);
    }
    FcPatternDestroy(want);
  }
  FcConfigDestroy(config);
  return path;
}
}  // namespace

const std::string& fontPath() {
  // Fontconfig is asked once per process, on first use; later calls return the same string.
  static const std::string path = [] {
    std::string found = askFontconfig();
    return found.empty() ? std::string(kFontPath) : found;
  }();
  return path;
}

TextCache::TextCache(SDL_Renderer* renderer, std::ostream& warnings)
    : renderer_(renderer), warnings_(warnings) {
  ttfReady_ = TTF_Init() == 0;  // counted: one reference of our own, dropped in the destructor
  if (!ttfReady_) warnings_ << "warning: text cannot be drawn: " << TTF_GetError() << "\n";
}

TextCache::~TextCache() {
  // Fonts have to be closed before TTF_Quit, and the renderer must still exist while the textures
  // are destroyed.
  clear();
  if (ttfReady_) TTF_Quit();
}

void TextCache::clear() {
  for (Entry& e : entries_) release(e);
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
}

// The null texture alone makes the next get() miss, so generation and wrap width may stay stale.
void TextCache::release(Entry& e) {
  if (e.label.texture) SDL_DestroyTexture(e.label.texture);
  e.label = {};
  e.text.clear();
  e.pixelSize = 0;
}

TTF_Font* TextCache::font(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = ttfReady_ ? TTF_OpenFont(fontPath().c_str(), pixelSize) : nullptr;
  if (!f && !warned_) {
    warned_ = true;
    warnings_ << "warning: font " << fontPath() << " cannot be opened (" << TTF_GetError()
              << "); labels are not drawn\n";
  }
  if (f) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
  // A failure is stored as null too, so that size is not tried again until clear().
  fonts_.emplace(pixelSize, f);
  return f;
}

TextCache::Label TextCache::get(std::uint32_t slot, std::uint32_t generation, const std::string& text,
                                int pixelSize, int wrapWidth) {
  if (text.empty() || pixelSize <= 0) return {};
  // Clamped before the comparison below, so sizes 600 and 900 both match an entry kept at 512.
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  // A negative width would turn into a huge one in the cast to Uint32.
  wrapWidth = std::max(wrapWidth, 0);
  if (slot >= entries_.size()) entries_.resize(slot + 1);
  // The reference stays valid because nothing below resizes entries_.
  Entry& e = entries_[slot];
  e.lastFrame = frame_;
  if (e.label.texture && e.generation == generation && e.pixelSize == pixelSize && e.wrapWidth == wrapWidth &&
      e.text == text)
    return e.label;
  release(e);
  e.generation = generation;
  e.text = text;
  e.pixelSize = pixelSize;
  e.wrapWidth = wrapWidth;
  TTF_Font* f = font(pixelSize);
  if (!f) return {};
  ++renders_;
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(wrapWidth));
  if (!s) return {};
  e.label.texture = SDL_CreateTextureFromSurface(renderer_, s);
  e.label.width = s->w;
  e.label.height = s->h;
  SDL_FreeSurface(s);
  if (e.label.texture) SDL_SetTextureBlendMode(e.label.texture, SDL_BLENDMODE_BLEND);
  return e.label;
}

void TextCache::endFrame() {
  if (++frame_ % kSweepEvery != 0) return;
  for (Entry& e : entries_)
    if (e.label.texture && e.lastFrame + kSweepEvery < frame_) release(e);
}

}  // namespace tobira::sdl
