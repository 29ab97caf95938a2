// AniEventReceiver: what the clip events do to the behaviour target, its effects and the
// follower, and the shared events clips raise.

#include <vector>

#include "characters/animation/ani_event_receiver.h"
#include "characters_fixture.h"
#include "engine/fx/particle_system.h"

namespace characters_test {
namespace {

const eng::Color kWhite{1, 1, 1, 1};

// Builds one object carrying the receiver under test. The receiver's target is left unset, so the
// tests that never assign one rely on its default.
class ReceiverTest : public CharactersTest {
 protected:
  ReceiverTest() {
    stage = rt().CreateObject("Stage");
    receiver = stage->AddComponent<AniEventReceiver>();
  }
  // The three events are static and outlive the fixture. Handlers added by a test capture its
  // locals by reference, so leaving them registered would let a later test call into a dead stack
  // frame.
  ~ReceiverTest() override {
    AniEventReceiver::OnFinish.Clear();
    AniEventReceiver::OnAction.Clear();
    AniEventReceiver::OnEffectStop.Clear();
  }
  // Finds a started effect by its instance name, the effect's name plus "(Clone)", among the
  // stage's children. Returns null when there is no such child or it has no particle system.
  eng::ParticleSystem* System(const std::string& effect) {
    eng::Object* o = stage->FindChild(effect + "(Clone)");
    return o ? o->GetComponent<eng::ParticleSystem>() : nullptr;
  }

  eng::Object* stage = nullptr;
  AniEventReceiver* receiver = nullptr;
};

TEST_F(ReceiverTest, TheTargetDefaultsToTheReceiversObjectWhichGetsAClipPlayer) {
  EXPECT_EQ(receiver->BehaviourTarget.Get(), stage);
  EXPECT_TRUE(stage->GetComponent<eng::ClipPlayer>());
}

TEST_F(ReceiverTest, EffectsStartUnderTheTargetAndEachStartReplaysTheOthers) {
  // A layer set before the start shows that the effect takes over its target's layer.
  stage->SetLayer(3);
  receiver->AER_PlayEffect("Sparkle");
  eng::ParticleSystem* sparkle = System("Sparkle");
  ASSERT_TRUE(sparkle);
  EXPECT_EQ(sparkle->GetObject().Layer(), 3);
  EXPECT_TRUE(sparkle->IsPlaying());
  // Stopping the system and tinting it red makes the replay visible: the next start must set it
  // playing again and also bring the start colour back to white.
  sparkle->Stop();
  sparkle->SetStartColor(eng::Color{1, 0, 0, 1});

  receiver->AER_PlayEffect("Glitter");
  ASSERT_TRUE(System("Glitter"));
  EXPECT_TRUE(System("Glitter")->IsPlaying());
  EXPECT_TRUE(sparkle->IsPlaying()) << "the second start replays the first";
  EXPECT_EQ(sparkle->StartColor(), kWhite);

  log().Clear();
  // Sparkle is stopped again so that a replay triggered by the failing start would be noticed.
  sparkle->Stop();
  receiver->AER_PlayEffect("Smoke");
  EXPECT_EQ(log().Count(eng::LogLevel::Error), 1u);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "AnimationEffects目录里面没[Smoke]粒子效果，请找Brindle!"));
  EXPECT_FALSE(sparkle->IsPlaying()) << "a missing effect touches no system";
}

TEST_F(ReceiverTest, StoppedEffectsFadeAndGoFiveSecondsLaterEvenWhenANewOneStarts) {
  std::vector<eng::Object*> stopped;
  AniEventReceiver::OnEffectStop.Add([&](eng::Ref<eng::Object> target) { stopped.push_back(target.Get()); });
  receiver->AER_PlayEffect("Sparkle");
  // A Ref is kept because the object is destroyed during the test; Alive can be asked afterwards,
  // when a raw pointer would dangle.
  eng::Ref<eng::Object> old(&System("Sparkle")->GetObject());
  Step();
  receiver->AER_StopEffect();
  EXPECT_EQ(stopped, std::vector<eng::Object*>{stage});
  // The fade sets the start colour's alpha to 0 and leaves red, green and blue alone. The object
  // itself stays until the delayed removal.
  EXPECT_EQ(old->GetComponent<eng::ParticleSystem>()->StartColor(), (eng::Color{1, 1, 1, 0}));
  Step(150);  // 3 s
  // Starting Glitter 3 s into the wait must not cancel or restart Sparkle's removal, nor may that
  // removal take Glitter with it. With 0.02 s a step, 150 + 95 steps make 4.9 s and ten more make
  // 5.1 s, which brackets the five-second mark.
  receiver->AER_PlayEffect("Glitter");
  eng::Ref<eng::Object> fresh(&System("Glitter")->GetObject());
  EXPECT_TRUE(fresh->GetComponent<eng::ParticleSystem>()->IsPlaying());
  Step(95);  // 4.9 s after the stop
  EXPECT_TRUE(old.Alive());
  Step(10);
  EXPECT_FALSE(old.Alive()) << "about 5 s after the stop";
  EXPECT_TRUE(fresh.Alive());
}

