// The princess's slot rules beyond the common road: pieces that keep their size when placed,
// the default that stays on when a key or a piece is missing, bracelets and skin, the slot
// guard, clearing the saved look, the shadow's fades, the hands and the hair spring.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "characters/prince/prince_role.h"
#include "characters/princess/princess_role.h"
#include "engine/render/capture.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/res/resources.h"
#include "framework/storage/game_progress_data.h"
#include "tests/characters/models/models_fixture.h"
#include "tests/source_tree.h"
#include "toolkit/spring_skeleton.h"

namespace {

using Slot = PrincessRole::E_DressUpType;
namespace fs = std::filesystem;

// Resource paths carry no extension: this prefix plus "brow_01" is what a material's Path returns.
// Where a test copies a picture from the content folder on disk, it adds the ".png" itself.
constexpr const char* kMaterials = "Entities/Character/Materials/";
constexpr const char* kTextures = "Entities/Character/Texture/";

// What a role wears is read back from its scene objects, mostly as texture names or material
// paths. Saved values, data files and a reduced content folder have to be in place before Make,
// because the role takes up its saved look while it is created.
class Dressing : public models_test::ModelsTest {
 protected:
  // A failure is recorded but the pointer is still returned, since gtest's ASSERT macros work only
  // in functions that return void.
  PrincessRole* Make() {
    PrincessRole* role = PrincessRole::Create(nullptr);
    EXPECT_NE(role, nullptr);
    return role;
  }
  GameProgressData& Progress() { return GameProgressData::Instance(); }
  // A missing material or texture reads "none", which keeps it apart from "clean", the name of a
  // real texture on an empty layer.
  static std::string TextureName(const eng::Material* m) {
    const eng::Texture* t = m ? m->MainTexture() : nullptr;
    return t ? t->GetName() : "none";
  }
  // The list is returned by value, so it does not follow later changes of the renderer's slots.
  // Fetch it again after dressing.
  std::vector<eng::Ref<eng::Material>> Materials(PrincessRole* role, const std::string& name) {
    return Child(role, name)->GetComponent<eng::Renderer>()->SharedMaterials();
  }
  // The texture of each of the hands' materials: five stickers, then five nails.
  std::vector<std::string> HandTextures(PrincessRole* role) {
    std::vector<std::string> textures;
    for (const auto& m : Materials(role, PrincessRole::kHandsMesh)) textures.push_back(TextureName(m.Get()));
    return textures;
  }
  // The world scale of every drawn part below `piece`, in order.
  static std::vector<eng::Vec3> DrawnScales(eng::Object& piece) {
    std::vector<eng::Vec3> out;
    // The world scale includes that of every parent, so a bone that stretches or shrinks the piece
    // shows up here.
    for (eng::Renderer* r : piece.GetComponentsInChildren<eng::Renderer>()) out.push_back(r->GetTransform().LossyScale());
    return out;
  }
  // A copy of the game's content without the given files becomes the content root.
  void ContentWithout(std::initializer_list<const char*> files) {
    const fs::path copy = content_copy.Path() / "content";
    fs::copy(tiara::source_tree::kContentDir, copy, fs::copy_options::recursive);
    // Removing a file that is not there fails the test. Otherwise a renamed file would leave the
    // content whole and the case would no longer test a missing piece.
    for (const char* file : files) ASSERT_TRUE(fs::remove(copy / file)) << file;
    eng::Resources::Of(rt()).SetRoot(copy);
  }
  eng::testing::TempFolder content_copy;
};

// Each template is also instantiated alone, without a parent, and the scales of its drawn parts
// are the measure for the piece on the role. The saved ring of finger 2 is expected on both hands.
TEST_F(Dressing, APlacedPieceKeepsTheSizeOfItsTemplate) {
  Progress().SetHands("1001", "Ring2", "Entities/Character/Prefab/ring_05");
  PrincessRole* role = Make();
  role->PutonDress(Slot::Hair, "Hair_05");
  role->PutonDress(Slot::Crown, "Crown_04");
  Frames(1);
  struct Case {
    const char* templatePath;
    eng::Object* placed;
  };
  // Null stands for a missing parent as well as for one without children; the assertion in the
  // loop then names the template concerned.
  auto first = [&](const char* parent) {
    eng::Object* at = Child(role, parent);
    return at && at->ChildCount() > 0 ? at->Children().front() : nullptr;
  };
  const Case cases[] = {
      {"Entities/DressUp/Prefab/hair_05", first("location_hair")},
      {"Entities/DressUp/Prefab/crown_04", first("_05")},
      {"Entities/Character/Prefab/ring_05", first("Bip001_L_Finger_ring02")},
      {"Entities/Character/Prefab/ring_05", first("Bip001_R_Finger_ring02")},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.placed, nullptr) << c.templatePath;
    eng::Object* alone = YxUtilsSceneObjects::InstantiatePrefab(c.templatePath);
    ASSERT_NE(alone, nullptr) << c.templatePath;
    const std::vector<eng::Vec3> expected = DrawnScales(*alone);
    // Two empty lists would compare equal, so a template that draws nothing must not pass.
    ASSERT_FALSE(expected.empty()) << c.templatePath;
    EXPECT_EQ(DrawnScales(*c.placed), expected) << c.templatePath;
    rt().DestroyImmediate(alone);
  }
  // A ring is finger-sized: well inside a hand's width of 0.26.
  const eng::Vec3 ring = DrawnScales(*cases[2].placed).at(0);
  // The comparison above would also hold for a template that is itself far too large; this
  // absolute bound catches that.
  EXPECT_LT(ring.x, 0.1f);
}

