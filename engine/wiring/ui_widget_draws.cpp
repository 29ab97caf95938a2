#include "engine/wiring/ui_widget_draws.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_mesh.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_widget.h"

namespace eng {
namespace {

DrawTextAlignment AlignmentOf(const UiLabel& label) {
  switch (label.alignment) {
    case TextAlignment::Center: return DrawTextAlignment::Center;
    case TextAlignment::Right: return DrawTextAlignment::Right;
    default: return DrawTextAlignment::Left;
  }
}

// The atlas picture a sprite samples; none when its atlas, its sprite or the atlas's
// texture is missing.
const Image* PictureOf(const UiSprite& sprite) {
  if (!sprite.GetAtlasSprite()) return nullptr;
  const auto* texture = dynamic_cast<const Texture*>(sprite.GetAtlas()->texture.asset.Get());
  if (!texture || texture->GetImage().Empty()) return nullptr;
  return &texture->GetImage();
}

// The pixels of `camera`'s target that a clipping panel and the clipping panels above it
// leave visible (the bounds of each region's projected corners); none when no panel clips.
// An empty rectangle: nothing of the panel shows.
std::optional<Rect> ClipPixels(const UiPanel& panel, const Camera& camera) {
  std::optional<Rect> clip;
  for (const UiPanel* p = &panel; p; p = p->ParentPanel()) {
    if (!p->Clips()) continue;
    Vec2 lo(1e30f), hi(-1e30f);
    for (const Vec3& corner : p->WorldCorners()) {
      const Vec3 s = camera.WorldToScreenPoint(corner);
      lo = glm::min(lo, Vec2(s));
      hi = glm::max(hi, Vec2(s));
    }
    const Rect region = Rect::FromMinMax(lo.x, lo.y, hi.x, hi.y);
    clip = clip ? Intersection(*clip, region).value_or(Rect()) : region;
  }
  return clip;
}

}  // namespace

void UiWidgetDraws::CollectWidgetDraws(const Camera& camera, std::vector<WidgetDrawItem>& out) {
  const unsigned mask = static_cast<unsigned>(camera.culling_mask);
  UiMesh mesh;
  std::unordered_map<const UiPanel*, std::optional<Rect>> clips;  // one projection per panel
  for (UiWidget* w : DrawOrder(rt_)) {
    Object& o = w->GetObject();
    if (!w->IsActiveAndEnabled() || !(mask >> o.Layer() & 1u)) continue;
    const float alpha = w->FinalAlpha();
    if (alpha <= 0) continue;
    WidgetDrawItem item;
    DrawDepth depth = w->GetDrawDepth();
    item.panel_depth = depth.panel;
    item.widget_depth = depth.widget;
    // A widget's final alpha (its own and its panels') is applied once: meshes carry it in
    // their vertex colours, labels in their text colour.
    // What a panel hides is neither drawn nor touchable.
    if (const UiPanel* panel = w->Panel()) {
      auto [at, fresh] = clips.try_emplace(panel);
      if (fresh) at->second = ClipPixels(*panel, camera);
      if (const std::optional<Rect>& clip = at->second) {
        if (clip->width <= 0 || clip->height <= 0) continue;
        item.clipped = true;
        item.clip_rect = *clip;
      }
    }
    const Transform& t = o.GetTransform();
    if (auto* label = dynamic_cast<UiLabel*>(w)) {
      if (label->Text().empty()) continue;
      auto corners = w->WorldCorners();
      for (int i = 0; i < 4; ++i) item.text_corners[i] = corners[static_cast<std::size_t>(i)];
      item.text = label->Text();
      // The font size is in the label's own units; the corners are in world units.
      const float world_height = glm::length(corners[1] - corners[0]);
      const float units_to_world = w->Height() > 0 ? world_height / static_cast<float>(w->Height()) : 1.0f;
      item.font_size = static_cast<float>(label->font_size) * units_to_world;
      item.text_color = w->GetColor().WithAlpha(alpha);
      item.alignment = AlignmentOf(*label);
      out.push_back(std::move(item));
      continue;
    }
    mesh.Clear();
    w->Fill(mesh);
    if (mesh.indices.empty()) continue;
    for (const UiVertex& v : mesh.vertices)
      item.vertices.push_back(WidgetVertex{t.TransformPoint(v.position), v.uv, v.color});
    for (std::uint32_t i : mesh.indices) item.indices.push_back(static_cast<int>(i));
    if (auto* sprite = dynamic_cast<UiSprite*>(w)) {
      item.image = PictureOf(*sprite);
      if (!item.image) item.missing_name = sprite->SpriteName();
    }
    out.push_back(std::move(item));
  }
}

}  // namespace eng
