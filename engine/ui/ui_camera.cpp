#include "engine/ui/ui_camera.h"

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
  // Deepest first, equals in the order they were enabled. The cameras are few and often in
  // order already: an insertion sort, stable and without the buffer a stable sort takes.
  for (std::size_t i = 1; i < out.size(); ++i) {
    UiCamera* moving = out[i];
    const float depth = moving->GetCamera()->depth;
    std::size_t j = i;
    for (; j > 0 && depth > out[j - 1]->GetCamera()->depth; --j) out[j] = out[j - 1];
    out[j] = moving;
  }
}

namespace {
// The first of List's order that `wanted` accepts, without making the list: the deepest
// camera, the earliest enabled among equals.
template <class F>
UiCamera* FirstListed(Runtime& rt, F wanted) {
  UiSystem* ui = UiSystem::Find(rt);
  if (!ui) return nullptr;
  UiCamera* best = nullptr;
  for (UiCamera* c : ui->List<UiCamera>()) {
    Camera* cam = c->GetCamera();
    if (!cam || !cam->Enabled() || !wanted(*c, *cam)) continue;
    if (!best || cam->depth > best->GetCamera()->depth) best = c;
  }
  return best;
}
}  // namespace

UiCamera* UiCamera::Main(Runtime& rt) {
  return FirstListed(rt, [](const UiCamera& c, const Camera&) { return c.event_type == UiEventType::UI; });
}

UiCamera* UiCamera::ForLayer(Runtime& rt, int layer) {
  return FirstListed(rt, [layer](const UiCamera& c, const Camera& cam) {
    return c.event_type == UiEventType::UI && (static_cast<unsigned>(cam.culling_mask) >> layer & 1u);
  });
}

void UiCamera::OnEnable() { UiRegister(this); }
void UiCamera::OnDisable() { UiUnregister(this); }

}  // namespace eng
