// The operations that touch renderers, skinned meshes and textures: drawing order, layers,
// shaders, moving a skin onto a skeleton, skinned bounds and atlas cut-outs.

#include <gtest/gtest.h>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "framework/behaviours/ui_depth.h"
#include "framework/utils/extensions.h"
#include "framework/utils/yx_utils.h"
#include "tests/framework/basics_fixture.h"
#include "toolkit/skin_to_skeleton.h"
#include "toolkit/spring_skeleton.h"

namespace {

namespace Extensions = ContainerCoreMain::Extensions;

// Fixture that builds small object trees. Renderers made by Drawn start with a sorting order of 1,
// which differs from the orders written in these tests (7 and 100), so a changed and an untouched
// renderer can be told apart.
class RenderUtilsTest : public basics_test::BasicsTest {
 protected:
  eng::Object* Make(const std::string& name, eng::Object* parent = nullptr) { return rt().CreateObject(name, parent); }
  eng::MeshRenderer* Drawn(const std::string& name, eng::Object* parent = nullptr) {
    auto* r = Make(name, parent)->AddComponent<eng::MeshRenderer>();
    r->sorting_order = 1;
    return r;
  }
};

TEST_F(RenderUtilsTest, UIDepthOrdersTheCanvasAloneWhenThereIsOne) {
  eng::Object* panel = Make("panel");
  panel->AddComponent<eng::RectTransform>();
  auto* canvas = panel->AddComponent<eng::Canvas>();
  eng::MeshRenderer* inner = Drawn("inner", panel);
  auto* depth = panel->AddComponent<UIDepth>();
  // The order is set before the first frame, because the component applies its settings when the
  // frame runs.
  depth->order = 7;
  Frames(1);
  EXPECT_TRUE(canvas->override_sorting);
  EXPECT_EQ(canvas->sorting_order, 7);
  EXPECT_EQ(inner->sorting_order, 1) << "its renderers keep theirs";
  // With a canvas on the object the list of renderers is not filled at all.
  EXPECT_TRUE(depth->renders.empty());
}

TEST_F(RenderUtilsTest, UIDepthOrdersTheRenderersOfTheActiveSubtreeWithoutACanvas) {
  eng::Object* prop = Make("prop");
  // This renderer sits on the component's own object, which shows that the search includes it and
  // not just the children.
  eng::MeshRenderer* own = prop->AddComponent<eng::MeshRenderer>();
  eng::MeshRenderer* below = Drawn("below", prop);
  eng::MeshRenderer* hidden = Drawn("hidden", prop);
  hidden->GetObject().SetActive(false);
  auto* depth = prop->AddComponent<UIDepth>();
  depth->autoAddRectTransform = true;
  Frames(1);
  // No order was set here, so 100 is the component's default.
  EXPECT_EQ(own->sorting_order, 100);
  EXPECT_EQ(below->sorting_order, 100);
  // The inactive child keeps its 1 and is missing from the list, which holds just the two active
  // renderers.
  EXPECT_EQ(hidden->sorting_order, 1);
  EXPECT_EQ(depth->renders.size(), 2u);
  EXPECT_NE(prop->GetComponent<eng::RectTransform>(), nullptr);
}

TEST_F(RenderUtilsTest, SetAllRenderersLayerMovesTheObjectsOfActiveRenderersOnly) {
  eng::Object* root = Make("root");
  eng::MeshRenderer* shown = Drawn("shown", root);
  eng::MeshRenderer* off = Drawn("off", root);
  off->GetObject().SetActive(false);
  eng::Object* bare = Make("bare", root);
  YxUtils::SetAllRenderersLayer(root, "UI");
  // The name "UI" resolves to layer number 5.
  EXPECT_EQ(shown->GetObject().Layer(), 5);
  EXPECT_EQ(off->GetObject().Layer(), 0);
  EXPECT_EQ(bare->Layer(), 0);
  // The root has no renderer of its own, so it keeps layer 0 even though the call was made on it.
  EXPECT_EQ(root->Layer(), 0);

  YxUtils::SetAllRenderersLayer(root, "Nowhere");
  // A name without a layer leaves the objects on the layer they had; it does not reset them to 0.
  EXPECT_EQ(shown->GetObject().Layer(), 5);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "no layer is named \"Nowhere\""));
}

