/*
 * Reads a whole image file into memory and decodes it into a texture the caller owns, turning each
 * failure into a message that names the file.
 */
#include "engine/render/texture_file.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace eng {

std::unique_ptr<Texture2D> LoadTextureFile(Runtime& rt, const std::filesystem::path& file,
                                           std::string name, std::string& error,
                                           const DecodeLimits& limits) {
  std::error_code ec;
  // The error_code overload reports a missing file through ec instead of throwing.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = "texture file \"" + file.string() + "\": " + ec.message();
    return nullptr;
  }
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > limits.max_bytes) {
    error = "texture file \"" + file.string() + "\": " + std::to_string(size) +
            " bytes, more than the limit of " + std::to_string(limits.max_bytes);
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A file that has shrunk since its size was taken gives a short read, which fails here.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    error = "texture file \"" + file.string() + "\": cannot be read";
    return nullptr;
  }
  std::unique_ptr<Texture2D> texture = Texture2D::Decode(rt, bytes, name, error, limits);
  // Decode names only the texture, so the path is put in front.
  if (!texture) error = "texture file \"" + file.string() + "\": " + error;
  return texture;
}

}  // namespace eng
