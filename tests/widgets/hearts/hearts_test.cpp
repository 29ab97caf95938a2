// The heart bar, the flying hearts and the counting label.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/fx/fx_types.h"
#include "engine/fx/particle_system.h"
#include "engine/res/instantiate.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_tools.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/hearts/fly_heart.h"
#include "widgets/hearts/heart_progress_bar.h"
#include "widgets/hearts/jumpy_number.h"

namespace {

class HeartsTest : public widget_test::WidgetTest {
 protected:
  HeartsTest() {
    eng::RegisterFxTypes(rt().Types());
    eng::Object* o = eng::Instantiate(rt(), "UI/Prefabs/HeartProgressBar", &Root());
    if (!o) {
      for (const eng::LogRecord& r : log().Records()) ADD_FAILURE() << r.text;
      return;
    }
    o->SetName(HeartProgressBar::kObjectName);  // as a scene names its copy
    bar = o->GetComponent<HeartProgressBar>();
  }
  // A heart whose reports are noted under `name`.
  void Launch(const std::string& name, float value = 0.1f) {
    FlyHeart::CreateHeart(value, [this, name](float v) { reports.push_back({name, v}); });
  }
  eng::Object* HeartObject() { return Root().FindChild("FlyHeart(Clone)"); }

  HeartProgressBar* bar = nullptr;
  std::vector<std::pair<std::string, float>> reports;
};

TEST_F(HeartsTest, AHeartArrivesAfterOnePointOneSecondsAndAddsAtOnePointFour) {
  Launch("a");
  eng::Object* heart = HeartObject();
  ASSERT_NE(heart, nullptr);
  eng::Object* sprite = heart->FindChild("Heart");
  const eng::Ref<eng::Object> alive(heart);
  EXPECT_EQ(sprite->GetComponent<eng::UiWidget>()->GetColor(), eng::Color(1, 1, 1, 0));
  EXPECT_FALSE(sprite->FindChild("Trail")->ActiveSelf());
  Advance(0.32f);
  EXPECT_TRUE(sprite->FindChild("Trail")->ActiveSelf()) << "flying";
  EXPECT_EQ(sprite->GetComponent<eng::UiWidget>()->GetColor(), eng::Color(1, 1, 1, 1));
  Advance(0.75f);
  EXPECT_EQ(CountOfSound("Particles:getheart"), 0u);
  Advance(0.05f);  // 1.12 s
  EXPECT_EQ(CountOfSound("Particles:getheart"), 1u);
  EXPECT_NEAR(eng::Distance(sprite->GetTransform().Position(), bar->GetObject().GetTransform().Position()), 0, 1e-3f);
  EXPECT_FALSE(sprite->FindChild("Trail")->ActiveSelf());
  Advance(0.25f);  // 1.37 s
  EXPECT_TRUE(alive);
  EXPECT_FLOAT_EQ(bar->mWillProgressValue, 0.0f);
  Advance(0.05f);  // 1.42 s
  EXPECT_FALSE(alive);
  EXPECT_FLOAT_EQ(bar->mWillProgressValue, 0.1f);
  EXPECT_TRUE(reports.empty()) << "the bar is still moving";
  EXPECT_TRUE(bar->mThumbParticle->IsPlaying());
  Advance(0.32f);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FLOAT_EQ(reports[0].second, 0.1f);
  EXPECT_FALSE(bar->mThumbParticle->IsPlaying());
}

TEST_F(HeartsTest, TenHeartsFillTheBarToExactlyOneAndNineStayBelow) {
  for (int i = 0; i < 9; ++i) {
    Launch("h" + std::to_string(i));
    Advance(2.0f);
  }
  for (const auto& [name, value] : reports) EXPECT_LT(value, 1.0f) << name;
  EXPECT_FLOAT_EQ(bar->GetCurProgressBarValue(), 0.9f);
  Launch("last");
  Advance(2.0f);
  EXPECT_EQ(bar->mWillProgressValue, 1.0f);
  EXPECT_EQ(reports.back().second, 1.0f) << "exactly 1";
  // Every earlier heart hears the last change too: 9 + 8 + ... + 1 reports, then 10 more.
  EXPECT_EQ(reports.size(), 45u + 10u);

  // A full bar takes another heart without particles or reports.
  const std::size_t before = reports.size();
  bar->mEffectParticle->Stop();
  bar->mEffectParticle->Clear();
  Launch("extra");
  Advance(2.0f);
  EXPECT_EQ(reports.size(), before);
  EXPECT_FALSE(bar->mEffectParticle->IsPlaying());
}

TEST_F(HeartsTest, TenTenthsFillTheBarWhateverTypeTheyWereReckonedIn) {
  // A tenth reckoned in another type (1.0 / 10 in double, rounded down to a float) adds up to
  // just under one; the bar still fills and reads as full.
  const float tenth = std::nextafter(0.1f, 0.0f);
  for (int i = 0; i < 9; ++i) bar->IncreaseValue(tenth);
  EXPECT_FALSE(HeartProgressBar::IsFull(bar->mWillProgressValue));
  bar->IncreaseValue(tenth);
  EXPECT_EQ(bar->mWillProgressValue, 1.0f);
  Advance(0.5f);
  EXPECT_EQ(bar->GetCurProgressBarValue(), 1.0f);
  for (const auto& [value, full] : std::vector<std::pair<float, bool>>{
           {1.0f, true}, {0.99995f, true}, {0.999f, false}, {0.9f, false}, {1.0000001f, true}})
    EXPECT_EQ(HeartProgressBar::IsFull(value), full) << value;
}

TEST_F(HeartsTest, OverlappingChangesAreReportedToEveryCallback) {
  Launch("first");
  Advance(0.1f);
  Launch("second");
  Advance(1.35f);  // the first has landed, its change runs
  Advance(0.1f);   // the second lands while that change runs
  Advance(0.5f);
  // Both changes end and each is heard by both hearts.
  std::vector<std::string> names;
  for (const auto& r : reports) names.push_back(r.first);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "first", "second"}));
  EXPECT_FLOAT_EQ(reports.back().second, 0.2f);
}

