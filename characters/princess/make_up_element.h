#pragma once
// MakeUpElement: one make-up layer of the princess: a paint canvas on a small mesh over the
// face and the texture that remembers what has been baked into it so far.

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture.h"

class ZdCanvas;

class MakeUpElement {
 public:
  // saveTexture: a new RGBA texture of the size of the target material's "_MainTex" (of the
  // canvas's mask when the material has none).
  explicit MakeUpElement(eng::Object* target);
  MakeUpElement(eng::Object* target, eng::Texture2D* texture);

  eng::Ref<eng::Object> target;
  eng::Ref<eng::Texture2D> saveTexture;
  bool isSaved = false;
  // The canvas material's own base picture, for a layer put back to no paint.
  eng::Ref<eng::Texture> baseTexture;

  ZdCanvas* Canvas() const;
  // A picture file of this layer holds at most saveTexture's size.
  eng::DecodeLimits PictureLimits() const;
};
