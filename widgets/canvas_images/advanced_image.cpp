/*
 * Holds the settings, native size and hit test of an image that can be mirrored, hidden or drawn
 * from its sprite's mesh. Setters ignore an unchanged value and otherwise mark the vertices dirty,
 * which leads to OnPopulateMesh choosing a mesh builder by image type. Visibility works apart from
 * this, through culling. The hit test does not look at the mirror settings.
 */
#include "widgets/canvas_images/advanced_image.h"

#include <algorithm>

void AdvancedImage::Describe(eng::TypeBuilder<AdvancedImage>& b) {
  b.Field("m_Visible", &AdvancedImage::m_Visible)
      .Field("m_EnabledPopulateMesh", &AdvancedImage::m_EnabledPopulateMesh)
      .Field("m_IsUseSpriteMesh", &AdvancedImage::m_IsUseSpriteMesh)
      .Field("m_HorizontalMirror", &AdvancedImage::m_HorizontalMirror)
      .Field("m_VerticalMirror", &AdvancedImage::m_VerticalMirror)
      .Field("m_FillBorders", &AdvancedImage::m_FillBorders)
      .Field("hitArea", &AdvancedImage::hitArea)
      .Field("useSpriteHitArea", &AdvancedImage::useSpriteHitArea)
      .Field("hitScale", &AdvancedImage::hitScale);
}

void AdvancedImage::set_visible(bool value) {
  if (m_Visible == value) return;
  m_Visible = value;
  UpdateVisible();
  // Becoming visible also requests a full rebuild, while hiding needs nothing beyond the culling.
  if (m_Visible) SetAllDirty();
}

void AdvancedImage::set_enabledPopulateMesh(bool value) {
  if (m_EnabledPopulateMesh == value) return;
  m_EnabledPopulateMesh = value;
  SetVerticesDirty();
}

void AdvancedImage::set_IsUseSpriteMesh(bool value) {
  if (m_IsUseSpriteMesh == value) return;
  m_IsUseSpriteMesh = value;
  SetVerticesDirty();
}

void AdvancedImage::set_horizontalMirror(bool value) {
  if (m_HorizontalMirror == value) return;
  m_HorizontalMirror = value;
  SetVerticesDirty();
}

void AdvancedImage::set_verticalMirror(bool value) {
  if (m_VerticalMirror == value) return;
  m_VerticalMirror = value;
  SetVerticesDirty();
}

void AdvancedImage::set_fillBorders(eng::Vec4 value) {
  // Clamped before the comparison, so an out-of-range value that clamps to the current one causes
  // no rebuild.
  value = glm::clamp(value, eng::Vec4(0.0f), eng::Vec4(1.0f));
  if (m_FillBorders == value) return;
  m_FillBorders = value;
  SetVerticesDirty();
}

void AdvancedImage::OnEnable() {
  eng::CanvasImage::OnEnable();
  // Applies the culling state again on enabling, since m_Visible may have been set from scene data
  // without its setter.
  UpdateVisible();
}

void AdvancedImage::UpdateVisible() { SetCulled(!m_Visible); }

void AdvancedImage::OnPopulateMesh(eng::UiMesh& mesh) {
  mesh.Clear();
  // The mesh has been cleared already, so returning here leaves the image with no geometry.
  if (!m_EnabledPopulateMesh) return;
  // Without a sprite, and for types other than Simple and Sliced, the base class builds the mesh
  // and the mirror settings have no effect.
  if (!GetSprite()) return eng::CanvasImage::OnPopulateMesh(mesh);
  switch (Type()) {
    case eng::ImageType::Sliced: return GenerateSlicedSprite(mesh);
    case eng::ImageType::Simple:
      return m_IsUseSpriteMesh ? GenerateSpriteSprite(mesh, PreserveAspect()) : GenerateSimpleSprite(mesh, PreserveAspect());
    default: return eng::CanvasImage::OnPopulateMesh(mesh);
  }
}

