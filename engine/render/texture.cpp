/*
 * Builds 2D textures and serves their pixels, whether these are already in image_ or still held as
 * an encoded picture in packed_. The factories fill one of the two, and Create alone also hands
 * its result to the runtime's store. GetImage and MutableImage go through Unpack while packed_ is
 * set, so the pixel methods need not know which state the texture is in. Caller-facing pixel
 * access and encoding first pass Readable, while Reinitialize and LoadImage replace the contents
 * without asking it.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <string>

#include "engine/core/check.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"

namespace eng {
namespace {

bool ValidTextureSize(int width, int height, std::string_view name) {
  return Check(width > 0 && height > 0 && width <= Image::kMaxDimension &&
                   height <= Image::kMaxDimension,
               "Texture \"" + std::string(name) + "\": invalid size " + std::to_string(width) +
                   " x " + std::to_string(height));
}

}  // namespace

std::unique_ptr<Texture2D> Texture2D::Make(Runtime& rt, int width, int height, PixelFormat format,
                                           bool mipmaps, std::string name) {
  if (!ValidTextureSize(width, height, name)) return nullptr;
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<Texture2D> texture(new Texture2D(rt, std::move(name)));
  // Keeps the format as requested, where Decode and FromImage take the one the image reports.
  texture->format_ = format;
  texture->mipmaps_ = mipmaps;
  texture->MutableImage().Reinitialize(width, height, format);
  return texture;
}

Texture2D* Texture2D::Create(Runtime& rt, int width, int height, PixelFormat format, bool mipmaps,
                             std::string name) {
  std::unique_ptr<Texture2D> made = Make(rt, width, height, format, mipmaps, std::move(name));
  // A refused size ends here, so the store never receives a null asset.
  if (!made) return nullptr;
  return static_cast<Texture2D*>(rt.Store().Insert(std::move(made)));
}

std::unique_ptr<Texture2D> Texture2D::Decode(Runtime& rt, std::span<const std::uint8_t> bytes,
                                             std::string name, std::string& error,
                                             const DecodeLimits& limits) {
  // The name is used for the decode and the error text first, and only moved into the texture once
  // decoding has succeeded.
  std::optional<Image> image = DecodeImage(bytes, "texture \"" + name + "\"", limits, &error);
  if (!image) {
    error = "texture \"" + name + "\": " + error;
    return nullptr;
  }
  std::unique_ptr<Texture2D> texture(new Texture2D(rt, std::move(name)));
  texture->format_ = image->Format();
  texture->mipmaps_ = false;
  texture->image_ = std::move(*image);
  return texture;
}

std::unique_ptr<Texture2D> Texture2D::FromImage(Runtime& rt, std::shared_ptr<const Image> image, std::string name) {
  std::unique_ptr<Texture2D> texture(new Texture2D(rt, std::move(name)));
  // Read before the move below, which leaves `image` null.
  texture->format_ = image->Format();
  texture->mipmaps_ = false;
  texture->image_ = Image::SharingPixelsOf(std::move(image));
  return texture;
}

std::unique_ptr<Texture2D> Texture2D::FromPicture(Runtime& rt, std::shared_ptr<const EncodedPicture> picture,
                                                  std::string name) {
  // A picture already decoded skips the packed state, so IsPacked is false from the start and no
  // later access has to unpack.
  if (picture->IsDecoded()) return FromImage(rt, picture->Pixels(), std::move(name));
  std::unique_ptr<Texture2D> texture(new Texture2D(rt, std::move(name)));
  texture->format_ = picture->Format();
  texture->mipmaps_ = false;
  texture->packed_ = std::move(picture);
  return texture;
}

// Needs packed_ to be set. The picture is released only after its pixels have been taken from it,
// and from then on Width and Height answer from image_. It can be const because both members are
// mutable.
void Texture::Unpack() const {
  image_ = Image::SharingPixelsOf(packed_->Pixels());
  packed_.reset();
}

// Counts the levels from the larger side halved down to 1, which is its bit width: 256 x 64 gives
// 9 (256, 128, ... 1), and 100 x 30 gives 7.
int Texture2D::MipmapCount() const {
  if (!mipmaps_) return 1;
  const auto largest = static_cast<unsigned>(std::max(Width(), Height()));
  return largest == 0 ? 1 : std::bit_width(largest);
}

bool Texture2D::Readable(const char* operation) const {
  // Returning early keeps the error text from being built on each successful access.
  if (readable_) return true;
  return Check(false, "Texture \"" + GetName() + "\" is not readable: " + operation + " refused");
}

Color Texture2D::GetPixel(int x, int y) const {
  return Readable("GetPixel") ? GetImage().GetPixel(x, y) : Color();
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  if (Readable("SetPixel")) MutableImage().SetPixel(x, y, color);
}

std::vector<Color> Texture2D::GetPixels() const {
  return Readable("GetPixels") ? GetImage().GetPixels() : std::vector<Color>{};
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int w, int h) const {
  return Readable("GetPixels") ? GetImage().GetPixels(x, y, w, h) : std::vector<Color>{};
}

std::vector<Color32> Texture2D::GetPixels32() const {
  return Readable("GetPixels32") ? GetImage().GetPixels32() : std::vector<Color32>{};
}

bool Texture2D::SetPixels(std::span<const Color> pixels) {
  // The && stops a refused write before MutableImage is called, so a packed texture stays packed.
  // The other setters work the same way.
  return Readable("SetPixels") && MutableImage().SetPixels(pixels);
}

bool Texture2D::SetPixels(int x, int y, int w, int h, std::span<const Color> pixels) {
  return Readable("SetPixels") && MutableImage().SetPixels(x, y, w, h, pixels);
}

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
  return Readable("SetPixels32") && MutableImage().SetPixels32(pixels);
}

bool Texture2D::SetPixels32(int x, int y, int w, int h, std::span<const Color32> pixels) {
  return Readable("SetPixels32") && MutableImage().SetPixels32(x, y, w, h, pixels);
}

void Texture2D::Apply(bool /*update_mipmaps*/, bool make_no_longer_readable) {
  ++apply_count_;
  // This goes one way: no method sets readable_ back to true, and a later Apply with the default
  // argument leaves it false.
  if (make_no_longer_readable) readable_ = false;
}

