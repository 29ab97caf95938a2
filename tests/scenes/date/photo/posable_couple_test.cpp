// The posable couple: single poses taken, held, left and taken again after a walk; couple
// poses that repeat until a drag ends them; drags that walk only over the floor and stop on
// release; and no waiting pose that comes back after the character has left it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/fx/nav_agent.h"
#include "tests/scenes/date/photo/photo_fixture.h"
#include "toolkit/spring_skeleton.h"

namespace {

using photo_testing::PhotoTest;

const eng::Vec3 kFloor(-2.2f, -1.86f, 3.6f);  // a floor point left of the couple
const eng::Vec3 kWallOnly(0.0f, 2.6f, 7.5f);  // above the couple's heads: only the wall

TEST_F(PhotoTest, TheCouplesEdgeCases) {
  struct Case {
    std::string name;
    std::function<void()> run;
  };
  auto* prince_event = EventOn<PrinceEvent>("Events/PrinceEvent");
  auto* princess_event = EventOn<PrincessEvent>("Events/PrincessEvent");
  auto* couple = EventOn<GroupPhototEvent>("Events");
  ASSERT_TRUE(prince_event && princess_event && couple);
  const std::vector<Case> cases = {
      {"a prince pose alternates: taken, left, taken",
       [&] {
         prince_event->ExeOrder(2);
         EXPECT_EQ(Eat(prince), 207);
         Wait(1.1f);
         EXPECT_EQ(Eat(prince), 202);
         prince_event->ExeOrder(2);
         EXPECT_EQ(Eat(prince), 212);
         Wait(1.3f);
         EXPECT_EQ(Eat(prince), 100);
         prince_event->ExeOrder(2);
         EXPECT_EQ(Eat(prince), 207);
       }},
      {"the idle princess holds her pose after the idle state's length",
       [&] {
         princess_event->ExeOrder(0);
         EXPECT_EQ(Eat(princess), 205);
         EXPECT_TRUE(Logged("&&&2"));
         Wait(1.8f);
         EXPECT_EQ(Eat(princess), 205);
         Wait(0.4f);
         EXPECT_EQ(Eat(princess), 200);
       }},
      {"a posed prince walks over the floor and takes his pose again where he stops",
       [&] {
         prince_event->ExeOrder(1);
         Wait(1.1f);
         ASSERT_EQ(Eat(prince), 201);
         const eng::Vec3 before = prince->GetObject().Parent()->GetTransform().Position();
         DragTo(prince, kFloor, 0.4f, true);
         EXPECT_EQ(Eat(prince), 101);
         prince->Pose().TouchEnd(nullptr);
         EXPECT_EQ(Eat(prince), 206);
         EXPECT_LT(prince->GetObject().Parent()->GetTransform().Position().x, before.x - 0.3f);
         Wait(1.1f);
         EXPECT_EQ(Eat(prince), 201);
       }},
      {"a drag on the prince in couple pose 3 ends it for the princess",
       [&] {
         princess->subScroll->choseContent[3] = 3;
         couple->ExeOrder(3);
         EXPECT_EQ(Eat(prince), 14);
         EXPECT_EQ(Eat(princess), 14);
         DragTo(prince, kFloor, 0.2f);
         EXPECT_EQ(Eat(princess), 100);
         EXPECT_EQ(couple->lastIndex, -1);
         EXPECT_EQ(princess->subScroll->choseContent[3], -1);
         EXPECT_EQ(prince->Pose().rePostIndex, PhotoPose::kNoPose);
         EXPECT_EQ(Eat(prince), 100);
       }},
      {"a drag whose ray meets only the wall does not walk",
       [&] {
         const eng::Vec3 before = prince->GetObject().Parent()->GetTransform().Position();
         DragTo(prince, kWallOnly, 0.5f, true);
         EXPECT_EQ(Eat(prince), 100);
         prince->Pose().TouchEnd(nullptr);
         EXPECT_NEAR(glm::length(prince->GetObject().Parent()->GetTransform().Position() - before), 0.0f, 1e-4f);
       }},
      {"a release while walking stops the walk there",
       [&] {
         DragTo(prince, kFloor, 0.2f, true);
         ASSERT_EQ(Eat(prince), 101);
         prince->Pose().TouchEnd(nullptr);
         const eng::Vec3 stopped = prince->GetObject().Parent()->GetTransform().Position();
         Wait(1.0f);
         EXPECT_NEAR(glm::length(prince->GetObject().Parent()->GetTransform().Position() - stopped), 0.0f, 1e-4f);
         EXPECT_EQ(Eat(prince), 100);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prince->Pose().SetEat(PhotoPose::kIdle);
    princess->Pose().SetEat(PhotoPose::kIdle);
    prince_event->lastIndex = princess_event->lastIndex = couple->lastIndex = -1;
    prince->Pose().rePostIndex = princess->Pose().rePostIndex = PhotoPose::kNoPose;
    Wait(0.1f);
    c.run();
  }
}

TEST_F(PhotoTest, NoWaitingPoseComesBackAfterTheCharacterLeftIt) {
  // A pose left before its hold begins.
  prince->TakePhoto(1);
  Wait(0.3f);
  prince->CancelTakePhoto(1);
  Wait(2.0f);
  EXPECT_EQ(Eat(prince), 100) << "the hold of the left pose must not start";
  // A pose replaced by a couple pose before its hold begins.
  prince->TakePhoto(1);
  Wait(0.3f);
  prince->GroupPhoto(0);
  Wait(1.0f);
  EXPECT_EQ(Eat(prince), 11) << "the hold of the replaced pose must not start";
  // A couple pose ended by the partner's drag during its 0.5-s hold.
  auto* couple = EventOn<GroupPhototEvent>("Events");
  couple->ExeOrder(0);
  ASSERT_TRUE(RunUntil([&] { return Eat(princess) == -11; }, 12.0f));
  DragTo(prince, kFloor, 0.1f);
  Wait(2.0f);
  EXPECT_EQ(Eat(princess), 100) << "the repeat of the couple pose must not come back";
}

TEST_F(PhotoTest, APrincessDraggedInAnyCouplePoseForgetsHerEarlierPose) {
  auto* princess_event = EventOn<PrincessEvent>("Events/PrincessEvent");
  for (int pose : {3, 4}) {  // couple poses 14 and 15 alike
    princess->Pose().SetEat(PhotoPose::kIdle);
    princess_event->lastIndex = -1;
    princess_event->ExeOrder(2);
    Wait(2.2f);
    ASSERT_EQ(Eat(princess), 202);
    DragTo(princess, eng::Vec3(2.0f, -1.86f, 3.6f), 0.2f);  // remembered: pose 2 is taken again
    ASSERT_EQ(Eat(princess), 207);
    EventOn<GroupPhototEvent>("Events")->ExeOrder(pose);
    ASSERT_EQ(Eat(princess), 11 + pose);
    DragTo(princess, eng::Vec3(2.0f, -1.86f, 3.6f), 0.2f);
    EXPECT_EQ(Eat(princess), 100) << "couple pose " << pose;
  }
}

TEST_F(PhotoTest, ACharacterWithoutAWalkingAgentIsLoggedAndStaysPosable) {
  eng::Object* walker = rt().Find("Art/Prince");
  rt().DestroyImmediate(walker->GetComponent<eng::NavAgent>());
  prince->RegistAgent();
  EXPECT_TRUE(Logged("PhotoPrince has no walking agent"));
  const eng::Vec3 before = walker->GetTransform().Position();
  DragTo(prince, kFloor, 0.5f);
  EXPECT_EQ(Eat(prince), 100);
  EXPECT_NEAR(glm::length(walker->GetTransform().Position() - before), 0.0f, 1e-4f);
  prince->TakePhoto(0);
  EXPECT_EQ(Eat(prince), 205);
}

// How far, in degrees, the skirt of the princess's dress is turned from where it hangs at rest.
float SkirtSwing(eng::Object* dress) {
  const eng::Quat q = dress->FindChild("skirt")->GetTransform().LocalRotation();
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(q.w))));
}

