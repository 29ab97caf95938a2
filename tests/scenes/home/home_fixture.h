#pragma once
// The fixture of the home scene's component tests: the widget fixture (framework, content,
// a 1024 x 768 screen) with the physics, render and effect types, the home types, the scene's
// Scheduler, and a main camera that delivers touches to 3D colliders.

#include "engine/fx/fx_types.h"
#include "engine/physics/physics_types.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_camera.h"
#include "engine/wiring/engine_modules.h"
#include "framework/timers/scheduler.h"
#include "scenes/home/home_types.h"
#include "tests/widgets/widget_fixture.h"

namespace home_test {

class HomeTest : public widget_test::WidgetTest {
 protected:
  HomeTest() {
    eng::RegisterPhysicsTypes(rt().Types());
    eng::RegisterRenderTypes(rt().Types());
    eng::RegisterFxTypes(rt().Types());
    RegisterHomeSceneTypes(rt().Types());
    eng::ConnectEngineModules(rt());
    rt().CreateObject("Scheduler")->AddComponent<Scheduler>();
    eng::Object* cam = rt().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition(eng::Vec3(0, 0, -10));
    cam->AddComponent<eng::Camera>();
    cam->AddComponent<eng::UiCamera>()->event_type = eng::UiEventType::World;
  }
  // The screen point of a world position, through the main camera.
  eng::Vec2 ScreenOf(eng::Vec3 world) {
    const eng::Vec3 p = eng::Camera::Main(rt())->WorldToScreenPoint(world);
    return eng::Vec2(p.x, p.y);
  }
  void TapWorld(eng::Vec3 world) {
    in().Tap(ScreenOf(world));
    Frames(2);
  }
};

}  // namespace home_test
