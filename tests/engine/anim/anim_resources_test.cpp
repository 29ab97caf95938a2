// Clips and controllers as resources: loaded by path, shared, held by what uses them, and
// named in content by clip players and animators; faults name the file and the pointer.

#include <set>
#include <utility>

#include "anim_fixture.h"
#include "engine/anim/anim_assets.h"
#include "engine/res/check_content.h"
#include "engine/res/instantiate.h"
#include "engine/res/resources.h"
#include "tests/source_tree.h"

namespace eng::anim_test {
namespace {

// Loads clips, controllers and templates from a fixture folder and checks how long they live and
// how faults are reported. The fixture sets the resource root and registers the animation kinds
// before a test loads anything. Loading a controller also loads the clips its states name, and
// instantiating a template does the same for a clip player or an animator. What such a user holds
// survives UnloadUnused; a plain pointer or Ref does not keep a resource loaded.
const std::string kRoot = std::string(tiara::source_tree::kFixturesDir) + "/anim_content";

class AnimResourcesTest : public AnimTest {
 protected:
  AnimResourcesTest() {
    res().SetRoot(kRoot);
    RegisterAnimationKinds(res());
  }
  Resources& res() { return Resources::Of(rt()); }
  static float ArmY(Object* o) { return o->FindDescendant("Arm")->GetTransform().LocalPosition().y; }
  static float ArmX(Object* o) { return o->FindDescendant("Arm")->GetTransform().LocalPosition().x; }
};

TEST_F(AnimResourcesTest, ClipsAndControllersLoadByPathAndAControllerHoldsItsClips) {
  auto* wave = res().Load<AnimationClip>("Anim/Wave");
  auto* hop = res().Load<AnimationClip>("Anim/Hop");
  ASSERT_TRUE(wave && hop);
  EXPECT_EQ(wave->GetName(), "Wave") << "a clip that names nothing is named after its file";
  EXPECT_EQ(hop->GetName(), "hop");
  EXPECT_EQ(wave->Path(), "Anim/Wave");
  EXPECT_EQ(hop->GetWrapMode(), WrapMode::Loop);

  AssetRef<AnimatorController> hero = res().Load<AnimatorController>("Anim/Hero");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->GetName(), "Hero");
  EXPECT_EQ(hero->StateClip(0, 0), wave) << "the clip of the cache, not a second copy";
  EXPECT_EQ(hero->StateClip(0, 1), hop);
  EXPECT_FLOAT_EQ(hero->Timing(0, 1).clip_length, 0.5f);

