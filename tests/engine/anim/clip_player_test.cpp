// The named-clip player: wrap modes, playing backwards from the end, a finished once
// clip resting at time 0, cross-fades, frozen states and automatic play.

#include "anim_fixture.h"

namespace eng::anim_test {
namespace {

// Each test steps at 1/64 s and plays clips of one second, so 64 steps are one pass and most
// expected times are exact binary fractions.
class ClipPlayerTest : public AnimTest {
 protected:
  // x runs from `from` to `to` over one second.
  Ref<AnimationClip> Slide(const std::string& name, const char* wrap = "default", float from = 0, float to = 1) {
    // Over one second the slope equals the distance, and giving it as both tangents of both keys
    // makes the curve a straight line. With the default 0 to 1, x therefore equals the time within
    // the clip; with `from` equal to `to` the slope is 0 and x stays constant.
    const std::string slope = std::to_string(to - from);
    return ClipFromJson(rt(), R"({"name": ")" + name + R"(", "length": 1, "wrapMode": ")" + wrap +
                                  R"(", "curves": [{"property": "localPosition.x", "keys": [[0, )" +
                                  std::to_string(from) + ", " + slope + ", " + slope + "], [1, " + std::to_string(to) +
                                  ", " + slope + ", " + slope + "]]}]}");
  }
  ClipPlayer* Player(const std::string& name) { return rt().CreateObject(name)->AddComponent<ClipPlayer>(); }
  static float X(const ClipPlayer* p) { return p->GetObject().GetTransform().LocalPosition().x; }
};

// A wrap mode can come from three places. The state's own mode wins, then the player's, then the
// clip's; Default passes the choice on, and if all three pass, the clip plays once.
struct WrapCase {
  WrapMode player, state;
  const char* clip_wrap;
  float time;  // after 80 steps of 1/64 s
  bool playing;
  float x;
};

// All players run side by side for 80 steps, or 1.25 s, a quarter past the end. Looping puts x at
// 1.25 - 1 = 0.25, ping-pong at 2 - 1.25 = 0.75, and clamping holds 1. Time() itself is not
// wrapped: it reads 1.25 in every mode that goes on playing.
TEST_F(ClipPlayerTest, WrapModesDecideWhatComesAfterTheEnd) {
  const WrapCase cases[] = {
      {WrapMode::Default, WrapMode::Once, "default", 0, false, 1},  // stopped, resting at 0, the end pose kept
      {WrapMode::Default, WrapMode::Loop, "default", 1.25f, true, 0.25f},
      {WrapMode::Default, WrapMode::PingPong, "default", 1.25f, true, 0.75f},
      {WrapMode::Default, WrapMode::ClampForever, "default", 1.25f, true, 1},
      {WrapMode::Default, WrapMode::Default, "loop", 1.25f, true, 0.25f},   // the clip's own mode
      {WrapMode::PingPong, WrapMode::Default, "loop", 1.25f, true, 0.75f},  // the player's before the clip's
      {WrapMode::Default, WrapMode::Default, "default", 0, false, 1},       // nobody says: once
  };
  std::vector<ClipPlayer*> players;
  for (const WrapCase& c : cases) {
    ClipPlayer* p = Player("p" + std::to_string(players.size()));
    // The player's mode has to be set before the state's, because setting it puts the states the
    // player already has back to Default.
    p->SetWrapMode(c.player);
    p->AddClip(Slide("slide", c.clip_wrap))->SetWrapMode(c.state);
    EXPECT_TRUE(p->Play("slide"));
    players.push_back(p);
  }
  Step(80);
  for (std::size_t i = 0; i < players.size(); ++i) {
    const ClipState* s = players[i]->State("slide");
    EXPECT_FLOAT_EQ(s->Time(), cases[i].time) << "case " << i;
    EXPECT_EQ(players[i]->IsPlaying(), cases[i].playing) << "case " << i;
    EXPECT_NEAR(X(players[i]), cases[i].x, 1e-5f) << "case " << i;
  }
  // Case 3 is ClampForever: the pose holds at the end while the normalised time runs on past 1.
  EXPECT_FLOAT_EQ(players[3]->State("slide")->NormalizedTime(), 1.25f);
}

TEST_F(ClipPlayerTest, SpeedMinusOnePlaysBackFromTheEndAndStopsAtTheStart) {
  ClipPlayer* p = Player("Lid");
  ClipState* s = p->AddClip(Slide("open"));
  // Backwards from the end, the way a scene reverses an opening.
  s->SetTime(s->Length());
  s->SetSpeed(-1);
  // The cross-fade starts from the state's present time and does not rewind it, so the time set
  // above holds: 32 steps back from 1 give 0.5. The fade of 0.1 s takes under seven steps and is
  // over long before the first check.
  p->CrossFade("open", 0.1f);
  Step(32);
  EXPECT_FLOAT_EQ(s->Time(), 0.5f);
  EXPECT_TRUE(p->IsPlaying("open"));
  Step(32);
  // The second 32 steps bring the time from 0.5 to 0, which is the end of a run played backwards.
  // The pose at 0 is still written, so x is 0 as well.
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_FLOAT_EQ(s->Time(), 0.0f);
  EXPECT_FLOAT_EQ(X(p), 0.0f);
}

TEST_F(ClipPlayerTest, AFinishedOnceClipRestsAtTimeZeroAndEachRunEndsOnce) {
  ClipPlayer* p = Player("Button");
  p->AddClip(Slide("press"));
  int runs_ended = 0;
  bool was_playing = false;
  // Counts the frames on which play turns from on to off. `was_playing` lives outside the lambda
  // so that the count carries over from one call to the next. A run needs 64 steps, so 100 leave
  // room to catch a clip that wrongly starts again or ends twice.
  auto watch = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      if (was_playing && !p->IsPlaying()) ++runs_ended;
      was_playing = p->IsPlaying();
    }
  };
  p->Play("press");
  watch(100);
  EXPECT_EQ(runs_ended, 1);
  EXPECT_FLOAT_EQ(p->State("press")->Time(), 0.0f);
  EXPECT_FLOAT_EQ(p->State("press")->NormalizedTime(), 0.0f);
  p->Play("press");  // from the start again
  watch(100);
  EXPECT_EQ(runs_ended, 2);

