#include "engine/render/image.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

#include "engine/core/check.h"
#include "engine/platform/worker_pool.h"
#include "engine/render/pixel_access.h"

namespace eng {
namespace {

// From this size on, converting a picture is split over the worker pool.
constexpr std::size_t kParallelPixels = 256 * 256;

// Four RGBA pixels at `from` as twelve RGB bytes at `to`, moved in 64-bit words where byte k
// of a word is its bits 8k .. 8k + 7.
inline void Rgba4ToRgb(const std::uint8_t* from, std::uint8_t* to) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t a = 0, b = 0;  // r0 g0 b0 a0 r1 g1 b1 a1, r2 g2 b2 a2 r3 g3 b3 a3
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + 8, 8);
    const std::uint64_t low = (a & 0xFFFFFFu) | ((a >> 8) & 0xFFFFFF000000u) | (b << 48);
    const auto high = static_cast<std::uint32_t>(((b >> 16) & 0xFFu) | ((b >> 24) & 0xFFFFFF00u));
    std::memcpy(to, &low, 8);
    std::memcpy(to + 8, &high, 4);
  } else {
    for (int k = 0; k < 4; ++k) std::memcpy(to + 3 * k, from + 4 * k, 3);
  }
}

#if defined(__x86_64__)
// Four pixels at `p` packed into the low twelve bytes.
__attribute__((target("ssse3"))) inline __m128i Packed(const std::uint8_t* p) {
  const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), pack);
}

// Sixteen pixels a step by byte shuffles (SSSE3, which the build may not assume, so it is
// asked of the processor once): four loads of four pixels, each packed to twelve bytes, then
// joined into three stores. Returns the pixels done.
__attribute__((target("ssse3"))) std::size_t RgbaToRgbShuffled(const std::uint8_t* from, std::uint8_t* to,
                                                               std::size_t pixels) {
  std::size_t i = 0;
  for (; i + 16 <= pixels; i += 16, from += 64, to += 48) {
    const __m128i a = Packed(from), b = Packed(from + 16), c = Packed(from + 32), d = Packed(from + 48);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_or_si128(a, _mm_slli_si128(b, 12)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 32), _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
  }
  return i;
}

bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

}  // namespace

void RgbaToRgb(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels) {
  std::size_t i = 0;
#if defined(__x86_64__)
  if (pixels >= 16 && HasSsse3()) {
    i = RgbaToRgbShuffled(from, to, pixels);
    from += 4 * i;
    to += 3 * i;
  }
#endif
  for (; i + 4 <= pixels; i += 4, from += 16, to += 12) Rgba4ToRgb(from, to);
  for (; i < pixels; ++i, from += 4, to += 3) std::memcpy(to, from, 3);
}

namespace {

// `pixels` RGB pixels at `from` as opaque RGBA at `to`.
void RgbToRgba(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i, from += 3, to += 4) {
    std::memcpy(to, from, 3);
    to[3] = 255;
  }
}

// `pixels` pixels of `from_channels` channels at `from` as `to_channels` at `to`.
void ConvertPixels(const std::uint8_t* from, int from_channels, std::uint8_t* to, int to_channels,
                   std::size_t pixels) {
  if (from_channels == to_channels) {
    std::memcpy(to, from, pixels * static_cast<std::size_t>(to_channels));
  } else if (from_channels == 4) {
    RgbaToRgb(from, to, pixels);
  } else {
    RgbToRgba(from, to, pixels);
  }
}

// Block copies of Color32 on RGBA8 move whole rows.
static_assert(sizeof(Color32) == 4 && std::is_trivially_copyable_v<Color32>);

// Zero is a valid side and gives an empty image.
bool ValidSize(int width, int height) {
  return width >= 0 && height >= 0 && width <= Image::kMaxDimension &&
         height <= Image::kMaxDimension;
}

Color32 Load32(const std::uint8_t* p, int channels) {
  return {p[0], p[1], p[2], channels == 4 ? p[3] : std::uint8_t{255}};
}

