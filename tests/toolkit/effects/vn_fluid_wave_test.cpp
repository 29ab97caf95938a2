// The fluid surface: its mesh topology, the outline cast against a container, the wave depth
// formula, the wave limit and ageing, the level rebuild, touches, and the mesh on a picture.

#include "toolkit/effects/vn_fluid_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/rotation.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/capture.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_types.h"
#include "engine/ui/ui_camera.h"
#include "engine/wiring/engine_modules.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using eng::Vec2;
using eng::Vec3;

TEST(WaveInfo, DepthFollowsTheTravellingDampedSine) {
  VnWaveInfo w;  // the defaults: speed 5, range 1, frequency 3, duration 1, damping 0.1, 0.5
  struct Case { float time, distance, depth; } cases[] = {
      {0.5f, 0, std::sin(1.5f)},
      {2, 0, 0.5f * std::sin(6.0f)},                  // fading by 0.5 a second after the first
      {2, 1, 0.5f * std::sin(5.4f)},                  // the front passed 0.2 s later; 0.1 lost on the way
      {0.1f, 1, 0},                                   // the front has not arrived
      {5, 0, 0},                                      // faded out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.time << " " << c.distance);
    w.Time = c.time;
    EXPECT_NEAR(w.DepthAt(Vec2(c.distance, 0)), c.depth, 1e-5f);
  }
  w.Duration = 0;  // fades from its start
  w.Time = 0.5f;
  EXPECT_NEAR(w.DepthAt(Vec2(0, 0)), 0.75f * std::sin(1.5f), 1e-5f);
  w.Duration = -1;
  w.Time = 30;
  EXPECT_NEAR(w.DepthAt(Vec2(0, 0)), std::sin(90.0f), 1e-4f);  // never fades
  w.MoveSpeed = 0;
  EXPECT_EQ(w.DepthAt(Vec2(1, 0)), 0.0f);  // a wave that does not travel is finite
}

class FluidTest : public toolkit_test::ToolkitTest {
 protected:
  FluidTest() {
    eng::RegisterPhysicsTypes(rt().Types());
    eng::RegisterRenderTypes(rt().Types());
    eng::ConnectEngineModules(rt());
    // A square cup of inner half width 0.5 whose walls reach up to y 1.
    for (Vec3 at : {Vec3(0.6f, 0.5f, 0), Vec3(-0.6f, 0.5f, 0), Vec3(0, 0.5f, 0.6f), Vec3(0, 0.5f, -0.6f)}) {
      eng::Object* wall = rt().CreateObject("wall");
      wall->GetTransform().SetPosition(at);
      const bool along_z = at.x != 0;
      wall->AddComponent<eng::BoxCollider>()->SetSize(along_z ? Vec3(0.2f, 1, 1.4f) : Vec3(1.4f, 1, 0.2f));
    }
  }
  VnFluidWave* Liquid(float level = 0.5f, int precision = 12, int rings = 15) {
    eng::Object* o = rt().CreateObject("tea");
    o->SetActive(false);
    auto* f = o->AddComponent<VnFluidWave>();
    f->Precision = precision;
    f->PrecisionCircle = rings;
    f->MaxRadius = 3;
    f->SetBaseHeight(level);
    o->SetActive(true);
    Frames(1);
    return f;
  }
  float TopY(VnFluidWave* f, int v) const { return f->GetMesh()->Vertices()[static_cast<std::size_t>(v)].y; }
};

TEST_F(FluidTest, TheMeshHas194VerticesAnd384TrianglesInItsLayout) {
  VnFluidWave* f = Liquid();
  eng::Mesh* m = f->GetMesh();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(f->WaveVerticeEndIndex(), 180);
  EXPECT_EQ(m->VertexCount(), 194);
  EXPECT_EQ(m->TriangleCount(), 384);
  const std::vector<int>& t = m->Triangles();
  EXPECT_EQ((std::vector<int>(t.begin(), t.begin() + 3)), (std::vector<int>{0, 2, 1}));  // the top fan
  // The first ring pair: (ring1[0], ring2[1], ring2[0]) and (ring1[0], ring1[1], ring2[1]).
  EXPECT_EQ((std::vector<int>(t.begin() + 36, t.begin() + 42)), (std::vector<int>{1, 14, 13, 1, 2, 14}));
  // The bottom fan starts after 12 + 2 x 14 x 12 triangles, round the last vertex.
  const std::size_t bottom = 3 * (12 + 2 * 14 * 12);
  EXPECT_EQ((std::vector<int>(t.begin() + bottom, t.begin() + bottom + 3)), (std::vector<int>{193, 181, 182}));
  // The outline meets the cup's walls: point 0 along +x at the inner face.
  EXPECT_NEAR(m->Vertices()[169].x, 0.5f, 1e-4f);  // ring 15, point 0
  EXPECT_NEAR(m->Vertices()[181].x, 0.5f, 1e-4f);  // bottom point 0
  EXPECT_NEAR(m->Vertices()[181].y, 0.0f, 1e-6f);
  // Still water lies flat at the level, its normals straight up.
  for (int v = 0; v <= 180; ++v) EXPECT_NEAR(TopY(f, v), 0.5f, 1e-6f);
  EXPECT_NEAR(m->Normals()[7].y, 1.0f, 1e-5f);
  // Only the top's triangles shape its normals: the outline's too point straight up.
  EXPECT_NEAR(m->Normals()[169].y, 1.0f, 1e-5f);
}

