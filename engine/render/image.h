#pragma once
// A CPU image: 8 bits a channel, RGBA or RGB, rows bottom-up (row 0 is the bottom, v = 0).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/pixel_buffer.h"

namespace eng {

// ARGB32 is accepted as a request and stored as RGBA8 (the channel order in memory is ours).
enum class PixelFormat { RGBA8, RGB8, ARGB32 };

PixelFormat StorageFormat(PixelFormat requested);
int ChannelCount(PixelFormat format);
// `pixels` RGBA pixels at `from` as RGB at `to` (alpha dropped).
void RgbaToRgb(const std::uint8_t* from, std::uint8_t* to, std::size_t pixels);
std::string_view PixelFormatName(PixelFormat format);

class Image {
 public:
  static constexpr int kMaxDimension = 32768;

  Image() = default;
  // Invalid sizes (negative, over kMaxDimension) log an error and give an empty image.
  Image(int width, int height, PixelFormat format = PixelFormat::RGBA8);
  // The same picture as `image`, which must never change again, its bytes shared until this
  // one is first written (PixelBuffer::Sharing).
  static Image SharingPixelsOf(std::shared_ptr<const Image> image);

  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelFormat Format() const { return format_; }  // RGBA8 or RGB8
  int Channels() const { return ChannelCount(format_); }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Reallocates with every channel 0 (an RGB8 image reads alpha 1). Invalid sizes log an
  // error, return false and leave the image as it was.
  bool Reinitialize(int width, int height, PixelFormat format);
  // The same, but the bytes are left unset: for a maker that writes every one of them next
  // (a decoder, a copy).
  bool ReinitializeForOverwrite(int width, int height, PixelFormat format);
  bool Resize(int width, int height) { return Reinitialize(width, height, format_); }

  // Coordinates are clamped to the image (clamp wrap); an empty image reads (0, 0, 0, 0).
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  // Writes outside the image are ignored; RGB8 drops alpha.
  void SetPixel(int x, int y, const Color& color);
  void SetPixel32(int x, int y, const Color32& color);

  // Row by row from the bottom. A block must lie inside the image, and a span given to a
  // setter must hold exactly w * h values; otherwise an error is logged, the getter returns
  // nothing and the setter returns false without writing.
  std::vector<Color> GetPixels() const;
  std::vector<Color32> GetPixels32() const;
  std::vector<Color> GetPixels(int x, int y, int w, int h) const;
  std::vector<Color32> GetPixels32(int x, int y, int w, int h) const;
  bool SetPixels(std::span<const Color> pixels);
  bool SetPixels32(std::span<const Color32> pixels);
  bool SetPixels(int x, int y, int w, int h, std::span<const Color> pixels);
  bool SetPixels32(int x, int y, int w, int h, std::span<const Color32> pixels);

  // The block (x, y, w, h) of `from` written at (to_x, to_y) of this image, as
  // SetPixels32(to_x, to_y, w, h, from.GetPixels32(x, y, w, h)) writes it (RGB8 drops alpha, an
  // RGB8 source reads opaque) but row by row, without the block in between. Both blocks must
  // lie inside their images; otherwise an error is logged and nothing is written.
  bool CopyBlock(const Image& from, int x, int y, int w, int h, int to_x, int to_y);

  void Fill(const Color& color);
  // The same pixels stored as `format`: RGB8 drops alpha, RGBA8 (or ARGB32) reads RGB8 as opaque.
  Image Converted(PixelFormat format) const;

  // Bilinear sample with clamped coordinates; texel centres lie at ((i + 0.5) / W, (j + 0.5) / H).
  Color Sample(float u, float v) const;

  // Raw storage: Channels() bytes a pixel, rows bottom-up, no padding.
  std::span<const std::uint8_t> Bytes() const { return data_; }
  std::span<std::uint8_t> MutableBytes() { return data_; }
  const std::uint8_t* Row(int y) const { return data_.data() + RowOffset(y); }
  std::uint8_t* Row(int y) { return data_.data() + RowOffset(y); }

  friend bool operator==(const Image&, const Image&) = default;

 private:
  std::size_t RowOffset(int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * Channels();
  }
  bool Reshape(int width, int height, PixelFormat format, bool zeroed);
  bool BlockInside(int x, int y, int w, int h, std::string_view operation) const;
  template <typename Pixel>
  std::vector<Pixel> ReadBlock(int x, int y, int w, int h) const;
  template <typename Pixel>
  bool WriteBlock(int x, int y, int w, int h, std::span<const Pixel> pixels);

  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::RGBA8;
  PixelBuffer data_;
};

}  // namespace eng
