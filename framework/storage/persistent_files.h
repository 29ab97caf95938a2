#pragma once
// The file work under GameUtils' PNG and XML helpers, through the run's file service (so
// every write is atomic and reported to its change hook). Paths are full paths; PathOf
// builds those of the persistent data folder.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/render/image.h"
#include "engine/render/image_codec.h"

namespace persistent_files {

// How hard the deflate of the pictures the game saves works (photos, dance pictures, make-up
// layers, screenshots). They are only ever decoded again, whole: the fast level takes about a
// third of the small one's time, for files about a third larger (a 1024 x 768 photo some
// 57 KB instead of 43 KB).
inline constexpr eng::PngCompression kSavedPictures = eng::PngCompression::Fast;

// A failed file operation that the helper passes on to its caller.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The persistent data folder + "/" + name + extension; none, with an error naming `caller`,
// when the run has no file service.
std::optional<std::string> PathOf(std::string_view name, std::string_view extension, std::string_view caller);

// Replaces the file with the bytes; false (logged) when writing fails, the earlier file then
// unchanged.
bool WriteBytes(std::span<const std::uint8_t> bytes, const std::string& path);
// None without a log when the file does not exist; none, with an error naming the file,
// when it cannot be read, does not decode or is larger than `limits` (a file of more than
// their bytes is not read).
std::optional<eng::Image> ReadPng(const std::string& path, const eng::DecodeLimits& limits = {});
// False without a log when the file does not exist.
bool Remove(const std::string& path);

// Replaces the file with the text (UTF-8, no byte-order mark); throws FileError on failure,
// the earlier file then unchanged.
void WriteText(const std::string& path, std::string_view text);
// None when the file does not exist; the text (byte-order marks honoured) otherwise; throws
// FileError when it exists but cannot be read.
std::optional<std::string> ReadText(const std::string& path);

}  // namespace persistent_files