TEST_F(FluidTest, AWaveAtTheCentreLiftsItThenFadesAndIsRemoved) {
  VnFluidWave* f = Liquid(2.0f);  // above the walls: no clamping at 0 near the level
  f->AddWaveInLocalPosition(Vec2(0, 0));
  Frames(30);  // heights use the time before each frame's ageing
  EXPECT_NEAR(TopY(f, 0), 2.0f + std::sin(3 * 29 * eng::testing::kFrame), 1e-3f);
  Advance(6.4f);
  EXPECT_EQ(f->Waves().size(), 1u);
  Advance(0.2f);  // 6 s after its first second
  EXPECT_EQ(f->Waves().size(), 0u);
}

TEST_F(FluidTest, TheSurfaceIsFlatAgainTheFrameAfterItsLastWaveAndFollowsItsLevelWhileCalm) {
  VnFluidWave* f = Liquid(2.0f);
  // It keeps its full height to the end: gone after 0.5 s and 0.1 s more, still 0.5 high.
  f->AddWaveInLocalPosition(Vec2(0, 0), 1.0f, 0.5f, 3.0f, 0.1f, 0.5f, 0.0f, 0.1f);
  ASSERT_TRUE(RunUntil([&] { return f->Waves().empty(); }, 120));
  EXPECT_GT(std::abs(TopY(f, 0) - 2.0f), 0.1f) << "the last frame drew it";
  Frames(1);
  EXPECT_NEAR(TopY(f, 0), 2.0f, 1e-6f);
  Advance(1.0f);
  EXPECT_NEAR(TopY(f, 0), 2.0f, 1e-6f);
  f->SetBaseHeight(1.5f);
  Frames(1);
  EXPECT_NEAR(TopY(f, 0), 1.5f, 1e-6f);
}

TEST_F(FluidTest, EveryTopVertexIsTheLevelPlusEachWaveWhereItNowLiesAsWavesComeAndGoAndTheOutlineMoves) {
  VnFluidWave* f = Liquid(0.5f);
  f->MaxWaveCount = 3;
  // A short wave that is gone after 0.3 s; a slow one from one side, which reaches the far
  // vertices many frames later; an endless one that gives its slot up at frame 10 to a new
  // one. At frame 20 the level rises above the walls, which moves the outline from 0.5 to 3.
  f->AddWaveInLocalPosition(Vec2(0, 0), 5, 0.1f, 3, 0.1f, 0.2f, 0.1f, 0.1f);
  f->AddWaveInLocalPosition(Vec2(0.3f, -0.1f), 1.5f, 0.2f, 4, 0.05f, 1.0f, 0.1f, 5);
  f->AddWaveInLocalPosition(Vec2(0, 0.05f), 20, 0.1f, 7, 0.1f, -1);
  int ahead_seen = 0, reached_seen = 0;
  for (int frame = 0; frame < 40; ++frame) {
    SCOPED_TRACE(frame);
    if (frame == 10) f->AddWaveInLocalPosition(Vec2(-0.2f, 0.2f), 3, 0.15f, 5, 0.1f, 2, 0.1f, 1);
    if (frame == 20) f->SetBaseHeight(2.0f);
    const std::vector<VnWaveInfo> waves = f->Waves();  // as the frame's heights see them, before ageing
    const float level = f->BaseHeight();
    Frames(1);
    const std::vector<Vec3>& v = f->GetMesh()->Vertices();
    for (int i = 0; i <= f->WaveVerticeEndIndex(); ++i) {
      const Vec2 at(v[static_cast<std::size_t>(i)].x, v[static_cast<std::size_t>(i)].z);
      float y = level;
      for (const VnWaveInfo& w : waves) y += w.DepthAt(at);
      ASSERT_FLOAT_EQ(v[static_cast<std::size_t>(i)].y, std::max(0.0f, y)) << "vertex " << i;
      for (const VnWaveInfo& w : waves)
        if (w.MoveSpeed == 1.5f) (eng::Distance(at, w.Position) > w.Time * w.MoveSpeed ? ahead_seen : reached_seen) += 1;
    }
  }
  EXPECT_EQ(f->Waves().size(), 2u);  // the short one went, the endless one gave way
  EXPECT_GT(ahead_seen, 500);  // the slow front was on its way for many frames, on both outlines
  EXPECT_GT(reached_seen, 500);
  EXPECT_NEAR(std::hypot(f->GetMesh()->Vertices()[169].x, f->GetMesh()->Vertices()[169].z), 3.0f, 1e-4f);
}

