// The prince from his template, and material swapping.

#include <gtest/gtest.h>

#include "characters/materials/material_replace.h"
#include "characters/materials/matirial_replace_target.h"
#include "characters/prince/prince_role.h"
#include "characters/roles/role_change.h"
#include "characters/roles/target_change.h"
#include "engine/ui/ui_tools.h"
#include "engine/render/renderer.h"
#include "framework/storage/game_progress_data.h"
#include "tests/characters/models/models_fixture.h"

namespace {

using Slot = PrinceRole::E_DressUpType;

// The prince's parts are found by object name, so these tests look at what the player would see
// and not at the role's records. One helper searches the whole hierarchy, the other looks only at
// the direct children, where the parts of each set hang side by side.
class Prince : public models_test::ModelsTest {
 protected:
  // The fixture's Child does the same search but takes a PrincessRole. The name has to exist on
  // the prince, since callers use the result unchecked.
  eng::Object* Part(PrinceRole* role, const std::string& name) {
    return YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(&role->GetObject(), name);
  }
  // rfind with position 0 can match only at the start of the name, so this is a prefix test. Each
  // match that is switched on adds one; a set worn properly gives 1, whatever piece it is.
  int Shown(PrinceRole* role, const std::string& prefix) {
    int n = 0;
    for (eng::Object* child : role->GetObject().Children())
      n += child->GetName().rfind(prefix, 0) == 0 && child->ActiveSelf();
    return n;
  }
};

// The look goes into a folder and comes back on a second prince. Only the coat is changed between
// the two, so the coat alone shows whether the file or the later choice won.
TEST_F(Prince, WearsOneOfEachSetAndKeepsHisLookThroughTheFile) {
  PrinceRole* role = PrinceRole::Create(nullptr);
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(role->GetObject().GetName(), "1002");
  for (const char* set : {"hair_", "coat_", "pants_", "shoes_"}) EXPECT_EQ(Shown(role, set), 1) << set;
  EXPECT_TRUE(Part(role, "coat_01")->ActiveSelf());
  role->TakeoffDress("Chest");
  EXPECT_FALSE(Part(role, "neck")->ActiveSelf());
  // Taking the chest off hides the part, yet the slot answers with its default key and not with an
  // empty one.
  EXPECT_EQ(role->QueryDress(Slot::Chest), "Chest01");
  role->PutonDress(Slot::Coat, "Coat03");  // the third coat record shows the model coat_02
  EXPECT_TRUE(Part(role, "coat_02")->ActiveSelf());
  // A count of 1 proves that coat_01 was hidden when coat_02 came on.
  EXPECT_EQ(Shown(role, "coat_"), 1);
  role->HideShadow();
  role->ShowShadow();

  const std::string folder = DataPath("SavedDress1");
  ASSERT_TRUE(role->SaveRolePList(folder));
  PrinceRole* other = PrinceRole::Replace(&role->GetObject());
  ASSERT_NE(other, nullptr);
  // Without a different coat here, the load below would have nothing to change and would pass even
  // if it did nothing.
  other->PutonDress(Slot::Coat, "Coat05");
  ASSERT_TRUE(other->LoadRolePList(folder));
  EXPECT_TRUE(Part(other, "coat_02")->ActiveSelf());
  EXPECT_EQ(Shown(other, "coat_"), 1);
  EXPECT_EQ(other->QueryDress(Slot::Coat), "Coat03");
  // Loading a folder dresses the role but leaves the stored progress alone: it still holds the
  // coat put on by hand.
  EXPECT_EQ(GameProgressData::Instance().QueryDress("1002", "Coat"), "Coat05");
}

class Materials : public models_test::ModelsTest {
 protected:
  // Each material is named after its object and slot, so ("body", 3) gives body0, body1 and body2
  // and a test can tell which slot changed. A null parent leaves the object at the root.
  eng::MeshRenderer* Renderer(eng::Object* parent, const std::string& name, int count) {
    eng::Object* o = rt().CreateObject(name);
    if (parent) o->SetParent(parent);
    auto* r = o->AddComponent<eng::MeshRenderer>();
    std::vector<eng::Ref<eng::Material>> list;
    for (int i = 0; i < count; ++i) list.emplace_back(eng::Material::Create(rt(), "Unlit/Texture", name + std::to_string(i)));
    r->SetSharedMaterials(list);
    return r;
  }
  static std::vector<std::string> Names(eng::Renderer* r) {
    std::vector<std::string> out;
    for (const auto& m : r->SharedMaterials()) out.push_back(m->GetName());
    return out;
  }
};

// Switching is a toggle: the first call puts the target material on every slot, the second brings
// the old ones back. A bad index must leave the look as it was.
TEST_F(Materials, EachSwitchTogglesAndTheIndexIsChecked) {
  eng::Object* root = rt().CreateObject("effect");
  eng::MeshRenderer* body = Renderer(root, "body", 3);
  eng::MeshRenderer* eyes = Renderer(root, "eyes", 1);
  auto* swap = root->AddComponent<MatirialReplaceTarget>();
  swap->targetMaterial = eng::Material::Create(rt(), "Unlit/Texture", "rim");
  // The exclusion is listed before the first frame, as the replacement list is filled by the time
  // that frame ends. It then holds one entry, the body.
  swap->notReplaceList.List.emplace_back(&eyes->GetObject());
  Frames(1);
  ASSERT_EQ(swap->replacementList.List.size(), 1u);
  swap->ReplaceAllMaterial();
  EXPECT_EQ(Names(body), (std::vector<std::string>{"rim", "rim", "rim"}));
  EXPECT_EQ(Names(eyes), std::vector<std::string>{"eyes0"});
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "bodychanged"));
  swap->ReplaceAllMaterial();
  // The restored materials are instances of the originals, hence the suffix on their names.
  EXPECT_EQ(Names(body), (std::vector<std::string>{"body0 (Instance)", "body1 (Instance)", "body2 (Instance)"}));
  // With one entry in the list, 1 is just past the end and -1 just below the start.
  for (int bad : {1, -1}) {
    swap->ReplaceMaterial(bad);
    EXPECT_EQ(Names(body), (std::vector<std::string>{"body0 (Instance)", "body1 (Instance)", "body2 (Instance)"}));
  }
  std::size_t outOfList = 0;
  for (const eng::LogRecord& r : log().Records()) outOfList += r.level == eng::LogLevel::Error && r.text == "Out of list";
  EXPECT_EQ(outOfList, 2u);
  // Two toggles left the body in its own materials, so a valid index now turns it to rim. The last
  // slot is checked to show that the change reaches the end of the list.
  swap->ReplaceMaterial(0);
  EXPECT_EQ(Names(body)[2], "rim");
}

}  // namespace

