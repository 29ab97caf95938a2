#pragma once
// FingernailElement: the nail shown on one finger of the nail-art hand: the nail mesh, its
// paint canvas (renderer material 1), its sticker material (renderer material 0), the finger's
// ring place and particle anchor, and the bake texture that keeps the polish painted so far.
// A shape change makes a new element; the scene carries the old bake and sticker over.

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

class ZdCanvas;

enum class E_FingernailType { eThumb = 0, eIndex = 1, eMiddle = 2, eFourth = 3, eLittle = 4, Count = 5 };
enum class E_FingernailShape { eShape1 = 0, eShape2 = 1, eShape3 = 2, eShape4 = 3, eShape5 = 4, Count = 5 };

class FingernailElement {
 public:
  static constexpr int kChartletMaterial = 0;
  static constexpr int kCanvasMaterial = 1;
  // The bake size when the canvas material has no main texture.
  static constexpr int kFallbackSize = 256;

  // The mesh's ZdCanvas takes renderer material 1 as its canvas material; saveTexture is a new,
  // empty RGBA texture with mipmaps of the size of that material's main texture.
  FingernailElement(eng::Object* mesh, E_FingernailType finger, E_FingernailShape shape, eng::Object* anchor);

  eng::Ref<eng::Object> ShapeObject;
  eng::Ref<ZdCanvas> FingerCanvas;
  eng::Ref<eng::Material> FingerChartlet;
  eng::Ref<eng::Object> RingBindObject;
  eng::Ref<eng::Object> ParticleObject;
  E_FingernailType FingerType = E_FingernailType::eThumb;
  E_FingernailShape FingerShape = E_FingernailShape::eShape1;
  eng::Ref<eng::Texture2D> saveTexture;
  bool isSaved = false;
  bool isDirty = false;

  // The canvas's material; none while the mesh has no canvas or no second material.
  eng::Material* CanvasMaterial() const;
};