TEST_F(ReceiverTest, TheFollowerMovesUnderANodeAndBackOnTheFrameCountedTime) {
  eng::Object* hand = rt().CreateObject("Hand");
  // Hand sits two levels below the stage, so the node search has to go deeper than direct
  // children.
  hand->SetParent(rt().CreateObject("Arm"));
  hand->Parent()->SetParent(stage);
  eng::Object* home = rt().CreateObject("Home");
  home->GetTransform().SetPosition(eng::Vec3(0, 0, 5));
  eng::Object* bouquet = rt().CreateObject("Bouquet");
  bouquet->SetParent(home, false);
  // With Home at (0, 0, 5), this local offset puts the bouquet at (1, 0, 5) in the world, the
  // position that must survive the change of parent.
  bouquet->GetTransform().SetLocalPosition(eng::Vec3(1, 0, 0));
  eng::ClipPlayer* sway = Clips(bouquet, {"Sway"});
  sway->SetClip(eng::Resources::Of(rt()).Load<eng::AnimationClip>("Anim/Sway"));
  sway->Play("Sway");
  receiver->FollowTarget = bouquet;

  receiver->AER_ChangeFollowTargetParent("Hand");
  EXPECT_EQ(bouquet->Parent(), hand);
  EXPECT_EQ(bouquet->GetTransform().Position(), eng::Vec3(1, 0, 5)) << "the world placement is kept";
  EXPECT_FALSE(sway->State("Sway")->Enabled()) << "its own clip freezes";

  receiver->AER_RestoreFollowTargetParent(1.45f);
  EXPECT_EQ(bouquet->Parent(), home);
  // The argument isn't plain seconds: 1.45 comes out as 1.75, which fits 1 second plus 45 frames
  // at 60 a second.
  EXPECT_FLOAT_EQ(sway->State("Sway")->Time(), 1.75f);
  EXPECT_TRUE(sway->State("Sway")->Enabled());

  log().Clear();
  // A restore is good for one move. The repeated call reports the error and leaves both the parent
  // and the clip time of 1.75 as they were.
  receiver->AER_RestoreFollowTargetParent(2.3f);  // no move before it
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "FollowTarget 或者 FollowTargetOriginParent 为空"));
  EXPECT_EQ(bouquet->Parent(), home);
  EXPECT_FLOAT_EQ(sway->State("Sway")->Time(), 1.75f);
}

// Both problems are reported by one call: a missing node doesn't stop the check for a missing
// follower.
TEST_F(ReceiverTest, AMissingNodeOrFollowerIsNamed) {
  receiver->AER_ChangeFollowTargetParent("Crown");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "BehaviourTarget 下没有找到 Crown结点"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "FollowTarget 为空"));
  EXPECT_EQ(log().Count(eng::LogLevel::Error), 2u);
}

TEST_F(ReceiverTest, ClipsRaiseTheSharedEventsAndDriveTheTargetsClips) {
  // Both handlers write to one list, so the check covers the order across the two events: the
  // action comes before the finish.
  std::vector<std::string> heard;
  AniEventReceiver::OnAction.Add([&](const std::string& action) { heard.push_back("action:" + action); });
  AniEventReceiver::OnFinish.Add([&] { heard.push_back("finish"); });
  Clips(stage, {"Curtsey", "Spin"});
  stage->GetComponent<eng::ClipPlayer>()->Play("Curtsey");
  Step(40);
  EXPECT_EQ(heard, (std::vector<std::string>{"action:curtsey", "finish"}));

  receiver->AER_PlayAnimation("Spin");
  eng::ClipPlayer* player = stage->GetComponent<eng::ClipPlayer>();
  EXPECT_TRUE(player->IsPlaying("Spin"));
  // AER_PlayAnimation leaves the player looping, so the clip runs on until AER_StopAnimation.
  EXPECT_EQ(player->GetWrapMode(), eng::WrapMode::Loop);
  receiver->AER_StopAnimation();
  EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ReceiverTest, QueryAndReplayReachTheObjectAndItsChildren) {
  eng::Object* child = rt().CreateObject("Child");
  child->SetParent(stage);
  auto* inner = child->AddComponent<AniEventReceiver>();
  // The receiver on the named object comes first, then the one on its child.
  EXPECT_EQ(AniEventReceiver::Query("Stage"), (std::vector<AniEventReceiver*>{receiver, inner}));
  eng::ClipPlayer* player = Clips(child, {"Spin"});
  player->SetClip(eng::Resources::Of(rt()).Load<eng::AnimationClip>("Anim/Spin"));
  player->Play("Spin");
  // Runs the clip 0.4 s in, so that a time of 0 right after Replay can only come from a restart.
  Step(20);
  AniEventReceiver::Replay("Stage");
  EXPECT_TRUE(player->IsPlaying("Spin"));
  EXPECT_FLOAT_EQ(player->State("Spin")->Time(), 0.0f) << "stopped, then its default clip from the start";
  EXPECT_TRUE(AniEventReceiver::Query("Nowhere").empty());
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "AniEventReceiver.Query: no object \"Nowhere\""));
}

}  // namespace
}  // namespace characters_test
