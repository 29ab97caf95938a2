// The nail hand: a canvas on every nail mesh, one shape shown per finger with its record, the
// bake texture of each new record, the colliders taking the current pose, and a hand with parts
// missing that keeps its other fingers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <string>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_types.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "scenes/makeover/fingernail_manager.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/paint/zd_canvas.h"

namespace {

// Builds a small hand of five fingers with five nail shapes each and checks how the nail manager
// prepares it, shows a shape and refreshes the colliders. The manager is used through static calls
// and keeps the hand as shared state, so each test calls Init on its own hand before ShowFinger or
// RefreshMeshCollider. ShowFinger answers with an optional record, which is empty when the finger
// or shape cannot be used. MakeHand can leave out one named part, which drives the test of
// incomplete hands. The two sizes here are those of the nail canvas texture, which a new bake must
// match.
constexpr int kNailW = 24;
constexpr int kNailH = 40;

class FingernailManagerTest : public toolkit_test::ToolkitTest {
 protected:
  // The types are registered before MakeHand adds renderers and colliders of those types.
  FingernailManagerTest() {
    eng::RegisterPhysicsTypes(rt().Types());
    eng::RegisterMeshTypes(rt().Types());
    eng::RegisterRenderTypes(rt().Types());
  }

  // "Hand/P003_Hand/A_i/shape_0j" with a skinned quad (sticker and canvas materials) and a mesh
  // collider; "Hand/Bones/finger_i" and "Hand/Bones/Dummy00<i+1>". `skip` leaves out one name.
  eng::Object* MakeHand(const std::string& skip = "") {
    eng::Object* hand = rt().CreateObject("Hand");
    eng::Object* model = rt().CreateObject("P003_Hand");
    model->SetParent(hand, false);
    eng::Object* bones = rt().CreateObject("Bones");
    bones->SetParent(hand, false);
    // One geometry is shared by the nails, so a separate mesh per collider has to come from the
    // refresh and not from this set-up.
    auto quad = std::make_shared<eng::MeshGeometry>(eng::Mesh::MakePrimitive(eng::PrimitiveType::Quad)->Data());
    for (int i = 0; i < 5; ++i) {
      const std::string group = "A_" + std::to_string(i);
      // Skipping a group also passes over the loop at the end of the body, so with "A_1" left out
      // neither "finger_1" nor "Dummy002" is made.
      if (group == skip) continue;
      eng::Object* finger = rt().CreateObject(group);
      finger->SetParent(model, false);
      finger->GetTransform().SetLocalPosition(eng::Vec3(1.5f * i, 0, 0));
      for (int j = 1; j <= 5; ++j) {
        const std::string name = "shape_0" + std::to_string(j);
        // A shape is skipped by group and name together, because "shape_03" alone occurs under
        // every finger.
        if (group + "/" + name == skip) continue;
        eng::Object* nail = rt().CreateObject(name);
        nail->SetParent(finger, false);
        auto* skin = nail->AddComponent<eng::SkinnedMeshRenderer>();
        skin->SetSharedMesh(quad);
        eng::Material* sticker = eng::Material::Create(rt(), eng::kCanvasCleanEffectSaveShader, "sticker");
        eng::Material* canvas = eng::Material::Create(rt(), eng::kCanvasCleanEffectSaveShader, "canvas");
        // This texture gives the nail its size; the sticker material is left without one.
        canvas->SetMainTexture(eng::Texture2D::Create(rt(), kNailW, kNailH));
        // The order matters: the record takes slot 0 as the sticker and slot 1 as the canvas.
        skin->SetMaterials({eng::Ref<eng::Material>(sticker), eng::Ref<eng::Material>(canvas)});
        nail->AddComponent<eng::MeshCollider>();
      }
      // The two names count from different starts: finger 2 has "finger_2" but "Dummy003".
      for (const std::string& place : {"finger_" + std::to_string(i), "Dummy00" + std::to_string(i + 1)}) {
        if (place == skip) continue;
        rt().CreateObject(place)->SetParent(bones, false);
      }
    }
    return hand;
  }
  // `finger` and `shape` count from 0 while shape names count from 1, so Nail(hand, 2, 4) is
  // "A_2/shape_05".
  eng::Object* Nail(eng::Object* hand, int finger, int shape) {
    return hand->FindPath("P003_Hand/A_" + std::to_string(finger) + "/shape_0" + std::to_string(shape + 1));
  }
};

TEST_F(FingernailManagerTest, InitPutsACanvasOnEveryNailAndShowFingerShowsOneShape) {
  eng::Object* hand = MakeHand();
  FingernailManager::Init(hand);
  EXPECT_EQ(FingernailManager::mFingerRoot.Get(), hand);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) EXPECT_NE(Nail(hand, i, j)->GetComponent<ZdCanvas>(), nullptr) << i << j;

