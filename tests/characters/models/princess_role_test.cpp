// The princess from her template: slots, the hair and crown coupling, the dress-state file
// and the make-up layers.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "characters/princess/princess_role.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/res/resources.h"
#include "engine/ui/ui_camera.h"
#include "framework/utils/game_utils_files.h"
#include "framework/storage/game_progress_data.h"
#include "tests/characters/models/models_fixture.h"
#include "tests/source_tree.h"

namespace {

using models_test::ModelsTest;
using Slot = PrincessRole::E_DressUpType;
using toolkit_test::ToolkitTest;

// Checks the princess through three views of the same state: what the role says she wears, which
// scene nodes are active, and what the saved progress holds under her key "1001". The tests change
// slots with PutonDress, then compare these views, since they may differ: a default is worn while
// the stored key is empty, and loading a dress-state folder changes the look but not the progress.
// Paint has to be baked with SavePaint and written with SaveMakeUp before SaveRolePList can record
// it in a folder.
class Princess : public ModelsTest {
 protected:
  PrincessRole* Make() {
    PrincessRole* role = PrincessRole::Create(nullptr);
    // EXPECT and not ASSERT, because gtest's fatal checks work only in functions that return void.
    EXPECT_NE(role, nullptr);
    return role;
  }
  // The names of the crowns worn, by crown node.
  std::vector<std::string> Crowns(PrincessRole* role) {
    // Each entry joins node and crown, such as "_12:crown_03(Clone)", so a comparison shows both
    // which crown is worn and which hair's node it hangs on. No crown gives an empty list.
    std::vector<std::string> out;
    for (eng::Object* node : Child(role, "location_crown")->Children())
      for (eng::Object* crown : node->Children()) out.push_back(node->GetName() + ":" + crown->GetName());
    return out;
  }
  // Reads the store directly, past the role, so a test can tell a stored key from a worn one.
  std::string Progress(const std::string& slot) { return GameProgressData::Instance().QueryDress("1001", slot); }
};

TEST_F(Princess, CreationFromAnEmptyStoreWearsTheDefaultsAndStoresEmptyKeys) {
  PrincessRole* role = Make();
  EXPECT_EQ(role->GetObject().GetName(), "1001");
  EXPECT_EQ(role->QueryDress(Slot::Hair), "Hair_01");
  EXPECT_EQ(role->QueryDress(Slot::Dress), "Dress_01");
  EXPECT_EQ(role->QueryDress(Slot::Glove), "");
  EXPECT_EQ(Child(role, "location_hair")->ChildCount(), 1);
  EXPECT_TRUE(Child(role, "dress_01")->ActiveSelf());
  EXPECT_FALSE(Child(role, "dress_02")->ActiveSelf());
  // The lookup needs the node's name exactly as the template spells it.
  EXPECT_FALSE(Child(role, "eraringMesh")->ActiveSelf());
  EXPECT_EQ(role->Shadow()->GetTransform().LocalScale(), eng::Vec3(1.3f));
  // Slot 6 of the body wears the bare glove material.
  auto* body = Child(role, "princess_01")->GetComponent<eng::Renderer>();
  EXPECT_EQ(body->SharedMaterials()[6]->Path(), "Entities/Character/Materials/glove_00");
  // The defaults worn above are not written back: Hair reads "Hair_01" from the role but "" from
  // the store.
  for (const char* slot : {"Hair", "Dress", "Glove", "Eyeline"}) EXPECT_EQ(Progress(slot), "") << slot;
}

TEST_F(Princess, TheCrownFollowsTheHair) {
  struct Case {
    std::vector<std::pair<Slot, std::string>> steps;
    std::vector<std::string> crowns;
  };
  // The node's suffix follows the hair's number. In the third case the crown goes on under "_12";
  // the empty hair key then brings back Hair_01, and the crown moves to "_01" instead of being
  // lost.
  const Case cases[] = {
      {{{Slot::Crown, "Crown_03"}}, {"_01:crown_03(Clone)"}},
      {{{Slot::Crown, "Crown_03"}, {Slot::Hair, "Hair_12"}}, {"_12:crown_03(Clone)"}},
      {{{Slot::Hair, "Hair_12"}, {Slot::Crown, "Crown_03"}, {Slot::Hair, ""}}, {"_01:crown_03(Clone)"}},
      {{{Slot::Crown, "Crown_03"}, {Slot::Crown, ""}}, {}},
      {{{Slot::Crown, "Crown_03"}, {Slot::Hair, "Hair_05"}, {Slot::Hair, "Hair_07"}}, {"_07:crown_03(Clone)"}},
  };
  // Every case puts on a crown itself, so none relies on a crown left in the progress by the case
  // before.
  for (const Case& c : cases) {
    PrincessRole* role = Make();
    for (const auto& [slot, key] : c.steps) role->PutonDress(slot, key);
    Frames(1);
    EXPECT_EQ(Crowns(role), c.crowns) << c.steps.size();
    // A change of hair replaces the model: even after two changes just one hangs here.
    EXPECT_EQ(Child(role, "location_hair")->ChildCount(), 1);
    rt().DestroyImmediate(&role->GetObject());
  }
}

TEST_F(Princess, AnUnknownKeyKeepsTheDefaultOnAndIsStillStored) {
  PrincessRole* role = Make();
  role->PutonDress("Brow", "Brow_99");
  EXPECT_TRUE(Child(role, "princess_01")->ActiveSelf());
  // The key is kept as given, without a check that content exists for it, so the role and the
  // store both report "Brow_99".
  EXPECT_EQ(role->QueryDress(Slot::Brow), "Brow_99");
  EXPECT_EQ(Progress("Brow"), "Brow_99");
  // An unknown slot name is logged as an error and the call returns normally.
  role->PutonDress("NoSuchSlot", "Brow_01");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "\"NoSuchSlot\" is no dress slot"));
}