  // A Ref observes without holding: it goes dead when the clip is unloaded, which is how the test
  // sees the unload. The AssetRef in hero is what keeps the controller, and through it both clips.
  Ref<AnimationClip> kept(wave);
  EXPECT_EQ(res().UnloadUnused(), 0) << "the held controller holds its clips";
  EXPECT_TRUE(kept.Alive());
  hero.Reset();
  // With the controller released, three resources go in a single call: Hero and the two clips that
  // it alone was holding.
  EXPECT_EQ(res().UnloadUnused(), 3);
  EXPECT_FALSE(kept.Alive());
}

TEST_F(AnimResourcesTest, CheckingReadsClipsAndControllersAsTheGameDoes) {
  struct Expected {
    const char* file;
    const char* pointer;
    const char* message;
  };
  // Lost names one clip that does not exist and one that exists but is broken, and both read as
  // unusable. Broken also gets its own entry, at the value that spoils it. In the template the
  // index of the bad clip is in the message, "[1]", while the pointer stops at the list.
  const Expected expected[] = {
      {"Anim/Broken.anim.json", "/events/0/int", "expected a whole number"},
      {"Anim/Lost.controller.json", "/layers/0/states/1/clip", "no usable animation resource at \"Anim/Gone\""},
      {"Anim/Lost.controller.json", "/layers/0/states/2/clip", "no usable animation resource at \"Anim/Broken\""},
      {"Anim/Misspelt.controller.json", "/layers/0/states/0/sped", "is not a known member"},
      {"Props/Unknown.template.json", "/components/0/clips", "[1]: no animation resource at \"Anim/Nope\""},
      {"Props/Unknown.template.json", "/components/1/controller", "no controller resource at \"Anim/Lost\""},
  };
  std::vector<ContentFault> faults = CheckContent(kRoot, rt());
  std::string listing;
  for (const ContentFault& f : faults) listing += f.ToString() + "\n";
  // Comparing the two sets catches a fault too many as well as one too few. Several faults at one
  // pointer would count as one.
  std::set<std::pair<std::string, std::string>> found, wanted;
  for (const ContentFault& f : faults) found.emplace(f.file, f.pointer);
  for (const Expected& e : expected) {
    wanted.emplace(e.file, e.pointer);
    auto it = std::find_if(faults.begin(), faults.end(),
                           [&](const ContentFault& f) { return f.file == e.file && f.pointer == e.pointer; });
    // A fatal check, since the next line dereferences the iterator.
    ASSERT_NE(it, faults.end()) << e.file << "#" << e.pointer << "\n" << listing;
    EXPECT_EQ(it->message, e.message) << it->ToString();
  }
  EXPECT_EQ(found, wanted) << listing;
  // The check leaves nothing behind in the resource cache.
  EXPECT_EQ(res().LoadedCount(), 0u);
}

TEST_F(AnimResourcesTest, AControllerWithAMissingClipIsAnErrorNamingItsFile) {
  EXPECT_EQ(res().Load("Anim/Lost", "controller"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error,
                             "Anim/Lost.controller.json#/layers/0/states/1/clip: no usable animation resource at \"Anim/Gone\""));
  // Loading the controller tries its other clips too, so the broken clip's own fault is logged
  // beside the missing one.
  EXPECT_TRUE(log().Contains(LogLevel::Error, "Anim/Broken.anim.json#/events/0/int: expected a whole number"));
  EXPECT_EQ(res().Find("Anim/Lost", "controller"), nullptr);
  EXPECT_NE(res().Find("Anim/Wave", "animation"), nullptr) << "the clip it could load stays loaded";
}

TEST_F(AnimResourcesTest, AContentClipPlayerPlaysItsClipsByNameAndKeepsThemLoaded) {
  Object* waver = Instantiate(rt(), "Props/Waver");
  ASSERT_NE(waver, nullptr);
  auto* player = waver->GetComponent<ClipPlayer>();
  ASSERT_EQ(player->ClipCount(), 2) << "the listed clip, and the default one joins them";
  EXPECT_EQ(player->States()[0]->Name(), "hop");
  EXPECT_EQ(player->States()[1]->Name(), "Wave");
  ASSERT_NE(player->Clip(), nullptr);
  EXPECT_TRUE(player->IsPlaying("Wave")) << "the default clip plays automatically";
  // The expected height is read from the loaded curve, so the test does not repeat numbers from
  // the content file. 32 steps of 1/64 s bring the clip to 0.5 s.
  const Curve& wave_y = player->Clip()->Data().curves[0].curve;
  Step(32);
  EXPECT_FLOAT_EQ(ArmY(waver), wave_y.Evaluate(0.5f));

  Object* copy = CloneObject(*waver);
  auto* copied = copy->GetComponent<ClipPlayer>();
  ASSERT_EQ(copied->ClipCount(), 2);
  ASSERT_TRUE(copied->Play("hop"));
  const Curve& hop_x = copied->State("hop")->Clip()->Data().curves[0].curve;
  // 16 steps are 0.25 s, counted from the Play call on the copy, whatever time the first player
  // has reached.
  Step(16);
  EXPECT_FLOAT_EQ(ArmX(copy), hop_x.Evaluate(0.25f));

  Ref<AnimationClip> wave(player->Clip());
  res().UnloadUnused();
  EXPECT_TRUE(wave.Alive()) << "a player holds its clips";
  // Both players have to go before the unload, as the copy holds the same clips as the object it
  // was cloned from.
  rt().DestroyImmediate(waver);
  rt().DestroyImmediate(copy);
  res().UnloadUnused();
  EXPECT_FALSE(wave.Alive());
}

TEST_F(AnimResourcesTest, AContentAnimatorStartsItsController) {
  Object* dancer = Instantiate(rt(), "Props/Dancer");
  ASSERT_NE(dancer, nullptr);
  auto* animator = dancer->GetComponent<Animator>();
  ASSERT_NE(animator->Controller(), nullptr);
  EXPECT_EQ(animator->Controller()->GetName(), "Hero");
  // The first step enters the state at time 0, so 33 steps play 32/64 = 0.5 s.
  Step(33);
  EXPECT_GT(ArmY(dancer), 0.0f) << "the default state's clip drives the arm";
  // The x channel belongs to the hop clip of the other state, which is not playing.
  EXPECT_EQ(ArmX(dancer), 0.0f);
}

}  // namespace
}  // namespace eng::anim_test
