// Fireworks from the content's pool: automatic rockets every 10 s, the cap on rockets in the
// air (finished ones return, so the show never stops), tap shots with their throttle, click
// particle and hint event, the random target box; and the hint animations of Flash.

#include "toolkit/fireworks/firework.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/fx/fx_types.h"
#include "engine/fx/object_pool.h"
#include "engine/fx/skeleton_animation.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/res/instantiate.h"
#include "engine/res/resources.h"
#include "engine/res/template_asset.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_sprite.h"
#include "engine/wiring/engine_modules.h"
#include "framework/utils/game_utils.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/fireworks/flash.h"
#include "toolkit/particles/parabola_move.h"
#include "widgets/drag_object.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// Runs a firework show built in code against the rocket pool from the content. The constructor
// sets up a camera that sends world touches, the event hub and the pool; Show then adds the target
// object with its markers and particles. Tests let time pass or tap the collider, and judge the
// outcome by the rockets out of the pool, the shoot sounds played and the hint events counted in
// tip_stops. The hint tests build on the same setup because their reset and stop commands travel
// through the same event hub.
class FireworkTest : public toolkit_test::ToolkitTest {
 protected:
  FireworkTest() {
    eng::RegisterFxTypes(rt().Types());
    eng::RegisterPhysicsTypes(rt().Types());
    eng::ConnectEngineModules(rt());
    main_camera->GetObject().AddComponent<eng::UiCamera>()->event_type = eng::UiEventType::World;
    utils = rt().CreateObject("GameUtils")->AddComponent<GameUtils>();
    utils->addEvent("StopFireTip", [this] { ++tip_stops; });
    pool_object = eng::Instantiate(rt(), "Prefabs/Firework/FireworkPool");
  }
  Firework* Show(float x1 = 3) {
    eng::Object* o = rt().CreateObject("FireWork");
    // Inactive until the end, so that the component starts with its launch point, markers and
    // particles already in place.
    o->SetActive(false);
    o->GetTransform().SetPosition({0, 0, 10});
    o->AddComponent<eng::BoxCollider>()->SetSize({4, 4, 0.1f});
    o->AddComponent<DragObject>();
    auto* f = o->AddComponent<Firework>();
    eng::Object* launch = rt().CreateObject("launch");
    launch->GetTransform().SetPosition({0, -5, 10});
    f->shootPosition = launch;
    // The markers are read in pairs: the first two give the x range 0 to x1, the first and third
    // the y range 15 to 20, the last two the z range 1 to 2. The positions are local to the
    // object, which stands at z 10.
    for (Vec3 at : {Vec3(0, 20, 0), Vec3(x1, 0, 0), Vec3(0, 15, 1), Vec3(0, 0, 2)}) {
      eng::Object* m = rt().CreateObject("marker", o);
      m->GetTransform().SetLocalPosition(at);
      f->randomPosition.emplace_back(m);
    }
    eng::Resources& res = eng::Resources::Of(rt());
    for (const char* p : {"Particles/Firework/FireworkBoom1", "Particles/Firework/FireworkBoom2"})
      f->boomParticle.emplace_back(res.Load<eng::TemplateAsset>(p));
    f->clickParticle = res.Load<eng::TemplateAsset>("Particles/Firework/FireworkClick");
    f->refParticle = launch;
    o->SetActive(true);
    return f;
  }
  eng::ObjectPool* Pool() { return pool_object->GetComponent<eng::ObjectPool>(); }

  GameUtils* utils = nullptr;
  eng::Object* pool_object = nullptr;
  // Counts the "StopFireTip" events, one for each tap that the show accepts.
  int tip_stops = 0;
};

TEST_F(FireworkTest, RocketsLeaveEveryTenSecondsAndComeBackToThePool) {
  Firework* f = Show();
  Advance(9.9f);
  EXPECT_EQ(Pool()->SpawnedCount(), 0);
  Advance(0.2f);
  EXPECT_EQ(Pool()->SpawnedCount(), 1);
  Advance(10);
  Advance(10);
  // The clock is at 30.1 s, so rockets left at 10, 20 and 30 s, each with one sound.
  EXPECT_EQ(CountOfSound(ParabolaMove::kShootSound), 3u);
  // Far more than eleven shots: finished rockets return, so the show never stops.
  for (int i = 0; i < 14; ++i) Advance(10);
  // Now at 170.1 s. If finished rockets kept their place, the cap would have ended the show after
  // eleven sounds.
  EXPECT_EQ(CountOfSound(ParabolaMove::kShootSound), 17u);
  EXPECT_LE(Pool()->SpawnedCount(), 2);
  EXPECT_LE(pool_object->ChildCount(), 3);  // the template and the reused copies
  (void)f;
}

TEST_F(FireworkTest, MoreThanTenRocketsInTheAirStopNewOnesButNotTheTapEffects) {
  Firework* f = Show();
  Frames(1);
  int made = 0;
  // No time passes between the calls, so no rocket can finish. The eleventh call finds ten out and
  // succeeds; the twelfth finds eleven and gets null.
  for (int i = 0; i < 13; ++i) made += f->CreateParaMove(false) != nullptr;
  EXPECT_EQ(made, 11);  // refused once more than ten are out
  EXPECT_EQ(f->CreateParaMove(true), nullptr);
  in().Tap(Vec2(512, 384));
  Frames(2);
  // The tap gets no rocket, yet it still sends the hint event and leaves a click particle under
  // the firework object.
  EXPECT_EQ(tip_stops, 1);
  EXPECT_NE(f->GetObject().FindChild("FireworkClick(Clone)"), nullptr);
}