TEST_F(Princess, TheSavedLookComesBackOnASecondModel) {
  PrincessRole* first = Make();
  first->PutonDress(Slot::Hair, "Hair_09");
  first->PutonDress(Slot::Crown, "Crown_02");
  first->PutonDress(Slot::Necklace, "Necklace_04");
  first->PutonDress(Slot::Lipstick, "Lipstick_03");
  ZdCanvas* lips = Canvas(first, "lipstick");
  // The ray below starts ten units from the lips on the negative z side and points along positive
  // z, so it meets the canvas at its centre, the spot read back later.
  const eng::Vec3 mouth = Child(first, "lipstick")->GetTransform().Position();
  ASSERT_TRUE(lips->DrawPoint(eng::Ray(mouth - eng::Vec3(0, 0, 10), eng::Vec3(0, 0, 1)), toolkit_test::kRed, eng::Vec2(1.1f)));
  // The order matters: this bakes the stroke into the layer's picture, SaveMakeUp writes that to
  // lipstick.png, and SaveRolePList then puts a copy in the folder.
  first->SavePaint("Lipstick");
  first->SaveMakeUp();
  ASSERT_TRUE(files->Exists(DataPath("lipstick.png")));
  const std::string folder = DataPath("SavedDress1");
  ASSERT_TRUE(first->SaveRolePList(folder));
  EXPECT_TRUE(files->Exists(folder + "/lipstick.png"));
  // The second model starts from other pictures: its own lipstick file is a bare one.
  ASSERT_TRUE(files->Copy(std::string(tiara::source_tree::kContentDir) + "/Entities/Character/Texture/face_lipstick.png",
                          DataPath("lipstick.png")));

  // The second model wears something else before the load; the load takes the recorded look
  // and leaves the saved progress alone.
  GameProgressData::Instance().SetDress("1001", "Hair", "Hair_03");
  // Emptied so that the necklace and crown seen on the second model can come only from the folder.
  // Hair_03 differs from the recorded Hair_09, which shows later whether the load touched the
  // progress.
  GameProgressData::Instance().SetDress("1001", "Necklace", "");
  GameProgressData::Instance().SetDress("1001", "Crown", "");
  PrincessRole* second = Make();
  second->PutonDress(Slot::Earring, "Earring_02");
  // Only the store is cleared; the model still wears the earring, so the load itself has to take
  // it off.
  GameProgressData::Instance().SetDress("1001", "Earring", "");
  ASSERT_TRUE(second->LoadRolePList(folder));
  Frames(1);
  EXPECT_EQ(second->QueryDress(Slot::Hair), "Hair_09");
  EXPECT_EQ(second->QueryDress(Slot::Crown), "Crown_02");
  // The recorded crown hangs on the node of the recorded hair, so the load keeps the coupling too.
  EXPECT_EQ(Crowns(second), std::vector<std::string>{"_09:crown_02(Clone)"});
  EXPECT_TRUE(Child(second, "necklace_04")->ActiveSelf());
  EXPECT_FALSE(Child(second, "eraringMesh")->ActiveSelf());  // absent from the look: default
  EXPECT_EQ(Progress("Hair"), "Hair_03");
  eng::Texture* base = Canvas(second, "lipstick")->CanvasMaterial()->MainTexture();
  ASSERT_NE(base, nullptr);
  const eng::Color centre = base->GetImage().GetPixel(base->Width() / 2, base->Height() / 2);
  EXPECT_GT(centre.a, 0.9f);  // the recorded lipstick shows, not the bare picture the model started from
  eng::Texture2D* recorded = GameUtilsFiles::GetTexture(folder + "/lipstick.png");
  ASSERT_NE(recorded, nullptr);
  EXPECT_EQ(centre, recorded->GetPixel(base->Width() / 2, base->Height() / 2));

  // Saving the loaded model writes the same file again.
  const std::string again = DataPath("SavedDress2");
  ASSERT_TRUE(second->SaveRolePList(again));
  // The progress still says Hair_03, so equal text shows that the file is written from the worn
  // look and not from the store.
  EXPECT_EQ(files->ReadText(again + "/role.plist"), files->ReadText(folder + "/role.plist"));
}

