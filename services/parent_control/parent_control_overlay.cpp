#include "services/parent_control/parent_control_overlay.h"

#include "engine/canvas/event_system.h"
#include "engine/core/layers.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_widget.h"

namespace {
constexpr float kBlockerSize = 9999.0f;
}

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
  if (eng::UiRoot* root = rt.FindComponent<eng::UiRoot>()) {
    eng::Object* blocker = eng::AddChild(rt, &root->GetObject(), kBlockerName);
    blocker->AddComponent<eng::UiPanel>()->SetDepth(kBlockerDepth);
    auto* widget = eng::AddWidget<eng::UiWidget>(blocker);
    widget->GetObject().AddComponent<eng::UiCollider>()->size = eng::Vec3(kBlockerSize, kBlockerSize, 0.0f);
    overlay->mBlocker = blocker;
  }
  canvas->UpdateLayout();
  return overlay;
}

void ParentControlOverlay::OnFrame() {
  if (!mGate) GetRuntime().Destroy(&GetObject());
}

void ParentControlOverlay::OnDestroy() {
  if (eng::Object* blocker = mBlocker.Get()) GetRuntime().Destroy(blocker);
}