void Store32(std::uint8_t* p, int channels, const Color32& c) {
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  if (channels == 4) p[3] = c.a;
}

// The block accessors are written once over both pixel types.
template <typename Pixel>
Pixel Load(const std::uint8_t* p, int channels) {
  if constexpr (std::is_same_v<Pixel, Color32>) {
    return Load32(p, channels);
  } else {
    // Float reads pass through the 8-bit value, so a Color written and read back comes out
    // quantised.
    return ToColor(Load32(p, channels));
  }
}

template <typename Pixel>
void Store(std::uint8_t* p, int channels, const Pixel& c) {
  if constexpr (std::is_same_v<Pixel, Color32>) {
    Store32(p, channels, c);
  } else {
    Store32(p, channels, ToColor32(c));
  }
}

}  // namespace

PixelFormat StorageFormat(PixelFormat requested) {
  return requested == PixelFormat::RGB8 ? PixelFormat::RGB8 : PixelFormat::RGBA8;
}

// Going through StorageFormat makes ARGB32 count 4 channels, as it is stored.
int ChannelCount(PixelFormat format) { return StorageFormat(format) == PixelFormat::RGB8 ? 3 : 4; }

std::string_view PixelFormatName(PixelFormat format) {
  switch (format) {
    case PixelFormat::RGBA8:
      return "RGBA8";
    case PixelFormat::RGB8:
      return "RGB8";
    case PixelFormat::ARGB32:
      return "ARGB32";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

// The result is not needed: after a refused size the members keep their defaults, so the image is
// 0 x 0 and RGBA8 whatever format was asked for.
Image::Image(int width, int height, PixelFormat format) { Reinitialize(width, height, format); }

Image Image::SharingPixelsOf(std::shared_ptr<const Image> image) {
  Image out;
  out.width_ = image->width_;
  out.height_ = image->height_;
  out.format_ = image->format_;
  const PixelBuffer* bytes = &image->data_;
  out.data_ = PixelBuffer::Sharing(std::shared_ptr<const PixelBuffer>(std::move(image), bytes));
  return out;
}

bool Image::Reinitialize(int width, int height, PixelFormat format) { return Reshape(width, height, format, true); }

bool Image::ReinitializeForOverwrite(int width, int height, PixelFormat format) {
  return Reshape(width, height, format, false);
}

bool Image::Reshape(int width, int height, PixelFormat format, bool zeroed) {
  if (!ValidSize(width, height)) {
    Check(false, "Image: invalid size " + std::to_string(width) + " x " + std::to_string(height) + " (each side 0.." +
                     std::to_string(kMaxDimension) + ")");
    return false;
  }
  width_ = width;
  height_ = height;
  format_ = StorageFormat(format);
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Channels();
  data_ = zeroed ? PixelBuffer::Zeroed(size) : PixelBuffer::ForOverwrite(size);
  return true;
}

Color32 Image::GetPixel32(int x, int y) const {
  // Must precede the clamps: with a width of 0 the upper bound would be -1, below the lower one,
  // which std::clamp does not allow.
  if (Empty()) return {};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return Load32(Row(y) + static_cast<std::size_t>(x) * Channels(), Channels());
}

Color Image::GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }

void Image::SetPixel32(int x, int y, const Color32& color) {
  // An empty image needs no test of its own, since no coordinate is below a width or height of 0.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Store32(Row(y) + static_cast<std::size_t>(x) * Channels(), Channels(), color);
}

void Image::SetPixel(int x, int y, const Color& color) { SetPixel32(x, y, ToColor32(color)); }

bool Image::BlockInside(int x, int y, int w, int h, std::string_view operation) const {
  // Compared in 64 bits so that x + w cannot overflow.
  const bool inside = x >= 0 && y >= 0 && w >= 0 && h >= 0 &&
                      static_cast<std::int64_t>(x) + w <= width_ &&
                      static_cast<std::int64_t>(y) + h <= height_;
  if (inside) return true;  // the message is made only for a block that does not fit
  return Check(false, "Image " + std::string(operation) + ": block (" + std::to_string(x) + ", " +
                           std::to_string(y) + ", " + std::to_string(w) + ", " + std::to_string(h) +
                           ") lies outside the " + std::to_string(width_) + " x " +
                           std::to_string(height_) + " image");
}

// The result is packed at w pixels a row, whatever the image's width. An empty vector can mean a
// refused block or one of zero area.
template <typename Pixel>
std::vector<Pixel> Image::ReadBlock(int x, int y, int w, int h) const {
  std::vector<Pixel> out;
  if (!BlockInside(x, y, w, h, "GetPixels")) return out;
  const int channels = Channels();
  if constexpr (std::is_same_v<Pixel, Color32>) {
    if (channels == 4 && w > 0) {  // the same four bytes a pixel: rows copy as they are
      out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
      for (int row = y; row < y + h; ++row) {
        // In a 10 pixel wide image, block (2, 3, 4, 2) copies for row 4 the 16 bytes at offset 4 *
        // 40 + 8 = 168 to output pixel 4.
        std::memcpy(out.data() + static_cast<std::size_t>(row - y) * static_cast<std::size_t>(w),
                    Row(row) + static_cast<std::size_t>(x) * 4, static_cast<std::size_t>(w) * 4);
      }
      return out;
    }
  }
  out.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int row = y; row < y + h; ++row) {
    // The pointer is set anew for each row because a block narrower than the image leaves pixels
    // to skip between rows.
    const std::uint8_t* p = Row(row) + static_cast<std::size_t>(x) * channels;
    for (int i = 0; i < w; ++i, p += channels) out.push_back(Load<Pixel>(p, channels));
  }
  return out;
}

