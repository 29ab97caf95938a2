#pragma once
// Texture files: the loader that makes a texture of a PNG (or JPEG) file for the resources
// module, which hands it to the runtime's store.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/image_codec.h"
#include "engine/render/texture.h"

namespace eng {

// The texture of the file, named `name`; none, with the reason (naming the file) in `error`,
// when the file cannot be read, passes the limits or does not decode.
std::unique_ptr<Texture2D> LoadTextureFile(Runtime& rt, const std::filesystem::path& file,
                                           std::string name, std::string& error,
                                           const DecodeLimits& limits = {});

}  // namespace eng
