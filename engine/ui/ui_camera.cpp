#include "engine/ui/ui_camera.h"

#include <type_traits>

#include "engine/ui/ui_system.h"

namespace eng {

void UiCamera::Describe(TypeBuilder<UiCamera>& b) {
  b.Field("eventType", &UiCamera::event_type).Field("eventMask", &UiCamera::event_mask).Field("multiTouch", &UiCamera::multi_touch);
}

Camera* UiCamera::GetCamera() const {
  // The cached reference is tried first; the component search runs only when it yields nothing.
  if (Camera* c = camera_.Get()) return c;
  camera_ = Ref<Camera>(GetObject().GetComponent<Camera>());
  return camera_.Get();
}

std::vector<UiCamera*> UiCamera::List(Runtime& rt) {
  std::vector<UiCamera*> out;
  List(rt, out);
  return out;
}

namespace {
float DepthOf(const UiCamera::Listed& l) { return l.camera->depth; }
float DepthOf(const UiCamera* ui) { return ui->GetCamera()->depth; }

template <class E>
void ListInto(Runtime& rt, std::vector<E>& out) {
  out.clear();
  UiSystem* ui = UiSystem::Find(rt);
  if (!ui) return;
  for (UiCamera* c : ui->List<UiCamera>()) {
    Camera* cam = c->GetCamera();
    if (!cam || !cam->Enabled()) continue;
    if constexpr (std::is_same_v<E, UiCamera*>)
      out.push_back(c);
    else
      out.push_back(E{c, cam});
  }
  // Deepest first, equals in the order they were enabled. The cameras are few and often in
  // order already: an insertion sort, stable and without the buffer a stable sort takes.
  for (std::size_t i = 1; i < out.size(); ++i) {
    E moving = out[i];
    const float depth = DepthOf(moving);
    std::size_t j = i;
    for (; j > 0 && depth > DepthOf(out[j - 1]); --j) out[j] = out[j - 1];
    out[j] = moving;
  }
}
}  // namespace

void UiCamera::List(Runtime& rt, std::vector<UiCamera*>& out) { ListInto(rt, out); }
void UiCamera::List(Runtime& rt, std::vector<Listed>& out) { ListInto(rt, out); }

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
    // The strict comparison keeps the earlier camera on equal depth, matching the stable sort in
    // List.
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
    // The shift happens before the `&`: a mask of 32 shifted by layer 5 leaves 1, so that layer is
    // shown. `layer` must lie from 0 to 31.
    return c.event_type == UiEventType::UI && (static_cast<unsigned>(cam.culling_mask) >> layer & 1u);
  });
}

void UiCamera::OnEnable() { UiRegister(this); }
void UiCamera::OnDisable() { UiUnregister(this); }

}  // namespace eng
