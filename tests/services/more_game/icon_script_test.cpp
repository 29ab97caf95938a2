// The cycling icon: a change in its first frame and every 3 s after, the blend through its own
// material copy, the "new" mark, records that change nothing, and a tap that opens nothing.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/render/builtin_shaders.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "services/more_game/icon_script.h"
#include "services/more_game/web_image.h"
#include "tests/services/more_game/more_game_fixture.h"

namespace {

class IconScriptTest : public more_game_test::MoreGameTest {
 protected:
  // The image gets its material and the "new" mark starts switched off before the script is added,
  // so later checks can tell what the script itself changed.
  IconScriptTest() {
    eng::Object* o = rt().CreateObject("icon", &canvas->GetObject());
    o->AddComponent<eng::RectTransform>()->SetSizeDelta(eng::Vec2(128, 128));
    image = o->AddComponent<eng::CanvasRawImage>();
    shared = eng::Material::Create(rt(), eng::kIconBlendShader, "IconBlend");
    image->SetMaterial(shared);
    mark = rt().CreateObject("new", o);
    mark->SetActive(false);
    icon = o->AddComponent<IconScript>();
    icon->newIcon = mark;
    default_icon = Texture("default");
    for (const char* name : {"A", "B", "C"}) games.push_back(Texture(name));
  }
  // The name matters: the script ignores an icon whose texture has an empty one.
  eng::Texture2D* Texture(const char* name) {
    eng::Texture2D* t = eng::Texture2D::Create(rt(), 64, 64);
    t->SetName(name);
    return t;
  }
  // Hands out the games in turn; A and C are new.
  void Cycle() {
    // Each request raises asked, which both picks the next game and tells the tests how often the
    // script called.
    icon->SetAction(
        [this]() -> std::optional<MoreGame::DisplayModel> {
          MoreGame::DisplayModel m;
          const std::size_t i = static_cast<std::size_t>(asked++) % games.size();
          m.icon = games[i];
          m.isNew = i != 1;
          return m;
        },
        default_icon);
  }
  // The texture on the raw image itself. During a blend this is the picture being left; the target
  // is only in the material.
  eng::Entity* Shown() const { return image->Texture().asset.Get(); }
  // Valid only after the first change, because the script has no material copy before it.
  float Progress() const { return icon->Material()->GetFloat("_Progress"); }

  eng::CanvasRawImage* image = nullptr;
  // Stands for the scene's material, which the script may copy but must not write to.
  eng::Material* shared = nullptr;
  eng::Object* mark = nullptr;
  IconScript* icon = nullptr;
  eng::Texture2D* default_icon = nullptr;
  std::vector<eng::Texture2D*> games;
  int asked = 0;
};

TEST_F(IconScriptTest, TheFirstFrameChangesAtOnceThenEveryThreeSecondsBlendingFromTheShownPicture) {
  Cycle();
  EXPECT_EQ(Shown(), default_icon) << "the default icon shows at once";
  EXPECT_EQ(asked, 0);
  Frames(1);
  ASSERT_EQ(asked, 1) << "t starts past the interval";
  EXPECT_EQ(icon->MainTex(), default_icon);
  EXPECT_EQ(icon->TargetTex(), games[0]);
  // The image keeps the old picture as the start of the blend, while the new one goes into _ToTex.
  EXPECT_EQ(Shown(), default_icon);
  eng::Material* own = icon->Material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared) << "a private copy";
  EXPECT_EQ(image->GetMaterial(), own);
  EXPECT_EQ(&own->GetShader(), &shared->GetShader());
  EXPECT_EQ(own->GetTexture("_MainTex"), default_icon);
  EXPECT_EQ(own->GetTexture("_ToTex"), games[0]);
  EXPECT_EQ(shared->GetTexture("_ToTex"), nullptr) << "the scene's material is left alone";
  EXPECT_TRUE(mark->ActiveSelf()) << "A is new";
  EXPECT_FLOAT_EQ(Progress(), 0.0f);

  Advance(1.0f);
  EXPECT_NEAR(Progress(), 1.0f, 0.02f) << "one a second from the change";
  Advance(1.0f);
  EXPECT_NEAR(Progress(), 2.0f, 0.02f) << "the shader clamps, the script does not";
  // Together 1.0 + 1.0 + 0.9 = 2.9 s, just short of the interval. The next 0.2 s reach 3.1 s, so
  // the second change is about 0.1 s old when Progress is checked below 0.2.
  Advance(0.9f);  // 2.9 s after the change
  EXPECT_EQ(asked, 1);
  Advance(0.2f);
  ASSERT_EQ(asked, 2);
  EXPECT_EQ(icon->MainTex(), games[0]) << "from the picture blended to";
  EXPECT_EQ(icon->TargetTex(), games[1]);
  EXPECT_EQ(Shown(), games[0]);
  EXPECT_EQ(own->GetTexture("_MainTex"), games[0]);
  EXPECT_EQ(own->GetTexture("_ToTex"), games[1]);
  EXPECT_LT(Progress(), 0.2f) << "the blend starts over";
  EXPECT_FALSE(mark->ActiveSelf()) << "B is not new";
  EXPECT_EQ(icon->Material(), own) << "one copy for good";

