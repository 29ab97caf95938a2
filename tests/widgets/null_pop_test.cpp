// The content-less popup: its named event, shows refused until the mask has cleared, and
// the two closes.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tools.h"
#include "framework/utils/game_utils.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/null_pop.h"

namespace {

// GameUtils is created in the constructor because each popup registers its show event there. Tests
// raise the event by name and count the popup sound to learn how often a show really began.
class NullPopTest : public widget_test::WidgetTest {
 protected:
  NullPopTest() { utils = rt().CreateObject("GameUtils")->AddComponent<GameUtils>(); }
  // The "content" and "mask" children are in place before NullPop is added, with the content one
  // depth above the mask.
  NullPop* Make(const std::string& name = "NullPop") {
    eng::Object* o = eng::AddChild(rt(), &Root(), name);
    eng::AddWidget<eng::UiWidget>(o, 1, "content");
    eng::AddWidget<eng::UiSprite>(o, 0, "mask");
    return o->AddComponent<NullPop>();
  }
  void Raise(const std::string& name) { utils->invokEvent(name); }
  // Joins the registered names with spaces; an empty result means that no event is left.
  std::string Registered() {
    std::string names;
    for (const std::string& n : utils->eventName) names += (names.empty() ? "" : " ") + n;
    return names;
  }

  GameUtils* utils = nullptr;
};

TEST_F(NullPopTest, ItsEventShowsItOnlyWhenItIsHiddenAndClear) {
  NullPop* pop = Make();
  EXPECT_EQ(Registered(), "ShowNullPop");
  EXPECT_FALSE(pop->GetObject().ActiveSelf());

  Raise("ShowNullPop");
  Frames(2);
  EXPECT_TRUE(pop->GetObject().ActiveSelf());
  EXPECT_EQ(pop->Mode(), PopupBoxBase::PopupMode::ScaleOutback);
  // This raise and the one after the full second are both ignored, so three raises make one sound.
  Raise("ShowNullPop");  // showing
  Advance(1.0f);
  Raise("ShowNullPop");  // shown
  Frames(2);
  EXPECT_EQ(CountOfSound("Common:popup"), 1u);

  pop->CloseHide();
  Advance(0.2f);
  // The close began 0.2 s ago and the popup is still active, so the show is refused. By 0.8 s it
  // is inactive and can be shown again.
  Raise("ShowNullPop");  // the mask has not cleared yet
  Frames(2);
  EXPECT_EQ(CountOfSound("Common:popup"), 1u);
  Advance(0.6f);
  EXPECT_FALSE(pop->GetObject().ActiveSelf());
  Raise("ShowNullPop");
  Frames(2);
  EXPECT_EQ(CountOfSound("Common:popup"), 2u);
}

TEST_F(NullPopTest, CloseDestroyRemovesItAndItsEventThenDoesNothing) {
  NullPop* pop = Make("SavePop");
  // The event is "Show" plus the object's name, so SavePop answers to ShowSavePop.
  EXPECT_EQ(Registered(), "ShowSavePop");
  Raise("ShowSavePop");
  Advance(1.0f);
  eng::Ref<eng::Object> object(&pop->GetObject());
  pop->CloseDestroy();
  Advance(0.7f);
  EXPECT_FALSE(object.Alive());
  EXPECT_EQ(Registered(), "") << "the destroyed popup's event left the table";
  // Raising the name after the popup is gone finds no handler and plays no second sound.
  Raise("ShowSavePop");
  Frames(2);
  EXPECT_EQ(CountOfSound("Common:popup"), 1u);
}

TEST_F(NullPopTest, ASecondPopupOfTheSameNameIsRefusedTheEventWhichStaysWithTheFirst) {
  NullPop* first = Make();
  NullPop* second = Make();
  EXPECT_EQ(Registered(), "ShowNullPop");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "ShowNullPop is already registered"));
  Raise("ShowNullPop");
  Frames(2);
  EXPECT_TRUE(first->GetObject().ActiveSelf());
  EXPECT_FALSE(second->GetObject().ActiveSelf());
  // The refused one's end leaves the first one's event in place.
  rt().Destroy(&second->GetObject());
  // The frame lets the destroy take effect, so the table is read after the second popup has ended.
  Frames(1);
  EXPECT_EQ(Registered(), "ShowNullPop");
}

}  // namespace