TEST_F(FluidTest, TheMeshHoldsTheLastUpdateWhenDrawnAskedForOrDisabledHoweverManyWentUnseen) {
  enum class Look { Ask, Draw, Disable };
  for (Look look : {Look::Ask, Look::Draw, Look::Disable}) {
    SCOPED_TRACE(static_cast<int>(look));
    // Two liquids alike, on a layer that neither's outline sees: the first is looked at after
    // every frame, the second only at the end, after its level was set (and, when asked for,
    // a wave added, which must not be on the last update's surface).
    VnFluidWave* fluids[2];
    for (VnFluidWave*& f : fluids) {
      eng::Object* o = rt().CreateObject("tea");
      o->SetLayer(4);
      o->SetActive(false);
      f = o->AddComponent<VnFluidWave>();
      f->MaxRadius = 3;
      f->EdgeLayerMask = 1;
      f->SetBaseHeight(0.5f);
      o->SetActive(true);
    }
    Frames(1);
    for (VnFluidWave* f : fluids) {
      f->AddWaveInLocalPosition(Vec2(0, 0), 5, 0.1f, 3, 0.1f, 0.2f, 0.1f, 0.1f);  // gone at frame 18
      f->AddWaveInLocalPosition(Vec2(0.3f, -0.1f), 1.5f, 0.2f, 4, 0.05f, 1.0f, 0.1f, 5);
    }
    for (int frame = 0; frame < 25; ++frame) {
      if (frame == 12)
        for (VnFluidWave* f : fluids) f->AddWaveInLocalPosition(Vec2(-0.2f, 0.2f), 3, 0.15f, 5, 0.1f, 2, 0.1f, 1);
      Frames(1);
      fluids[0]->GetMesh();
    }
    for (VnFluidWave* f : fluids) {
      f->SetBaseHeight(0.8f);
      if (look == Look::Ask) f->AddWaveInLocalPosition(Vec2(0.1f, 0.1f));
    }
    const eng::Mesh* every = fluids[0]->GetMesh();
    if (look == Look::Draw) eng::CaptureScreen(rt());
    if (look == Look::Disable) fluids[1]->SetEnabled(false);
    const eng::Mesh* seen = look == Look::Ask ? fluids[1]->GetMesh()
                                              : fluids[1]->GetObject().GetComponent<eng::MeshFilter>()->SharedMesh();
    EXPECT_EQ(seen->Vertices(), every->Vertices());
    EXPECT_EQ(seen->Normals(), every->Normals());
    EXPECT_NEAR(seen->Vertices()[0].y, 0.5f, 0.2f);  // the level of the last update, not the one set after
    EXPECT_GT(std::abs(seen->Vertices()[0].y - 0.5f), 1e-3f);  // and a wave on it
    for (VnFluidWave* f : fluids) rt().DestroyImmediate(&f->GetObject());
  }
}

TEST_F(FluidTest, AWaveThatDoesNotTravelMovesOnlyTheVertexAtItsSource) {
  VnFluidWave* f = Liquid(2.0f);
  f->AddWaveInLocalPosition(Vec2(0, 0), 0, 0.5f, 3, 0.1f, -1);  // on the top centre, vertex 0
  Frames(9);
  const float t = f->Waves()[0].Time;  // as the next frame's heights see it
  Frames(1);
  const std::vector<Vec3>& v = f->GetMesh()->Vertices();
  EXPECT_NEAR(v[0].y, 2.0f + 0.5f * std::sin(3 * t), 1e-5f);
  ASSERT_GT(std::abs(v[0].y - 2.0f), 0.1f);
  for (std::size_t i = 1; i < v.size(); ++i) EXPECT_EQ(v[i].y, i <= 180 ? 2.0f : 0.0f) << i;
}

TEST_F(FluidTest, WavesNeverLowerTheSurfaceBelowTheBottom) {
  VnFluidWave* f = Liquid(0.1f);
  f->AddWaveInLocalPosition(Vec2(0, 0));
  bool reached_zero = false;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    for (int v = 0; v <= 180; ++v) ASSERT_GE(TopY(f, v), 0.0f);
    reached_zero = reached_zero || TopY(f, 0) == 0.0f;
  }
  EXPECT_TRUE(reached_zero);
}