  Advance(3.0f);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(icon->TargetTex(), games[2]);
  EXPECT_TRUE(eng::Ref<eng::Texture2D>(games[0]).Alive()) << "a texture handed over stays its supplier's";
  EXPECT_TRUE(eng::Ref<eng::Texture2D>(default_icon).Alive());

  // The reference does not keep the copy alive, so it can tell whether the copy was destroyed. The
  // frames after Destroy give the removal time to happen.
  const eng::Ref<eng::Material> copy = own;
  rt().Destroy(&icon->GetObject());
  Frames(2);
  EXPECT_FALSE(copy.Alive()) << "the copy goes with the icon";
  EXPECT_TRUE(eng::Ref<eng::Material>(shared).Alive());
}

TEST_F(IconScriptTest, ARecordWithoutAUsableIconChangesNothingAndTheBlendWaitsForANamedTarget) {
  eng::Texture2D* unnamed = Texture("");
  struct Case {
    const char* what;
    std::optional<MoreGame::DisplayModel> record;
  };
  MoreGame::DisplayModel no_icon;
  // Marked as new on purpose: the mark staying off shows that the whole record is ignored, not
  // just its picture.
  no_icon.isNew = true;
  MoreGame::DisplayModel no_name = no_icon;
  no_name.icon = unnamed;
  for (const Case& c : {Case{"no record", std::nullopt}, Case{"no icon", no_icon}, Case{"an unnamed icon", no_name}}) {
    int calls = 0;
    // The function holds references to calls and c, which end with each turn of the loop. No frame
    // may run between that end and the next SetAction, which replaces it.
    icon->SetAction(
        [&]() {
          ++calls;
          return c.record;
        },
        default_icon);
    // Puts the timer past the interval, so the next frame asks at once. A second frame follows to
    // show that an unusable answer is not asked for again straight away.
    icon->t = IconScript::kFirstT;
    Frames(2);
    EXPECT_EQ(calls, 1) << c.what;
    EXPECT_EQ(icon->TargetTex(), nullptr) << c.what;
    EXPECT_EQ(icon->Material(), nullptr) << c.what;
    EXPECT_EQ(image->GetMaterial(), shared) << c.what;
    EXPECT_EQ(Shown(), default_icon) << c.what;
    EXPECT_FALSE(mark->ActiveSelf()) << c.what;
    EXPECT_EQ(icon->p, 0.0f) << c.what << ": no target, no blend";
  }
  // An empty function, which also replaces the last one from the loop before another frame runs.
  icon->SetAction({}, default_icon);
  icon->t = IconScript::kFirstT;
  Frames(2);
  EXPECT_EQ(icon->TargetTex(), nullptr) << "without a texture function nothing happens";
}

TEST_F(IconScriptTest, ATapAsksForAGameAndOpensNothing) {
  Cycle();
  Frames(1);
  // Taken after the first change, so only calls caused by the tap could raise the number.
  const std::size_t sent = layer->Calls().size();
  EXPECT_TRUE(icon->CallMethod("OnClicked"));
  // One request came from the first frame, the second from the tap.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(icon->TargetTex(), games[0]) << "the answer is dropped";
  EXPECT_EQ(layer->Calls().size(), sent) << "nothing leaves the app";
}

// Without a material there is nothing to blend with, so each change puts the new picture on the
// image directly. The missing material is logged at the first change only.
TEST_F(IconScriptTest, WithoutAMaterialTheIconsChangeAtOnceAndTheFaultIsNamed) {
  image->SetMaterial(nullptr);
  Cycle();
  Frames(1);
  EXPECT_EQ(Shown(), games[0]);
  EXPECT_EQ(icon->Material(), nullptr);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "IconScript icon: its raw image has no material"));
  Advance(3.1f);
  EXPECT_EQ(Shown(), games[1]);
  std::size_t told = 0;
  // Adds one for each record with the text; two changes have happened by now.
  for (const eng::LogRecord& r : log().Records()) told += r.text.find("has no material") != std::string::npos;
  EXPECT_EQ(told, 1u) << "said once, not at every change";
}

// A null default icon is allowed. The image stays empty during the first blend, and A appears on
// it only at the second change, 3 s later, when it becomes the picture to blend from.
TEST_F(IconScriptTest, WithoutADefaultIconTheFirstBlendStartsFromNothing) {
  icon->SetAction(
      [this]() -> std::optional<MoreGame::DisplayModel> {
        MoreGame::DisplayModel m;
        m.icon = games[asked++ % 3];
        return m;
      },
      nullptr);
  EXPECT_EQ(Shown(), nullptr);
  Frames(1);
  EXPECT_EQ(icon->MainTex(), nullptr);
  EXPECT_EQ(icon->TargetTex(), games[0]);
  EXPECT_EQ(Shown(), nullptr);
  EXPECT_EQ(icon->Material()->GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(icon->Material()->GetTexture("_ToTex"), games[0]);
  Advance(3.1f);
  EXPECT_EQ(Shown(), games[0]);
}

}  // namespace