// A key that cannot be worn shows the default but is still kept and stored, so look and key differ
// on purpose. One sound key for the eyes and one for the bracelets show that the fallback is not
// used for everything.
TEST_F(Dressing, AMissingKeyOrPieceLeavesTheDefaultOn) {
  ContentWithout({"Entities/Character/Materials/brow_05.material.json",
                  "Entities/Character/Texture/princess_02_head_d.png",
                  "Entities/DressUp/Prefab/hair_06.template.json",
                  "Entities/Character/Materials/bracelet_03.material.json"});
  // The visible state is turned into text by a function for each kind of slot, which lets one loop
  // compare them all.
  struct Case {
    Slot slot;
    const char* key;
    std::function<std::string(PrincessRole*)> shows;
    std::string expected;
  };
  // The index is the body's material slot, 2 for the eyes and 3 for the brow. It is captured by
  // value because the inner lambda outlives this call.
  auto bodyMaterial = [this](int index) {
    return [this, index](PrincessRole* role) {
      const bool shown = Child(role, "princess_01")->ActiveSelf();
      return (shown ? "" : "hidden ") + Materials(role, "princess_01").at(index)->Path();
    };
  };
  // A skin is two pictures, body in slot 0 and head in slot 1. Skin_02 lacks only its head, and
  // the expected text shows that its body picture is not used alone.
  auto skins = [this](PrincessRole* role) {
    const auto list = Materials(role, "princess_01");
    return TextureName(list.at(0).Get()) + "," + TextureName(list.at(1).Get());
  };
  // The names of all children are joined, so a second piece left beside the default would change
  // the text.
  auto hair = [this](PrincessRole* role) {
    Frames(1);
    std::string names;
    for (eng::Object* piece : Child(role, "location_hair")->Children()) names += piece->GetName();
    return names;
  };
  // A bool prints as 0 or 1, left hand first. The default of this slot is bare wrists, hence "00"
  // for the missing material.
  auto bracelets = [this](PrincessRole* role) {
    return std::to_string(Child(role, "bracelet_L")->ActiveSelf()) + std::to_string(Child(role, "bracelet_R")->ActiveSelf());
  };
  const Case cases[] = {
      {Slot::Brow, "Brow_99", bodyMaterial(3), std::string(kMaterials) + "brow_01"},  // not in the catalogue
      {Slot::Brow, "Brow_05", bodyMaterial(3), std::string(kMaterials) + "brow_01"},  // its material is missing
      {Slot::Eyes, "Eyes_04", bodyMaterial(2), std::string(kMaterials) + "eyes_04"},  // the sound road
      {Slot::Skin, "Skin_02", skins, "princess_01_body_d,princess_01_head_d"},       // half of it is missing
      {Slot::Hair, "Hair_06", hair, "hair_01(Clone)"},
      {Slot::Bracelets, "Bracelets_03", bracelets, "00"},
      {Slot::Bracelets, "Bracelets_04", bracelets, "11"},
  };
  for (const Case& c : cases) {
    PrincessRole* role = Make();
    role->PutonDress(c.slot, c.key);
    EXPECT_EQ(c.shows(role), c.expected) << c.key;
    EXPECT_EQ(role->QueryDress(c.slot), c.key);  // the key is still the slot's and is stored
    EXPECT_EQ(Progress().QueryDress("1001", PrincessRole::ConversionDressUpToString(c.slot)), c.key);
    // The role goes before the next one is made, but the stored progress is not reset between
    // cases.
    rt().DestroyImmediate(&role->GetObject());
  }
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "\"Brow_05\" names a missing piece; the default of Brow stays on"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "\"Bracelets_03\" names a missing piece"));
  EXPECT_FALSE(log().Contains(eng::LogLevel::Warning, "\"Bracelets_04\" names a missing piece"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "no dress record \"Brow_99\" for Brow; the default stays on"));
}

