/*
 * Builds a full-screen canvas object and, once per frame, checks whether the gate given to Hold
 * still exists, destroying the whole object when it does not.
 */
#include "services/parent_control/parent_control_overlay.h"

#include "engine/canvas/event_system.h"
#include "engine/core/layers.h"

ParentControlOverlay* ParentControlOverlay::Create(eng::Runtime& rt) {
  eng::Object* o = rt.CreateObject(kObjectName);
  o->SetLayer(eng::LayerTable::kUI);
  auto* rect = o->AddComponent<eng::RectTransform>();
  rect->SetAnchorMin(eng::Vec2(0.0f));
  rect->SetAnchorMax(eng::Vec2(1.0f));
  auto* canvas = o->AddComponent<eng::Canvas>();
  canvas->render_mode = eng::CanvasRenderMode::ScreenSpaceOverlay;
  canvas->sorting_order = kSortingOrder;
  // Without an event system no canvas hears a touch, so the gate could not be answered.
  if (!eng::EventSystem::Current(rt)) o->AddComponent<eng::EventSystem>();
  auto* overlay = o->AddComponent<ParentControlOverlay>();
  canvas->UpdateLayout();
  return overlay;
}

void ParentControlOverlay::OnFrame() {
  // An unset mGate reads the same as a gate that is gone, so Hold has to be called before the
  // first frame.
  if (!mGate) GetRuntime().Destroy(&GetObject());
}
