// The self-destroying and self-hiding components, the animation watcher and the deferred
// refresh base.

#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_data.h"
#include "engine/anim/clip_player.h"
#include "framework/behaviours/dirty_object.h"
#include "framework/behaviours/small_behaviours.h"
#include "tests/framework/basics_fixture.h"

// Records the messages of the animation watcher and the refreshes of a dirty element.
class AnimationListener : public eng::Component {
  ENG_COMPONENT(AnimationListener, eng::Component)
 public:
  // Static because the component is made by the runtime and has no link to the fixture; it is null
  // outside a test, which Done checks.
  static inline eng::testing::CallLog* log = nullptr;
  // The watcher knows its callback only as text, so Done has to be registered under that name to
  // be found.
  static void Describe(eng::TypeBuilder<AnimationListener>& b) { b.Method("Done", &AnimationListener::Done); }
  void Done(eng::Ref<eng::Object> from) {
    // Notes who sent the message, or "none" for an empty reference, so a wrong sender shows up in
    // the joined log.
    if (log) log->Add("done:" + (from ? from->GetName() : std::string("none")));
  }
};

class CountingElement : public DirtyObject {
  ENG_COMPONENT(CountingElement, DirtyObject)
 public:
  int refreshes = 0;
  // When set, the element marks itself dirty from inside its own refresh, to show whether that
  // leads to another one.
  bool mark_while_refreshing = false;

 protected:
  void OnDoRefresh() override {
    // The base refresh runs first; the count and the extra mark come after it but still within the
    // same refresh.
    DirtyObject::OnDoRefresh();
    ++refreshes;
    if (mark_while_refreshing) Dirty();
  }
};

namespace {

class SmallBehavioursTest : public basics_test::BasicsTest {
 protected:
  SmallBehavioursTest() { AnimationListener::log = &calls; }
  // Clears the pointer before the fixture's log goes away, so that the static never dangles
  // between tests.
  ~SmallBehavioursTest() override { AnimationListener::log = nullptr; }

