/*
 * Builds and queries widget hierarchies through free functions that keep no state of their own.
 * Creation runs through the first AddChild, which gives each new object an identity transform and
 * its parent's layer, so a parent's layer has to be set before its children are made. The queries
 * walk a subtree or the whole runtime and read widget corners, depths and panels as they stand at
 * the call.
 */
#include "engine/ui/ui_tools.h"

#include <algorithm>

#include "engine/core/layers.h"
#include "engine/math/scalar.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_lookup.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"

namespace eng {

Object* AddChild(Runtime& rt, Object* parent, std::string name) {
  Object* o = rt.CreateObject(std::move(name), parent);
  o->GetTransform().Reset();
  if (parent) o->SetLayer(parent->Layer());
  return o;
}

void AddChild(Object* parent, Object* child) {
  if (!Check(child != nullptr, "AddChild: no child given")) return;
  // Parenting comes before the reset, so the identity transform is relative to the new parent.
  child->SetParent(parent, false);
  child->GetTransform().Reset();
  if (parent) child->SetLayer(parent->Layer());
}

UiSprite* AddSprite(Object* parent, Atlas* atlas, const std::string& sprite_name, int depth) {
  Check(atlas && atlas->GetSprite(sprite_name),
        "AddSprite: atlas \"" + (atlas ? atlas->GetName() : std::string("(none)")) + "\" has no sprite \"" +
            sprite_name + "\"");
  // AddWidget reads the runtime from the parent, so unlike in AddChild the parent must not be null
  // here.
  auto* sprite = AddWidget<UiSprite>(parent, depth, sprite_name);
  sprite->SetAtlas(atlas);
  sprite->SetSpriteName(sprite_name);
  // Sizing needs the sprite, so it follows the atlas and name; without a sprite the size stays as
  // it was.
  sprite->MakePixelPerfect();
  return sprite;
}

Bounds CalculateRelativeWidgetBounds(const Transform& relative_to, Object& content, bool include_inactive) {
  // Inverted limits let the first corner replace both.
  Vec3 lo(kMaxFloat), hi(kLowestFloat);
  bool any = false;
  const Mat4 to_local = relative_to.WorldToLocalMatrix();
  const TypeInfo* widget_type = RegisteredTypeOf<UiWidget>(content);
  if (!widget_type) return Bounds();
  auto visit = [&](auto& self, Object* o) -> void {
    // Returning here skips the children too, as nothing below an inactive object is active.
    if (!include_inactive && !o->ActiveInHierarchy()) return;
    for (Component* c : o->Components()) {
      if (!c->Type().IsA(widget_type)) continue;
      auto* w = static_cast<UiWidget*>(c);
      if (!include_inactive && !w->Enabled()) continue;
      for (Vec3 corner : w->WorldCorners()) {
        // Each corner is transformed separately, so rotation counts: a 100 by 50 widget turned 90
        // degrees gives bounds 50 wide and 100 high.
        Vec3 p = Vec3(to_local * Vec4(corner, 1.0f));
        lo = Min(lo, p);
        hi = Max(hi, p);
      }
      any = true;
    }
    for (Object* child : o->Children()) self(self, child);
  };
  visit(visit, &content);
  return any ? Bounds::FromMinMax(lo, hi) : Bounds();
}

UiCollider* AddWidgetCollider(Object* object) {
  auto* c = object->GetOrAddComponent<UiCollider>();
  c->FitToWidgets();
  return c;
}

void AdjustDepth(Object* object, int offset) {
  object->VisitSubtree([offset](Object* o) {
    for (UiWidget* w : o->GetComponents<UiWidget>()) w->SetDepth(w->Depth() + offset);
  });
}

std::vector<UiWidget*> DrawOrder(Runtime& rt) {
  struct Entry {
    UiWidget* widget;
    DrawDepth depth;
    int panel_id;
  };
  std::vector<Entry> entries;
  for (UiWidget* w : rt.FindComponents<UiWidget>()) {
    UiPanel* p = w->Panel();
    entries.push_back(Entry{w, w->GetDrawDepth(), p ? p->InstanceId() : 0});
  }
  // FindComponents lists in creation order, which the stable sort keeps among equals.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // The panel id keeps panels of equal depth from interleaving: with panels 7 and 9 both at
    // depth 0, a widget of depth 5 on panel 7 still draws before one of depth 1 on panel 9.
    if (a.depth.panel != b.depth.panel) return a.depth.panel < b.depth.panel;
    if (a.panel_id != b.panel_id) return a.panel_id < b.panel_id;
    return a.depth.widget < b.depth.widget;
  });
  std::vector<UiWidget*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.widget);
  return out;
}

UiRoot* CreateUiRoot(Runtime& rt, int manual_height, float camera_depth) {
  Runtime::ConstructionScope scope(rt);
  Object* root = rt.CreateObject("UI Root");
  root->SetLayer(LayerTable::kUI);
  auto* ui = root->AddComponent<UiRoot>();
  if (manual_height > 0) {
    ui->scaling_style = UiScaling::FixedSize;
    ui->manual_height = manual_height;
  }
  Object* cam_object = AddChild(rt, root, "Camera");
  auto* cam = cam_object->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographic_size = 1.0f;
  cam->near_clip = -10.0f;
  cam->far_clip = 10.0f;
  cam->depth = camera_depth;
  cam->clear_flags = CameraClear::DepthOnly;
  // Touch casts combine this mask with the camera's event mask, so it limits what can be pressed
  // as well as what is drawn.
  cam->culling_mask = 1 << LayerTable::kUI;
  cam_object->AddComponent<UiCamera>();
  for (int i = 0; i < kAnchorSideCount; ++i) {
    auto side = static_cast<AnchorSide>(i);
    Object* a = AddChild(rt, root, "Screen_" + std::string(AnchorSideName(side)));
    a->AddComponent<UiAnchor>()->side = side;
  }
  return ui;
}

}  // namespace eng
