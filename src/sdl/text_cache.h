// Text labels: one font per pixel size, one texture per object's current label.
#pragma once
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace tobira::sdl {

// The font every label is set in: DejaVu Sans where fontconfig finds it, else Debian's path.
inline constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string& fontPath();

class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, std::ostream& warnings);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Label {
    SDL_Texture* texture = nullptr;  // white glyphs; the caller tints them
    int width = 0, height = 0;
  };
  // The label of object slot `slot` (generation `generation`), made again only when its text,
  // pixel size or wrap width changed. Null texture for empty text or without the font.
  Label get(std::uint32_t slot, std::uint32_t generation, const std::string& text, int pixelSize,
            int wrapWidth);

  // Frees every label and font, as when the output's scale changed.
  void clear();
  // Frees labels of objects not drawn for a while.
  void endFrame();
  std::uint64_t renders() const { return renders_; }

 private:
  struct Entry {
    std::uint32_t generation = 0;
    std::string text;
    int pixelSize = 0, wrapWidth = 0;
    Label label;
    std::uint64_t lastFrame = 0;
  };
  TTF_Font* font(int pixelSize);
  void release(Entry& e);

  SDL_Renderer* renderer_;
  std::ostream& warnings_;
  bool ttfReady_ = false;
  bool warned_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::vector<Entry> entries_;  // by object slot
  std::uint64_t frame_ = 0;
  std::uint64_t renders_ = 0;
};

}  // namespace tobira::sdl