TEST_F(FluidTest, TheEleventhWaveIsIgnoredButEndlessWavesGiveWayToNewOnes) {
  VnFluidWave* f = Liquid();
  for (int i = 0; i < 11; ++i) f->AddWaveInLocalPosition(Vec2(0.01f * i, 0));
  EXPECT_EQ(f->Waves().size(), 10u);
  EXPECT_FLOAT_EQ(f->Waves().back().Position.x, 0.09f);

  VnFluidWave* g = Liquid();
  for (int i = 0; i < 10; ++i) g->AddWaveInLocalPosition(Vec2(0.01f * i, 0), 5, 1, 3);  // duration -1
  g->AddWaveInLocalPosition(Vec2(0.3f, 0.3f));
  ASSERT_EQ(g->Waves().size(), 10u);
  EXPECT_FLOAT_EQ(g->Waves().front().Position.x, 0.01f);  // the oldest endless one gave way
  EXPECT_EQ(g->Waves().back().Position, Vec2(0.3f, 0.3f));
}

TEST_F(FluidTest, ALevelChangeRebuildsTheTopButNotTheBottomOutline) {
  VnFluidWave* f = Liquid(0.5f);
  f->SetBaseHeight(2.0f);  // above the walls: the rays run to MaxRadius
  Frames(1);
  const std::vector<Vec3>& v = f->GetMesh()->Vertices();
  EXPECT_NEAR(v[169].x, 3.0f, 1e-4f);
  EXPECT_NEAR(v[169].y, 2.0f, 1e-5f);
  EXPECT_NEAR(v[181].x, 0.5f, 1e-4f);
  f->SetBaseHeight(0);
  Frames(1);
  EXPECT_NEAR(TopY(f, 0), 0.0f, 1e-6f);
}

TEST_F(FluidTest, AGridChangedAfterStartKeepsTheMeshItWasBuiltWith) {
  // The arrays were made for 12 x 15; a rebuild after the fields change must still fill them
  // in that layout (a larger grid would write past them, a smaller one leave stale rings).
  struct Case { int precision, rings; } cases[] = {{6, 15}, {24, 15}, {12, 30}, {12, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.precision << " x " << c.rings);
    VnFluidWave* f = Liquid(0.5f);
    f->Precision = c.precision;
    f->PrecisionCircle = c.rings;
    f->SetBaseHeight(2.0f);  // above the walls: every ray runs to MaxRadius
    Frames(2);
    const std::vector<Vec3>& v = f->GetMesh()->Vertices();
    ASSERT_EQ(v.size(), 194u);
    EXPECT_EQ(f->GetMesh()->TriangleCount(), 384);
    for (int i = 0; i < 12; ++i) {
      const Vec3 inner = v[static_cast<std::size_t>(i + 1)], outer = v[static_cast<std::size_t>(14 * 12 + i + 1)];
      EXPECT_NEAR(std::hypot(inner.x, inner.z), 0.2f, 1e-4f) << i;  // ring 1 of 15
      EXPECT_NEAR(std::hypot(outer.x, outer.z), 3.0f, 1e-4f) << i;
      EXPECT_NEAR(outer.y, 2.0f, 1e-5f) << i;
    }
    rt().DestroyImmediate(&f->GetObject());
  }
}

TEST_F(FluidTest, BadGridsAreReportedAndBuildNothing) {
  VnFluidWave* f = Liquid(0.5f, 0, 15);
  EXPECT_EQ(f->GetMesh(), nullptr);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "VnFluidWave: Precision must be at least 3"));
  f->AddWaveInLocalPosition(Vec2(0, 0));
  Frames(2);  // no crash, nothing to update
}

TEST_F(FluidTest, ATouchStartsAWaveAndTheSurfaceShowsOnThePicture) {
  eng::Object& cam = main_camera->GetObject();
  cam.GetTransform().SetPosition({0, 5, 0});
  cam.GetTransform().SetRotation(eng::QuatFromEuler({90, 0, 0}));
  cam.AddComponent<eng::UiCamera>()->event_type = eng::UiEventType::World;
  VnFluidWave* f = Liquid(0.5f);
  int touched = 0;
  f->OnTouch.Add([&](VnFluidWave*) { ++touched; });
  const eng::Image shot = eng::CaptureScreen(rt());
  const eng::Color c = shot.GetPixel(512, 384);
  EXPECT_TRUE(Same(c, eng::Color(0.19f, 0.72f, 0.9f, 1))) << c.r << " " << c.g << " " << c.b;
  in().Tap(Vec2(530, 384));
  Frames(2);
  EXPECT_EQ(touched, 1);
  ASSERT_EQ(f->Waves().size(), 1u);
  EXPECT_GT(f->Waves()[0].Position.x, 0.0f);
}

}  // namespace
