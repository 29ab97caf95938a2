/*
 * Tracks what changed in a graphic and rebuilds its mesh from that. Setters ignore equal values
 * and otherwise set a dirty mark; Rebuild consumes the marks, fills the mesh and lets the
 * modifiers beside it alter the result. Enabling and disabling add the graphic to the canvas
 * system and remove it.
 */
#include "engine/canvas/graphic.h"

#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_system.h"
#include "engine/render/renderer.h"

namespace eng {

void Graphic::Describe(TypeBuilder<Graphic>& b) {
  b.Field("color", &Graphic::color_)
      .Field("raycastTarget", &Graphic::raycast_target)
      .Field("culled", &Graphic::culled_)
      .Field("material", &Graphic::material_);
}

Material* Graphic::GetMaterial() const { return material_.Get(); }

void Graphic::SetMaterial(Material* material) {
  if (material_ == material) return;
  material_ = material;
  SetMaterialDirty();
}

void Graphic::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  SetVerticesDirty();
}

Canvas* Graphic::GetCanvas() const { return Canvas::Of(&GetObject()); }

Rect Graphic::GetPixelAdjustedRect() const {
  RectTransform* rect = GetRectTransform();
  if (!rect) return Rect();
  Rect r = rect->GetRect();
  Canvas* canvas = GetCanvas();
  if (!canvas || canvas->RootCanvas()->render_mode != CanvasRenderMode::ScreenSpaceOverlay) return r;
  // Snap the corners to whole pixels (an overlay's world units), as the screen shows them.
  const Transform& t = GetTransform();
  Vec3 lo = t.TransformPoint(Vec3(r.Min(), 0.0f)), hi = t.TransformPoint(Vec3(r.Max(), 0.0f));
  // Each corner is rounded by itself, so the size may change: edges at 10.4 and 20.6 become 10 and
  // 21, turning a width of 10.2 into 11.
  lo = t.InverseTransformPoint(Vec3(std::round(lo.x), std::round(lo.y), lo.z));
  hi = t.InverseTransformPoint(Vec3(std::round(hi.x), std::round(hi.y), hi.z));
  return Rect::FromMinMax(lo.x, lo.y, hi.x, hi.y);
}

void Graphic::SetAllDirty() {
  vertices_dirty_ = material_dirty_ = layout_dirty_ = true;
}

void Graphic::Rebuild() {
  if (!AnyDirty()) return;
  // Cleared before the mesh is filled, so a mark set during the rebuild stays for the next one.
  vertices_dirty_ = material_dirty_ = layout_dirty_ = false;
  mesh_.Clear();
  OnPopulateMesh(mesh_);
  // Modifiers run in component order, each working on the mesh the previous one left.
  for (Component* c : GetObject().Components())
    if (auto* m = dynamic_cast<MeshModifier*>(c); m && c->IsActiveAndEnabled()) m->ModifyMesh(mesh_);
  ++rebuilds_;
}

bool Graphic::IsRaycastLocationValid(Vec2, const Camera*) const { return true; }

void Graphic::OnPopulateMesh(UiMesh& mesh) { mesh.AddQuad(GetPixelAdjustedRect(), Rect(0, 0, 1, 1), color_); }

void Graphic::OnEnable() {
  CanvasSystem::Of(GetRuntime()).Add(this);
  SetAllDirty();
}

void Graphic::OnDisable() {
  if (CanvasSystem* s = CanvasSystem::Find(GetRuntime())) s->Remove(this);
}

}  // namespace eng
