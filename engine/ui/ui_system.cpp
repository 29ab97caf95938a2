#include "engine/ui/ui_system.h"

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_root.h"

namespace eng {

namespace {
// The widget toolkit dispatches before the canvas layer.
constexpr int kToolkitInputOrder = 0;

// Runs `step` on every registered item, over handles: a step may enable, disable or
// destroy toolkit components.
template <class T, class F>
void EachLive(Runtime& rt, const UiRegistry<T>& list, const char* what, F step) {
  std::vector<Ref<T>> items(list.begin(), list.end());
  for (const Ref<T>& r : items) {
    T* item = r.Get();
    if (item && item->IsActiveAndEnabled()) rt.Guard(item, what, [&] { step(item); });
  }
}
}  // namespace

UiSystem::UiSystem(Runtime& rt) : rt_(rt), dispatcher_(*this) {
  // Input is made first, so it outlives this service (services go newest first).
  rt_.Service<Input>().AddConsumer(&dispatcher_, kToolkitInputOrder);
  rt_.AddSystem(this, SystemOrder::Ui);
}

UiSystem::~UiSystem() {
  rt_.RemoveSystem(this);
  if (Input* input = rt_.GetServices().Find<Input>()) input->RemoveConsumer(&dispatcher_);
}

UiButton* UiSystem::CurrentButton() const { return dynamic_cast<UiButton*>(current_button_.Get()); }
void UiSystem::SetCurrentButton(UiButton* button) { current_button_ = Ref<Component>(button); }
UiProgressBar* UiSystem::CurrentProgressBar() const { return dynamic_cast<UiProgressBar*>(current_bar_.Get()); }
void UiSystem::SetCurrentProgressBar(UiProgressBar* bar) { current_bar_ = Ref<Component>(bar); }

void UiSystem::Layout() {
  EachLive(rt_, roots_, "layout", [](UiRoot* r) { r->UpdateScale(); });
  AnchorPass pass(rt_, &anchor_pass_);
  EachLive(rt_, anchors_, "layout", [&pass](UiAnchor* a) { a->LayoutStep(pass); });
  EachLive(rt_, grids_, "layout", [](UiGrid* g) { g->LayoutStep(); });
}

}  // namespace eng
