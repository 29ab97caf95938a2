#pragma once
// The widget toolkit of one runtime (a service and frame system): the registries of roots,
// anchors, grids, colliders and event cameras, the layout pass (roots, then anchors, then
// grids asked to reposition), the touch dispatcher, the toolkit's settings and the
// "current" button and progress bar that game code reads during their notifications.

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"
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

class UiSystem : public FrameSystem {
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

  // Registries of the active and enabled toolkit components (they add and remove themselves).
  template <class T>
  std::vector<T*>& List();
  template <class T>
  void Add(T* item) {
    auto& list = List<T>();
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  void Remove(T* item) {
    auto& list = List<T>();
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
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
  std::vector<UiRoot*> roots_;
  std::vector<UiAnchor*> anchors_;
  std::vector<UiGrid*> grids_;
  std::vector<UiCollider*> colliders_;
  std::vector<UiCamera*> cameras_;
  Ref<Component> current_button_;
  Ref<Component> current_bar_;
};

template <> inline std::vector<UiRoot*>& UiSystem::List<UiRoot>() { return roots_; }
template <> inline std::vector<UiAnchor*>& UiSystem::List<UiAnchor>() { return anchors_; }
template <> inline std::vector<UiGrid*>& UiSystem::List<UiGrid>() { return grids_; }
template <> inline std::vector<UiCollider*>& UiSystem::List<UiCollider>() { return colliders_; }
template <> inline std::vector<UiCamera*>& UiSystem::List<UiCamera>() { return cameras_; }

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