TEST_F(HeartsTest, AHeartWithoutCallbackRaisesTheBarAndClampingKeepsTheTargetInRange) {
  FlyHeart::CreateHeart(0.3f, nullptr);
  Advance(2.0f);
  EXPECT_FLOAT_EQ(bar->GetCurProgressBarValue(), 0.3f);
  bar->IncreaseValue(-5);
  EXPECT_EQ(bar->mWillProgressValue, 0.0f);
  Advance(0.5f);
  EXPECT_EQ(bar->GetCurProgressBarValue(), 0.0f);
  bar->IncreaseValue(0.4f);
  bar->ResetProgressBar();
  EXPECT_EQ(bar->mWillProgressValue, 0.0f);
}

TEST_F(HeartsTest, WithoutABarNoHeartFlies) {
  rt().Destroy(&bar->GetObject());
  Frames(1);
  Launch("lost");
  EXPECT_EQ(HeartObject(), nullptr);
  EXPECT_EQ(Logged("FlyHeart.CreateHeart: no active \"HeartProgressBar\" with its bar"), 1u);
}

class JumpyNumberTest : public widget_test::WidgetTest {
 protected:
  JumpyNumber* Counter(int from, int to) {
    eng::UiLabel* label = eng::AddWidget<eng::UiLabel>(&Root(), 0, "Count");
    auto* n = label->GetObject().AddComponent<JumpyNumber>();
    n->PrefixStr = "x";
    n->SuffixStr = "!";
    n->SetCurValue(from);
    n->ResultValue = to;
    Frames(1);
    return n;
  }
  // The values the label shows, one per step, until it stands still.
  std::vector<int> Steps(JumpyNumber* n) {
    std::vector<int> seen;
    for (int frame = 0; frame < 2000 && n->mValue != n->ResultValue; ++frame) {
      const int before = n->mValue;
      Frames(1);
      if (n->mValue != before) seen.push_back(n->mValue - before);
    }
    return seen;
  }
};

TEST_F(JumpyNumberTest, CountsTowardTheResultInShrinkingSteps) {
  JumpyNumber* n = Counter(0, 100);
  EXPECT_EQ(Steps(n), (std::vector<int>{20, 16, 12, 10, 8, 6, 5, 4, 3, 3, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(n->mValueLab->Text(), "x100!");
  JumpyNumber* down = Counter(7, 0);
  EXPECT_EQ(Steps(down), (std::vector<int>{-1, -1, -1, -1, -1, -1, -1}));
  // The tick key is not in the sound table: reported once, however many steps.
  EXPECT_EQ(Logged("not found SoundEffect key:Common:clock (JumpyNumber \"Count\" counts without it)"), 2u);
}

TEST_F(JumpyNumberTest, StepsOnlyAfterMoreThanTheTickTime) {
  JumpyNumber* n = Counter(0, 7);
  Advance(0.07f);  // with the first frame, still under 0.1 s
  EXPECT_EQ(n->mValue, 0);
  Advance(0.04f);
  EXPECT_EQ(n->mValue, 1);
  EXPECT_EQ(n->mValueLab->Text(), "x1!");
  JumpyNumber* still = Counter(3, 3);
  still->mValueLab->SetText("untouched");
  Advance(1.0f);
  EXPECT_EQ(still->mValueLab->Text(), "untouched");
}

}  // namespace
