// The parental gate: three spelled digits, entered on the digit buttons; the right entry
// answers once and closes, a wrong one shakes and clears; templates by orientation.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/canvas/event_system.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_types.h"
#include "engine/ui/ui_widget.h"
#include "framework/text/i18n.h"
#include "services/parent_control/parent_control_blocker.h"
#include "services/parent_control/parent_control_manager.h"
#include "services/parent_control/parent_control_overlay.h"
#include "services/parent_control/parent_control_script.h"
#include "tests/services/more_game/more_game_fixture.h"

namespace {

// The tests work on the gate's public fields. They overwrite targetNums with known digits and
// press numBtns by index, so the random draw made on opening does not decide their outcome. The
// gate destroys itself after closing, so its raw pointer must not be used past that point;
// gate_ref is what the tests ask instead.
class ParentControlTest : public more_game_test::MoreGameTest {
 protected:
  // A landscape gate, opened and started, whose answers land in `answers`.
  ParentControlScript* OpenGate(bool landscape = true) {
    // The callback captures the fixture and stores every answer it is given, so a test can check
    // how often the gate answered as well as what it said.
    ParentControlScript* gate =
        ParentControlManager::Show(landscape, [this](bool ok) { answers.push_back(ok); }, nullptr, nullptr);
    EXPECT_NE(gate, nullptr);
    gate_ref = gate;
    Advance(0.6f);  // the opening ends at 0.5 s; until then the mask takes every touch
    return gate;
  }
  // A digit doubles as its index in numBtns, so {3, 3, 7} presses button 3 twice and then button
  // 7. Values must stay within 0 to 9, because the index is not checked here.
  void Enter(ParentControlScript* gate, std::initializer_list<int> digits) {
    for (int d : digits) TapOn(gate->numBtns[static_cast<std::size_t>(d)]->GetObject());
  }
  // The brackets make an empty label, "[]", distinguishable from one that holds a space, "[ ]".
  // Labels are empty on a fresh or cleared gate; once entry has begun, a slot still waiting for
  // its digit shows a space.
  std::string Shown(ParentControlScript* gate) {
    std::string s;
    for (const auto& label : gate->displayText) s += "[" + label->GetText() + "]";
    return s;
  }

