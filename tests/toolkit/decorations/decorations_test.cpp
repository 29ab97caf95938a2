// Scene decorations: the water grid and its refraction cameras, a still cloud and a moving
// one, the billboard, render queues over a tree, and the sprite sheet's frames and loop.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/rotation.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/decorations/scene_decorations.h"
#include "toolkit/decorations/vn_sprite_sheet.h"
#include "toolkit/decorations/water.h"

namespace {

using eng::Vec3;

// Registers the render types and names layer 4 "Water" before a decoration is made; the water test
// relies on that number for the object's layer and the camera's mask.
class DecorationTest : public toolkit_test::ToolkitTest {
 protected:
  DecorationTest() {
    eng::RegisterRenderTypes(rt().Types());
    rt().Layers().SetName(4, "Water");
  }
  // Assembled while inactive, so the renderer and its material are there before the water becomes
  // active.
  eng::Object* WaterObject(const char* name) {
    eng::Object* o = rt().CreateObject(name);
    o->SetActive(false);
    o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(eng::Material::Create(rt(), eng::kWaterShader));
    o->AddComponent<VENKO::Water>();
    o->SetActive(true);
    return o;
  }
};

TEST_F(DecorationTest, AWaterGridIsCentredAndEachWaterHasItsOwnRefractionCamera) {
  eng::Object* pond = WaterObject("pond");
  Frames(1);
  const eng::Mesh* m = pond->GetComponent<eng::MeshFilter>()->SharedMesh();
  EXPECT_EQ(m->GetName(), "_flat");
  // A grid of 10 x 10 tiles has 11 x 11 = 121 corners and 2 x 100 = 200 triangles. The corners run
  // from -5 to 5, so a tile is one unit wide and the object's origin is in the middle.
  EXPECT_EQ(m->VertexCount(), 121);
  EXPECT_EQ(m->TriangleCount(), 200);
  EXPECT_EQ(m->Vertices().front(), Vec3(-5, 0, -5));
  EXPECT_EQ(m->Vertices().back(), Vec3(5, 0, 5));
  EXPECT_EQ(pond->Layer(), 4);
  EXPECT_TRUE(main_camera->depth_texture);
  auto* water = pond->GetComponent<VENKO::Water>();
  EXPECT_EQ(water->WaterMaterial()->GetVector("_GAmplitude"), eng::Vec4(2, 0, 0, 0));
  EXPECT_NEAR(water->WaterMaterial()->GetVector("_GDirectionAB").y, 0.1f, 1e-6f);
  ASSERT_NE(water->RefractionCamera(), nullptr);
  // The camera's name begins with the water's own name, so pond and lake get different ones.
  EXPECT_EQ(water->RefractionCamera()->GetObject().GetName(), "pond______venko_refraction_camera");
  // The water's layer is left out of the refraction camera's mask, so the water does not appear in
  // the picture it refracts.
  EXPECT_EQ(water->RefractionCamera()->culling_mask & (1 << 4), 0);
  // The material reads the same texture the camera draws into; a different one would leave the
  // refraction without its picture.
  EXPECT_EQ(water->WaterMaterial()->GetTexture("_RefractionTex"), water->RefractionCamera()->TargetTexture());
  EXPECT_EQ(water->RefractionCamera()->TargetTexture()->Width(), 1024);

  eng::Object* lake = WaterObject("lake");
  Frames(1);
  EXPECT_NE(lake->GetComponent<VENKO::Water>()->RefractionCamera(), water->RefractionCamera());
  // The refraction camera takes up the main camera's position by the next frame.
  main_camera->GetTransform().SetPosition({1, 2, 3});
  Frames(1);
  EXPECT_EQ(water->RefractionCamera()->GetTransform().Position(), Vec3(1, 2, 3));
}

TEST_F(DecorationTest, AWaterGridWithoutTilesIsReported) {
  eng::Object* o = rt().CreateObject("puddle");
  o->SetActive(false);
  // Set while the object is inactive, so the bad width is in place before the grid is built. The
  // other side keeps its default of 10, as the message shows.
  o->AddComponent<VENKO::Water>()->TileWidth = 0;
  o->SetActive(true);
  Frames(1);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Water: a grid needs at least one tile each way (got 0 x 10)"));
}

// A speed of 0 leaves the cloud where it was placed. The other cloud keeps its default speed and
// moves 0.25 x 2 = 0.5 in two seconds; the tolerance of 0.02 is worth 0.08 s of drift.
TEST_F(DecorationTest, CloudsDriftOnlyWithASpeed) {
  eng::Object* still = rt().CreateObject("still");
  still->GetTransform().SetPosition({1, 4, 20});
  still->AddComponent<CloudMove>()->speed = 0;
  eng::Object* cloud = rt().CreateObject("cloud");
  cloud->GetTransform().SetPosition({0, 4, 20});
  auto* move = cloud->AddComponent<CloudMove>();
  Advance(2);
  EXPECT_EQ(still->GetTransform().Position(), Vec3(1, 4, 20));
  EXPECT_NEAR(cloud->GetTransform().Position().x, 0.5f, 0.02f);  // 0.25 a second to the right
  EXPECT_GT(move->rightPos.x, 10.0f);
  // The duration is the time for the whole way from leftPos to rightPos at that speed, not for the
  // part left from where the cloud was placed.
  EXPECT_NEAR(move->duration, (move->rightPos.x - move->leftPos.x) / 0.25f, 1e-3f);
}

// The sign takes the camera's direction and does not turn towards its position. A yaw of 90
// degrees turns forward from +z to +x, so the sign must face +x as well.
TEST_F(DecorationTest, ABillboardFacesTheWayTheCameraFaces) {
  main_camera->GetTransform().SetRotation(eng::QuatFromEuler({0, 90, 0}));
  eng::Object* sign = rt().CreateObject("sign");
  sign->AddComponent<BillBoard>();
  Frames(1);
  const Vec3 f = sign->GetTransform().Forward();
  EXPECT_NEAR(f.x, 1, 1e-5f);
  EXPECT_NEAR(f.z, 0, 1e-5f);
}

// The root has two materials and its child one, which shows both how far down the tree the queue
// reaches and which materials of a renderer it touches.
TEST_F(DecorationTest, RenderQueuesAreSetOverTheTreeOnce) {
  eng::Material* a = eng::Material::Create(rt(), eng::kUnlitShader);
  eng::Material* b = eng::Material::Create(rt(), eng::kUnlitShader);
  eng::Object* root = rt().CreateObject("root");
  root->AddComponent<eng::MeshRenderer>()->SetSharedMaterials({a, b});
  eng::Object* child = rt().CreateObject("child", root);
  eng::Material* c = eng::Material::Create(rt(), eng::kUnlitShader);
  child->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(c);
  auto* adjust = root->AddComponent<RenderQueueAdjust>();
  adjust->RenderQueue = 3100;
  Frames(1);
  EXPECT_EQ(a->RenderQueue(), 3100);
  EXPECT_NE(b->RenderQueue(), 3100);  // only the first material without IsMultiMat
  EXPECT_EQ(c->RenderQueue(), 3100);
  // The component switches itself off after its work, so a queue changed later is not set again by
  // it.
  EXPECT_FALSE(adjust->Enabled());
}

TEST_F(DecorationTest, ASpriteSheetPlaysItsFramesTopRowFirstAndLoops) {
  eng::Texture2D* sheet = eng::Texture2D::Create(rt(), 16, 16, eng::PixelFormat::RGBA8, false, "sheet");
  // Red encodes the column and green the row, so a pixel of a frame tells which part of the sheet
  // it was taken from.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) sheet->SetPixel(x, y, eng::Color(x / 16.0f, y / 16.0f, 0, 1));
  eng::Object* o = rt().CreateObject("fire");
  o->SetActive(false);
  o->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::Mesh::CreatePrimitive(rt(), eng::PrimitiveType::Quad));
  eng::Material* m = eng::Material::Create(rt(), eng::kSpriteSheetShader);
  m->SetMainTexture(sheet);
  o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(m);
  auto* s = o->AddComponent<VnSpriteSheet>();
  s->WaveRange = 0;
  o->SetActive(true);
  Frames(1);
  // The 64 frames are 8 x 8 blocks, each 2 x 2 pixels of the 16 x 16 sheet.
  ASSERT_EQ(s->FrameCount(), 64);
  // Frame 0 is the top-left 2 x 2 block of the picture (rows bottom-up: y 14..15).
  auto* first = dynamic_cast<eng::Texture2D*>(m->MainTexture());
  ASSERT_NE(first, nullptr);
  // The frame's lowest row is sheet row 14, so green is 14 / 16 = 0.875. The tolerance covers
  // rounding to 8 bits, where 223 / 255 is about 0.8745.
  EXPECT_NEAR(first->GetPixel(0, 0).g, 14 / 16.0f, 1e-2f);
  // At 24 frames a second the 64 frames last about 2.67 s. The check allows frame 1 too, since
  // time steps need not end exactly on the loop.
  Advance(64.0f / 24.0f);
  EXPECT_LE(s->CurrentFrame(), 1);  // one loop later it is back at the start
}

TEST_F(DecorationTest, ASpriteSheetWithoutItsPartsIsReported) {
  // The object has neither a renderer nor a material; the component logs an error and the frame
  // still completes.
  rt().CreateObject("bare")->AddComponent<VnSpriteSheet>();
  Frames(1);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Need a MeshRender and material!!!!"));
}

}  // namespace
