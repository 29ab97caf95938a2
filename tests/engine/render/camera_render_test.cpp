// Cameras rendering their views through the CPU rasteriser.

#include <gtest/gtest.h>

#include <limits>

#include "engine/render/capture.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "render_fixtures.h"

namespace eng {
namespace {

using testing::kOpaqueBlack;
using testing::kOpaqueBlue;
using testing::kOpaqueGreen;
using testing::kOpaqueRed;
using testing::Quad;

// Renders small scenes through a camera into an offscreen target and checks single pixels of the
// result. A test makes the target and camera, adds meshes or sprites, calls Render, and may then
// change one setting and render again into the same target, so a later check can depend on what an
// earlier pass left there. Pure colours are compared exactly, while blended or tinted ones get a
// tolerance of 0.01. Sample points are chosen from the size of the view: a target 64 pixels high
// over 2 units gives 32 pixels a unit.
class CameraRender : public testing::RenderScene {
 protected:
  Color At(RenderTexture* t, int x, int y) { return t->GetImage().GetPixel(x, y); }
};

// Four ways for a mesh to be in or out of the picture: seen, masked out by its layer, renderer
// disabled, object inactive. The three that must not show are larger than the red quad, so they
// would appear in the corner if they drew.
TEST_F(CameraRender, ACameraDrawsWhatItsMaskSeesOverItsBackground) {
  RenderTexture* target = Target();
  Camera* cam = AddCamera("cam", target);
  AddMesh("quad", Quad(), kOpaqueRed);
  MeshRenderer* hidden = AddMesh("hidden", Quad(2, 2, 1), kOpaqueBlue);
  hidden->GetObject().SetLayer(5);
  MeshRenderer* off = AddMesh("off", Quad(2, 2, 2), kOpaqueGreen);
  off->SetEnabled(false);
  MeshRenderer* inactive = AddMesh("inactive", Quad(2, 2, 3), kOpaqueGreen);
  inactive->GetObject().SetActive(false);
  // Every layer bit but 5, so the blue quad is left out while the red one stays.
  cam->culling_mask = ~(1 << 5);
  cam->Render();
  // The unit quad covers the middle half of a view 2 units high.
  EXPECT_EQ(At(target, 32, 32), kOpaqueRed);
  // Both sides of the quad's edge: half a unit is 16 pixels, so it starts at 32 - 16 = 16, and
  // pixel 15 is background.
  EXPECT_EQ(At(target, 16, 16), kOpaqueRed);
  EXPECT_EQ(At(target, 15, 15), kOpaqueBlack);
  // This is the check that covers the disabled and inactive quads. Once the blue one is let in
  // below, it lies in front of them and would hide them if they drew.
  EXPECT_EQ(At(target, 2, 60), kOpaqueBlack);
  cam->culling_mask = -1;
  cam->Render();
  EXPECT_EQ(At(target, 2, 60), kOpaqueBlue);
  EXPECT_EQ(At(target, 32, 32), kOpaqueRed);  // nearer
}

TEST_F(CameraRender, BackFacesAreCulledAndAReversedCullingSwapsThem) {
  RenderTexture* target = Target();
  Camera* cam = AddCamera("cam", target);
  AddMesh("away", testing::BackFacingQuad(), kOpaqueGreen);
  cam->Render();
  EXPECT_EQ(At(target, 32, 32), kOpaqueBlack);
  // The switch is on the runtime's render system, not on the camera, so it needs no change to the
  // camera or the mesh before the next render.
  RenderSystem::Of(rt()).invert_culling = true;
  cam->Render();
  EXPECT_EQ(At(target, 32, 32), kOpaqueGreen);
}

TEST_F(CameraRender, TransparentQueuesBlendBackToFrontAfterOpaqueOnes) {
  RenderTexture* target = Target();
  Camera* cam = AddCamera("cam", target);
  // Made near first, so only sorting puts the far one first.
  AddMesh("near", Quad(), Color(0, 0, 1, 0.5f), {0, 0, -1}, kColorShader);
  AddMesh("far", Quad(), Color(1, 0, 0, 0.5f), {0, 0, 1}, kColorShader);
  // Made last and farthest away, yet it must draw first. The blended quads leave no depth behind,
  // so a wall drawn after them would pass the depth test and cover both.
  AddMesh("wall", Quad(2, 2), kOpaqueGreen, {0, 0, 2});
  cam->Render();
  // Green wall, red over it, blue over that.
  const Color c = At(target, 32, 32);
  // Worked through: green (0, 1, 0), then half red gives (0.5, 0.5, 0), then half blue gives
  // (0.25, 0.25, 0.5). The opposite order would swap the red and blue values.
  EXPECT_NEAR(c.b, 0.5f, 0.01f);
  EXPECT_NEAR(c.r, 0.25f, 0.01f);
  EXPECT_NEAR(c.g, 0.25f, 0.01f);
  // A transparent surface writes no depth, and the sorting order outranks distance.
  rt().Find("far")->GetComponent<MeshRenderer>()->sorting_order = 1;
  cam->Render();
  const Color d = At(target, 32, 32);
  // Now blue goes first, giving (0, 0.5, 0.5), and red second, giving (0.5, 0.25, 0.25). Red lies
  // behind blue, so it shows only because blue wrote no depth.
  EXPECT_NEAR(d.r, 0.5f, 0.01f);
  EXPECT_NEAR(d.b, 0.25f, 0.01f);
}

TEST_F(CameraRender, ARenderersMaterialsDrawByQueueThenBySlot) {
  RenderTexture* target = Target();
  Camera* cam = AddCamera("cam", target);
  // A decal (slot 0) over an opaque base (slot 1) on one mesh, both see-through shaders.
  MeshRenderer* r = AddMesh("nail", Quad(), Color(0, 0, 1, 1), {0, 0, 0}, kColorShader);
  Material* decal = r->SharedMaterial();
  Material* base = Material::Create(rt(), kColorShader, "base");
  base->SetMainColor(kOpaqueRed);
  // Both materials draw the same triangles at the same depth, so neither distance nor depth can
  // settle which ends on top; only queue and slot can.
  r->SetSharedMaterials({Ref<Material>(decal), Ref<Material>(base)});
  cam->Render();
  EXPECT_EQ(At(target, 32, 32), kOpaqueRed) << "one queue: the later slot draws over the earlier";
  decal->SetRenderQueue(kRenderQueueTransparent + 1);
  cam->Render();
  EXPECT_EQ(At(target, 32, 32), kOpaqueBlue) << "the later queue draws over";
}

TEST_F(CameraRender, ClearFlagsAndTheViewportRectangleDecideWhatIsRepainted) {
  RenderTexture* target = Target();
  Camera* first = AddCamera("first", target);
  AddMesh("quad", Quad(), kOpaqueRed);
  first->Render();
  Camera* second = AddCamera("second", target);
  // With an empty mask the second camera draws no mesh, so whatever changes in the target comes
  // from its clear alone.
  second->culling_mask = 0;
  second->clear_flags = CameraClear::DepthOnly;
  second->Render();
  EXPECT_EQ(At(target, 32, 32), kOpaqueRed);
  second->clear_flags = CameraClear::SolidColor;
  second->background_color = kOpaqueBlue;
  // The left half of the target, columns 0 to 31. Column 40 must keep the red that the first
  // camera left, which shows that the clear stays inside the rectangle.
  second->rect = Rect(0, 0, 0.5f, 1);
  second->Render();
  EXPECT_EQ(At(target, 10, 32), kOpaqueBlue);
  EXPECT_EQ(At(target, 40, 32), kOpaqueRed);
  EXPECT_EQ(second->PixelWidth(), 32);
}

TEST_F(CameraRender, EachMaterialDrawsItsSubmeshAndTheMaterialsBeyondTheLastDrawItAgain) {
  RenderTexture* target = Target();
  Camera* cam = AddCamera("cam", target);
  // Two half-unit quads side by side (pixels 16..31 and 32..47), one submesh each.
  MeshGeometry halves = Quad(0.5f, 1);
  const MeshGeometry right = Quad(0.5f, 1);
  for (Vec3& v : halves.vertices) v.x -= 0.25f;
  for (const Vec3& v : right.vertices) halves.vertices.push_back(v + Vec3(0.25f, 0, 0));
  halves.uv.insert(halves.uv.end(), right.uv.begin(), right.uv.end());
  // The right quad's vertices were appended after the left one's four, so its indices move up by
  // 4.
  for (int i : right.triangles) halves.triangles.push_back(i + 4);
  // Each entry is the end of a submesh in the index list: the first takes indices 0 to 5, the
  // second 6 to 11.
  halves.submesh_ends = {6, 12};
  MeshRenderer* r = AddMesh("halves", halves, kOpaqueRed);
  Material* green = Material::Create(rt(), kUnlitShader, "green");
  green->SetMainColor(kOpaqueGreen);
  Material* blue = Material::Create(rt(), kColorShader, "half blue");
  blue->SetMainColor(Color(0, 0, 1, 0.5f));
  // Three materials for two submeshes: red takes the left half, green the right, and blue has no
  // submesh of its own, so it goes over the last one.
  r->SetSharedMaterials({r->SharedMaterial(), green, blue});
  cam->Render();
  EXPECT_EQ(At(target, 24, 32), kOpaqueRed);
  const Color over = At(target, 40, 32);  // green, and the blue of the third slot over it
  EXPECT_NEAR(over.g, 0.5f, 0.01f);
  EXPECT_NEAR(over.b, 0.5f, 0.01f);
  EXPECT_EQ(At(target, 8, 32), kOpaqueBlack);
  // Without submeshes every material draws every triangle.
  rt().Find("halves")->GetComponent<testing::TestMeshSource>()->geometry->submesh_ends.clear();
  cam->Render();
  // The left half now gets all three: green replaces red at the same depth, then half blue over it
  // leaves 0.5 of each.
  const Color all = At(target, 24, 32);
  EXPECT_NEAR(all.g, 0.5f, 0.01f);
  EXPECT_NEAR(all.b, 0.5f, 0.01f);
}

TEST_F(CameraRender, MeshesSampleTheMainTextureWithItsOffsetTintedByVertexColours) {
  RenderTexture* target = Target(8);
  Camera* cam = AddCamera("cam", target);
  cam->orthographic_size = 0.5f;  // the unit quad fills the view
  Texture2D* stripes = Texture2D::Create(rt(), 2, 1);
  stripes->SetPixel(0, 0, kOpaqueRed);
  stripes->SetPixel(1, 0, kOpaqueGreen);
  stripes->wrap_mode = TextureWrapMode::Repeat;
  MeshGeometry quad = Quad();
  // One colour for each of the four vertices. Half grey halves what the texture gives, so a full
  // green texel reads as 0.5.
  quad.colors.assign(4, Color(0.5f, 0.5f, 0.5f, 1));
  MeshRenderer* r = AddMesh("quad", quad, Color(1, 1, 1, 1));
  r->SharedMaterial()->SetMainTexture(stripes);
  auto expect_near = [](Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 0.01f);
    EXPECT_NEAR(got.g, want.g, 0.01f);
    EXPECT_NEAR(got.b, want.b, 0.01f);
  };
  cam->Render();
  expect_near(At(target, 7, 4), Color(0, 0.5f, 0));
  expect_near(At(target, 0, 4), Color(0.5f, 0, 0));
  r->SharedMaterial()->SetMainTextureOffset({0.5f, 0});
  cam->Render();
  // Pixel 4 has its centre at u = 4.5 / 8 = 0.5625, in the green texel. The offset makes that
  // 1.0625, which repeats to 0.0625, in the red one; without Repeat it would stay at the green
  // edge.
  expect_near(At(target, 4, 4), Color(0.5f, 0, 0));  // wrapped round to the red texel
}

// Hair being washed: its look goes from the base towards the rinsed picture by "_Lerp_01",
// and from there towards the dried one by "_Lerp_02"; values out of range are held to it.
TEST_F(CameraRender, WashedHairMixesItsLooksByTheRinseAndDryValues) {
  RenderTexture* target = Target(8);
  Camera* cam = AddCamera("cam", target);
  MeshRenderer* hair = AddMesh("hair", Quad(2, 2), Color(1, 1, 1, 1), Vec3(0.0f), kHairBlendShader);
  Material* m = hair->SharedMaterial();
  // One flat colour per picture, so the sampled place and the filtering cannot affect the mix.
  const auto solid = [this](const Color& c) {
    Texture2D* t = Texture2D::Create(rt(), 2, 2);
    t->MutableImage().Fill(c);
    return t;
  };
  m->SetMainTexture(solid(Color(0.8f, 0.4f, 0.0f, 1)));
  m->SetTexture("_RinsedTex", solid(Color(0.0f, 0.0f, 0.4f, 1)));
  m->SetTexture("_DriedTex", solid(Color(0.0f, 1.0f, 0.0f, 1)));
  struct Case {
    float rinsed, dried;
    Color seen;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // For example, a rinse of 0.25 gives 0.75 * (0.8, 0.4, 0) + 0.25 * (0, 0, 0.4) = (0.6, 0.3,
  // 0.1). The dry mix comes second, so a full dry value hides the rinse whatever it is. The last
  // three cases hold -3 to 0 and 4 to 1, and take NaN as 0.
  for (const Case& c : {Case{0, 0, Color(0.8f, 0.4f, 0.0f)}, Case{0.25f, 0, Color(0.6f, 0.3f, 0.1f)},
                        Case{1, 0, Color(0, 0, 0.4f)}, Case{1, 0.5f, Color(0, 0.5f, 0.2f)},
                        Case{0.5f, 1, Color(0, 1, 0)}, Case{-3, 0, Color(0.8f, 0.4f, 0.0f)},
                        Case{4, 0, Color(0, 0, 0.4f)}, Case{nan, 0, Color(0.8f, 0.4f, 0.0f)}}) {
    m->SetFloat("_Lerp_01", c.rinsed);
    m->SetFloat("_Lerp_02", c.dried);
    cam->Render();
    const Color got = At(target, 4, 4);
    EXPECT_NEAR(got.r, c.seen.r, 0.01f) << c.rinsed << " " << c.dried;
    EXPECT_NEAR(got.g, c.seen.g, 0.01f) << c.rinsed << " " << c.dried;
    EXPECT_NEAR(got.b, c.seen.b, 0.01f) << c.rinsed << " " << c.dried;
  }
  m->SetFloat("_Lerp_01", 1);
  m->SetFloat("_Lerp_02", 1);
  m->SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1));  // the tint applies to the mixed look
  cam->Render();
  EXPECT_NEAR(At(target, 4, 4).r, 0.0f, 0.01f);
  EXPECT_NEAR(At(target, 4, 4).g, 0.5f, 0.01f);
}