  // Answers are kept in order of arrival. Comparing with {true} therefore fails on a wrong value,
  // a missing answer and a second answer alike.
  std::vector<bool> answers;
  // Unlike the raw pointer returned by OpenGate, this reference can still be asked whether the
  // gate is alive after it has been destroyed.
  eng::Ref<ParentControlScript> gate_ref;
};

TEST_F(ParentControlTest, TheRightDigitsAnswerTrueOnceAndCloseTheGate) {
  ParentControlScript* gate = OpenGate();
  // Replacing the digits after opening leaves the spelled words as they were drawn. Entry is
  // compared with targetNums, so the mismatch with the words does not matter here.
  gate->targetNums = {3, 3, 7};
  Enter(gate, {3, 3});
  EXPECT_EQ(Shown(gate), "[3][3][ ]");
  EXPECT_TRUE(answers.empty());
  Enter(gate, {7});
  EXPECT_EQ(answers, std::vector<bool>{true});
  Advance(0.3f);  // closing takes 0.2 s
  EXPECT_FALSE(gate_ref.Alive());
  // Asked again after the gate is gone, to show that closing adds no answer of its own.
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(ParentControlTest, AWrongEntryShakesClearsAndKeepsTheWordsForAFreshAttempt) {
  ParentControlScript* gate = OpenGate();
  gate->targetNums = {3, 3, 7};
  const std::string words = gate->targetTexts->GetText();
  eng::Transform& body = gate->container->GetTransform();
  const eng::Vec3 rest = body.LocalPosition();
  Enter(gate, {3, 7});
  // The third digit is tapped directly rather than through Enter, so the test itself decides how
  // much time passes before it starts sampling the shake.
  in().Tap(CentreOf(gate->numBtns[3]->GetObject()));
  Frames(2);
  Advance(0.2f);  // the third click has arrived; the 0.2 s shake runs
  EXPECT_EQ(Shown(gate), "[3][7][3]");
  float widest = 0.0f;
  // The largest offset over six frames is kept, because a single frame could catch the body as it
  // passes its rest position. The bounds below ask for a movement that can be seen, over 3 units,
  // but stays within 30.
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    widest = std::max(widest, std::abs(body.LocalPosition().x - rest.x));
    EXPECT_EQ(body.LocalPosition().y, rest.y) << "a sideways shake";
  }
  EXPECT_GT(widest, 3.0f);
  EXPECT_LE(widest, 30.0f);
  Advance(0.25f);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(gate_ref.Alive());
  EXPECT_EQ(body.LocalPosition(), rest);
  EXPECT_EQ(Shown(gate), "[][][]");
  // -1 marks an empty slot; 0 cannot serve, because it is a digit that can be entered.
  EXPECT_EQ(gate->displayNums, (std::array<int, 3>{-1, -1, -1}));
  EXPECT_EQ(gate->clickCount, 0);
  EXPECT_EQ(gate->targetTexts->GetText(), words) << "the same digits stay to be entered";
  EXPECT_EQ(gate->targetNums, (std::array<int, 3>{3, 3, 7}));
  const auto clips = ClipsPlayed();
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "wrong"), 1) << "after the shake, heard over the short click";

  // The second attempt can succeed only if the failed one reset both the stored digits and the
  // click count; otherwise these presses would not fill slots one to three.
  Enter(gate, {3, 3, 7});
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(ParentControlTest, TheWordsAreSpelledInTheChannelsLanguageWithItsSpacing) {
  struct Case {
    const char* language;
    const char* gap;
    const char* title;
  };
  for (const Case& c : {Case{"english", "     ", "For parents"}, Case{"chinese", "         ", "家长验证"}}) {
    // The language has to be answered before the gate opens, since the words and titles are read
    // right after opening, with no later refresh.
    layer->SetAnswer(1402, c.language);
    ParentControlScript* gate = OpenGate();
    // Here the drawn digits are left alone and the expected text is built from them, so the check
    // holds for whatever was drawn. A draw of 3, 3, 7 expects NUM_3, gap, NUM_3, gap, NUM_7.
    const auto& n = gate->targetNums;
    const std::string expected = I18N::Get("NUM_" + std::to_string(n[0])) + c.gap +
                                 I18N::Get("NUM_" + std::to_string(n[1])) + c.gap +
                                 I18N::Get("NUM_" + std::to_string(n[2]));
    EXPECT_EQ(gate->targetTexts->GetText(), expected) << c.language;
    EXPECT_EQ(gate->title1->GetText(), c.title) << c.language;
    EXPECT_FALSE(gate->title2->GetText().empty());
    EXPECT_EQ(Shown(gate), "[][][]");
    // The old gate is removed, and given a frame to go, before the next language opens its own.
    rt().Destroy(&gate->GetObject());
    Frames(1);
  }
  // The loop ends with the Chinese case, so that language is still in force here. Reordering the
  // cases would break this line.
  EXPECT_EQ(I18N::Get("NUM_7"), "七") << "the words resource holds the Chinese digits";
}

TEST_F(ParentControlTest, DigitsAreDrawnFromZeroToNineWithRepeats) {
  ParentControlScript* gate = OpenGate();
  std::set<int> seen;
  int repeats = 0;
  for (int i = 0; i < 300; ++i) {
    const auto n = gate->GenerateNums();
    seen.insert(n.begin(), n.end());
    // Adds one for a draw with at least one equal pair, however many pairs match. With three
    // independent digits the chance is 1 - (10 * 9 * 8) / 1000 = 0.28, or about 84 in 300 draws,
    // so the threshold of 30 leaves ample room.
    repeats += n[0] == n[1] || n[1] == n[2] || n[0] == n[2];
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_GT(repeats, 30);
  EXPECT_EQ(gate->GetDisplay(0), " ");
  // A zero must be shown as "0" while -1 becomes a space, so the three slots read "0 9".
  gate->displayNums = {0, -1, 9};
  EXPECT_EQ(gate->GetDisplay(0) + gate->GetDisplay(1) + gate->GetDisplay(2), "0 9");
}

TEST_F(ParentControlTest, TheTemplateFollowsTheOrientationAndSitsInTheCanvasAtScaleOne) {
  struct Case {
    int width, height;
    const char* name;
  };
  // The square case fixes the boundary: landscape needs a width greater than the height, and equal
  // sides take the portrait template.
  for (const Case& c : {Case{1024, 768, "ParentControlL(Clone)"}, Case{768, 768, "ParentControlP(Clone)"},
                        Case{768, 1024, "ParentControlP(Clone)"}}) {
    rt().Service<eng::Screen>().SetSize(c.width, c.height);
    // The caller is nested below the canvas so that the parent check can tell the canvas apart
    // from the object handed to Guard.
    eng::Object* inner = rt().CreateObject("inner", &canvas->GetObject());
    inner->AddComponent<eng::RectTransform>();
    ParentControlScript* gate = ParentControlManager::Guard(inner, [] {});
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->GetObject().GetName(), c.name) << c.width << "x" << c.height;
    EXPECT_EQ(gate->GetObject().Parent(), &canvas->GetObject()) << "the canvas on the root of the caller";
    EXPECT_EQ(gate->GetTransform().LocalScale(), eng::Vec3(1));
    EXPECT_EQ(gate->GetTransform().LocalPosition(), eng::Vec3(0));
    rt().Destroy(&gate->GetObject());
    rt().Destroy(inner);
    Frames(1);
  }
}

