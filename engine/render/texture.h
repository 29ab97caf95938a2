#pragma once
// Textures: run-time assets in the runtime's store (reached through Ref<Texture2D> and
// Ref<RenderTexture>, destroyed by Runtime::Destroy / DestroyImmediate), each holding a CPU
// image with rows bottom-up. Headless, the image is what the renderer samples, so pixels set
// on a texture show at once; Apply is kept for the callers that upload (it counts, and may
// end readability). A texture loaded from a file may keep the file's bytes until its pixels
// are first asked for (EncodedPicture): its size and format are known from the start.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/math/rect.h"
#include "engine/render/encoded_picture.h"
#include "engine/render/image.h"
#include "engine/render/image_codec.h"
#include "engine/res/asset.h"

namespace eng {

class Runtime;

enum class TextureWrapMode { Repeat = 0, Clamp = 1 };
// Headless sampling is always bilinear; the mode is kept for the callers that set it.
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

// Textures are assets: the texture kind of the resources loads them from content files.
class Texture : public Asset {
 public:
  int Width() const { return packed_ ? packed_->Width() : image_.Width(); }
  int Height() const { return packed_ ? packed_->Height() : image_.Height(); }
  // The pixels the renderer samples (empty for a render texture that is not created). Called
  // on the thread that owns the texture, as every other access.
  const Image& GetImage() const {
    if (packed_) [[unlikely]]
      Unpack();
    return image_;
  }
  Runtime& GetRuntime() const { return *runtime_; }

  TextureWrapMode wrap_mode = TextureWrapMode::Repeat;
  FilterMode filter_mode = FilterMode::Bilinear;

 protected:
  Texture(Runtime& rt, std::string name) : runtime_(&rt) { SetName(std::move(name)); }
  // The picture's pixels become this texture's, shared until first written.
  void Unpack() const;

  // Set: the pixels are still the picture's bytes, and image_ is empty. Both change when the
  // pixels are first read, which is no change a caller can see.
  mutable std::shared_ptr<const EncodedPicture> packed_;
  mutable Image image_;

 private:
  Runtime* runtime_;
};

class Texture2D final : public Texture {
 public:
  // A texture of every channel 0 in the runtime's store. An invalid size logs an error and
  // gives none.
  static Texture2D* Create(Runtime& rt, int width, int height,
                           PixelFormat format = PixelFormat::RGBA8, bool mipmaps = true,
                           std::string name = "");
  // The same, not yet in the store (for loaders that hand the asset to the resources module).
  static std::unique_ptr<Texture2D> Make(Runtime& rt, int width, int height,
                                         PixelFormat format = PixelFormat::RGBA8,
                                         bool mipmaps = true, std::string name = "");
  // The texture decoded from a PNG or JPEG file's bytes, not yet in the store; none (and the
  // reason in `error`, naming `name`) when it does not decode or passes the limits.
  static std::unique_ptr<Texture2D> Decode(Runtime& rt, std::span<const std::uint8_t> bytes,
                                           std::string name, std::string& error,
                                           const DecodeLimits& limits = {});
  // A texture of a decoded picture that never changes again (its size and format, no
  // mipmaps), not yet in the store. It reads the picture's pixels until it is first written,
  // and from then on its own copy of them.
  static std::unique_ptr<Texture2D> FromImage(Runtime& rt, std::shared_ptr<const Image> image, std::string name);
  // The same for a picture whose pixels may not be decoded yet: they are at the first access
  // to them (GetImage, a pixel getter or setter, an encode), not for its size or format.
  static std::unique_ptr<Texture2D> FromPicture(Runtime& rt, std::shared_ptr<const EncodedPicture> picture,
                                                std::string name);

  static const char* AssetKind() { return "texture"; }
  const char* KindName() const override { return "Texture2D"; }

  // As asked for: ARGB32 stays ARGB32 (stored as RGBA8).
  PixelFormat Format() const { return format_; }
  bool HasMipMaps() const { return mipmaps_; }
  int MipmapCount() const;
  bool IsReadable() const { return readable_; }

  // Pixel access, rows bottom-up. A texture that is not readable refuses every one with an
  // error naming it (getters give nothing, setters write nothing). Blocks follow Image's
  // rules: inside the texture, spans of exactly w * h values.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  std::vector<Color> GetPixels() const;
  std::vector<Color> GetPixels(int x, int y, int w, int h) const;
  std::vector<Color32> GetPixels32() const;
  bool SetPixels(std::span<const Color> pixels);
  bool SetPixels(int x, int y, int w, int h, std::span<const Color> pixels);
  bool SetPixels32(std::span<const Color32> pixels);
  bool SetPixels32(int x, int y, int w, int h, std::span<const Color32> pixels);

  void Apply(bool update_mipmaps = true, bool make_no_longer_readable = false);
  int ApplyCount() const { return apply_count_; }

  // New size (and format), every channel 0; false with an error for an invalid size, the
  // texture unchanged.
  bool Reinitialize(int width, int height);
  bool Reinitialize(int width, int height, PixelFormat format, bool mipmaps);

  // Copies the block `source` (pixels, origin bottom left) of the active render target (the
  // screen's picture when none is active) into this texture with its bottom-left corner at
  // (dest_x, dest_y). Only the part inside both images is copied; a block that reaches
  // outside either logs an error naming the sizes and returns false.
  bool ReadPixels(const Rect& source, int dest_x, int dest_y, bool recalculate_mipmaps = true);

  // Decodes a PNG or JPEG into this texture, which takes the file's size and format (PNG
  // RGBA8, JPEG RGB8). A file that does not decode or passes the limits logs an error naming
  // the texture and leaves it exactly as it was.
  bool LoadImage(std::span<const std::uint8_t> bytes, bool mark_non_readable = false,
                 const DecodeLimits& limits = {});
  // None, with an error, for an empty or unreadable texture.
  std::optional<std::vector<std::uint8_t>> EncodeToPng(PngCompression compression = PngCompression::Small) const;
  std::optional<std::vector<std::uint8_t>> EncodeToJpg(int quality = 75) const;

  // Engine-side access (the renderer's read-back, loaders), readable or not.
  Image& MutableImage() {
    if (packed_) Unpack();
    return image_;
  }
  // Whether the pixels are still to be decoded.
  bool IsPacked() const { return packed_ != nullptr; }

 private:
  Texture2D(Runtime& rt, std::string name) : Texture(rt, std::move(name)) {}
  bool Readable(const char* operation) const;

  PixelFormat format_ = PixelFormat::RGBA8;
  bool mipmaps_ = true;
  bool readable_ = true;
  int apply_count_ = 0;
};

}  // namespace eng