TEST_F(FireworkTest, ATapShootsAtTheHitPointAtMostTwiceASecond) {
  Show();
  Frames(1);
  in().Tap(Vec2(512, 384));
  Frames(2);
  EXPECT_EQ(Pool()->SpawnedCount(), 1);
  EXPECT_EQ(tip_stops, 1);
  Advance(0.2f);
  in().Tap(Vec2(530, 384));
  Frames(2);
  // This tap comes about 0.23 s after the first, inside the half second pause; the next one comes
  // about 0.77 s after it and is accepted.
  EXPECT_EQ(Pool()->SpawnedCount(), 1);  // too soon: nothing, not even the hint event
  EXPECT_EQ(tip_stops, 1);
  Advance(0.5f);
  in().Tap(Vec2(530, 384));
  Frames(2);
  EXPECT_EQ(tip_stops, 2);
  EXPECT_EQ(CountOfSound(ParabolaMove::kShootSound), 0u);  // tap rockets are silent
}

TEST_F(FireworkTest, RandomTargetsTakeWholeValuesInsideTheMarkerBox) {
  Firework* f = Show(3.7f);  // truncated to 3
  std::set<int> xs;
  for (int i = 0; i < 200; ++i) {
    // The object's own position is taken off, which leaves the target in the markers' local
    // coordinates.
    const Vec3 p = f->GetRandomPosition() - Vec3(0, 0, 10);
    xs.insert(static_cast<int>(p.x));
    EXPECT_EQ(p.x, std::floor(p.x));
    EXPECT_GE(p.y, 15);
    EXPECT_LE(p.y, 20);
    EXPECT_GE(p.z, 1);
    EXPECT_LE(p.z, 2);
  }
  // Both ends of the range can be drawn. With 200 draws over four values, a missing one would
  // point to an excluded end and not to chance.
  EXPECT_EQ(xs, (std::set<int>{0, 1, 2, 3}));
}

class FlashTest : public FireworkTest {
 protected:
  // Builds a hint for the given mode: Visible is shown through a skeleton animation on a plain
  // object, other modes through a sprite under the UI root. Only the matching field, skeleton or
  // sprite, is set, so a test must read the one that fits its mode.
  Flash* Hint(Flash::FlashMode mode) {
    eng::Object* tip = rt().CreateObject("Tip");
    tip->SetActive(false);
    if (mode == Flash::FlashMode::Visible) skeleton = tip->AddComponent<eng::SkeletonAnimation>();
    else sprite = eng::AddWidget<eng::UiSprite>(&Root(), 0, "Tip");
    // With a sprite the component goes on the sprite's own object, which is then also its target.
    eng::Object* holder = sprite ? &sprite->GetObject() : tip;
    auto* f = holder->AddComponent<Flash>();
    f->mode = mode;
    f->target = holder;
    holder->SetActive(true);
    tip->SetActive(true);
    return f;
  }
  eng::SkeletonAnimation* skeleton = nullptr;
  eng::UiSprite* sprite = nullptr;
};

TEST_F(FlashTest, AVisibleHintShowsAfterSixSecondsForTwoAndResetPostponesIt) {
  Hint(Flash::FlashMode::Visible);
  Advance(5.9f);
  EXPECT_EQ(skeleton->Alpha(), 0.0f);
  Advance(0.2f);
  EXPECT_EQ(skeleton->Alpha(), 1.0f);
  Advance(2.1f);
  // At 8.2 s the two seconds of showing, which began at 6 s, are over.
  EXPECT_EQ(skeleton->Alpha(), 0.0f);
  Advance(3);
  // The reset at about 11.2 s starts the six second wait again, so the hint is due at about 17.2
  // s: still hidden at 16.7 s, shown at 17.3 s.
  utils->invokEvent("ResetTip");
  Advance(5.5f);
  EXPECT_EQ(skeleton->Alpha(), 0.0f);
  Advance(0.6f);
  EXPECT_EQ(skeleton->Alpha(), 1.0f);
}

TEST_F(FlashTest, StopFadesAnInfiniteHintOutForGood) {
  Hint(Flash::FlashMode::Infinite);
  Advance(0.5f);
  EXPECT_GT(sprite->Alpha(), 0.3f);
  utils->invokEvent("StopTip");
  Advance(1.5f);
  // Stopping ends with the object inactive, not merely transparent, so the pulse cannot bring it
  // back.
  EXPECT_FALSE(sprite->GetObject().ActiveSelf());
}

}  // namespace

namespace {

TEST_F(FireworkTest, TheContentHintsPulseAndBlink) {
  eng::Object* fire_tip = eng::Instantiate(rt(), "UI/Prefabs/FireTip", &Root());
  eng::Object* tip = eng::Instantiate(rt(), "UI/Prefabs/Tip", &Root());
  ASSERT_NE(fire_tip, nullptr);
  ASSERT_NE(tip, nullptr);
  // The target stored in the content must refer to this new copy itself.
  EXPECT_EQ(fire_tip->GetComponent<Flash>()->target.Get(), fire_tip);
  Advance(0.5f);
  EXPECT_GT(fire_tip->GetComponent<eng::UiSprite>()->Alpha(), 0.3f);  // pulsing from the start
  EXPECT_EQ(tip->GetComponent<eng::UiSprite>()->Alpha(), 0.0f);       // waiting for its blink
  // 6.7 s in all: past the six second wait and within the two seconds of showing.
  Advance(6.2f);
  EXPECT_GT(tip->GetComponent<eng::UiSprite>()->Alpha(), 0.0f);
}

}  // namespace