TEST_F(ParentControlTest, TheCloseButtonClosesWithoutAnAnswer) {
  ParentControlScript* gate = OpenGate();
  // One digit is entered first, so the gate is closed with an attempt half done, and that attempt
  // must not turn into an answer.
  Enter(gate, {1});
  TapOn(gate->closeBtn->GetObject());
  Advance(0.5f);
  EXPECT_FALSE(gate_ref.Alive());
  EXPECT_TRUE(answers.empty()) << "a closed gate never says false";
}

TEST_F(ParentControlTest, AGuardedActionRunsOnlyAfterTheRightAnswer) {
  int opened = 0;
  // Guard accepts a null caller; the gate still opens. It takes an action instead of an answer
  // callback, and reads the orientation from the screen.
  ParentControlScript* gate = ParentControlManager::Guard(nullptr, [&] { ++opened; });
  ASSERT_NE(gate, nullptr);
  Advance(0.6f);
  gate->targetNums = {4, 0, 4};
  // The wrong entry differs from 4, 0, 4 in the last digit alone, so a decision made before the
  // third press would show up here.
  Enter(gate, {4, 0, 0});
  // Leaves time for the 0.2 s shake to end and the slots to clear; digits pressed sooner could
  // fall into the failed attempt.
  Advance(0.3f);
  EXPECT_EQ(opened, 0);
  Enter(gate, {4, 0, 4});
  EXPECT_EQ(opened, 1);
}

// Counts the toolkit's clicks on the widgets of a scene drawn without a canvas.
class ToolkitClicks : public eng::Component {
  ENG_COMPONENT(ToolkitClicks, eng::Component)
 public:
  // The method is registered under its name because nothing else ties it to the button; the
  // toolkit has to find it on the clicked object that way.
  static void Describe(eng::TypeBuilder<ToolkitClicks>& b) { b.Method("OnClick", &ToolkitClicks::OnClick); }
  void OnClick() { ++clicks; }
  int clicks = 0;
};

// A scene drawn with the widget toolkit alone: no canvas, no event system, and a full-screen
// button under the toolkit's root.
class ToolkitSceneGateTest : public ParentControlTest {
 protected:
  ToolkitSceneGateTest() {
    // The types must be known to the runtime before the widgets and the click counter are added
    // below.
    eng::RegisterUiTypes(rt().Types());
    rt().Types().Add<ToolkitClicks>();
    // Canvas and event system are removed at once, so that a gate opened later finds neither and
    // has to bring its own.
    rt().DestroyImmediate(&canvas->GetObject());
    rt().DestroyImmediate(rt().Find("EventSystem"));
    // The base fixture's pointer would otherwise refer to a destroyed canvas.
    canvas = nullptr;
    eng::Object& root = eng::CreateUiRoot(rt())->GetObject();
    auto* button = eng::AddWidget<eng::UiWidget>(&root, 10, "SceneButton");
    // At 2000 by 2000 the collider reaches past the edges of the 1024 by 768 screen, so a tap that
    // slips past the gate is counted wherever it lands.
    button->GetObject().AddComponent<eng::UiCollider>()->size = eng::Vec3(2000, 2000, 0);
    scene_button = button->GetObject().AddComponent<ToolkitClicks>();
    Frames(1);
  }
  eng::Object* Overlay() { return rt().Find(ParentControlOverlay::kObjectName); }

  ToolkitClicks* scene_button = nullptr;
};