  auto element = FingernailManager::ShowFinger(2, 4);
  ASSERT_TRUE(element.has_value());
  for (int j = 0; j < 5; ++j) EXPECT_EQ(Nail(hand, 2, j)->ActiveSelf(), j == 4) << j;
  EXPECT_EQ(element->ShapeObject.Get(), Nail(hand, 2, 4));
  EXPECT_EQ(element->RingBindObject->GetName(), "Dummy003");
  EXPECT_EQ(element->ParticleObject->GetName(), "finger_2");
  EXPECT_EQ(element->FingerType, E_FingernailType::eMiddle);
  EXPECT_EQ(element->FingerShape, E_FingernailShape::eShape5);
  // Material 0 is the sticker, material 1 the canvas.
  auto materials = Nail(hand, 2, 4)->GetComponent<eng::SkinnedMeshRenderer>()->Materials();
  EXPECT_EQ(element->FingerChartlet.Get(), materials[0].Get());
  EXPECT_EQ(element->CanvasMaterial(), materials[1].Get());
  EXPECT_EQ(element->FingerCanvas.Get(), Nail(hand, 2, 4)->GetComponent<ZdCanvas>());
  // Another finger is untouched.
  for (int j = 0; j < 5; ++j) EXPECT_TRUE(Nail(hand, 1, j)->ActiveSelf()) << j;
}

TEST_F(FingernailManagerTest, EveryElementGetsAFreshEmptyBakeOfTheNailTexturesSize) {
  eng::Object* hand = MakeHand();
  FingernailManager::Init(hand);
  auto first = FingernailManager::ShowFinger(0, 0);
  ASSERT_TRUE(first.has_value());
  // Marks the first record, so that a flag carried over into the second one would show.
  first->isSaved = true;
  // The same finger and shape again: even without a change of shape, the record and its texture
  // must be new.
  auto second = FingernailManager::ShowFinger(0, 0);
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(second->saveTexture.Get(), first->saveTexture.Get());
  EXPECT_EQ(second->saveTexture->Width(), kNailW);
  EXPECT_EQ(second->saveTexture->Height(), kNailH);
  EXPECT_FALSE(second->isSaved);
  EXPECT_FALSE(second->isDirty);
}

TEST_F(FingernailManagerTest, AShapeOrFingerOutOfRangeHidesTheFingersNailsAndGivesNone) {
  struct Case {
    int finger, shape;
  };
  // Just past the last shape, below the first and far beyond the range; the valid finger 3 loses
  // its nails in each case.
  for (const Case c : {Case{3, 5}, Case{3, -1}, Case{3, 99}}) {
    eng::Object* hand = MakeHand();
    FingernailManager::Init(hand);
    EXPECT_FALSE(FingernailManager::ShowFinger(c.finger, c.shape).has_value()) << c.shape;
    for (int j = 0; j < 5; ++j) EXPECT_FALSE(Nail(hand, 3, j)->ActiveSelf()) << c.shape << " " << j;
    rt().DestroyImmediate(hand);
  }
  eng::Object* hand = MakeHand();
  FingernailManager::Init(hand);
  // With no such finger there is nothing to hide, so the nails of the real fingers must stay as
  // they were.
  EXPECT_FALSE(FingernailManager::ShowFinger(5, 0).has_value());
  EXPECT_FALSE(FingernailManager::ShowFinger(-1, 0).has_value());
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Nail(hand, i, 0)->ActiveSelf()) << i;
}

