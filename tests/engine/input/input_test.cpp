// Touches, keys and the pointer: frame visibility, phases, ordering, injection checks.

#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/testing/engine_test.h"

namespace eng {
namespace {

// Turns the touches of a frame into short text, so that a test can compare phase, position and
// order in one string. Tests inject events first; these wait in a queue and show up only when a
// frame runs, which the fixture's Frame does before it describes the result. Each finger gives out
// one event per frame, so a press, move and release injected together take three frames. Keys
// follow the same pace, and the pointer and the consumers are checked against the same frame
// input.
std::string PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "cancelled";
  }
  return "?";
}

// What the frame's input looked like: "id:phase@x,y" per touch.
std::string Describe(const Input& in) {
  std::string out;
  for (const Touch& t : in.Touches()) {
    if (!out.empty()) out += " ";
    // Positions are cut to whole numbers, so a difference below one unit would not show in the
    // text.
    out += std::to_string(t.id) + ":" + PhaseName(t.phase) + "@" + std::to_string(int(t.position.x)) + "," +
           std::to_string(int(t.position.y));
  }
  return out.empty() ? "-" : out;
}

class Inputs : public testing::EngineTest {
 protected:
  Input& in() { return rt().Service<Input>(); }
  // Steps one frame and describes what it showed.
  std::string Frame() {
    Frames(1);
    return Describe(in());
  }
};

TEST_F(Inputs, EachFingerShowsOneInjectedEventPerFrameFromTheNextFrameOn) {
  // All three events are queued before a frame runs, and each waits for the one before it to have
  // had its own frame.
  in().PressTouch(1, {10, 20});
  EXPECT_EQ(Describe(in()), "-") << "nothing is visible before the input phase";
  in().MoveTouch(1, {15, 20});
  in().ReleaseTouch(1);
  EXPECT_EQ(Frame(), "1:began@10,20");
  EXPECT_EQ(in().GetTouch(0).delta, Vec2(0.0f));
  EXPECT_EQ(Frame(), "1:moved@15,20");
  // The delta is the way from the last shown position: 15 - 10 = 5 in x. It is 0 in the first
  // frame, where there is no earlier position.
  EXPECT_EQ(in().GetTouch(0).delta, Vec2(5, 0));
  EXPECT_EQ(Frame(), "1:ended@15,20");
  EXPECT_EQ(Frame(), "-");
}

TEST_F(Inputs, AFingerWithNothingInjectedIsStationaryAndAMoveToTheSamePlaceToo) {
  in().PressTouch(0, {5, 5});
  Frame();
  EXPECT_EQ(Frame(), "0:stationary@5,5");
  // The phase depends on whether the position changed, not on whether a move was injected.
  in().MoveTouch(0, {5, 5});
  EXPECT_EQ(Frame(), "0:stationary@5,5");
  in().CancelTouch(0);
  EXPECT_EQ(Frame(), "0:cancelled@5,5");
  // A finger that ends or is cancelled still counts in the frame that shows it, and is gone in the
  // next.
  EXPECT_EQ(in().TouchCount(), 1);
  EXPECT_EQ(Frame(), "-");
}

TEST_F(Inputs, IndexZeroIsTheEarliestFingerStillDown) {
  in().PressTouch(7, {1, 1});
  in().PressTouch(3, {2, 2});
  EXPECT_EQ(Frame(), "7:began@1,1 3:began@2,2") << "fingers pressed together keep their pressing order";
  // The released finger keeps index 0 for the frame in which it ends. Only after that does finger
  // 3 move up to index 0.
  in().ReleaseTouch(7);
  in().PressTouch(9, {3, 3});
  EXPECT_EQ(Frame(), "7:ended@1,1 3:stationary@2,2 9:began@3,3");
  EXPECT_EQ(Frame(), "3:stationary@2,2 9:stationary@3,3");
  EXPECT_EQ(in().GetTouch(0).id, 3);
  ASSERT_NE(in().FindTouch(9), nullptr);
  EXPECT_EQ(in().FindTouch(7), nullptr);
}

