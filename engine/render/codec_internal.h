#pragma once
// Shared between the PNG and JPEG halves of image_codec.cpp. Each returns an error text,
// empty on success; `out` is written only on success.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/image_codec.h"

namespace eng::codec {

// Empty when a decoded size of width x height is within the limits.
std::string CheckDecodedSize(std::uint64_t width, std::uint64_t height, const DecodeLimits& limits);

std::string DecodePng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, Image& out);
// Decodes an 8-bit RGB or RGBA PNG that is not interlaced and holds no chunk that changes how
// its pixels read, without the zlib stream's Adler-32 (each chunk's CRC-32 still guards it):
// true, with `error` empty or why it failed. False, with nothing written, for any other PNG.
bool DecodePlainPng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, Image& out,
                    std::string& error);
// Whether `bytes` are a PNG that DecodePlainPng takes, within the limits, whose every chunk
// lies inside them with its CRC-32 right, with pixel data and an end chunk; its size if so.
// Nothing is inflated: what it cannot tell is whether the pixel data inflates to the rows.
bool OutlinePlainPng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, int& width, int& height);
std::string DecodeJpeg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits, Image& out);
std::string EncodePng(const Image& image, std::vector<std::uint8_t>& out,
                      PngCompression compression = PngCompression::Small, PngChannels channels = PngChannels::Own);
// The zlib stream of a PNG's IDAT: the rows top-down, each Paeth-filtered, deflated in
// strips of rows on the shared worker pool. The bytes never depend on the thread count.
std::string DeflatePngRows(const Image& image, std::vector<std::uint8_t>& out,
                           PngCompression compression = PngCompression::Small, PngChannels channels = PngChannels::Own);
std::string EncodeJpeg(const Image& image, int quality, std::vector<std::uint8_t>& out);
// zlib's Adler-32 of the bytes, continuing from `adler` (1 to start), sixteen bytes a step.
std::uint32_t Adler32(std::uint32_t adler, std::span<const std::uint8_t> bytes);

}  // namespace eng::codec
