/*
 * Looks up a font, then the picture of a text drawn with it, loading and rasterising only on a
 * miss.
 */
#include "engine/render/text_cache.h"

#include "engine/render/rasterizer.h"

namespace eng {

const Font* TextImageCache::GetFont(std::string_view path) {
  if (path.empty()) path = Font::kDefaultPath;
  auto it = fonts_.find(path);
  // A failed load is stored too, as an empty optional, so the file is not tried again.
  if (it == fonts_.end()) it = fonts_.emplace(std::string(path), Font::Load(path)).first;
  return it->second ? &*it->second : nullptr;
}

const Image* TextImageCache::Get(std::string_view font_path, std::string_view text,
                                 int pixel_size) {
  const Font* font = GetFont(font_path);
  if (font == nullptr || text.empty()) return nullptr;
  // Keyed by the font's own path, since the argument may be empty.
  Key key{font->Path(), std::string(text), pixel_size};
  auto it = images_.find(key);
  if (it == images_.end()) {
    if (images_.size() >= kMaxEntries) {
      FlushRasterRecordings();  // held draws may read the pictures that go now
      images_.clear();
    }
    it = images_.emplace(std::move(key), font->Render(text, pixel_size, Color(1, 1, 1, 1))).first;
  }
  // Empty pictures stay cached but are reported as none.
  return it->second.Empty() ? nullptr : &it->second;
}

}  // namespace eng
