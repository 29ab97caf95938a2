#pragma once
// The photo date in the running game: the scene entered from home and past its intro, with
// its scene base, couple, events and tray at hand, and a drag of a character whose ray goes
// through a chosen world point.

#include <gtest/gtest.h>

#include <string>

#include "characters/animation/custom_animator.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "scenes/date/photo/building_event.h"
#include "scenes/date/photo/effect_event.h"
#include "scenes/date/photo/group_photot_event.h"
#include "scenes/date/photo/photo_prince.h"
#include "scenes/date/photo/photo_princess.h"
#include "scenes/date/photo/photo_scene.h"
#include "scenes/date/photo/prince_event.h"
#include "scenes/date/photo/princess_event.h"
#include "tests/app/game_fixture.h"

namespace photo_testing {

class PhotoTest : public game_testing::GameTest {
 protected:
  void SetUp() override {
    StartToMain();
    Goto("PhotoScene");
    ASSERT_TRUE(ReachScene("PhotoScene"));
    Wait(3.2f);  // past the intro push and pull-back
    scene = rt().Find("PBase")->GetComponent<PhotoScene>();
    prince = rt().Find("Art/Prince/prince")->GetComponent<PhotoPrince>();
    princess = rt().Find("Art/Princess/princess")->GetComponent<PhotoPrincess>();
    ASSERT_TRUE(scene && prince && princess);
  }
  template <class T>
  T* EventOn(const std::string& path) {
    eng::Object* o = rt().Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  static int Eat(PhotoPoser* c) { return c->Pose().Eat(); }
  // A drag of the character: begin, one step whose ray goes through `world`, `hold` seconds
  // of walking, and (unless `keepHolding`) the release.
  void DragTo(PhotoPoser* c, eng::Vec3 world, float hold = 0.5f, bool keepHolding = false) {
    PhotoPose& pose = c->Pose();
    pose.DragBegin(nullptr);
    eng::Camera* camera = eng::Camera::Main(rt());
    const eng::Vec3 screen = camera->WorldToScreenPoint(world);
    rt().Service<eng::Input>().SetPointerPosition(eng::Vec2(screen.x, screen.y));
    Frames(1);  // the pointer moves with the frame
    pose.OnDragMove(nullptr, eng::Vec2(0.0f));
    Wait(hold);
    if (!keepHolding) pose.TouchEnd(nullptr);
  }

  PhotoScene* scene = nullptr;
  PhotoPrince* prince = nullptr;
  PhotoPrincess* princess = nullptr;
};

}  // namespace photo_testing