// A mesh showing a paint canvas (its base, the target revealed where painted) fades out with
// its colour's alpha, over what is behind it.
TEST_F(CameraRender, APaintedCanvasSurfaceFadesWithItsColoursAlpha) {
  RenderTexture* target = Target(8);
  Camera* cam = AddCamera("cam", target);
  AddMesh("wall", Quad(2, 2), kOpaqueGreen, {0, 0, 1});
  MeshRenderer* mask = AddMesh("mask", Quad(2, 2), Color(1, 1, 1, 1), Vec3(0.0f), kCanvasCleanEffectSaveShader);
  Material* m = mask->SharedMaterial();
  Texture2D* base = Texture2D::Create(rt(), 2, 2);
  // With alpha 0 the base adds nothing, so any red in the picture must come from the target
  // texture through the paint.
  base->MutableImage().Fill(Color(1, 1, 1, 0));  // nothing on the face until painted
  Texture2D* look = Texture2D::Create(rt(), 2, 2);
  look->MutableImage().Fill(kOpaqueRed);
  Texture2D* painted = Texture2D::Create(rt(), 2, 2);
  painted->MutableImage().Fill(Color(1, 1, 1, 1));
  m->SetMainTexture(base);
  m->SetTexture("_TargetTex", look);
  m->SetTexture("_DrawTex", painted);
  m->SetFloat("_BeginDraw", 1);
  struct Case {
    float alpha;
    Color seen;
  };
  // At alpha 0.25 a quarter of red over the green wall gives (0.25, 0.75, 0); at 0 the wall is
  // left as it was.
  for (const Case& c : {Case{1, kOpaqueRed}, Case{0.25f, Color(0.25f, 0.75f, 0)}, Case{0, kOpaqueGreen}}) {
    m->SetColor("_Color", Color(1, 1, 1, c.alpha));
    cam->Render();
    const Color got = At(target, 4, 4);
    EXPECT_NEAR(got.r, c.seen.r, 0.01f) << c.alpha;
    EXPECT_NEAR(got.g, c.seen.g, 0.01f) << c.alpha;
  }
  // Without the paint the base shows, and the faded base the same way.
  m->SetFloat("_BeginDraw", 0);
  // The clear base would show only the wall here, so the opaque red picture takes its place and
  // the fade can be measured.
  m->SetMainTexture(look);
  m->SetColor("_Color", Color(1, 1, 1, 0.5f));
  cam->Render();
  EXPECT_NEAR(At(target, 4, 4).r, 0.5f, 0.01f);
  EXPECT_NEAR(At(target, 4, 4).g, 0.5f, 0.01f);
}