TEST_F(RenderUtilsTest, SetShaderGivesEveryRendererWithAMaterialItsOwnCopyWithTheShader) {
  eng::Material* shared = eng::Material::Create(rt(), eng::kUnlitShader, "Shared");
  eng::Object* root = Make("root");
  eng::MeshRenderer* top = root->AddComponent<eng::MeshRenderer>();
  // Both renderers share one material, so a shader written straight into it would show up in the
  // check of the shared material below.
  top->SetSharedMaterial(shared);
  eng::MeshRenderer* child = Drawn("child", root);
  child->SetSharedMaterial(shared);
  eng::MeshRenderer* bare = Drawn("bare", root);
  const eng::Shader2D* color = eng::FindShader(rt(), eng::kColorShader);
  YxUtils::SetShader(root, color);
  EXPECT_EQ(&top->GetMaterial()->GetShader(), color);
  EXPECT_EQ(&child->GetMaterial()->GetShader(), color);
  EXPECT_NE(top->GetMaterial(), shared);
  EXPECT_EQ(shared->GetShader().Name(), eng::kUnlitShader) << "the asset material is left alone";
  // A renderer without a material is skipped and does not gain an empty one.
  EXPECT_EQ(bare->MaterialCount(), 0);
}

TEST_F(RenderUtilsTest, Skin2SkeletonRebindsBonesSpringsAndRootAndDropsTheWrapper) {
  eng::Object* character = Make("character");
  // The new skeleton has namesakes for hip, arm and head but none for the tail, so both outcomes
  // of the name lookup occur below.
  std::vector<eng::Object*> skeleton = {Make("hip", character), Make("arm", character), Make("head", character)};
  eng::Object* wrapper = Make("wrapper", character);
  eng::Object* old_hip = Make("hip", wrapper);
  eng::Object* old_arm = Make("arm", old_hip);
  eng::Object* old_tail = Make("tail", old_hip);
  eng::Object* old_head = Make("head", wrapper);
  eng::Object* skin_object = Make("hair", wrapper);
  auto* skin = skin_object->AddComponent<eng::SkinnedMeshRenderer>();
  skin->bones = {old_hip, old_arm, old_tail};
  skin->root_bone = old_hip;
  auto* springs = skin_object->AddComponent<VENKO::SpringSkeleton>();
  // The two springs are mirror cases: strand has a namesake for its transform but not for its
  // FixTransform, and loose has it the other way round.
  VENKO::SpringBone strand;
  strand.transform = old_arm;
  strand.FixTransform = old_tail;
  VENKO::SpringBone loose;
  loose.transform = old_tail;
  loose.FixTransform = old_arm;
  springs->mSpringBones = {strand, loose};
  VENKO::SpringCollider skull;
  skull.transform = old_head;
  springs->mSpringColliders = {skull};
  // The reference turns false once the object is destroyed, which a plain pointer could not show.
  eng::Ref<eng::Object> wrapper_ref(wrapper);

  EXPECT_EQ(YxUtils::Skin2Skeleton(wrapper, skeleton), skin);
  // The skin moves up to the wrapper's parent, because as a child it would be destroyed together
  // with the wrapper.
  EXPECT_EQ(skin_object->Parent(), character);
  // A bone without a namesake is left out of the list and not kept as null: hip, arm, tail becomes
  // hip, arm.
  ASSERT_EQ(skin->bones.size(), 2u) << "the tail has no namesake";
  EXPECT_EQ(skin->bones[0].Get(), skeleton[0]);
  EXPECT_EQ(skin->bones[1].Get(), skeleton[1]);
  EXPECT_EQ(skin->root_bone.Get(), skeleton[0]);
  EXPECT_EQ(springs->mSpringBones[0].transform.Get(), skeleton[1]);
  // The spring moved to the new arm, and its FixTransform is cleared because the skeleton has no
  // tail.
  EXPECT_TRUE(springs->mSpringBones[0].FixTransform.IsNull());
  EXPECT_EQ(springs->mSpringBones[1].transform.Get(), old_tail) << "kept without a namesake";
  // The spring's own transform had no match, so the spring is left as a whole: FixTransform still
  // points to the old arm although a new arm exists.
  EXPECT_EQ(springs->mSpringBones[1].FixTransform.Get(), old_arm);
  EXPECT_EQ(springs->mSpringColliders[0].transform.Get(), skeleton[2]);
  // The wrapper's destruction shows only after a frame has run, so the reference is checked
  // afterwards, as is the survival of the moved skin.
  Frames(1);
  EXPECT_FALSE(wrapper_ref);
  EXPECT_NE(skin_object->GetComponent<eng::SkinnedMeshRenderer>(), nullptr);
}

