#pragma once
// ExtendImage and ExtendRawImage: a canvas image (sprite) or raw image (texture) whose
// rectangle, and with it the area that takes pointer events, is larger than the picture
// it draws by `extend` pixels. The picture shrinks towards the pivot; an extend larger
// than the rectangle leaves the picture filling it. Both add the extend to their native
// size (nothing happens without a sprite or texture).

#include "engine/canvas/canvas_image.h"

// Shrinks the mesh's positions by ((w - extend.x) / w, (h - extend.y) / h) of the rectangle
// `r` when the extend fits inside it (and the rectangle is not empty).
void ShrinkMeshByExtend(eng::UiMesh& mesh, const eng::Rect& r, eng::Vec2 extend);

// The extend over either image kind.
template <class Base>
class ExtendedGraphic : public Base {
 public:
  eng::Vec2 extend() const { return m_Extend; }
  void set_extend(eng::Vec2 value) {
    if (m_Extend == value) return;
    m_Extend = value;
    this->SetVerticesDirty();
  }

 protected:
  void OnPopulateMesh(eng::UiMesh& mesh) override {
    Base::OnPopulateMesh(mesh);
    ShrinkMeshByExtend(mesh, this->GetPixelAdjustedRect(), m_Extend);
  }

  eng::Vec2 m_Extend{0.0f};
};

class ExtendImage : public ExtendedGraphic<eng::CanvasImage> {
  ENG_COMPONENT(ExtendImage, eng::CanvasImage)
 public:
  static void Describe(eng::TypeBuilder<ExtendImage>& b) { b.Field("m_Extend", &ExtendImage::m_Extend); }
  void SetNativeSize() override;
};

class ExtendRawImage : public ExtendedGraphic<eng::CanvasRawImage> {
  ENG_COMPONENT(ExtendRawImage, eng::CanvasRawImage)
 public:
  static void Describe(eng::TypeBuilder<ExtendRawImage>& b) { b.Field("m_Extend", &ExtendRawImage::m_Extend); }
  void SetNativeSize() override;
};