// One prince goes through all the cases in turn, so a missing piece is tried while another may
// already be on.
TEST_F(Dressing, ThePrinceWearsWhatIsThereAndKeepsHisDefaultsForWhatIsMissing) {
  ContentWithout({"Entities/Character/Texture/prince_01_d_03.png", "Entities/Character/Materials/shirt_05.material.json"});
  using PrinceSlot = PrinceRole::E_DressUpType;
  PrinceRole* prince = PrinceRole::Create(nullptr);
  ASSERT_NE(prince, nullptr);
  auto part = [&](const char* name) {
    return YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(&prince->GetObject(), name);
  };
  // A skin changes the body's picture and the other slots swap the material, so the body is
  // compared by texture name and the rest by path. Wrapping the literal in std::string compares
  // the text and not two pointers.
  auto worn = [&](const char* name) {
    eng::Object* object = part(name);
    const eng::Material* m = object->GetComponent<eng::Renderer>()->SharedMaterials().at(0).Get();
    return (object->ActiveSelf() ? "" : "hidden ") + (name == std::string("prince") ? TextureName(m) : m->Path());
  };
  struct Case {
    PrinceSlot slot;
    const char* key;
    const char* part;
    std::string expected;
  };
  // The order matters: Skin_M03 follows a skin that was really worn, and the expected picture is
  // the default prince_01_d_01, not the prince_01_d_02 worn just before.
  const Case cases[] = {
      {PrinceSlot::Skin_M, "Skin_M02", "prince", "prince_01_d_02"},
      {PrinceSlot::Skin_M, "Skin_M03", "prince", "prince_01_d_01"},  // its picture is missing
      {PrinceSlot::Shirt, "Shirt05", "shirt", std::string(kMaterials) + "shirt_01"},  // its material is missing
      {PrinceSlot::Shirt, "Shirt99", "shirt", std::string(kMaterials) + "shirt_01"},  // not in the catalogue
  };
  for (const Case& c : cases) {
    prince->PutonDress(c.slot, c.key);
    EXPECT_EQ(worn(c.part), c.expected) << c.key;
    EXPECT_EQ(prince->QueryDress(c.slot), c.key);
  }
  // Shirt and chest each dress their own part.
  prince->PutonDress(PrinceSlot::Shirt, "Shirt07");
  prince->PutonDress(PrinceSlot::Chest, "Chest02");
  // The shirt is read only after the chest was dressed, so a chest that overwrote it would be
  // noticed.
  EXPECT_EQ(worn("shirt"), std::string(kMaterials) + "shirt_07");
  // The chest piece uses a material named after the pants; this is what its record gives, not a
  // mix-up of slots.
  EXPECT_EQ(worn("neck"), std::string(kMaterials) + "pants_02");
  prince->PutonDress(PrinceSlot::Coat, "Coat99");
  EXPECT_TRUE(part("coat_01")->ActiveSelf());
}

