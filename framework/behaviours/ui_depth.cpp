/*
 * Sets the sorting order once at start, on the canvas if there is one and otherwise on the
 * renderers, so changing order afterwards has no effect here.
 */
#include "framework/behaviours/ui_depth.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"

void UIDepth::Describe(eng::TypeBuilder<UIDepth>& b) {
  b.Field("order", &UIDepth::order).Field("autoAddRectTransform", &UIDepth::autoAddRectTransform);
}

void UIDepth::OnStart() {
  eng::Object& o = GetObject();
  if (autoAddRectTransform && !o.GetComponent<eng::RectTransform>()) o.AddComponent<eng::RectTransform>();
  if (auto* canvas = o.GetComponent<eng::Canvas>()) {
    canvas->override_sorting = true;
    canvas->sorting_order = order;
    return;
  }
  renders.clear();
  // Renderers added or activated after this pass keep their own order.
  for (eng::Renderer* r : o.GetComponentsInChildren<eng::Renderer>(false)) {
    renders.emplace_back(r);
    r->sorting_order = order;
  }
}
