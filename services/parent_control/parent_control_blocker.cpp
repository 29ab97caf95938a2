/*
 * Builds a large collider on its own panel under the toolkit's root, and removes it again when the
 * gate is gone. Create makes the object and stores the gate that OnFrame watches.
 */
#include "services/parent_control/parent_control_blocker.h"

#include "engine/core/runtime.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_widget.h"

namespace {
constexpr float kBlockerSize = 9999.0f;
}

ParentControlBlocker* ParentControlBlocker::Create(eng::Runtime& rt, eng::Object* gate) {
  eng::UiRoot* root = rt.FindComponent<eng::UiRoot>();
  if (!root) return nullptr;
  eng::Object* o = eng::AddChild(rt, &root->GetObject(), kObjectName);
  o->AddComponent<eng::UiPanel>()->SetDepth(kDepth);
  auto* widget = eng::AddWidget<eng::UiWidget>(o);
  widget->GetObject().AddComponent<eng::UiCollider>()->size = eng::Vec3(kBlockerSize, kBlockerSize, 0.0f);
  auto* blocker = o->AddComponent<ParentControlBlocker>();
  blocker->mGate = gate;
  return blocker;
}

void ParentControlBlocker::OnFrame() {
  // Nobody has to remove the blocker by hand. A null gate passed to Create makes it go in its
  // first frame.
  if (!mGate) GetRuntime().Destroy(&GetObject());
}
