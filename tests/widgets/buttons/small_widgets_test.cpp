// The dialog scale actions, the press colour, the side-docked button element, the button
// press effect and the input field that empties when selected.

#include <gtest/gtest.h>

#include "engine/anim/clip_player.h"
#include "engine/canvas/canvas_text.h"
#include "engine/canvas/canvas_types.h"
#include "engine/canvas/pointer_event_data.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tools.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/buttons/button_effect.h"
#include "widgets/buttons/button_element.h"
#include "widgets/buttons/focus_input_fields.h"
#include "widgets/buttons/yx_action.h"
#include "widgets/buttons/yx_click_effect.h"

namespace {

using Type = YxAction::DialogAnimationType;

// The tests build small widgets in code, call their handlers directly instead of sending input,
// and step the clock wherever an effect takes time before reading scales, colours or counts. The
// dialog tests share two helpers: one makes a fresh child of the root, the other reads the x scale
// alone, which is enough while the scaling is uniform.
class SmallWidgetsTest : public widget_test::WidgetTest {
 protected:
  eng::Object* Dialog() { return eng::AddChild(rt(), &Root(), "Dialog"); }
  static float ScaleOf(const eng::Object* o) { return o->GetTransform().LocalScale().x; }
};

TEST_F(SmallWidgetsTest, ShowingPulsesFromAThirdToFullSize) {
  eng::Object* d = Dialog();
  d->SetActive(false);
  int shown = 0;
  // The callback counts only when it is handed this very dialog, so a call with another object
  // would leave the count at 0.
  YxAction::ActionShowDialog(d, Type::Scale, [&](eng::Object* go) { shown += go == d; });
  EXPECT_TRUE(d->ActiveSelf());
  EXPECT_FLOAT_EQ(ScaleOf(d), 0.3f);
  // The pulse is sampled near its turning points: 1.2 at 0.2 s, 0.8 at 0.3 s, and full size by
  // 0.42 s. The tolerance of 0.03 allows for frames that land beside a peak.
  Advance(0.2f);
  EXPECT_NEAR(ScaleOf(d), 1.2f, 0.03f);
  Advance(0.1f);
  EXPECT_NEAR(ScaleOf(d), 0.8f, 0.03f);
  Advance(0.12f);
  EXPECT_FLOAT_EQ(ScaleOf(d), 1.0f);
  EXPECT_EQ(shown, 1);

  // This show passes no callback, so a count still at 1 proves that the first one was not kept.
  YxAction::ActionShowDialog(d, Type::ScaleEaseBack);
  Advance(0.5f);
  EXPECT_EQ(shown, 1);
  Advance(0.12f);
  EXPECT_FLOAT_EQ(ScaleOf(d), 1.0f);
}

TEST_F(SmallWidgetsTest, AHiddenDialogGetsItsScaleBackSoTheNextShowHasFullSize) {
  for (Type type : {Type::Scale, Type::ScaleEaseBack}) {
    eng::Object* d = Dialog();
    // A scale of 2 tells restoring the dialog's own size apart from resetting it to 1.
    d->GetTransform().SetLocalScale(eng::Vec3(2, 2, 1));
    int hidden = 0;
    YxAction::ActionHideDialog(d, type, [&](eng::Object*) { ++hidden; });
    Advance(0.3f);
    EXPECT_TRUE(d->ActiveSelf());
    EXPECT_LT(ScaleOf(d), 2.0f);
    Advance(0.15f);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(d->ActiveSelf());
    EXPECT_FLOAT_EQ(ScaleOf(d), 2.0f);
    // The show grows to the scale it finds, so a hide that left the dialog shrunken would make
    // this end below 2.
    YxAction::ActionShowDialog(d, type);
    Advance(0.7f);
    EXPECT_FLOAT_EQ(ScaleOf(d), 2.0f);
  }
}

TEST_F(SmallWidgetsTest, ThePressColourComesOnceAndGoesOnReleaseOrDrag) {
  eng::UiSprite* sprite = eng::AddWidget<eng::UiSprite>(&Root(), 1, "Pressable");
  eng::UiSprite* child = eng::AddWidget<eng::UiSprite>(&sprite->GetObject(), 2, "Child");
  auto* fx = sprite->GetObject().AddComponent<YxClickEffect>();
  fx->OnPress(true);
  EXPECT_EQ(sprite->GetColor(), fx->PressDownColor);
  EXPECT_EQ(child->GetColor(), fx->PressDownColor);
  // Red marks the sprite: a second press that applied the colour again would overwrite it.
  sprite->SetColor(eng::Color::kRed);
  fx->OnPress(true);  // already on
  EXPECT_EQ(sprite->GetColor(), eng::Color::kRed);
  fx->OnDragStart();
  Advance(0.25f);
  EXPECT_EQ(child->GetColor(), fx->PressUpColor);
  EXPECT_FALSE(fx->m_isPressEffectOn);
  fx->OnPress(false);  // already off: nothing
  EXPECT_FALSE(fx->m_isPressEffectOn);
}

TEST_F(SmallWidgetsTest, AButtonElementCallsItsCallbackReadAtClickTime) {
  eng::Object* o = eng::AddChild(rt(), &Root(), "Element");
  eng::Object* inner = eng::AddChild(rt(), o, "Button");
  auto* button = inner->AddComponent<eng::UiButton>();
  // The inner button has to exist first, because the element already holds it when AddComponent
  // returns.
  auto* element = o->AddComponent<ButtonElement>();
  EXPECT_EQ(element->mButton.Get(), button);
  int clicks = 0;
  button->OnClick();  // no callback yet
  // The callback is assigned after the button was found and still gets the next click.
  element->OnClick = [&] { ++clicks; };
  button->OnClick();
  EXPECT_EQ(clicks, 1);
  element->SetCanTouch(false);
  EXPECT_FALSE(element->CanTouch());
  button->OnClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ButtonElement::Create("UI/Missing", &Root(), nullptr), nullptr);
  EXPECT_EQ(Logged("ButtonElement.Create: no template at \"UI/Missing\""), 1u);
}

TEST_F(SmallWidgetsTest, TheButtonEffectPlaysThePressClipAndTheButtonSound) {
  eng::Object* o = eng::AddChild(rt(), &Root(), "Pressed");
  auto* button = o->AddComponent<eng::UiButton>();
  o->AddComponent<ButtonEffect>();
  Frames(1);
  button->OnClick();
  auto* player = o->GetComponent<eng::ClipPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_NE(player->State(ButtonEffect::kClipName), nullptr);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(CountOfSound(ButtonEffect::kSound), 1u);
  Advance(0.5f);
  EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().x, 1.0f) << "the pulse ends at full size";
  button->OnClick();
  // The second click reuses the player the first one added, while the sound count goes up to 2.
  EXPECT_EQ(o->GetComponents<eng::ClipPlayer>().size(), 1u);
  EXPECT_EQ(CountOfSound(ButtonEffect::kSound), 2u);
}

TEST_F(SmallWidgetsTest, ASelectedInputFieldIsEmptied) {
  eng::RegisterCanvasTypes(rt().Types());
  eng::Object* o = rt().CreateObject("Field");
  auto* field = o->AddComponent<eng::InputField>();
  auto* focus = o->AddComponent<FocusInputFields>();
  Frames(1);
  field->SetText("old name");
  eng::PointerEventData data;
  focus->OnSelect(data);
  EXPECT_EQ(field->GetText(), "");
  // Only the selection empties the field; text set afterwards stays.
  field->SetText("new");
  EXPECT_EQ(field->GetText(), "new");
}

}  // namespace
