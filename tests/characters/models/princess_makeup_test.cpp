// The princess's make-up brush and the layers a dress-state folder restores.

#include <gtest/gtest.h>

#include "characters/princess/princess_role.h"
#include "engine/res/resources.h"
#include "framework/utils/game_utils_files.h"
#include "tests/characters/models/models_fixture.h"

namespace {

// Drives the make-up brush on a princess made afresh and checks what ends up in each layer's mask.
// A test puts a key on a slot, strokes a layer through the inherited Brush helper, then reads
// pixels back from the canvas's mask, where zero alpha means no paint. The last test follows paint
// further, through baking, the PNG files and a dress-state folder, into the base picture of a
// second role.
class MakeUpBrush : public models_test::ModelsTest {
 protected:
  const eng::Image& MaskOf(PrincessRole* role, const std::string& layer) {
    return Canvas(role, layer)->Mask()->Target();
  }
  static float CentreAlpha(const eng::Image& mask) { return mask.GetPixel(mask.Width() / 2, mask.Height() / 2).a; }
};

TEST_F(MakeUpBrush, EachLayerOfASlotTakesRedPaintOfItsOwn) {
  struct Case {
    const char* slot;
    const char* key;
    const char* layer;
    const char* other;  // the slot's other layer, or a layer of another slot
  };
  // Lipstick and Lipgloss both paint the one layer "lipstick", so their `other` has to come from
  // another slot.
  const Case cases[] = {
      {"Eyeline", "Eyeline_03", "eyeline_R", "eyeline_L"},       {"Eyeline", "Eyeline_03", "eyeline_L", "eyeline_R"},
      {"Eyeshadow", "Eyeshadow_03", "eyeshadow_R", "eyeshadow_L"}, {"Eyeshadow", "Eyeshadow_03", "eyeshadow_L", "eyeshadow_R"},
      {"Blusher", "Blusher_04", "blusher_R", "blusher_L"},       {"Blusher", "Blusher_04", "blusher_L", "blusher_R"},
      {"Lipstick", "Lipstick_02", "lipstick", "blusher_L"},      {"Lipgloss", "Lipgloss_02", "lipstick", "eyeline_R"},
  };
  for (const Case& c : cases) {
    // A new role for each case starts with bare masks, so paint from the case before cannot
    // satisfy or spoil a check.
    PrincessRole* role = PrincessRole::Create(nullptr);
    role->PutonDress(c.slot, c.key);
    EXPECT_TRUE(Brush(role, c.slot, c.layer, 0.5f, 0.5f)) << c.layer;
    const eng::Image& mask = MaskOf(role, c.layer);
    // The stroke at (0.5, 0.5) lands on the mask's middle pixel, which holds the brush's red and
    // not the colour of the worn key.
    EXPECT_EQ(mask.GetPixel(mask.Width() / 2, mask.Height() / 2), toolkit_test::kRed) << c.layer;
    EXPECT_EQ(CentreAlpha(MaskOf(role, c.other)), 0.0f) << c.layer;
    // A layer of another slot is no target of this one.
    EXPECT_FALSE(Brush(role, c.slot, c.layer == std::string("lipstick") ? "eyeshadow_R" : "lipstick", 0.5f, 0.5f))
        << c.layer;
    rt().DestroyImmediate(&role->GetObject());
  }
}

TEST_F(MakeUpBrush, OneTouchStampsTheBrushAtElevenTenthsOfItsSize) {
  PrincessRole* role = PrincessRole::Create(nullptr);
  role->PutonDress("Eyeshadow", "Eyeshadow_02");
  ASSERT_TRUE(Brush(role, "Eyeshadow", "eyeshadow_L", 0.5f, 0.5f));
  const eng::Image& mask = MaskOf(role, "eyeshadow_L");
  const int y = mask.Height() / 2;
  int painted = 0;
  // Counts along the middle row, where the stamp was centred, so the sum is the stamp's width in
  // pixels.
  for (int x = 0; x < mask.Width(); ++x) painted += mask.GetPixel(x, y).a > 0.5f;
  // The width comes from the brush picture itself, so the bounds follow it: for 16 px, 17.6 is cut
  // to 17, and 17 or 18 painted pixels pass.
  const int brush = eng::Resources::Of(rt()).Load<eng::Texture2D>(ZdCanvas::kDefaultBrushPath)->Width();
  EXPECT_GE(painted, static_cast<int>(1.1f * brush));      // 17.6 px of a 16 px brush
  EXPECT_LE(painted, static_cast<int>(1.1f * brush) + 1);
}

TEST_F(MakeUpBrush, AFolderRestoresTheLayerItListsAndLeavesTheOtherBare) {
  PrincessRole* painter = PrincessRole::Create(nullptr);
  painter->PutonDress("Eyeline", "Eyeline_06");
  ASSERT_TRUE(Brush(painter, "Eyeline", "eyeline_L", 0.5f, 0.5f));
  // The right line is painted as well, so a load that took every picture in the folder would show
  // it and fail the check on the bare name below.
  ASSERT_TRUE(Brush(painter, "Eyeline", "eyeline_R", 0.5f, 0.5f));
  painter->SavePaint("Eyeline");
  painter->SaveMakeUp();
  const std::string folder = DataPath("SavedDress4");
  ASSERT_TRUE(painter->SaveRolePList(folder));
  rt().DestroyImmediate(&painter->GetObject());
  // Only the left line is listed; the right one's picture lies beside it, unlisted.
  files->WriteText(folder + "/role.plist",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>RoleKey</key><string>1001</string><key>Eyeline</key><array><string>eyeline_L</string>"
                   "</array></dict></plist>");
  // With the loose pictures gone, the next role can get the paint from the folder alone.
  for (const std::string& canvas : PrincessRole::MakeUpCanvasNames()) files->Delete(DataPath(canvas + ".png"));

  PrincessRole* role = PrincessRole::Create(nullptr);
  ASSERT_TRUE(role->LoadRolePList(folder));
  eng::Texture2D* recorded = GameUtilsFiles::GetTexture(folder + "/eyeline_L.png");
  ASSERT_NE(recorded, nullptr);
  const eng::Texture* left = Canvas(role, "eyeline_L")->CanvasMaterial()->MainTexture();
  const eng::Texture* right = Canvas(role, "eyeline_R")->CanvasMaterial()->MainTexture();
  ASSERT_NE(left, nullptr);
  const int cx = recorded->Width() / 2, cy = recorded->Height() / 2;
  // Proves that the recorded picture holds paint; without it the equality below could pass on two
  // bare pictures.
  EXPECT_GT(recorded->GetPixel(cx, cy).a, 0.9f);
  EXPECT_EQ(left->GetImage().GetPixel(cx, cy), recorded->GetPixel(cx, cy));
  ASSERT_NE(right, nullptr);
  // The unlisted layer falls back to the bare face picture, known by its name.
  EXPECT_EQ(right->GetName(), "face_eyeline_R");
  EXPECT_EQ(CentreAlpha(MaskOf(role, "eyeline_L")), 0.0f);  // restored layers start unpainted
}

}  // namespace