  // Seconds of game time from now until the predicate holds, in frames of 1/60 s.
  float SecondsUntil(const std::function<bool()>& done) {
    const float start = clock().Time();
    // If the predicate never holds within the limit, this fails the test instead of looping for
    // ever, and the time spent is still returned.
    EXPECT_TRUE(RunUntil(done, 2000));
    return clock().Time() - start;
  }
};

TEST_F(SmallBehavioursTest, AutoDestroyUsesTheDelaySetBeforeItsStart) {
  eng::Object* o = rt().CreateObject("spark");
  eng::Ref<eng::Object> ref(o);
  auto* destroyer = o->AddComponent<YxAutoDestroy>();
  destroyer->Delay = 5;  // in the same frame, before the start
  const float lived = SecondsUntil([&] { return !ref; });
  // The expected life is 5.01 + 1/60, about 5.027 s, with one and a half frames of slack, because
  // calls can only run on a frame.
  EXPECT_NEAR(lived, 5.01f + 1.0f / 60.0f, 1.5f / 60.0f) << "0.01 s after start, then Delay";
  EXPECT_GT(lived, 4.9f);
}

TEST_F(SmallBehavioursTest, AutoInactiveSwitchesOffAfterEveryEnableAndSetDelayReplacesThePendingCall) {
  eng::Object* o = rt().CreateObject("hint");
  o->AddComponent<YxAutoInactive>();
  // No delay was set, so this is the default of 2 s.
  EXPECT_NEAR(SecondsUntil([&] { return !o->ActiveSelf(); }), 2.0f, 1.5f / 60.0f);

  o->SetActive(true);  // re-armed
  auto* inactive = o->GetComponent<YxAutoInactive>();
  Advance(1.0f);
  // One second into the new countdown of 2 s. The new delay counts from this call, so the object
  // goes after another 0.5 s, where the old call would have needed 1 s more.
  inactive->SetDelay(0.5f);
  EXPECT_NEAR(SecondsUntil([&] { return !o->ActiveSelf(); }), 0.5f, 1.5f / 60.0f);
  EXPECT_FLOAT_EQ(inactive->Delay, 0.5f);
  EXPECT_FALSE(inactive->IsInvoking("DoInactiveSelf")) << "the 2-second call is gone";
}

// An actor with a clip player and a watcher, and a separate listener that receives the watcher's
// messages.
class AnimationWatchTest : public SmallBehavioursTest {
 protected:
  AnimationWatchTest() {
    // Registered before the listener is made, so that Done can be called by name.
    rt().Types().Add<AnimationListener>();
    std::string error;
    // Only the length of 0.5 s matters here, so the clip needs no curves.
    auto data = eng::AnimationClipData::FromJson(
        nlohmann::json::parse(R"({"name": "wave", "length": 0.5, "curves": []})"), error);
    EXPECT_TRUE(data) << error;
    clip = eng::AnimationClip::Create(rt(), std::move(*data));
    listener = rt().CreateObject("listener");
    listener->AddComponent<AnimationListener>();
    actor = rt().CreateObject("actor");
    player = actor->AddComponent<eng::ClipPlayer>();
    player->AddClip(clip);
    watcher = actor->AddComponent<YxAnimationEventDelegate>();
    watcher->EventTarget = listener;
    watcher->OnAnyAnimationCompleteMethod = "Done";
    // Lets the watcher start before an animation is played.
    Frames(1);
  }
  eng::Ref<eng::AnimationClip> clip;
  eng::Object* listener = nullptr;
  eng::Object* actor = nullptr;
  eng::ClipPlayer* player = nullptr;
  YxAnimationEventDelegate* watcher = nullptr;
};

TEST_F(AnimationWatchTest, EachFinishedRunGivesOneMessageWithTheWatchersObject) {
  player->Play("wave");
  // Twice the clip's length: the watcher sees the end and then half a second of standstill, which
  // must not give a second message.
  Advance(1.0f);
  EXPECT_EQ(calls.Joined(), "done:actor");
  player->Play("wave");
  Advance(1.0f);
  EXPECT_EQ(calls.Joined(), "done:actor done:actor");
}

TEST_F(AnimationWatchTest, NoMessageWithoutAMethodNameOrOnceTheTargetIsGone) {
  watcher->OnAnyAnimationCompleteMethod.clear();
  player->Play("wave");
  Advance(1.0f);
  EXPECT_EQ(calls.Joined(), "");

  watcher->OnAnyAnimationCompleteMethod = "Done";
  // The watcher still holds its target and method name, so finishing the next run has to cope with
  // an object that has gone.
  rt().Destroy(listener);
  player->Play("wave");
  Advance(1.0f);
  EXPECT_EQ(calls.Joined(), "");
}

TEST_F(AnimationWatchTest, PauseCheckOnceForgetsTheRunningAnimation) {
  player->Play("wave");
  Frames(2);
  // The run has about 0.47 s left after two frames, so it ends inside the 0.8 s pause and the
  // watcher never sees it finish.
  watcher->PauseCheckOnce(0.8f);  // outlasts the run
  EXPECT_FALSE(watcher->m_isPlaying);
  Advance(1.0f);
  EXPECT_FALSE(watcher->m_pauseCheck);
  EXPECT_EQ(calls.Joined(), "") << "the run it forgot ends without a message";
  // A watch that resumes while the run still plays sees it again.
  player->Play("wave");
  Frames(2);
  // Checking resumes about 0.13 s into the run of 0.5 s, early enough to pick it up again and
  // report its end.
  watcher->PauseCheckOnce(0.1f);
  Advance(1.0f);
  EXPECT_EQ(calls.Joined(), "done:actor");
}

TEST_F(SmallBehavioursTest, DirtyElementsRefreshOncePerFrameOfChanges) {
  auto* fresh = rt().CreateObject("fresh")->AddComponent<CountingElement>();
  auto* marked = rt().CreateObject("marked")->AddComponent<CountingElement>();
  auto* suppressed = rt().CreateObject("suppressed")->AddComponent<CountingElement>();
  auto* self_marking = rt().CreateObject("self")->AddComponent<CountingElement>();
  // Takes away the mark a new element starts with, before the first frame can act on it.
  suppressed->SetIsDirty(false);
  self_marking->mark_while_refreshing = true;
  Frames(1);
  EXPECT_EQ(fresh->refreshes, 1) << "a new element refreshes on its first frame";
  EXPECT_EQ(suppressed->refreshes, 0);
  // Three marks before one frame lead to a single refresh: one from the first frame plus one here
  // makes two.
  marked->Dirty();
  marked->Dirty();
  marked->Dirty();
  Frames(3);
  EXPECT_EQ(fresh->refreshes, 1);
  EXPECT_EQ(marked->refreshes, 2);
  // The mark is cleared after the refresh and not before it; otherwise this element would refresh
  // again on each following frame.
  EXPECT_EQ(self_marking->refreshes, 1) << "a mark made while refreshing is absorbed";
  EXPECT_FALSE(self_marking->IsDirty());

  marked->GetObject().SetActive(false);
  // An inactive element can be marked but does not refresh, so the count stays at two until it is
  // active again.
  marked->Dirty();
  Frames(2);
  EXPECT_EQ(marked->refreshes, 2);
  marked->GetObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(marked->refreshes, 3) << "kept its mark while inactive";
}

}  // namespace
