/*
 * Checks how bones, bind poses and weights become vertices, both in a baked mesh and in a camera's
 * picture. The fixture keeps both bones at the origin and the renderer's object at x = 10, so a
 * result in the wrong space is off by ten. The tests move or destroy bones, or alter the skin
 * data, and then bake or render again.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <gtest/gtest.h>

#include "render_fixtures.h"

namespace eng {
namespace {

using testing::kOpaqueBlack;
using testing::kOpaqueRed;

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The unit quad; its left edge follows the first bone, its right edge the second.
class Skinning : public testing::RenderScene {
 protected:
  void SetUp() override {
    left_ = rt().CreateObject("left");
    right_ = rt().CreateObject("right");
    Object* body = rt().CreateObject("body");
    body->GetTransform().SetPosition({10, 0, 0});
    skin_ = body->AddComponent<SkinnedMeshRenderer>();
    skin_->SetSharedMesh(std::make_shared<MeshGeometry>(testing::Quad()));
    skin_->bones = {left_, right_};
    skin_->root_bone = left_;
    skin_->bind_poses = {Mat4(1.0f), Mat4(1.0f)};  // bones at the origin when bound
    BoneWeight on_left, on_right;
    on_left.weight = {1, 0, 0, 0};
    on_right.bone = {1, 0, 0, 0};
    on_right.weight = {2, 0, 0, 0};  // weights are normalised
    // One entry per vertex, in the quad's vertex order: the left edge first, then the right.
    skin_->bone_weights = {on_left, on_left, on_right, on_right};
  }
  Object* left_ = nullptr;
  Object* right_ = nullptr;
  SkinnedMeshRenderer* skin_ = nullptr;
};

TEST_F(Skinning, ABakeHoldsTheCurrentPoseInTheRenderersSpace) {
  right_->GetTransform().SetPosition({1, 0, 0});
  MeshGeometry baked;
  ASSERT_TRUE(skin_->BakeMesh(baked));
  ASSERT_EQ(baked.vertices.size(), 4u);
  // Vertex 0 stays at x = -0.5 in the world, which is -10.5 seen from the object at 10; vertex 2
  // is 0.5 + 1 - 10 = -8.5.
  ExpectNear(baked.vertices[0], {-10.5f, -0.5f, 0});
  ExpectNear(baked.vertices[2], {-8.5f, 0.5f, 0});
  EXPECT_EQ(baked.triangles, testing::Quad().triangles);
  EXPECT_EQ(baked.uv, testing::Quad().uv);
  // Each bake is of the pose at the time.
  right_->GetTransform().SetPosition({0, 2, 0});
  ASSERT_TRUE(skin_->BakeMesh(baked));
  ExpectNear(baked.vertices[3], {-9.5f, 1.5f, 0});
  // Shared weights follow both bones in proportion.
  BoneWeight shared;
  shared.bone = {0, 1, 0, 0};
  shared.weight = {0.5f, 0.5f, 0, 0};
  skin_->bone_weights[2] = shared;
  ASSERT_TRUE(skin_->BakeMesh(baked));
  // The right bone is at y = 2 and the left at 0, so half of each lifts the vertex from 0.5 to
  // 1.5.
  ExpectNear(baked.vertices[2], {-9.5f, 1.5f, 0});
}

TEST_F(Skinning, LostBonesAndBadSkinDataFallBackToTheRigidMesh) {
  right_->GetTransform().SetPosition({1, 0, 0});
  rt().DestroyImmediate(right_);
  MeshGeometry baked;
  ASSERT_TRUE(skin_->BakeMesh(baked));
  ExpectNear(baked.vertices[2], {0.5f, 0.5f, 0});  // the right edge has no bone left
  skin_->bone_weights.pop_back();
  ASSERT_TRUE(skin_->BakeMesh(baked));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "3 bone weights for 4 vertices"));
  // One weight too few makes the whole mesh rigid: vertex 0 is back at -0.5, not -10.5, though its
  // bone is alive.
  ExpectNear(baked.vertices[0], {-0.5f, -0.5f, 0});
  skin_->SetSharedMesh(nullptr);
  EXPECT_FALSE(skin_->BakeMesh(baked));
}

TEST_F(Skinning, TheCameraDrawsTheSkinnedPose) {
  RenderTexture* target = Target();
  Camera* cam = AddCamera("cam", target);
  cam->GetTransform().SetPosition({10, 0, -10});
  skin_->SetSharedMaterial(Material::Create(rt(), kUnlitShader));
  skin_->SharedMaterial()->SetMainColor(kOpaqueRed);
  left_->GetTransform().SetPosition({10, 0, 0});
  right_->GetTransform().SetPosition({10.5f, 0, 0});  // the right edge out to x = 11
  cam->Render();
  // The view spans x = 9 to 11 over 64 pixels, so pixel 56 is about x = 10.75: inside the
  // stretched quad, but beyond 10.5, where a rigid one would end.
  EXPECT_EQ(target->GetImage().GetPixel(56, 32), kOpaqueRed);
  EXPECT_EQ(target->GetImage().GetPixel(12, 32), kOpaqueBlack);
}

}  // namespace
}  // namespace eng
