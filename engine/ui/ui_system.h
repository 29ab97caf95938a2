#pragma once
// The widget toolkit of one runtime (a service and frame system): the registries of roots,
// anchors, grids, colliders and event cameras, the layout pass (roots, then anchors, then
// grids asked to reposition), the touch dispatcher, the toolkit's settings and the
// "current" button and progress bar that game code reads during their notifications.

#include "engine/core/runtime.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_registry.h"
#include "engine/ui/ui_touch_dispatch.h"

namespace eng {

class UiRoot;
class UiAnchor;
class UiGrid;
class UiCollider;
class UiCamera;
class UiButton;
class UiProgressBar;

struct UiSettings {
  float drag_threshold = 10.0f;      // pixels a touch moves before its drag starts
  float double_click_time = 0.25f;   // seconds (real time) between the two clicks
  float spring_snap = 0.001f;        // springs snap onto their target below this distance
};

class UiSystem final : public FrameSystem {
 public:
  explicit UiSystem(Runtime& rt);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The runtime's toolkit, made on first use.
  static UiSystem& Of(Runtime& rt) { return rt.Service<UiSystem>(); }
  // Without making it (for components leaving during shutdown).
  static UiSystem* Find(Runtime& rt) { return rt.GetServices().Find<UiSystem>(); }

  Runtime& GetRuntime() const { return rt_; }
  UiSettings& Settings() { return settings_; }
  TouchDispatcher& Touches() { return dispatcher_; }

  // Registries of the active and enabled toolkit components (they add and remove themselves),
  // in the order they registered.
  template <class T>
  UiRegistry<T>& List();
  template <class T>
  void Add(T* item) {
    List<T>().Add(item);
  }
  template <class T>
  void Remove(T* item) {
    List<T>().Remove(item);
  }

  // The button whose click list runs, or that game code named; none otherwise.
  UiButton* CurrentButton() const;
  void SetCurrentButton(UiButton* button);
  // The progress bar whose change notification runs; none otherwise.
  UiProgressBar* CurrentProgressBar() const;
  void SetCurrentProgressBar(UiProgressBar* bar);

  // The layout pass: root scales, then anchors, then grids asked to reposition.
  void Layout() override;

 private:
  Runtime& rt_;
  UiSettings settings_;
  TouchDispatcher dispatcher_;
  UiRegistry<UiRoot> roots_;
  UiRegistry<UiAnchor> anchors_;
  AnchorPass::Carried anchor_pass_;  // from one layout to the next
  std::vector<EntityId> layout_ids_;  // a layout step's items
  UiRegistry<UiGrid> grids_;
  UiRegistry<UiCollider> colliders_;
  UiRegistry<UiCamera> cameras_;
  Ref<Component> current_button_;
  Ref<Component> current_bar_;
};

template <> inline UiRegistry<UiRoot>& UiSystem::List<UiRoot>() { return roots_; }
template <> inline UiRegistry<UiAnchor>& UiSystem::List<UiAnchor>() { return anchors_; }
template <> inline UiRegistry<UiGrid>& UiSystem::List<UiGrid>() { return grids_; }
template <> inline UiRegistry<UiCollider>& UiSystem::List<UiCollider>() { return colliders_; }
template <> inline UiRegistry<UiCamera>& UiSystem::List<UiCamera>() { return cameras_; }

// Adds a component to its registry while it is active and enabled; use from OnEnable and
// OnDisable of toolkit components.
template <class T>
void UiRegister(T* item) {
  UiSystem::Of(item->GetRuntime()).Add(item);
}
template <class T>
void UiUnregister(T* item) {
  if (UiSystem* ui = UiSystem::Find(item->GetRuntime())) ui->Remove(item);
}

}  // namespace eng