TEST_F(RenderUtilsTest, Skin2SkeletonWithoutASkinnedMeshChangesNothing) {
  eng::Object* wrapper = Make("wrapper");
  EXPECT_EQ(YxUtils::Skin2Skeleton(wrapper, {}), nullptr);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "wrapper holds no skinned mesh"));
  // The frame gives a delayed destruction time to happen, so finding the wrapper afterwards means
  // that none was requested.
  Frames(1);
  EXPECT_EQ(rt().Find("wrapper"), wrapper);
}

TEST_F(RenderUtilsTest, ASkinnedMeshCountsWithItsLocalBoxAroundItsRootBone) {
  eng::Object* root_bone = Make("hip");
  root_bone->GetTransform().SetPosition({5, 0, 0});
  // The body itself stays at the origin; bounds taken around it instead of the root bone would be
  // -1 to 1 on x.
  auto* skin = Make("body")->AddComponent<eng::SkinnedMeshRenderer>();
  skin->root_bone = root_bone;
  skin->local_bounds = eng::Bounds(eng::Vec3(0), eng::Vec3(2));
  const eng::Bounds b = YxUtils::CalcGamaObjectBoundsInWorld(&skin->GetObject());
  // A size of 2 reaches 1 to each side of the centre, and the bone at x = 5 moves that to 4..6.
  EXPECT_EQ(b.Min(), eng::Vec3(4, -1, -1));
  EXPECT_EQ(b.Max(), eng::Vec3(6, 1, 1));
}

// Adds an atlas whose pixels carry their own coordinates, and a text form of a texture, so an
// expected cut-out can be written as a list of source positions.
class AtlasCutTest : public RenderUtilsTest {
 protected:
  // A 4 x 4 atlas whose pixel (x, y) has red x and green y.
  eng::Texture2D* Atlas() {
    eng::Texture2D* t = eng::Texture2D::Create(rt(), 4, 4, eng::PixelFormat::RGBA8, false, "atlas");
    std::vector<eng::Color32> pixels;
    // Pixels are listed row by row with x running fastest, so pixel (x, y) is item y * 4 + x; (3,
    // 2) is item 11.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) pixels.push_back(eng::Color32(std::uint8_t(x), std::uint8_t(y), 0, 255));
    t->SetPixels32(pixels);
    return t;
  }
  static std::string Pixels(const eng::Texture2D* t) {
    std::string s;
    // Each pixel becomes its red digit followed by its green one: "21" is x = 2, y = 1. Values
    // stay below 4, so one digit each is enough.
    for (const eng::Color32& c : t->GetPixels32()) s += std::to_string(c.r) + std::to_string(c.g) + " ";
    return s;
  }
};

