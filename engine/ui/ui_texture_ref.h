#pragma once
// A texture as the 2D layers see it: the run-time asset (any entity; the renderer's
// texture type once it lands) and its pixel size, which layout and native sizes need.

#include "engine/core/entity.h"
#include "engine/core/ref.h"

namespace eng {

struct TextureRef {
  Ref<Entity> asset;
  int width = 0;
  int height = 0;

  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const TextureRef& other) const {
    return asset == other.asset && width == other.width && height == other.height;
  }
};

}  // namespace eng
