// The banner offset step's widgets in the assembled game: the service is there, and it moves
// the home scene's real anchors and makes the real mask.
#include <gtest/gtest.h>

#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_sprite.h"
#include "framework/native/ads_layout.h"
#include "tests/app/game_fixture.h"

namespace {

using game_testing::GameTest;

// Starts the game up to the home scene, then drives the registered AdsLayout directly and checks
// each change through its own getters and on the components of the scene's objects, so a getter
// that only remembered its argument would not be enough.
TEST_F(GameTest, TheAssembledGameMovesTheSceneAnchorsAndMakesTheBannerMask) {
  StartToMain();
  AdsLayout* layout = rt().GetServices().Find<AdsLayout>();
  ASSERT_NE(layout, nullptr) << "installed where the game is assembled";

  eng::Object* bottom = rt().Find("UI Root/Screen_Bottom");
  ASSERT_NE(bottom, nullptr);
  ASSERT_TRUE(layout->AnchorOffset("Screen_Bottom").has_value());
  layout->SetAnchorOffset("Screen_Bottom", 60.0f);
  EXPECT_EQ(bottom->GetComponent<eng::UiAnchor>()->pixel_offset.y, 60.0f);
  EXPECT_EQ(layout->AnchorOffset("Screen_Bottom"), 60.0f);
  // An unknown path gives an empty optional, which keeps it apart from an anchor whose offset is
  // 0.
  EXPECT_FALSE(layout->AnchorOffset("No/Such/Path").has_value());

  // This runs before CreateMask, while there is no mask to have a height.
  EXPECT_FALSE(layout->MaskHeight().has_value());
  ASSERT_TRUE(layout->CreateMask());
  eng::Object* mask = rt().Find("UI Root/AdsMask");
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetTransform().LocalPosition().z, -400.0f);
  layout->ShowMask(1536.0f, 90.0f, true);
  EXPECT_EQ(layout->MaskHeight(), 90.0f);
  EXPECT_EQ(mask->GetComponent<eng::UiSprite>()->Width(), 1536);
  EXPECT_EQ(mask->GetComponent<eng::UiSprite>()->GetPivot(), eng::Pivot::Bottom);
  EXPECT_EQ(mask->GetComponent<eng::UiAnchor>()->side, eng::AnchorSide::Bottom);
  layout->FadeMask(1536.0f, 54.0f);
  EXPECT_EQ(layout->MaskHeight(), 54.0f);
  // No frame runs after FadeMask, so the new height and the zero alpha must both be in place when
  // the call returns.
  EXPECT_EQ(mask->GetComponent<eng::UiSprite>()->GetColor().a, 0.0f);
}

}  // namespace