TEST_F(Inputs, ATapAndADragSpreadOverFramesAndAReleaseAtAPointMovesThere) {
  in().Tap({100, 100});
  EXPECT_EQ(Frame(), "0:began@100,100");
  EXPECT_EQ(Frame(), "0:ended@100,100");
  EXPECT_FALSE(in().HasPending());
  // Three moves split the 30 units into parts of 10. With the press and the release this takes
  // five frames for finger 2.
  in().Drag({0, 0}, {30, 0}, 3, 2);
  std::string seen;
  for (int i = 0; i < 5; ++i) seen += Frame() + " | ";
  EXPECT_EQ(seen, "2:began@0,0 | 2:moved@10,0 | 2:moved@20,0 | 2:moved@30,0 | 2:ended@30,0 | ");
  in().PressTouch(4, {0, 0});
  // A release at another point queues a move to it first, so the finger arrives in one frame and
  // ends in the next.
  in().ReleaseTouch(4, {8, 9});
  EXPECT_EQ(Frame(), "4:began@0,0");
  EXPECT_EQ(Frame(), "4:moved@8,9");
  EXPECT_EQ(Frame(), "4:ended@8,9");
}

TEST_F(Inputs, InjectionsThatDoNotFitTheFingerAreWarnedAboutAndIgnored) {
  in().MoveTouch(1, {1, 1});
  in().ReleaseTouch(1);
  in().PressTouch(2, {0, 0});
  // The check looks at the queued state of the finger, so this press is refused although the first
  // one is not visible yet. Its position is dropped as well, and the finger stays at 0,0.
  in().PressTouch(2, {5, 5});
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "Input: move of touch 1 ignored: the finger is not down"));
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "Input: release of touch 1 ignored"));
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "Input: press of touch 2 ignored: the finger is already down"));
  EXPECT_EQ(Frame(), "2:began@0,0");
  EXPECT_EQ(Frame(), "2:stationary@0,0");
  in().GetTouch(5);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "Input: no touch at index 5 (1 down)"));
}

TEST_F(Inputs, KeysGoDownAreHeldAndComeUpOneFrameAtATime) {
  in().TapKey(key::kMenu);
  in().PressKey(key::kBack);
  struct Expect {
    bool menu_down, menu_held, menu_up, back_held;
  };
  // A tapped key is down and held in the first frame and only up in the second, where it no longer
  // counts as held. The pressed key stays held until it is released.
  const Expect frames[] = {{true, true, false, true}, {false, false, true, true}, {false, false, false, true}};
  for (const Expect& e : frames) {
    Frames(1);
    EXPECT_EQ(in().GetKeyDown(key::kMenu), e.menu_down);
    EXPECT_EQ(in().GetKey(key::kMenu), e.menu_held);
    EXPECT_EQ(in().GetKeyUp(key::kMenu), e.menu_up);
    EXPECT_EQ(in().GetKey(key::kEscape), e.back_held) << "back is Escape";
  }
  in().ReleaseKey(key::kEscape);
  Frames(1);
  EXPECT_TRUE(in().GetKeyUp(key::kEscape));
  EXPECT_EQ(key::kMenu, 319);
}

TEST_F(Inputs, ThePointerFollowsTheFirstFingerAndStaysWhereItWasLast) {
  in().SetPointerPosition({50, 60});
  Frames(1);
  EXPECT_EQ(in().PointerPosition(), Vec2(50, 60));
  in().PressTouch(0, {5, 6});
  Frames(1);
  EXPECT_EQ(in().PointerPosition(), Vec2(5, 6));
  in().ReleaseTouch(0, {7, 8});
  // The move and the end take two frames. In the third no finger is left, and the pointer has to
  // keep the last position.
  Frames(3);
  EXPECT_EQ(in().PointerPosition(), Vec2(7, 8));
}

struct Recorder : InputConsumer {
  Recorder(testing::CallLog* l, std::string n) : log(l), name(std::move(n)) {}
  testing::CallLog* log;
  std::string name;
  // The description is taken inside the call, which shows that the frame's touches are already
  // visible when a consumer runs.
  void ConsumeInput(Input& input) override { log->Add(name + ":" + Describe(input)); }
};

TEST_F(Inputs, ConsumersRunInTheirOrderAfterTheFrameInputIsVisible) {
  Recorder late(&calls, "late"), early(&calls, "early");
  // The consumers are added in the reverse of their expected order, so the result shows that the
  // lower number runs first, not the earlier registration.
  in().AddConsumer(&late, 5);
  in().AddConsumer(&early, 1);
  in().PressTouch(0, {1, 2});
  Frames(1);
  EXPECT_EQ(calls.Joined(), "early:0:began@1,2 late:0:began@1,2");
  // Both consumers are locals registered by address, so they have to be removed before they go out
  // of scope.
  in().RemoveConsumer(&late);
  in().RemoveConsumer(&early);
}

}  // namespace
}  // namespace eng