TEST_F(PhotoTest, TheSkirtSwingsAsSheWalksSettlesWhenSheStopsAndHangsStillWhileItsSpringsAreOff) {
  eng::Object* dress = nullptr;
  for (eng::Object* child : princess->GetObject().Children())
    if (child->GetName().starts_with("dress_") && child->ActiveSelf()) dress = child;
  ASSERT_NE(dress, nullptr);
  ASSERT_NE(dress->GetComponent<VENKO::SpringSkeleton>(), nullptr);
  EXPECT_LT(SkirtSwing(dress), 0.5f) << "at rest before she moves";
  float widest = 0.0f;
  DragTo(princess, eng::Vec3(-2.5f, -1.86f, 4.5f), 0.0f, true);
  for (int frame = 0; frame < 40; ++frame) {
    Frames(1);
    widest = std::max(widest, SkirtSwing(dress));
  }
  princess->Pose().TouchEnd(nullptr);
  EXPECT_GT(widest, 5.0f) << "the skirt swings while she walks";
  Wait(3.0f);
  EXPECT_LT(SkirtSwing(dress), 0.5f) << "and settles once she stands";

  // Couple pose 3 switches the dress springs off: placed at her couple place (a jump), the
  // skirt hangs as at rest; couple pose 1 switches them on and the jump shows as a swing.
  auto* couple = EventOn<GroupPhototEvent>("Events");
  couple->ExeOrder(3);
  EXPECT_TRUE(Logged(dress->GetName()));
  Frames(10);
  EXPECT_LT(SkirtSwing(dress), 1e-3f);
  DragTo(princess, eng::Vec3(2.5f, -1.86f, 4.5f), 0.5f);
  Wait(3.0f);
  couple->ExeOrder(1);
  widest = 0.0f;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    widest = std::max(widest, SkirtSwing(dress));
  }
  EXPECT_GT(widest, 5.0f) << "springs on again";
}

}  // namespace