TEST_F(Princess, ThePlistLayoutListsTheWornSlotsOnly) {
  PrincessRole* role = Make();
  const std::string folder = DataPath("SavedDress3");
  ASSERT_TRUE(role->SaveRolePList(folder));
  const std::optional<std::string> text = files->ReadText(folder + "/role.plist");
  // The text is optional and is dereferenced below, so the test must stop here if the file could
  // not be read.
  ASSERT_TRUE(text);
  std::ifstream golden(std::string(tiara::source_tree::kFixturesDir) + "/characters/role_defaults.plist");
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  const std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
  // Compares the whole text, so key order and white space count as well as the slots listed.
  EXPECT_EQ(*text, expected);
}

TEST_F(Princess, BadDressStateFilesChangeNothing) {
  PrincessRole* role = Make();
  // Neither the default Hair_01 nor the Hair_07 used in the files, so a reset and a partly applied
  // file would both show.
  role->PutonDress(Slot::Hair, "Hair_04");
  const std::string folder = DataPath("Bad");
  files->CreateFolder(folder);
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
  // In turn: text that is not XML, a well-formed file for another role's key, and a document type
  // that declares an external entity. The last needs its own opening, since a DOCTYPE must stand
  // before the root element.
  const std::string cases[] = {
      "garbage",
      head + "<key>RoleKey</key><string>1002</string><key>Hair</key><string>Hair_07</string></dict></plist>",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>\n"
      "<plist version=\"1.0\"><dict><key>RoleKey</key><string>1001</string><key>Hair</key><string>&x;</string>"
      "</dict></plist>",
  };
  for (const std::string& text : cases) {
    files->WriteText(folder + "/role.plist", text);
    EXPECT_FALSE(role->LoadRolePList(folder)) << text;
    EXPECT_EQ(role->QueryDress(Slot::Hair), "Hair_04");
  }
  EXPECT_FALSE(role->LoadRolePList(DataPath("Missing")));
  // Foreign canvas names and unknown keys are skipped; the rest of the file applies.
  files->WriteText(folder + "/role.plist",
                   head + "<key>RoleKey</key><string>1001</string><key>Hair</key><string>Hair_07</string>"
                          "<key>Lipstick</key><array><string>../../etc/passwd</string><string>eyeline_R</string>"
                          "</array><key>Wings</key><string>x</string></dict></plist>");
  // Skipped entries do not fail the load: it returns true and the valid hair key takes effect.
  EXPECT_TRUE(role->LoadRolePList(folder));
  EXPECT_EQ(role->QueryDress(Slot::Hair), "Hair_07");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "\"../../etc/passwd\" is no canvas of Lipstick; skipped"));
  // "eyeline_R" is a real canvas, but of the Eyeline slot; names are checked against the slot that
  // lists them.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "\"eyeline_R\" is no canvas of Lipstick; skipped"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "\"Wings\" is no slot; skipped"));
}

}  // namespace