// Taking off and removing differ: TakeoffDress returns the skin to its default, while RemoveDress
// leaves it on the "clean" texture.
TEST_F(Dressing, BraceletsSkinAndFacePaintGoOnAndComeOff) {
  PrincessRole* role = Make();
  role->PutonDress(Slot::Bracelets, "Bracelets_07");
  role->PutonDress(Slot::Skin, "Skin_03");  // row 3 names the fourth pictures
  role->PutonDress(Slot::Facepaint, "Facepaint_02");
  EXPECT_EQ(TextureName(Materials(role, "princess_01").at(5).Get()), "facepaint_02_d");
  role->TakeoffDress(Slot::Facepaint);
  EXPECT_EQ(TextureName(Materials(role, "princess_01").at(5).Get()), "clean");
  for (const char* side : {"bracelet_L", "bracelet_R"}) {
    EXPECT_TRUE(Child(role, side)->ActiveSelf()) << side;
    EXPECT_EQ(Materials(role, side).at(0)->Path(), std::string(kMaterials) + "bracelet_07") << side;
  }
  // Slots 0 and 1 are checked together, as one skin key has to change body and head alike.
  auto list = Materials(role, "princess_01");
  EXPECT_EQ(TextureName(list.at(0).Get()), "princess_04_body_d");
  EXPECT_EQ(TextureName(list.at(1).Get()), "princess_04_head_d");
  role->RemoveDress(Slot::Bracelets);
  role->RemoveDress(Slot::Skin);
  EXPECT_FALSE(Child(role, "bracelet_L")->ActiveSelf());
  EXPECT_FALSE(Child(role, "bracelet_R")->ActiveSelf());
  // The list is fetched again because the earlier copy may still hold the previous materials.
  list = Materials(role, "princess_01");
  EXPECT_EQ(TextureName(list.at(0).Get()), "clean");
  EXPECT_EQ(TextureName(list.at(1).Get()), "clean");
  // From the removed state the default comes back, and the slot answers with the default's key
  // again.
  role->TakeoffDress(Slot::Skin);
  EXPECT_EQ(TextureName(Materials(role, "princess_01").at(1).Get()), "princess_01_head_d");
  EXPECT_EQ(role->QueryDress(Slot::Skin), "Skin_01");
}

// Valid slots run from 1 to Count - 1. The values tried are the one just below, the one just above
// and a negative one.
TEST_F(Dressing, SlotsOutsideTheRangeChangeNothing) {
  PrincessRole* role = Make();
  for (Slot outside : {static_cast<Slot>(0), Slot::Count, static_cast<Slot>(-3)}) {
    role->PutonDress(outside, "Brow_05");
    EXPECT_EQ(role->QueryDress(outside), "");
    // A slot out of range has the empty name, so a value that slipped through would be stored
    // under "".
    EXPECT_EQ(Progress().QueryDress("1001", ""), "");
    role->TakeoffDress(outside);
    EXPECT_EQ(PrincessRole::ConversionDressUpToString(outside), "");
  }
  EXPECT_EQ(Materials(role, "princess_01").at(3)->Path(), std::string(kMaterials) + "brow_01");
}

// Every slot is filled first, so one that the clearing forgets would still read "kept". An entry
// of the other role and the canvas pictures show how far the clearing reaches.
TEST_F(Dressing, ClearingTheSavedLookEmptiesEverySlotOfTheRoleOnly) {
  PrincessRole* role = Make();
  for (int slot = 1; slot < static_cast<int>(Slot::Count); ++slot)
    Progress().SetDress("1001", PrincessRole::ConversionDressUpToString(static_cast<Slot>(slot)), "kept");
  Progress().SetDress("1002", "Skin", "other role");
  // Only the existence of these files is tested, so any content will do. They are written after
  // the role was made, which keeps it from reading them as pictures.
  for (const std::string& canvas : PrincessRole::MakeUpCanvasNames()) files->WriteText(DataPath(canvas + ".png"), "x");
  role->ClearDressSave("1001");
  for (int slot = 1; slot < static_cast<int>(Slot::Count); ++slot) {
    const std::string name = PrincessRole::ConversionDressUpToString(static_cast<Slot>(slot));
    EXPECT_EQ(Progress().QueryDress("1001", name), "") << name;
  }
  for (const std::string& canvas : PrincessRole::MakeUpCanvasNames()) EXPECT_FALSE(files->Exists(DataPath(canvas + ".png"))) << canvas;
  EXPECT_EQ(Progress().QueryDress("1002", "Skin"), "other role");

  PrinceRole* prince = PrinceRole::Create(nullptr);
  for (int slot = 1; slot < static_cast<int>(PrinceRole::E_DressUpType::Count); ++slot)
    Progress().SetDress("1002", PrinceRole::ConversionDressUpToString(static_cast<PrinceRole::E_DressUpType>(slot)), "kept");
  prince->ClearDressSave("1002");
  for (int slot = 1; slot < static_cast<int>(PrinceRole::E_DressUpType::Count); ++slot) {
    const std::string name = PrinceRole::ConversionDressUpToString(static_cast<PrinceRole::E_DressUpType>(slot));
    EXPECT_EQ(Progress().QueryDress("1002", name), "") << name;
  }
}

