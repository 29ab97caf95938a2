/*
 * Builds pictures either still encoded or already decoded, and moves the first kind to the second
 * under a once-flag. Size, format and cost are fixed before a picture is handed out; only the
 * decode state changes later.
 */
#include "engine/render/encoded_picture.h"

#include <optional>
#include <utility>

#include "engine/render/codec_internal.h"

namespace eng {

std::shared_ptr<const EncodedPicture> EncodedPicture::Deferred(std::span<const std::uint8_t> bytes, std::string name,
                                                               const DecodeLimits& limits) {
  int width = 0, height = 0;
  if (!codec::OutlinePlainPng(bytes, limits, width, height)) return nullptr;
  std::shared_ptr<EncodedPicture> picture(new EncodedPicture);
  picture->width_ = width;
  picture->height_ = height;
  picture->format_ = PixelFormat::RGBA8;
  picture->name_ = std::move(name);
  picture->bytes_.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A 100 x 50 PNG of 3,000 bytes costs 23,000, and dropping the bytes later does not lower it.
  picture->cost_ = bytes.size() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  return picture;
}

std::shared_ptr<const EncodedPicture> EncodedPicture::Decoded(Image image) {
  std::shared_ptr<EncodedPicture> picture(new EncodedPicture);
  picture->width_ = image.Width();
  picture->height_ = image.Height();
  picture->format_ = image.Format();
  picture->cost_ = image.Bytes().size();
  picture->pixels_ = std::make_shared<const Image>(std::move(image));
  // Spends the flag, so that Pixels() never decodes over the image set here.
  std::call_once(picture->decode_, [] {});
  picture->decoded_ = true;
  return picture;
}

bool EncodedPicture::IsDecoded() const { return decoded_; }

std::shared_ptr<const Image> EncodedPicture::Pixels() const {
  // Concurrent first callers wait here until one finishes; pixels_ is not written again, so
  // returning it needs no lock.
  std::call_once(decode_, [this] {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes_.data());
    std::optional<Image> decoded = DecodeImage(std::span(data, bytes_.size()), name_);
    pixels_ = decoded ? std::make_shared<const Image>(std::move(*decoded))
                      : std::make_shared<const Image>(width_, height_, format_);
    // Swapping with a temporary gives the buffer back, which clear() need not do.
    std::string().swap(bytes_);
    decoded_ = true;
  });
  return pixels_;
}

}  // namespace eng