TEST_F(ToolkitSceneGateTest, TheGateBringsItsOwnCanvasThatTakesTheTapsAndGoesWithTheGate) {
  // A baseline: with one click counted before the gate opens, a count that later stands still
  // means the tap was held back, not that the button was dead.
  in().Tap(eng::Vec2(100, 100));
  Frames(2);
  ASSERT_EQ(scene_button->clicks, 1) << "the scene's button takes taps before the gate opens";

  int opened = 0;
  ParentControlScript* gate = ParentControlManager::Guard(&scene_button->GetObject(), [&] { ++opened; });
  ASSERT_NE(gate, nullptr);
  gate_ref = gate;
  eng::Object* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(gate->GetObject().Parent(), overlay);
  EXPECT_EQ(gate->GetObject().GetName(), "ParentControlL(Clone)");
  auto* own = overlay->GetComponent<eng::Canvas>();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->render_mode, eng::CanvasRenderMode::ScreenSpaceOverlay);
  EXPECT_GT(own->sorting_order, 900) << "over the own interstitials";
  EXPECT_NE(eng::EventSystem::Current(rt()), nullptr) << "one came with the overlay";
  auto* held = rt().FindComponent<ParentControlBlocker>();
  ASSERT_NE(held, nullptr);
  // Held as a reference because the blocker is destroyed with the gate, and the check at the end
  // asks whether it is still alive.
  const eng::Ref<eng::Object> blocker = &held->GetObject();
  Advance(0.6f);

  gate->targetNums = {3, 3, 7};
  Enter(gate, {3, 7, 3});
  Advance(0.3f);
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(gate_ref.Alive()) << "a wrong entry keeps the gate open";
  Enter(gate, {3, 3, 7});
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(scene_button->clicks, 1) << "no tap meant for the gate reached the scene below";

  Advance(0.3f);  // the close takes 0.2 s; the overlay follows within a frame
  EXPECT_FALSE(gate_ref.Alive());
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_FALSE(blocker.Alive());
  // The same point as the first tap, so the rise from 1 to 2 can come only from the gate being
  // gone.
  in().Tap(eng::Vec2(100, 100));
  Frames(2);
  EXPECT_EQ(scene_button->clicks, 2) << "the scene takes taps again";
  EXPECT_EQ(opened, 1);
}

TEST_F(ToolkitSceneGateTest, AGateClosedWithoutAnAnswerTakesItsOverlayAlong) {
  // Show takes the orientation from its argument. The screen is still landscape here, yet the
  // portrait template is expected.
  ParentControlScript* gate = OpenGate(false);
  eng::Object* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(gate->GetObject().GetName(), "ParentControlP(Clone)");
  // The raw overlay pointer is of no use once the gate has closed, so its lifetime is followed
  // through a reference.
  const eng::Ref<eng::Object> held = overlay;
  TapOn(gate->closeBtn->GetObject());
  Advance(0.5f);
  EXPECT_FALSE(gate_ref.Alive());
  EXPECT_FALSE(held.Alive());
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(scene_button->clicks, 0);
}

// A scene with a canvas and toolkit widgets both: the gate opens in the canvas, and the
// toolkit's widgets still take no tap while it stands.
class CanvasAndToolkitSceneGateTest : public ParentControlTest {
 protected:
  // Unlike the toolkit-only fixture, this one keeps the canvas and event system of the base
  // fixture, so the gate needs no overlay. What remains to be shown is that the blocker works
  // without one.
  CanvasAndToolkitSceneGateTest() {
    eng::RegisterUiTypes(rt().Types());
    rt().Types().Add<ToolkitClicks>();
    eng::Object& root = eng::CreateUiRoot(rt())->GetObject();
    auto* button = eng::AddWidget<eng::UiWidget>(&root, 10, "SceneButton");
    button->GetObject().AddComponent<eng::UiCollider>()->size = eng::Vec3(2000, 2000, 0);
    scene_button = button->GetObject().AddComponent<ToolkitClicks>();
    Frames(1);
  }
  ToolkitClicks* scene_button = nullptr;
};

TEST_F(CanvasAndToolkitSceneGateTest, TheToolkitTakesNoTapWhileTheGateStandsInTheCanvas) {
  ParentControlScript* gate = OpenGate();
  EXPECT_EQ(gate->GetObject().Parent(), &canvas->GetObject()) << "the scene's own canvas holds it";
  EXPECT_EQ(rt().Find(ParentControlOverlay::kObjectName), nullptr);
  // A tap in the corner, away from the digit buttons. It must neither reach the scene button nor
  // count as a digit, or the three presses that follow would not match.
  in().Tap(eng::Vec2(5, 5));
  Frames(2);
  gate->targetNums = {2, 0, 9};
  Enter(gate, {2, 0, 9});
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(scene_button->clicks, 0) << "no tap reached the toolkit below the gate";
  Advance(0.3f);
  EXPECT_FALSE(gate_ref.Alive());
  EXPECT_EQ(rt().FindComponent<ParentControlBlocker>(), nullptr) << "the blocker went with its gate";
  // Repeats the corner tap after closing. It now counts, which shows that the gate was what
  // stopped the first one.
  in().Tap(eng::Vec2(5, 5));
  Frames(2);
  EXPECT_EQ(scene_button->clicks, 1);
}

}  // namespace
