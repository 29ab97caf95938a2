#pragma once
// Helpers of the widget toolkit: adding children, sprites and widgets, the bounds of a
// subtree's widgets, fitted colliders, depth shifts, the drawing order, and the standard
// "UI Root" with its camera and the nine screen anchors.

#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_widget.h"

namespace eng {

class UiSprite;
class UiCollider;
class UiRoot;

// A new object under `parent` (at the root without one) with position 0, no rotation,
// scale 1 and the parent's layer.
Object* AddChild(Runtime& rt, Object* parent, std::string name = "New Object");
// Attaches `child` under `parent` the same way: its transform is reset and it (not its
// descendants) takes the parent's layer.
void AddChild(Object* parent, Object* child);

// A new child object carrying a widget of type T at `depth`.
template <class T>
T* AddWidget(Object* parent, int depth = 0, std::string name = "Widget") {
  Object* o = AddChild(parent->GetRuntime(), parent, std::move(name));
  T* w = o->AddComponent<T>();
  w->SetDepth(depth);
  return w;
}

// A new child named `sprite_name` with a sprite of the atlas at `depth`, pixel-perfect. A
// name the atlas lacks is logged as an error (the sprite is still made, empty).
UiSprite* AddSprite(Object* parent, Atlas* atlas, const std::string& sprite_name, int depth = 0);

// The bounds of the widgets of `content`'s subtree, in the local space of `relative_to`
// (inactive widgets too when asked); zero bounds when there is none.
Bounds CalculateRelativeWidgetBounds(const Transform& relative_to, Object& content, bool include_inactive = false);

// The object's collider fitted to its widget (or to the widgets below it, inactive ones
// included), added when it has none.
UiCollider* AddWidgetCollider(Object* object);

// Adds `offset` to the depth of every widget of the subtree, inactive ones included.
void AdjustDepth(Object* object, int offset);

// Every widget on an active object, enabled, in the order they draw (first drawn first):
// by panel depth, then panel, then widget depth, then creation order.
std::vector<UiWidget*> DrawOrder(Runtime& rt);

// Builds "UI Root" (layer UI) with its root component, a child "Camera" (orthographic,
// size 1, seeing the UI layer, with a UI event camera) and the nine anchors
// "Screen_" + side. `manual_height` > 0 gives a fixed-size root of that height.
UiRoot* CreateUiRoot(Runtime& rt, int manual_height = 0, float camera_depth = 10.0f);

}  // namespace eng