TEST_F(AtlasCutTest, ACutOutCopiesItsRectangleAndRepeatsTheLastRowAndColumnPastTheAtlas) {
  eng::Texture2D* atlas = Atlas();
  // Fractions are cut off: x 1.7 becomes 1 and height 2.9 becomes 2, which leaves the 2 x 2 block
  // starting at (1, 1).
  eng::Texture2D* inside = Extensions::CreateTextureFromAtlas(atlas, eng::Rect(1.7f, 1, 2, 2.9f), 4, 4);
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside->Width(), 2);
  EXPECT_EQ(inside->Height(), 2);
  EXPECT_FALSE(inside->HasMipMaps());
  EXPECT_EQ(Pixels(inside), "11 21 12 22 ");
  // The pixels are set but Apply has not been called, so that step is left to the caller.
  EXPECT_EQ(inside->ApplyCount(), 0) << "set, not uploaded";

  eng::Texture2D* past = Extensions::CreateTextureFromAtlas(atlas, eng::Rect(3, 2, 3, 2), 4, 4);
  ASSERT_NE(past, nullptr);
  // Columns 3, 4 and 5 are asked for but the atlas ends at 3, so column 3 is repeated; rows 2 and
  // 3 both exist.
  EXPECT_EQ(Pixels(past), "32 32 32 33 33 33 ");
}

TEST_F(AtlasCutTest, EmptyRectanglesAndAtlasSizesBeyondThePixelsGiveNone) {
  eng::Texture2D* atlas = Atlas();
  // A width of 0.5 is cut to 0, which leaves no pixels to copy.
  EXPECT_EQ(Extensions::CreateTextureFromAtlas(atlas, eng::Rect(1, 1, 0.5f, 2), 4, 4), nullptr);
  // The rectangle itself would fit, but the stated 8 x 8 needs 64 pixels and the atlas has 16, so
  // the stated size is checked against the pixel count.
  EXPECT_EQ(Extensions::CreateTextureFromAtlas(atlas, eng::Rect(0, 0, 2, 2), 8, 8), nullptr);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "atlas holds 16 pixels, not 8 x 8"));
}

TEST_F(AtlasCutTest, BestFitCentresTheTexturesShapeInTheBox) {
  eng::Texture2D* wide = eng::Texture2D::Create(rt(), 200, 100, eng::PixelFormat::RGBA8, false);
  struct Case {
    float width, height, scale;
    bool rotate;
    eng::Rect fit;
  };
  // The texture is twice as wide as high. In a 100 x 100 box it becomes 100 x 50 with (100 - 50) /
  // 2 = 25 above and below; turned, the shape is 50 x 100. In 400 x 100 the height limits it to
  // 200 x 100, starting at x = 100. A side of 0 sets no limit but still centres: a height of 0
  // gives y = (0 - 50) / 2 = -25, and a width of 0 gives x = (0 - 100) / 2 = -50.
  for (const Case& c : {Case{100, 100, 1, false, {0, 25, 100, 50}}, Case{100, 100, 1, true, {25, 0, 50, 100}},
                        Case{400, 100, 1, false, {100, 0, 200, 100}}, Case{100, 0, 1, false, {0, -25, 100, 50}},
                        Case{0, 100, 0.5f, false, {-50, 25, 100, 50}}})
    EXPECT_EQ(Extensions::BestFit(wide, c.width, c.height, c.scale, c.rotate), c.fit)
        << c.width << " x " << c.height << (c.rotate ? " turned" : "");
}

TEST_F(AtlasCutTest, ToTextureArrayKeepsTheTexturesInPlace) {
  eng::Texture2D* atlas = Atlas();
  eng::Object* o = Make("not a texture");
  const std::vector<eng::Texture2D*> out = Extensions::ToTextureArray({atlas, o, nullptr});
  // Entries that are null or no texture become null and are not dropped, so each index still
  // matches the input list.
  EXPECT_EQ(out, (std::vector<eng::Texture2D*>{atlas, nullptr, nullptr}));
}

}  // namespace
