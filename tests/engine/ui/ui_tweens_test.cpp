// Widget, panel and canvas values tween through one call each, and their tweens go with
// the component.

#include <gtest/gtest.h>

#include "engine/canvas/canvas_tweens.h"
#include "engine/testing/engine_test.h"
#include "engine/ui/ui_tweens.h"

namespace eng {
namespace {

using UiTweens = testing::EngineTest;

TEST_F(UiTweens, EachValueReachesItsEndAndATweenGoesWithItsComponent) {
  auto& m = TweenManager::Of(rt());
  Object* o = rt().CreateObject("w");
  auto* sprite = o->AddComponent<UiSprite>();
  auto* panel = rt().CreateObject("p")->AddComponent<UiPanel>();
  auto* image = rt().CreateObject("i")->AddComponent<CanvasImage>();
  auto* rect = image->GetObject().GetOrAddComponent<RectTransform>();
  // Linear easing makes the halfway value predictable: 0.25 s into 0.5 s, alpha has gone from 1 to
  // about 0.5.
  AlphaTo(m, sprite, 0.0f, 0.5f).SetEase(Ease::Linear);
  FillTo(m, sprite, 0.25f, 0.5f);
  AlphaTo(m, panel, 0.5f, 0.5f);
  ColorTo(m, image, Color(1, 0, 0, 1), 0.5f);
  AnchorPosTo(m, rect, Vec2(10, 20), 0.5f);
  Advance(0.25f);
  EXPECT_NEAR(sprite->Alpha(), 0.5f, 0.05f);
  // 0.25 + 0.4 = 0.65 s is past the 0.5 s that each of these tweens lasts, so every value must now
  // rest exactly on its end and not run beyond it.
  Advance(0.4f);
  EXPECT_FLOAT_EQ(sprite->Alpha(), 0.0f);
  EXPECT_FLOAT_EQ(sprite->FillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(panel->Alpha(), 0.5f);
  EXPECT_EQ(image->GetColor(), Color(1, 0, 0, 1));
  EXPECT_EQ(rect->AnchoredPosition(), Vec2(10, 20));

  // Alpha rests at 0 here, so this tween has a full second of change ahead of it when its sprite
  // is destroyed.
  AlphaTo(m, sprite, 1.0f, 1.0f);
  rt().Destroy(sprite);
  Frames(3);  // dropped silently with its target
  EXPECT_FALSE(m.IsTweening(TweenId(o->GetComponent<UiSprite>())));
  EXPECT_EQ(log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace eng
