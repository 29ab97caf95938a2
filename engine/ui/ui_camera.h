#pragma once
// An event camera of the widget toolkit, beside an eng::Camera. A UI camera delivers
// touches to the toolkit's colliders (the highest drawing depth wins); a World camera
// delivers the same messages to 3D colliders through the physics ray caster (the nearest
// hit wins). Only objects on layers in both the camera's culling mask and `event_mask` are
// touched.

#include <vector>

#include "engine/render/camera.h"

namespace eng {

enum class UiEventType { UI = 0, World = 1 };

class UiCamera : public Component {
  ENG_COMPONENT(UiCamera, Component)
 public:
  static void Describe(TypeBuilder<UiCamera>& b);

  UiEventType event_type = UiEventType::UI;
  int event_mask = -1;
  // Off: only the first finger down is followed until it lifts.
  bool multi_touch = true;

  // The camera on the same object (none when it has none).
  Camera* GetCamera() const;
  // Enabled event cameras with an enabled camera, in dispatch order: descending camera
  // depth, then the order they were enabled.
  static std::vector<UiCamera*> List(Runtime& rt);
  static void List(Runtime& rt, std::vector<UiCamera*>& out);  // into `out`, its storage kept
  // The same, each with its camera.
  struct Listed {
    UiCamera* ui;
    Camera* camera;
  };
  static void List(Runtime& rt, std::vector<Listed>& out);
  // The first UI-type camera of that list.
  static UiCamera* Main(Runtime& rt);
  // The first UI-type camera whose culling mask shows `layer`.
  static UiCamera* ForLayer(Runtime& rt, int layer);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Asked for by every anchor every frame: found once, and again only once it is gone (or
  // while the object has none).
  mutable Ref<Camera> camera_;
};

}  // namespace eng