template <typename Pixel>
bool Image::WriteBlock(int x, int y, int w, int h, std::span<const Pixel> pixels) {
  if (!BlockInside(x, y, w, h, "SetPixels")) return false;
  const std::size_t expected = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  if (pixels.size() != expected) {
    Check(false, "Image SetPixels: " + std::to_string(pixels.size()) + " pixels given for a block of " +
                     std::to_string(expected));
    return false;
  }
  const int channels = Channels();
  const Pixel* src = pixels.data();
  if constexpr (std::is_same_v<Pixel, Color32>) {
    // The same four bytes a pixel: RGBA8 rows copy as they are, RGB8 ones drop alpha.
    if (w == 0) return true;
    for (int row = y; row < y + h; ++row, src += w) {
      std::uint8_t* to = Row(row) + static_cast<std::size_t>(x) * channels;
      if (channels == 4) {
        std::memcpy(to, src, static_cast<std::size_t>(w) * 4);
      } else {
        RgbaToRgb(reinterpret_cast<const std::uint8_t*>(src), to, static_cast<std::size_t>(w));
      }
    }
    return true;
  }
  for (int row = y; row < y + h; ++row) {
    std::uint8_t* p = Row(row) + static_cast<std::size_t>(x) * channels;
    for (int i = 0; i < w; ++i, p += channels) Store<Pixel>(p, channels, *src++);
  }
  return true;
}

bool Image::CopyBlock(const Image& from, int x, int y, int w, int h, int to_x, int to_y) {
  if (!from.BlockInside(x, y, w, h, "CopyBlock") || !BlockInside(to_x, to_y, w, h, "CopyBlock")) return false;
  if (&from == this) {
    const Image copy = from;
    return CopyBlock(copy, x, y, w, h, to_x, to_y);
  }
  const std::size_t in = static_cast<std::size_t>(from.Channels()), out = static_cast<std::size_t>(Channels());
  for (int row = 0; row < h; ++row) {
    ConvertPixels(from.Row(y + row) + static_cast<std::size_t>(x) * in, from.Channels(),
                  Row(to_y + row) + static_cast<std::size_t>(to_x) * out, Channels(), static_cast<std::size_t>(w));
  }
  return true;
}