TEST_F(CameraRender, SpritesShowTheirPictureAtTheirPixelSizeFromBothSides) {
  RenderTexture* target = Target();
  Camera* cam = AddCamera("cam", target);
  Texture2D* picture = Texture2D::Create(rt(), 100, 50);
  picture->MutableImage().Fill(kOpaqueRed);
  for (int x = 50; x < 100; ++x)
    for (int y = 0; y < 50; ++y) picture->SetPixel(x, y, kOpaqueGreen);
  auto* sprite = rt().CreateObject("sprite")->AddComponent<SpriteRenderer>();
  EXPECT_EQ(sprite->SharedMaterial(), DefaultSpriteMaterial(rt()));
  sprite->sprite = picture;
  // 100 by 50 pixels make 1 by 0.5 units, that is 100 picture pixels a unit. In the target this
  // covers columns 16 to 47 and rows 24 to 39.
  EXPECT_EQ(sprite->Size(), Vec2(1.0f, 0.5f));
  cam->Render();
  EXPECT_EQ(At(target, 20, 32), kOpaqueRed);
  EXPECT_EQ(At(target, 44, 32), kOpaqueGreen);
  EXPECT_EQ(At(target, 32, 44), kOpaqueBlack);  // half as high as wide
  sprite->flip_x = true;
  sprite->color = Color(1, 1, 1, 0.5f);
  // The flip and the half turn each mirror the picture, so together they cancel and red is on the
  // left again. That it shows at all from behind means sprites are not culled by facing.
  sprite->GetTransform().SetEulerAngles({0, 180, 0});  // seen from behind: mirrored back
  cam->Render();
  // The camera clears to black before each render, so half alpha leaves 0.5 of the sprite's colour
  // and nothing of the earlier opaque picture.
  EXPECT_NEAR(At(target, 20, 32).r, 0.5f, 0.01f);
  EXPECT_NEAR(At(target, 44, 32).g, 0.5f, 0.01f);
}

}  // namespace
}  // namespace eng
