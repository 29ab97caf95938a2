// The widgets as a player sees them, on the game's own content: scenario steps drive the game
// and the screen's picture is read back. The corner menu dims the screen while it is open, a
// tray page shows only what lies inside its view, and the heart bar fills as its scenario's
// hearts land.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "app/screen_points.h"
#include "engine/render/capture.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_widget.h"
#include "tests/app/game_fixture.h"
#include "tests/source_tree.h"
#include "widgets/hearts/heart_progress_bar.h"
#include "widgets/trays/scroll_item.h"

namespace {

class WidgetShots : public game_testing::GameTest {
 protected:
  // Plays script lines; every expectation in them must hold.
  void Play(const std::string& text) {
    tiara::ScriptError error;
    const std::optional<tiara::Script> script = tiara::ParseScript(text, error);
    ASSERT_TRUE(script) << error.Text();
    std::string out;
    tiara::ScenarioRunner runner(host(), trace(), [&](const std::string& line) { out += line + "\n"; });
    runner.SkipShots();
    EXPECT_EQ(runner.Run(*script), 0) << out;
  }
  static float Luminance(const eng::Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
};

TEST_F(WidgetShots, TheCornerMenuDimsTheScreenWhileItIsOpen) {
  Play(R"(until-scene Main 5
wait 1.5
tap "UI Root/PopupMenu/but_menu_open"
wait 0.5
expect active "UI Root/PopupMenu/Mask"
)");
  eng::Object* mask = rt().Find("UI Root/PopupMenu/Mask");
  ASSERT_NE(mask, nullptr);
  // The same frame with and without the dimming sprite: wherever the menu's buttons are not,
  // the picture is 30 % black over what lies below.
  const eng::Image dimmed = eng::CaptureScreen(rt());
  mask->SetActive(false);
  const eng::Image clear = eng::CaptureScreen(rt());
  mask->SetActive(true);
  int lit = 0, dimmed_right = 0;
  for (int y = 16; y < clear.Height(); y += 32)
    for (int x = 16; x < clear.Width(); x += 32) {
      const eng::Color below = clear.GetPixel(x, y), shown = dimmed.GetPixel(x, y);
      if (Luminance(below) < 0.1f) continue;
      ++lit;
      const bool right = std::abs(shown.r - 0.7f * below.r) < 0.01f && std::abs(shown.g - 0.7f * below.g) < 0.01f &&
                         std::abs(shown.b - 0.7f * below.b) < 0.01f;
      dimmed_right += right;
    }
  ASSERT_GT(lit, 100);
  EXPECT_GT(dimmed_right, lit * 8 / 10) << dimmed_right << " of " << lit;

  Play(R"(tap-at 300 300
wait 0.5
expect inactive "UI Root/PopupMenu/Mask"
)");
}

// The eyeshadow page is longer than its view: the items past the view's edge are not drawn
// (hiding one leaves the picture as it was), while those inside show.
TEST_F(WidgetShots, ATrayPageShowsOnlyWhatLiesInsideItsView) {
  Play(R"(until-scene Main 10
goto TrayTest
until-scene TrayTest 10
wait 1
expect active //Page_Eyeshadow
)");
  eng::Object* page = rt().Find("UI Root/MakeUpScrollContainer/Pages/Page_Eyeshadow");
  ASSERT_NE(page, nullptr);
  eng::UiPanel* panel = eng::UiPanel::Above(page);
  ASSERT_TRUE(panel && panel->Clips());
  const eng::Image shot = eng::CaptureScreen(rt());
  int inside = 0, outside = 0;
  for (eng::Object* item : page->Children()) {
    eng::Object* icon = item->FindChild("Icon");
    if (!item->GetComponent<ScrollItem>() || !icon) continue;
    const std::optional<eng::Vec2> at = tiara::ScreenPointOf(*icon);
    ASSERT_TRUE(at);
    const int x = static_cast<int>(at->x), y = static_cast<int>(at->y);
    if (x < 0 || y < 0 || x >= shot.Width() || y >= shot.Height()) continue;
    const bool visible = panel->IsVisible(icon->GetTransform().Position());
    icon->SetActive(false);
    const eng::Color without = eng::CaptureScreen(rt()).GetPixel(x, y);
    icon->SetActive(true);
    SCOPED_TRACE(item->GetName());
    if (visible) {
      ++inside;
      EXPECT_NE(shot.GetPixel(x, y), without) << "an item in the view shows";
    } else {
      ++outside;
      EXPECT_EQ(shot.GetPixel(x, y), without) << "an item past the view's edge is not drawn";
    }
  }
  EXPECT_GT(inside, 0);
  EXPECT_GT(outside, 0);
}

// The heart bar's scenario launches three hearts of 0.1; the bar ends at 0.3, its fill a third
// of the way along.
TEST_F(WidgetShots, TheHeartBarHoldsTheValueOfTheHeartsThatLanded) {
  std::ifstream in(std::string(tiara::source_tree::kFixturesDir) + "/../scenarios/heart_bar.tiara");
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(text.empty());
  Play(text);
  eng::Object* bar = rt().Find("UI Root/HeartProgressBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->GetComponent<HeartProgressBar>()->GetCurProgressBarValue(), 0.3f, 1e-5f);
  eng::UiWidget* fill = bar->FindChild("Fill")->GetComponent<eng::UiWidget>();
  EXPECT_NEAR(static_cast<float>(fill->Width()), 0.3f * 360, 1.0f);
}

}  // namespace