void AdvancedImage::SetNativeSize() {
  eng::CanvasSprite* s = GetSprite();
  eng::RectTransform* rect = GetRectTransform();
  const bool simple_or_sliced = Type() == eng::ImageType::Simple || Type() == eng::ImageType::Sliced;
  if (!s || !rect || !simple_or_sliced || !(m_HorizontalMirror || m_VerticalMirror)) return eng::CanvasImage::SetNativeSize();
  // The sprite holds half the picture along a mirrored axis. At one pixel per unit, a 64 by 64
  // sprite with the horizontal mirror gets 128 by 64.
  eng::Vec2 size = s->PixelSize() / PixelsPerUnit();
  if (m_HorizontalMirror) size.x *= 2;
  if (m_VerticalMirror) size.y *= 2;
  eng::SetRectSizeCollapsed(*rect, size);
  SetAllDirty();
}

bool AdvancedImage::IsRaycastLocationValid(eng::Vec2 screen, const eng::Camera* camera) const {
  eng::Collider2D* area = hitArea.Get();
  // With no custom hit setting the base test decides; past this point the base test is not
  // consulted.
  if (!useSpriteHitArea && !area && hitScale == eng::Vec2(1.0f)) return eng::CanvasImage::IsRaycastLocationValid(screen, camera);
  eng::RectTransform* rect = GetRectTransform();
  if (!rect) return false;
  std::optional<eng::Vec3> world = eng::ScreenPointToWorldPointInRectangle(*rect, screen, camera);
  if (!world) return false;
  eng::Vec3 p = *world;
  if (hitScale != eng::Vec2(1.0f)) {
    // A zero scale shrinks the area to nothing.
    if (hitScale.x == 0.0f || hitScale.y == 0.0f) return false;
    const eng::Vec3 origin = GetTransform().Position();
    // Scaling the area up equals pulling the point in. With hitScale.x 2 and the object at 100, a
    // pointer at 130 is tested as 115, so the area reaches twice as far.
    p.x = origin.x + (p.x - origin.x) / hitScale.x;
    p.y = origin.y + (p.y - origin.y) / hitScale.y;
  }
  const eng::Vec3 local = rect->GetTransform().InverseTransformPoint(p);
  // Sprite and collider are alternatives, and a hit on either is enough. The rectangle counts just
  // when neither is set, which is the case of a scale alone.
  if (useSpriteHitArea && IsRaycastSprite(eng::Vec2(local.x, local.y))) return true;
  if (area && area->OverlapPoint(eng::Vec2(p.x, p.y))) return true;
  if (!useSpriteHitArea && !area) return rect->GetRect().Contains(eng::Vec2(local.x, local.y));
  return false;
}

// Writes P as A + s * (C - A) + t * (B - A) and checks that both shares are non-negative and sum
// to at most 1. For A (0, 0), B (0, 2), C (2, 0), the point (1, 0.5) gives s 0.5 and t 0.25 and is
// inside, while (1.5, 1) gives 0.75 and 0.5, which sum to 1.25, and is outside.
bool AdvancedImage::PointinTriangle(eng::Vec2 A, eng::Vec2 B, eng::Vec2 C, eng::Vec2 P) {
  const eng::Vec2 e0 = C - A, e1 = B - A, e2 = P - A;
  const float d00 = glm::dot(e0, e0), d01 = glm::dot(e0, e1), d02 = glm::dot(e0, e2);
  const float d11 = glm::dot(e1, e1), d12 = glm::dot(e1, e2);
  const float denom = d00 * d11 - d01 * d01;
  // Zero when the corners lie on one line; the divisions below need it to be non-zero.
  if (denom == 0.0f) return false;
  const float s = (d11 * d02 - d01 * d12) / denom;
  const float t = (d00 * d12 - d01 * d02) / denom;
  return s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f && s + t <= 1.0f;
}