TEST_F(FingernailManagerTest, ARefreshGivesEveryColliderANewMeshInTheCurrentPose) {
  eng::Object* hand = MakeHand();
  FingernailManager::Init(hand);
  for (int i = 0; i < 5; ++i) FingernailManager::ShowFinger(i, 0);  // four of five hidden
  // These references do not keep a mesh alive: Get() gives null once the mesh is destroyed, which
  // is how the release is seen below.
  std::vector<eng::Ref<eng::Mesh>> before;
  // `before` is empty in the first round, so the release check takes effect in the second.
  for (int round = 0; round < 2; ++round) {
    FingernailManager::RefreshMeshCollider();
    std::vector<eng::Ref<eng::Mesh>> meshes;
    for (int i = 0; i < 5; ++i) {
      for (int j = 0; j < 5; ++j) {
        // Hidden nails are included, since a nail may be shown later and needs its collider then.
        eng::Mesh* mesh = Nail(hand, i, j)->GetComponent<eng::MeshCollider>()->SharedMesh();
        ASSERT_NE(mesh, nullptr) << i << j;
        EXPECT_EQ(mesh->VertexCount(), 4);
        meshes.emplace_back(mesh);
      }
    }
    // Every collider has a new mesh; the earlier ones are released, not piled up.
    for (const auto& old : before) EXPECT_EQ(old.Get(), nullptr);
    before = meshes;
  }
}

TEST_F(FingernailManagerTest, MissingPartsAreLoggedByNameAndTheOtherFingersWork) {
  struct Case {
    std::string skip;
    int finger;
    bool shown;
  };
  // A missing finger group or shape leaves no record for that finger, while a missing bone is only
  // logged and the record still comes.
  const Case cases[] = {
      {"A_1", 1, false},
      {"A_2/shape_03", 2, false},
      {"Dummy004", 3, true},
      {"finger_4", 4, true},
  };
  for (const Case& c : cases) {
    // Without this, an error from an earlier case could satisfy the log check.
    log().Clear();
    eng::Object* hand = MakeHand(c.skip);
    FingernailManager::Init(hand);
    // Shape 2 is "shape_03", the one left out in the second case.
    auto element = FingernailManager::ShowFinger(c.finger, 2);
    EXPECT_EQ(element.has_value(), c.shown) << c.skip;
    // For "A_2/shape_03" this gives "shape_03". Without a slash, rfind gives npos, npos + 1 wraps
    // to 0 and the whole name is kept.
    const std::string leaf = c.skip.substr(c.skip.rfind('/') + 1);
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, leaf)) << c.skip;
    if (element) {
      EXPECT_NE(element->ShapeObject.Get(), nullptr);
    }
    // The next finger, wrapping from 4 to 0, has its parts in every case.
    const int other = (c.finger + 1) % 5;
    auto fine = FingernailManager::ShowFinger(other, 2);
    ASSERT_TRUE(fine.has_value()) << c.skip;
    EXPECT_NE(fine->RingBindObject.Get(), nullptr);
    // The refresh has to get past the gap and still reach the other finger's nails.
    FingernailManager::RefreshMeshCollider();
    EXPECT_NE(Nail(hand, other, 2)->GetComponent<eng::MeshCollider>()->SharedMesh(), nullptr) << c.skip;
    rt().DestroyImmediate(hand);
  }
}

}  // namespace