namespace {

class PrincessMakeUp : public ModelsTest {
 protected:
  eng::Color TextureColour(const std::string& path) {
    // One corner pixel stands for the whole texture, which suits pictures of a single flat colour.
    return eng::Resources::Of(rt()).Load<eng::Texture2D>(path)->GetPixel(0, 0);
  }
};

TEST_F(PrincessMakeUp, RedBakeBlueBakeLeavesBothColoursInThePng) {
  PrincessRole* role = PrincessRole::Create(nullptr);
  role->PutonDress("Eyeline", "Eyeline_01");
  // On a layer 32 pixels wide, 0.2 falls at 6.4 and 0.8 at 25.6, hence columns 6 and 25 below;
  // half the height gives row 16.
  EXPECT_TRUE(Brush(role, "Eyeline", "eyeline_R", 0.2f, 0.5f));
  // The layer exists, but it is no target of the Dress slot, so the stroke is refused.
  EXPECT_FALSE(Brush(role, "Dress", "eyeline_R", 0.2f, 0.5f));
  // Baked while Eyeline_01 is still worn, so the first stroke keeps that key's colour when the
  // next key goes on.
  role->SavePaint("Eyeline");
  role->PutonDress("Eyeline", "Eyeline_02");
  EXPECT_TRUE(Brush(role, "Eyeline", "eyeline_R", 0.8f, 0.5f));
  role->SavePaint("Eyeline");
  role->SaveMakeUp();
  eng::Texture2D* png = GameUtilsFiles::GetTextureFrom("eyeline_R");
  ASSERT_NE(png, nullptr);
  EXPECT_TRUE(Same(Pixel(png, 6, 16), TextureColour("Entities/Character/Texture/eyeline_01_d")));
  EXPECT_TRUE(Same(Pixel(png, 25, 16), TextureColour("Entities/Character/Texture/eyeline_02_d")));
  EXPECT_TRUE(files->Exists(DataPath("eyeline_L.png")));  // baked though untouched
  // No key was put on the Lipstick slot, so its layer gets no file.
  EXPECT_FALSE(files->Exists(DataPath("lipstick.png")));

  // The next visit starts from the files, since a key is stored; a wrong-size or garbage
  // file counts as none.
  files->WriteText(DataPath("eyeline_L.png"), "not a picture");
  PrincessRole* next = PrincessRole::Create(nullptr);
  eng::Texture* base = Canvas(next, "eyeline_R")->CanvasMaterial()->MainTexture();
  EXPECT_TRUE(Same(base->GetImage().GetPixel(25, 16), TextureColour("Entities/Character/Texture/eyeline_02_d")));
  // The unreadable file leaves this layer on its bare face picture, while the right layer still
  // loads its own.
  EXPECT_EQ(Canvas(next, "eyeline_L")->CanvasMaterial()->MainTexture()->GetName(), "face_eyeline_L");

  // Clearing removes both halves of the saved state, the layer pictures and the stored keys.
  next->ClearDressSave("1001");
  EXPECT_FALSE(files->Exists(DataPath("eyeline_R.png")));
  EXPECT_EQ(GameProgressData::Instance().QueryDress("1001", "Eyeline"), "");
}

}  // namespace
