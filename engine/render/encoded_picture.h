#pragma once
// A picture kept as its file's bytes until its pixels are first asked for. Scenes load many
// pictures they never draw (atlases of every tray and popup, pictures of other moods), and
// inflating them is most of what a first load of the content costs.
//
// Only a file whose whole decode can fail no more once its outline is sound waits: a plain
// 8-bit RGB or RGBA PNG, not interlaced, within the decode limits, every chunk framed inside
// the file with its CRC-32 right, its pixel data present and an end chunk. Any other file
// (a damaged or cut one, a JPEG, a palette PNG) is decoded at once, so it fails at its load
// with the words it always had. What is left for the first use is a deflate stream that does
// not inflate to the rows although every byte of it is as written: a fault of the tool that
// wrote it, which a check of the content (decoding every picture whole) reports.

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>

#include "engine/render/image.h"
#include "engine/render/image_codec.h"

namespace eng {

class EncodedPicture {
 public:
  // The picture of `bytes` if it may wait, decoding nothing yet; none for a file that is to be
  // decoded at once. `name` is what a failed decode names.
  static std::shared_ptr<const EncodedPicture> Deferred(std::span<const std::uint8_t> bytes, std::string name,
                                                       const DecodeLimits& limits = {});
  // A picture decoded already.
  static std::shared_ptr<const EncodedPicture> Decoded(Image image);

  int Width() const { return width_; }
  int Height() const { return height_; }
  PixelFormat Format() const { return format_; }
  // The memory it holds, counting the pixels as decoded whether they are yet or not.
  std::size_t Cost() const { return cost_; }
  // Whether the pixels have been decoded (by any texture sharing the picture).
  bool IsDecoded() const;

  // The pixels, decoded at the first call from any thread and shared from then on. A stream
  // that fails to inflate logs an error naming the picture and gives a picture of its size
  // with every channel 0.
  std::shared_ptr<const Image> Pixels() const;

 private:
  EncodedPicture() = default;

  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::RGBA8;
  std::size_t cost_ = 0;
  std::string name_;
  mutable std::once_flag decode_;
  mutable std::string bytes_;  // dropped once decoded
  mutable std::shared_ptr<const Image> pixels_;
  mutable std::atomic<bool> decoded_ = false;
};

}  // namespace eng