  p->Play("press");
  Step(16);
  p->Stop();  // rewinds, and leaves the pose where it was
  EXPECT_FLOAT_EQ(p->State("press")->Time(), 0.0f);
  EXPECT_FLOAT_EQ(X(p), 0.25f);
  // One more step shows that a stopped player writes nothing: x stays at 16/64 = 0.25 although the
  // state's time is back at 0.
  Step();
  EXPECT_FLOAT_EQ(X(p), 0.25f);
}

// Both clips hold a constant x, -1 and 1, so x shows the blend weights directly, wherever each
// clip is in its pass.
TEST_F(ClipPlayerTest, CrossFadeBlendsThenStopsTheOthers) {
  ClipPlayer* p = Player("Sign");
  p->AddClip(Slide("left", "loop", -1, -1));
  p->AddClip(Slide("right", "loop", 1, 1));
  p->Play("left");
  Step(4);
  EXPECT_FLOAT_EQ(X(p), -1.0f);
  // 0.25 s is 16 steps. After 8 the new clip weighs 0.5 and x is 0.5 * -1 + 0.5 * 1 = 0; after 16
  // the old clip is stopped and rewound to 0.
  p->CrossFade("right", 0.25f);
  // Both clips count as playing as soon as the fade is asked for, before any step.
  EXPECT_TRUE(p->IsPlaying("left"));
  EXPECT_TRUE(p->IsPlaying("right"));
  Step(8);
  EXPECT_FLOAT_EQ(p->State("right")->Weight(), 0.5f);
  EXPECT_NEAR(X(p), 0.0f, 1e-6f);
  Step(8);
  EXPECT_FALSE(p->IsPlaying("left"));
  EXPECT_FLOAT_EQ(p->State("left")->Time(), 0.0f);
  EXPECT_FLOAT_EQ(X(p), 1.0f);
  p->Play("left");  // alone, at once
  EXPECT_FALSE(p->IsPlaying("right"));
  EXPECT_FLOAT_EQ(p->State("right")->Time(), 0.0f);
}

TEST_F(ClipPlayerTest, ADisabledStateIsFrozenAndPlaysOnWhenEnabled) {
  ClipPlayer* p = Player("Follower");
  ClipState* s = p->AddClip(Slide("bob", "loop"));
  p->Play("bob");
  Step(16);
  s->SetEnabled(false);
  EXPECT_FALSE(p->IsPlaying());
  // These 16 steps must not count. The time stays at 0.25, can still be set by hand to 0.5, and
  // moves on to 0.75 once the state is enabled, with no new call to Play.
  Step(16);
  EXPECT_FLOAT_EQ(s->Time(), 0.25f);
  s->SetTime(0.5f);
  s->SetEnabled(true);
  Step(16);
  EXPECT_FLOAT_EQ(s->Time(), 0.75f);
  EXPECT_FLOAT_EQ(X(p), 0.75f);
}

TEST_F(ClipPlayerTest, TheDefaultClipPlaysAutomaticallyOnEveryEnable) {
  Object* o = rt().CreateObject("Popup");
  // The object is inactive while the clips are set up, so that SetActive(true) below is the first
  // enable and finds the default clip in place.
  o->SetActive(false);
  auto* p = o->AddComponent<ClipPlayer>();
  auto clip = Slide("Button(Clone)");
  // SetClip only names the default clip. It must also be added to the player, or Play() has no
  // state to run.
  p->SetClip(clip);
  p->AddClip(clip);
  EXPECT_TRUE(p->PlayAutomatically());
  o->SetActive(true);
  EXPECT_TRUE(p->IsPlaying("Button(Clone)"));
  // 70 steps outlast the 64 of the once clip, so the next enable has to start it afresh.
  Step(70);
  EXPECT_FALSE(p->IsPlaying());
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_TRUE(p->IsPlaying());

  p->SetPlayAutomatically(false);
  p->Stop();
  o->SetActive(false);
  o->SetActive(true);
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_TRUE(p->Play());  // the default clip, found by its clip under any name
}

TEST_F(ClipPlayerTest, ClipsByNameAndTheirFaults) {
  ClipPlayer* p = Player("Box");
  auto a = Slide("a");
  // A clip is kept under the name given here, or under its own name when none is given, as with
  // "b" below.
  p->AddClip(a, "first");
  p->AddClip(Slide("b"));
  EXPECT_EQ(p->ClipCount(), 2);
  EXPECT_EQ(p->States()[0]->Name(), "first");
  EXPECT_EQ(p->State("b")->Clip()->GetName(), "b");
  p->AddClip(Slide("c"), "first");  // replaces
  EXPECT_EQ(p->ClipCount(), 2);
  EXPECT_EQ(p->State("first")->Clip()->GetName(), "c");
  EXPECT_FALSE(p->Play("missing"));
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "ClipPlayer.Play: no clip named \"missing\""));
  // Clip "a" was replaced under "first" by "c", so it is still a live clip but no longer one of
  // the player's. It can be named as the default, yet Play() returns false and warns.
  p->SetClip(a);
  EXPECT_FALSE(p->Play());
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "the default clip \"a\" is not among the player's clips"));
  EXPECT_EQ(p->AddClip({}, "x"), nullptr);
  EXPECT_TRUE(p->RemoveClip("b"));
  EXPECT_FALSE(p->RemoveClip("b"));
  EXPECT_EQ(p->ClipCount(), 1);
  p->Play("first");
  // Destroying the clip leaves its state in the player, which is why State("first") can still be
  // used below; the next step ends its play.
  rt().DestroyImmediate(p->State("first")->Clip());
  Step();
  EXPECT_FALSE(p->IsPlaying());  // nothing left to play

  // The player's mode puts every state back to following it.
  p->State("first")->SetWrapMode(WrapMode::Once);
  p->SetWrapMode(WrapMode::Loop);
  EXPECT_EQ(p->State("first")->GetWrapMode(), WrapMode::Default);
  EXPECT_EQ(p->EffectiveWrapMode(*p->State("first")), WrapMode::Loop);
}

TEST_F(ClipPlayerTest, ContentSetsTheWrapModeByName) {
  ClipPlayer* p = Player("Fields");
  const FieldInfo* wrap = p->Type().FindField("wrapMode");
  ASSERT_NE(wrap, nullptr);
  PlainFields context;
  std::string error;
  EXPECT_TRUE(wrap->read(*p, "pingpong", context, error));
  EXPECT_EQ(p->GetWrapMode(), WrapMode::PingPong);
  EXPECT_FALSE(wrap->read(*p, "sideways", context, error));
  EXPECT_EQ(error, "expected a wrap mode (default, once, loop, pingpong, clampforever)");
  // The refused value left the mode as it was, so the field still writes "pingpong".
  EXPECT_EQ(wrap->write(*p), "pingpong");
}

}  // namespace
}  // namespace eng::anim_test
