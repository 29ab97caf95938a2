#include "engine/ui/ui_camera.h"

#include <algorithm>

#include "engine/ui/ui_system.h"

namespace eng {

void UiCamera::Describe(TypeBuilder<UiCamera>& b) {
  b.Field("eventType", &UiCamera::event_type).Field("eventMask", &UiCamera::event_mask).Field("multiTouch", &UiCamera::multi_touch);
}

Camera* UiCamera::GetCamera() const {
  if (Camera* c = camera_.Get()) return c;
  camera_ = Ref<Camera>(GetObject().GetComponent<Camera>());
  return camera_.Get();
}

std::vector<UiCamera*> UiCamera::List(Runtime& rt) {
  std::vector<UiCamera*> out;
  List(rt, out);
  return out;
}

void UiCamera::List(Runtime& rt, std::vector<UiCamera*>& out) {
  out.clear();
  UiSystem* ui = UiSystem::Find(rt);
  if (!ui) return;
  for (UiCamera* c : ui->List<UiCamera>()) {
    Camera* cam = c->GetCamera();
    if (cam && cam->Enabled()) out.push_back(c);
  }
  auto deeper = [](UiCamera* a, UiCamera* b) { return a->GetCamera()->depth > b->GetCamera()->depth; };
  // Usually in order already; the stable sort would take a buffer for nothing.
  if (!std::is_sorted(out.begin(), out.end(), deeper)) std::stable_sort(out.begin(), out.end(), deeper);
}

UiCamera* UiCamera::Main(Runtime& rt) {
  for (UiCamera* c : List(rt))
    if (c->event_type == UiEventType::UI) return c;
  return nullptr;
}

UiCamera* UiCamera::ForLayer(Runtime& rt, int layer) {
  for (UiCamera* c : List(rt))
    if (c->event_type == UiEventType::UI && (static_cast<unsigned>(c->GetCamera()->culling_mask) >> layer & 1u)) return c;
  return nullptr;
}

void UiCamera::OnEnable() { UiRegister(this); }
void UiCamera::OnDisable() { UiUnregister(this); }

}  // namespace eng
