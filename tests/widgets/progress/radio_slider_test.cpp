// The timed radial fill and the thumb that rides its rim.

#include <gtest/gtest.h>

#include "engine/fx/fx_types.h"
#include "engine/fx/particle_system.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tools.h"
#include "tests/widgets/widget_fixture.h"
#include "toolkit/particles/particle_control_fade.h"
#include "toolkit/toolkit_types.h"
#include "widgets/progress/radio_slider.h"
#include "widgets/progress/thumb_follow.h"

namespace {

// The radius at which the thumb is expected. The fixture sets none, so the tests rest on the
// components' own default.
constexpr float kR = 62.5f;

class RadioSliderTest : public widget_test::WidgetTest {
 protected:
  RadioSliderTest() {
    eng::RegisterFxTypes(rt().Types());
    RegisterToolkitTypes(rt().Types());
  }
  // A slider at (100, 50) under "UI Root" with its fill and, unless told, its thumb.
  RadioSlider* Slider(bool with_thumb = true) {
    eng::Object* o = eng::AddChild(rt(), &Root(), "Slider");
    // Away from the origin, so a rim reckoned in the root's frame would give wrong local
    // positions.
    o->GetTransform().SetLocalPosition(eng::Vec3(100, 50, 0));
    // The slider reads its parts and switches when it starts, in the first frame. A test may
    // therefore still change the fields after this call, as long as it does so before its first
    // Frames(1).
    auto* slider = o->AddComponent<RadioSlider>();
    slider->forground = eng::AddWidget<eng::UiSprite>(o, 1, "Fill");
    if (with_thumb) slider->thumb = eng::AddChild(rt(), o, "Thumb")->AddComponent<ThumbFollow>();
    return slider;
  }
  static eng::Vec3 Local(const ThumbFollow* t) { return t->GetObject().GetTransform().LocalPosition(); }
  static bool Shown(const eng::Component* c) { return c->GetObject().ActiveSelf(); }
};

TEST_F(RadioSliderTest, ARunEmptiesTheFillOverItsDurationWithTheThumbOnTheRimThenOneEndCall) {
  RadioSlider* s = Slider();
  s->duration = 2;
  int ends = 0;
  s->endCall.Add([&] { ++ends; });
  Frames(1);
  EXPECT_FALSE(Shown(s->thumb.Get()));
  EXPECT_FALSE(Shown(s->forground.Get())) << "hidden while the thumb is in use";
  EXPECT_EQ(s->forground->type, eng::SpriteType::Filled);
  EXPECT_NEAR(Local(s->thumb.Get()).y, kR, 1e-3f) << "the thumb rests at the top";

  s->doAnimation();
  EXPECT_TRUE(s->doAni);
  EXPECT_TRUE(Shown(s->thumb.Get()));
  EXPECT_TRUE(Shown(s->forground.Get()));
  Advance(1.0f);
  // One of two seconds has passed, so half of the fill is left. The tolerance covers whole frames,
  // each of which moves the fill by less than 0.01.
  EXPECT_NEAR(s->forground->FillAmount(), 0.5f, 0.03f);
  EXPECT_NEAR(Local(s->thumb.Get()).y, -kR, 1.0f) << "half way round";
  Advance(0.5f);  // a quarter left: angle 270, the left
  EXPECT_NEAR(Local(s->thumb.Get()).x, -kR, 2.0f);
  // The refused call must not restart the run either: a restart at 1.5 s would end at 3.5 s, and
  // the end call is expected by 2.1 s.
  s->doAnimation();  // refused
  EXPECT_EQ(Logged("In Animation"), 1u);
  Advance(0.6f);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(s->doAni);
  EXPECT_FALSE(Shown(s->forground.Get()));
  EXPECT_FALSE(Shown(s->thumb.Get()));
  // Another full duration passes to show that the run does not repeat.
  Advance(2.0f);
  EXPECT_EQ(ends, 1);
}

TEST_F(RadioSliderTest, AStopPutsItBackWithoutEndCallAndALaterRunWorks) {
  RadioSlider* s = Slider();
  int ends = 0;
  s->endCall.Add([&] { ++ends; });
  Frames(1);
  s->doAnimation();
  Advance(0.5f);
  s->stopAnimation();
  // The stop restores the full amount, the state a run starts from, and hides both parts as a
  // finished run does.
  EXPECT_EQ(s->forground->FillAmount(), 1.0f);
  EXPECT_FALSE(Shown(s->forground.Get()));
  EXPECT_FALSE(Shown(s->thumb.Get()));
  // 1.5 s after the start, well past the time the run would have ended, so a forgotten timer would
  // show up here as an end call.
  Advance(1.0f);
  EXPECT_EQ(ends, 0);
  s->doAnimation();
  Advance(1.1f);
  EXPECT_EQ(ends, 1);
}

TEST_F(RadioSliderTest, FillingFromEmptyWithoutHidingOrThumb) {
  RadioSlider* s = Slider(false);
  // All three switches are set before the first frame, because the start already applies them to
  // the fill.
  s->fullState = false;
  s->autoHide = false;
  s->useThumb = false;
  Frames(1);
  // The missing thumb is reported even with useThumb off.
  EXPECT_EQ(Logged("thumb null"), 1u);
  EXPECT_TRUE(Shown(s->forground.Get())) << "without the thumb the fill stays visible";
  EXPECT_EQ(s->forground->FillAmount(), 0.0f);
  s->doAnimation();
  Advance(0.5f);
  EXPECT_NEAR(s->forground->FillAmount(), 0.5f, 0.03f);
  Advance(0.6f);
  EXPECT_TRUE(Shown(s->forground.Get()));
  // With autoHide off the sprite stays visible after the run. The limit lets the last step stop
  // just short of 1.
  EXPECT_GT(s->forground->FillAmount(), 0.97f);
}

TEST_F(RadioSliderTest, WithoutAFillSpriteItSaysSo) {
  eng::Object* o = eng::AddChild(rt(), &Root(), "Bare");
  o->AddComponent<RadioSlider>();
  Frames(1);
  EXPECT_EQ(Logged("forground null"), 1u);
}

TEST_F(RadioSliderTest, TheThumbsAnglesRunBothWaysFromTheTop) {
  RadioSlider* s = Slider();
  Frames(1);
  ThumbFollow* t = s->thumb.Get();
  // A quarter is 90 degrees from the top: to the left at (-62.5, 0), or to the right when
  // inverted. A half lands at the bottom.
  const struct {
    float value;
    bool invert;
    eng::Vec3 at;
  } cases[] = {{0.25f, false, {-kR, 0, 0}}, {0.25f, true, {kR, 0, 0}}, {0.5f, false, {0, -kR, 0}}};
  for (const auto& c : cases) {
    t->ChangeValueRadio(c.value, c.invert);
    EXPECT_NEAR(Local(t).x, c.at.x, 1e-3f);
    EXPECT_NEAR(Local(t).y, c.at.y, 1e-3f);
  }
  t->ResetPoition();
  EXPECT_NEAR(Local(t).y, kR, 1e-3f);
  t->SetParticleState(false);  // no particle: the stop hides the thumb
  EXPECT_FALSE(Shown(t));
}

TEST_F(RadioSliderTest, TheThumbsTrailFadesOutOnStopAndComesBackWithItsRate) {
  eng::Object* trail = rt().CreateObject("TrailTemplate");
  trail->AddComponent<eng::ParticleSystem>()->SetEmissionRate(100);
  trail->AddComponent<ParticleControlFade>();
  RadioSlider* s = Slider();
  // Given before the thumb starts, since its start replaces this template with a copy of its own.
  s->thumb->followParticle = trail;
  Frames(1);
  ThumbFollow* t = s->thumb.Get();
  t->GetObject().SetActive(true);  // the slider hid it before its start; it starts when shown
  Frames(1);
  // The field now names the copy, which hangs under the thumb and waits inactive; the template
  // itself is left alone.
  eng::Object* copy = t->followParticle.Get();
  ASSERT_NE(copy, trail);
  EXPECT_EQ(copy->Parent(), &t->GetObject());
  EXPECT_FALSE(copy->ActiveSelf());
  // Found because the template carries a ParticleControlFade. With it a stop fades the trail out,
  // where a thumb without particles is hidden at once.
  ASSERT_TRUE(t->fade);
  t->SetParticleState(true);
  EXPECT_TRUE(copy->ActiveSelf());
  t->SetParticleState(false);
  Advance(1.0f);
  t->SetParticleState(true);  // still playing while it fades: nothing changes
  // Half of the rate of 100 is gone after 1 s, so the fade takes about 2 s and the call above did
  // not reset it.
  EXPECT_NEAR(copy->GetComponent<eng::ParticleSystem>()->EmissionRate(), 50, 2);
  // 2.2 s after the stop the fade is over, and its end hides the copy and the thumb with it.
  Advance(1.2f);
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_FALSE(t->GetObject().ActiveSelf());
  // The fade's end switched the thumb off, so it must be active again before its copy can be.
  t->GetObject().SetActive(true);
  t->SetParticleState(true);
  EXPECT_TRUE(copy->ActiveSelf());
  // The full rate is back at once; a new start does not continue from the faded value.
  EXPECT_EQ(copy->GetComponent<eng::ParticleSystem>()->EmissionRate(), 100);
}

}  // namespace