bool Texture2D::Reinitialize(int width, int height) {
  return Reinitialize(width, height, format_, mipmaps_);
}

bool Texture2D::Reinitialize(int width, int height, PixelFormat format, bool mipmaps) {
  // Checked before MutableImage, so an invalid size neither unpacks nor alters the texture. The
  // format and mipmap flag follow only once the image has changed.
  if (!ValidTextureSize(width, height, GetName())) return false;
  if (!MutableImage().Reinitialize(width, height, format)) return false;
  format_ = format;
  mipmaps_ = mipmaps;
  return true;
}

bool Texture2D::ReadPixels(const Rect& source, int dest_x, int dest_y,
                           bool /*recalculate_mipmaps*/) {
  if (!Readable("ReadPixels")) return false;
  const Image& from = RenderSystem::Of(GetRuntime()).ActiveImage();
  // Drops the fraction toward zero (10.9 becomes 10, -0.5 becomes 0). Converting a float outside
  // int's range is undefined, hence the clamp; NaN and infinities become 0, so such a width or
  // height is refused as empty below.
  const auto whole = [](float v) {
    return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1e9f, 1e9f)) : 0;
  };
  const int sx = whole(source.x), sy = whole(source.y);
  const int w = whole(source.width), h = whole(source.height);
  if (w <= 0 || h <= 0) {
    Check(false, "Texture \"" + GetName() + "\": ReadPixels of an empty block");
    return false;
  }
  // The block that lies inside the source and, once moved, inside this texture (worked in 64
  // bits: the destination corner is any int).
  using std::int64_t;
  // Adding the shift turns a source column into a destination column, so -shift_x is the source
  // column landing on column 0 and Width() - shift_x the one landing just past the right edge.
  // Example: x -5, width 20, dest_x 0, a source 100 wide and a texture 16 wide give shift 5, x0 =
  // max(-5, 0, -5) = 0 and x1 = min(15, 100, 11) = 11, so source columns 0 to 10 land on 5 to 15.
  const int64_t shift_x = int64_t{dest_x} - sx, shift_y = int64_t{dest_y} - sy;
  const int64_t x0 = std::max<int64_t>({sx, 0, -shift_x});
  const int64_t y0 = std::max<int64_t>({sy, 0, -shift_y});
  const int64_t x1 = std::min<int64_t>({int64_t{sx} + w, from.Width(), Width() - shift_x});
  const int64_t y1 = std::min<int64_t>({int64_t{sy} + h, from.Height(), Height() - shift_y});
  const bool whole_block = x0 == sx && y0 == sy && x1 == int64_t{sx} + w && y1 == int64_t{sy} + h;
  // A block wholly outside leaves an empty or reversed range and copies nothing. Otherwise the
  // bounds lie inside both images, so they fit the casts to int.
  if (x1 > x0 && y1 > y0) {
    MutableImage().CopyBlock(from, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                     static_cast<int>(y1 - y0), static_cast<int>(x0 + shift_x), static_cast<int>(y0 + shift_y));
  }
  if (whole_block) return true;  // the message is made only for a block that reaches outside
  return Check(false,
               "Texture \"" + GetName() + "\": ReadPixels of " + std::to_string(w) + " x " +
                   std::to_string(h) + " at (" + std::to_string(sx) + ", " + std::to_string(sy) +
                   ") into (" + std::to_string(dest_x) + ", " + std::to_string(dest_y) +
                   ") reaches outside the " + std::to_string(from.Width()) + " x " +
                   std::to_string(from.Height()) + " target or the " + std::to_string(Width()) +
                   " x " + std::to_string(Height()) + " texture; only the part inside was read");
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, bool mark_non_readable,
                          const DecodeLimits& limits) {
  // Decoded into a local first, so a failure returns with the pixels, format and readability
  // untouched.
  std::optional<Image> decoded = DecodeImage(bytes, "texture \"" + GetName() + "\"", limits);
  if (!decoded) return false;
  // A picture still packed must go, or the next GetImage would unpack it over the new pixels and
  // Width and Height would keep reporting its size.
  packed_.reset();
  image_ = std::move(*decoded);
  format_ = image_.Format();
  if (mark_non_readable) readable_ = false;
  return true;
}

std::optional<std::vector<std::uint8_t>> Texture2D::EncodeToPng(PngCompression compression) const {
  // Tested before GetImage, so a refused encode does not decode a packed picture.
  if (!Readable("EncodeToPNG")) return std::nullopt;
  return EncodePng(GetImage(), nullptr, compression);
}

std::optional<std::vector<std::uint8_t>> Texture2D::EncodeToJpg(int quality) const {
  if (!Readable("EncodeToJPG")) return std::nullopt;
  return EncodeJpeg(GetImage(), quality);
}

}  // namespace eng