namespace {

// The expected role is an index into the list, with -1 for none. For "1001" both the first and the
// third object match: both are shown, and the last match, 2, becomes the role.
TEST_F(Materials, RoleChangeShowsOnlyTheSelectedRole) {
  const struct {
    std::string selected;
    std::vector<bool> shown;
    int role;
  } cases[] = {{"1001", {true, false, true}, 2}, {"1002", {false, true, false}, 1}, {"1003", {false, false, false}, -1}};
  for (const auto& c : cases) {
    GameProgressData::Instance().SetSelectRoleKey(c.selected);
    std::vector<eng::Object*> roles = {rt().CreateObject("1001"), rt().CreateObject("1002"), rt().CreateObject("1001")};
    auto* change = rt().CreateObject("roles")->AddComponent<RoleChange>();
    for (eng::Object* r : roles) change->rolePairs.emplace_back(r);
    Frames(1);
    for (std::size_t i = 0; i < roles.size(); ++i) EXPECT_EQ(roles[i]->ActiveSelf(), c.shown[i]) << c.selected << i;
    // The sign is tested before the cast, because -1 as a size_t would index far outside the
    // vector.
    EXPECT_EQ(change->role.Get(), c.role < 0 ? nullptr : roles[static_cast<std::size_t>(c.role)]);
  }
}

}  // namespace

namespace {

// The watch points (-2, 1, 0) and (4, 3, 2) have their middle at (1, 2, 1). They differ by (6, 2,
// 2), which runs along no axis, yet the yaw has to be 90.
TEST_F(Materials, TargetChangeAimsHalfwayAndAcross) {
  GameProgressData::Instance().SetSelectRoleKey("1001");
  eng::Object* princess = rt().CreateObject("1001");
  eng::Object* watch = eng::AddChild(rt(), princess, "CameraWatch");
  watch->GetTransform().SetPosition(eng::Vec3(-2, 1, 0));
  eng::Object* prince = rt().CreateObject("1002");
  eng::Object* princeWatch = eng::AddChild(rt(), prince, "PrinceWatch");
  princeWatch->GetTransform().SetPosition(eng::Vec3(4, 3, 2));
  eng::Object* rig = rt().CreateObject("rig");
  auto* camera = eng::AddChild(rt(), rig, "cam")->AddComponent<AnimationCamera>();
  auto* change = rig->AddComponent<TargetChange>();
  change->rolePairs = {princess, prince};
  change->prince = prince;
  change->midMode = true;
  Frames(2);
  // The prince is hidden because the princess is selected, but his watch point still counts for
  // the middle.
  EXPECT_FALSE(prince->ActiveSelf());
  ASSERT_NE(change->middle.Get(), nullptr);
  EXPECT_EQ(camera->Target.Get(), change->middle.Get());
  const eng::Vec3 mid = change->middle->GetTransform().Position();
  EXPECT_NEAR(mid.x, 1, 1e-4f);
  EXPECT_NEAR(mid.y, 2, 1e-4f);
  EXPECT_NEAR(mid.z, 1, 1e-4f);
  EXPECT_NEAR(change->middle->GetTransform().EulerAngles().y, 90, 1e-3f);

  // The first component goes at once, so only the second can set the target of the camera they
  // share.
  rt().DestroyImmediate(change);
  auto* single = rt().CreateObject("rig2")->AddComponent<TargetChange>();
  single->rolePairs = {princess};
  // This rig has no camera below it, so the camera is handed over. Without the middle mode the
  // target is the role's own watch point.
  single->followCamera = camera;
  Frames(2);
  EXPECT_EQ(camera->Target.Get(), watch);
}

}  // namespace