// The whole-image forms are blocks at (0, 0) of full size, which are inside by definition; the
// setters can still fail on the span's length.
std::vector<Color> Image::GetPixels() const { return ReadBlock<Color>(0, 0, width_, height_); }
std::vector<Color32> Image::GetPixels32() const {
  return ReadBlock<Color32>(0, 0, width_, height_);
}
std::vector<Color> Image::GetPixels(int x, int y, int w, int h) const {
  return ReadBlock<Color>(x, y, w, h);
}
std::vector<Color32> Image::GetPixels32(int x, int y, int w, int h) const {
  return ReadBlock<Color32>(x, y, w, h);
}
bool Image::SetPixels(std::span<const Color> pixels) {
  return WriteBlock(0, 0, width_, height_, pixels);
}
bool Image::SetPixels32(std::span<const Color32> pixels) {
  return WriteBlock(0, 0, width_, height_, pixels);
}
bool Image::SetPixels(int x, int y, int w, int h, std::span<const Color> pixels) {
  return WriteBlock(x, y, w, h, pixels);
}
bool Image::SetPixels32(int x, int y, int w, int h, std::span<const Color32> pixels) {
  return WriteBlock(x, y, w, h, pixels);
}

void Image::Fill(const Color& color) {
  if (Empty()) return;
  const Color32 c = ToColor32(color);
  const std::size_t channels = static_cast<std::size_t>(Channels());
  // One row pixel by pixel, then the others copied from it: clears run at memory speed.
  const std::size_t row = static_cast<std::size_t>(width_) * channels;
  for (std::size_t i = 0; i < row; i += channels) Store32(&data_[i], Channels(), c);
  // The Empty test above makes row greater than 0, so the loop advances, and starting at the
  // second row keeps source and destination from overlapping.
  for (std::size_t at = row; at < data_.size(); at += row) std::memcpy(&data_[at], data_.data(), row);
}

Image Image::Converted(PixelFormat format) const {
  Image out;
  out.ReinitializeForOverwrite(width_, height_, format);
  const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  const std::uint8_t* from = data_.data();
  std::uint8_t* to = out.data_.data();
  if (out.format_ == format_) {
    out.data_ = data_;
  } else if (format_ == PixelFormat::RGBA8) {
    // Four pixels (16 bytes in, 12 out) at a time in two 64-bit words, then one pixel at a
    // time. Screen-sized pictures (every capture) go in bands of rows on the pool; each band
    // writes only its own bytes.
    const std::size_t row = static_cast<std::size_t>(width_);
    const int bands = pixels >= kParallelPixels ? std::min(height_, 4 * WorkerPool::Shared().Threads()) : 1;
    auto band = [&](int b) {
      const std::size_t y0 = static_cast<std::size_t>(height_) * b / bands;
      const std::size_t y1 = static_cast<std::size_t>(height_) * (b + 1) / bands;
      const std::uint8_t* f = from + y0 * row * 4;
      std::uint8_t* t = to + y0 * row * 3;
      RgbaToRgb(f, t, (y1 - y0) * row);
    };
    if (bands == 1)
      band(0);
    else
      WorkerPool::Shared().Run(bands, band);
  } else {
    RgbToRgba(from, to, pixels);
  }
  return out;
}

Color Image::Sample(float u, float v) const {
  if (Empty()) return {};
  // NaN and both infinities become 0, so the sampler gets finite coordinates; positive infinity
  // therefore reads the left or bottom edge, not the far one.
  if (!std::isfinite(u)) u = 0.0f;
  if (!std::isfinite(v)) v = 0.0f;
  const pixel_access::ImageView view = pixel_access::ViewOf(*this);
  // The channel count is a template argument, so it is chosen once here.
  return Channels() == 4 ? pixel_access::SampleLikeImage<4>(view, u, v)
                         : pixel_access::SampleLikeImage<3>(view, u, v);
}

}  // namespace eng
