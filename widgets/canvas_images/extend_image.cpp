/*
 * Lets a picture be smaller than its rectangle: the shrink runs on the mesh the base class has
 * built, and SetNativeSize adds the same extend so that the picture keeps its own size.
 */
#include "widgets/canvas_images/extend_image.h"

void ShrinkMeshByExtend(eng::UiMesh& mesh, const eng::Rect& r, eng::Vec2 extend) {
  if (r.width <= 0.0f || r.height <= 0.0f || extend.x > r.width || extend.y > r.height) return;
  // A rectangle 120 wide with an extend of 20 gives k.x = 100 / 120.
  const eng::Vec2 k((r.width - extend.x) / r.width, (r.height - extend.y) / r.height);
  for (eng::UiVertex& v : mesh.vertices) {
    v.position.x *= k.x;
    v.position.y *= k.y;
  }
}

void ExtendImage::SetNativeSize() {
  eng::CanvasSprite* s = GetSprite();
  eng::RectTransform* rect = GetRectTransform();
  if (!s || !rect) return;
  eng::SetRectSizeCollapsed(*rect, s->PixelSize() / PixelsPerUnit() + m_Extend);
  SetAllDirty();
}

void ExtendRawImage::SetNativeSize() {
  eng::RectTransform* rect = GetRectTransform();
  if (Texture().Empty() || !rect) return;
  eng::SetRectSizeCollapsed(*rect, eng::Vec2(float(Texture().width), float(Texture().height)) + m_Extend);
  SetAllDirty();
}
