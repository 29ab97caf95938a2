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

// Runs `step` on every registered item, over ids taken first: a step may enable, disable or
// destroy toolkit components. `ids` is storage kept from one pass to the next.
template <class T, class F>
void EachLive(Runtime& rt, const UiRegistry<T>& list, const char* what, std::vector<EntityId>& ids, F step) {
  ids.clear();
  for (T* item : list) ids.push_back(item->Id());
  for (const EntityId& id : ids) {
    T* item = static_cast<T*>(ResolveId(id));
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
  EachLive(rt_, roots_, "layout", layout_ids_, [](UiRoot* r) { r->UpdateScale(); });
  {
    // Straight over the list: placing an anchor only moves its object, which runs no hook and
    // so can neither enable, disable nor destroy a toolkit component under the pass.
    AnchorPass pass(rt_, &anchor_pass_);
    for (UiAnchor* a : anchors_)
      if (a->IsActiveAndEnabled()) rt_.Guard(a, "layout", [&] { a->LayoutStep(pass); });
  }
  EachLive(rt_, grids_, "layout", layout_ids_, [](UiGrid* g) { g->LayoutStep(); });
}

}  // namespace eng