// The steps run at 60 frames a second. Bounds in the middle of a fade are wide, 0.02 to 0.18 of a
// full 0.2, so the test does not depend on the easing curve.
TEST_F(Dressing, TheShadowFadesInWhiteToAFifthAndOutToNothing) {
  PrincessRole* role = Make();
  eng::Object* shadow = role->Shadow();
  ASSERT_NE(shadow, nullptr);
  // The pointer is taken once and read throughout, so the test relies on the fades changing this
  // material in place.
  eng::Material* material = shadow->GetComponentsInChildren<eng::Renderer>().at(0)->SharedMaterials().at(0).Get();
  auto colour = [&] { return material->GetMainColor(); };
  auto white = [&] { return colour().r == 1 && colour().g == 1 && colour().b == 1; };
  EXPECT_EQ(colour(), eng::Color(1, 1, 1, 0));
  EXPECT_EQ(shadow->GetTransform().LocalScale(), eng::Vec3(1.3f));  // the default dress's adjustment
  role->PutonDress(Slot::Dress, "Dress_03");
  EXPECT_EQ(shadow->GetTransform().LocalScale(), eng::Vec3(0.7f));

  role->ShowShadow();
  EXPECT_TRUE(shadow->ActiveSelf());
  Frames(9);  // 0.15 s of 0.3
  EXPECT_GT(colour().a, 0.02f);
  EXPECT_LT(colour().a, 0.18f);
  EXPECT_TRUE(white());
  // That makes 21 frames or 0.35 s, just past the 0.3 s of the fade.
  Frames(12);
  EXPECT_FLOAT_EQ(colour().a, 0.2f);
  EXPECT_TRUE(white());

  role->HideShadow(0.5f);
  Frames(15);  // 0.25 s of 0.5
  EXPECT_GT(colour().a, 0.02f);
  EXPECT_LT(colour().a, 0.18f);
  // The object has to stay on while it fades out; it is switched off only at the end, or the fade
  // would not be seen.
  EXPECT_TRUE(shadow->ActiveSelf());
  // 15 + 18 frames are 0.55 s, past the 0.5 s asked for.
  Frames(18);
  EXPECT_EQ(colour(), eng::Color(1, 1, 1, 0));
  EXPECT_FALSE(shadow->ActiveSelf());

  // A fade in interrupted by a fade out ends hidden: the first tween is stopped.
  role->ShowShadow();
  Frames(3);
  role->HideShadow(0.1f);
  // Half a second outlasts both the 0.1 s fade out and what was left of the 0.3 s fade in, so a
  // tween still running would have raised the alpha again.
  Frames(30);
  EXPECT_EQ(colour().a, 0.0f);
  EXPECT_FALSE(shadow->ActiveSelf());
}

// The shadow is judged by rendered pixels here, which also covers its place and its blending.
TEST_F(Dressing, TheShadowLiesDarkOnTheGroundBeforeHerFeet) {
  PrincessRole* role = Make();
  role->ShowShadow();
  // The fade in takes 0.3 s, so after 0.5 s the shadow is at full strength.
  Frames(30);
  main_camera->GetTransform().SetPosition(eng::Vec3(0, 3, -10));  // a little above her, as the scenes look
  const eng::Image shot = eng::CaptureScreen(rt());
  // World points are projected with the camera that took the shot, so it must not move between the
  // capture and these reads.
  auto at = [&](eng::Vec3 world) {
    const eng::Vec3 p = main_camera->WorldToScreenPoint(world);
    return shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const eng::Color ground = at(eng::Vec3(0, 0, -0.45f));  // between her feet, before them
  EXPECT_LT(ground.r, 0.95f);                              // darker than the red background
  EXPECT_GT(ground.r, 0.6f);                               // but only a fifth dark
  // Far to her side the background is untouched, so the darkening is a shadow and not a tint over
  // the whole picture.
  EXPECT_EQ(at(eng::Vec3(2.5f, 0, -0.45f)), toolkit_test::kRed);
}

// Stickers and rings come from the stored progress, nails from pictures in the data folder.
// Sticker 1 lands in material slot 1 and nail 4 in slot 5 + 4 = 9; all the others stay "clean".
TEST_F(Dressing, TheHandsWearTheSavedStickersNailsAndRings) {
  Progress().SetHands("1001", "Chartlet1", std::string(kTextures) + "chartlet_d_04");
  Progress().SetHands("1001", "Chartlet3", "No/Such/Sticker");
  Progress().SetHands("1001", "Ring2", "Entities/Character/Prefab/ring_05");
  // A stored path the catalogue does not list is not loaded, even where a template lies.
  Progress().SetHands("1001", "Ring0", "Particles/home/click");
  ASSERT_TRUE(files->Copy(std::string(tiara::source_tree::kContentDir) + "/" + kTextures + "chartlet_d_09.png",
                          DataPath("Fingernail4.png")));
  PrincessRole* role = Make();
  Frames(1);
  const std::vector<std::string> expected = {"clean", "chartlet_d_04", "clean", "clean", "clean",
                                             "clean", "clean", "clean", "clean", "Fingernail4"};
  EXPECT_EQ(HandTextures(role), expected);
  for (int finger = 0; finger < 5; ++finger) {
    for (const char* side : {"Bip001_L_Finger_ring0", "Bip001_R_Finger_ring0"}) {
      const int rings = Child(role, side + std::to_string(finger))->ChildCount();
      // Finger 2 wears its ring on both hands. Finger 0 stays bare because its stored path was
      // refused.
      EXPECT_EQ(rings, finger == 2 ? 1 : 0) << side << finger;
    }
  }
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "\"Particles/home/click\" is not in the catalogue"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "\"No/Such/Sticker\" is not in the catalogue"));
}

// Stored hand values are outside input: a sixth finger names the first nail's material, and a
// listed sticker whose picture is gone must not blank its finger.
TEST_F(Dressing, HandDecorationsPastTheFifthFingerOrWithoutTheirPictureChangeNothing) {
  // The sticker is still listed in the catalogue; only its picture is gone, which is a different
  // case from an unknown path.
  ContentWithout({"Entities/Character/Texture/chartlet_d_04.png"});
  Progress().SetHands("1001", "Chartlet0", std::string(kTextures) + "chartlet_d_04");
  Progress().SetHands("1001", "Chartlet5", std::string(kTextures) + "chartlet_d_02");
  Progress().SetHands("1001", "Ring5", "Entities/Character/Prefab/ring_05");
  // Fingers count from 0, so 5 is the sixth. Its nail would belong to slot 10, past the ten
  // materials.
  ASSERT_TRUE(files->Copy(std::string(tiara::source_tree::kContentDir) + "/" + kTextures + "chartlet_d_09.png",
                          DataPath("Fingernail5.png")));
  PrincessRole* role = Make();
  Frames(1);
  EXPECT_EQ(HandTextures(role), std::vector<std::string>(10, "clean"));
  int rings = 0;
  // The walk covers the whole scene and not just the hands, so a ring created without a parent is
  // found too. The type is std::function because the lambda calls itself by name.
  std::function<void(eng::Object&)> count = [&](eng::Object& o) {
    rings += o.GetName().starts_with("ring_05");
    for (eng::Object* child : o.Children()) count(*child);
  };
  for (eng::Object* root : rt().Roots()) count(*root);
  EXPECT_EQ(rings, 0) << "no ring for a sixth finger, on the hand or anywhere else";
}

// The spring's bones stay disabled for 0.8 s after a hair is put on, and every new hair starts
// that wait again.
TEST_F(Dressing, AHairWithASpringSwingsOnlyAfterItSettles) {
  PrincessRole* role = Make();
  auto springOn = [&] {
    VENKO::SpringSkeleton* spring = role->HairSpringSkeleton();
    EXPECT_NE(spring, nullptr);
    if (!spring) return false;
    for (const VENKO::SpringBone& bone : spring->SpringBones())
      if (!bone.IsEnable) return false;
    // A skeleton without bones passes the loop untouched, so it must not count as swinging.
    return !spring->SpringBones().empty();
  };
  role->PutonDress(Slot::Hair, "Hair_02");  // a ponytail carries a spring
  // Kept only to be compared with the next hair's spring; it is not dereferenced after the change.
  VENKO::SpringSkeleton* first = role->HairSpringSkeleton();
  EXPECT_FALSE(springOn());
  Frames(30);
  role->PutonDress(Slot::Hair, "Hair_08");  // another within 0.8 s restarts the wait
  EXPECT_NE(role->HairSpringSkeleton(), first);
  // The first hair's wait would have ended by now, so bones that are still disabled prove that the
  // second hair restarted it.
  Frames(42);  // 0.7 s after the second hair, 1.2 s after the first
  EXPECT_FALSE(springOn());
  // 42 + 9 frames are 0.85 s after the second hair, just past the wait.
  Frames(9);
  EXPECT_TRUE(springOn());
}

}  // namespace
