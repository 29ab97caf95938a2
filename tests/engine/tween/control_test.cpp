// Kill and complete (by id, target, either, all), pause, queries, destroyed targets,
// callbacks that change the tween list, faults, completion messages, routines.

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/tween/tween_fixture.h"

namespace eng {
namespace {

TEST_F(TweenTest, KillWithoutCompletingRunsOnlyOnKill) {
  Object* o = Make();
  TweenHandle h = tw().MoveLocalAxis(o, TweenAxis::X, 1.0f, 0.5f)
                      .SetEase(Ease::Linear)
                      .OnComplete(Note("complete"))
                      .OnKill(Note("kill"))
                      .Handle();
  // A tween's first step passes no time, so 16 frames move it by 15. Half a second is 30 frames at
  // 60 per second, and with linear ease 15 of 30 gives 0.5.
  Frames(16);
  h->Kill();
  EXPECT_EQ(calls.Joined(), "kill");
  EXPECT_NEAR(X(o), 0.5f, 1e-4f);  // stays where it was
  EXPECT_TRUE(h->IsDone());
  EXPECT_FALSE(h->IsCompleted());
  Frames(30);
  EXPECT_NEAR(X(o), 0.5f, 1e-4f);
}

TEST_F(TweenTest, CompletingJumpsToTheEndBeforeTheCallback) {
  Object* o = Make();
  float seen = -1;
  // Each incremental loop adds another 1.0 to X, so the end after three loops is 3.0. The variable
  // begins at -1, so a callback that never ran would fail the check.
  tw().MoveLocalAxis(o, TweenAxis::X, 1.0f, 0.5f).SetId("slide").SetLoops(3, LoopType::Incremental).OnComplete([&] {
    seen = X(o);
  });
  Frames(2);
  EXPECT_EQ(tw().Complete("slide"), 1);
  EXPECT_EQ(seen, 3.0f);
}

TEST_F(TweenTest, CompletingDuringTheDelayTakesStartValuesFirst) {
  Object* o = Make();
  tw().MoveLocal(o, Vec3(1, 0, 0), 0.5f).SetRelative().SetDelay(1.0f).SetId("late").OnStart(Note("start"));
  Frames(3);
  // Moves the object during the delay. Start values are taken when Complete cuts the delay short,
  // so the relative end is 5 + 1 = 6; values taken when the tween was made would miss this move.
  o->GetTransform().SetLocalPosition(Vec3(5, 0, 0));
  tw().Complete("late");
  EXPECT_EQ(calls.Joined(), "start");
  EXPECT_EQ(X(o), 6.0f);
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
  Object* o = Make();
  TweenHandle h = tw().MoveLocalAxis(o, TweenAxis::X, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).Handle();
  // 45 frames of time are 0.75 s, halfway through the second loop of 0.5 s. That loop runs from 1
  // back to 0, so completing ends at 0 and not at 1.
  Frames(46);  // into the second (backward) loop
  h->Complete();
  EXPECT_EQ(X(o), 0.0f);
  EXPECT_TRUE(h->IsCompleted());
}

TEST_F(TweenTest, MatchingByIdTargetOrEither) {
  Object* finger = Make("finger");
  Object* other = Make("other");
  int dummy = 0;
  tw().MoveLocal(finger, Vec3(1), 1.0f);                      // target finger
  tw().Timer(1.0f).SetId(finger);                             // id finger
  tw().Scale(other, 2.0f, 1.0f).SetId(finger);                // id finger, target other
  tw().Timer(1.0f).SetId(TweenId::Key(&dummy));               // a plain key
  tw().NewSequence().AppendInterval(1.0f).SetId("hint");      // a sequence
  tw().Timer(1.0f).SetId("hint").SetTarget(TweenId(other));   // text id, target other

  EXPECT_TRUE(tw().IsTweening(finger, TweenMatch::Target));
  EXPECT_EQ(tw().Kill(other, TweenMatch::Target), 2);
  EXPECT_TRUE(tw().IsTweening(finger, TweenMatch::Id));
  EXPECT_EQ(tw().Kill(finger), 2);  // the move by target, the timer by id
  EXPECT_FALSE(tw().IsTweening(finger));
  EXPECT_EQ(tw().Kill(TweenId::Key(&dummy), TweenMatch::Id), 1);
  EXPECT_EQ(tw().Kill("hint", TweenMatch::Target), 0);  // sequences have no target
  EXPECT_EQ(tw().Kill(TweenId()), 0);                  // none matches nothing
  EXPECT_EQ(tw().KillAll(), 1);
  EXPECT_EQ(tw().LiveCount(), 0u);
}

TEST_F(TweenTest, AKillReachesTweensInTheOrderTheyWereMadeThoughIdsAndTargetsChangeLater) {
  Object* a = Make("a");
  Object* b = Make("b");
  tw().Timer(1.0f).SetId("x").OnKill(Note("1"));
  TweenHandle second = tw().MoveLocal(a, Vec3(1), 1.0f).OnKill(Note("2")).Handle();  // target a
  TweenHandle third = tw().Timer(1.0f).SetId("y").OnKill(Note("3")).Handle();
  tw().Scale(b, 2.0f, 1.0f).SetId(a).OnKill(Note("4"));  // id a, target b
  tw().Scale(a, 3.0f, 1.0f).SetId(a).OnKill(Note("5"));  // id and target a: one tween
  Frames(1);
  // Number 3 gets a as its id after 4 and 5 had it, and number 2 gives up a as its target. Kill(a)
  // must then find 3, 4 and 5 in the order they were made, not the order they came to match, and
  // count 5 once although both its id and its target match.
  third->SetId(a);
  second->SetTarget(b);
  EXPECT_FALSE(tw().IsTweening("y"));
  EXPECT_EQ(tw().Kill(a), 3);
  EXPECT_EQ(calls.Joined(), "3 4 5");
  calls.Clear();
  EXPECT_EQ(tw().Kill(b, TweenMatch::Target), 1);
  EXPECT_EQ(calls.Joined(), "2");
  EXPECT_EQ(tw().Kill("x", TweenMatch::Target), 0);
  EXPECT_EQ(tw().Kill("x", TweenMatch::Id), 1);
  EXPECT_EQ(tw().LiveCount(), 0u);
}

TEST_F(TweenTest, LiveTweensListTheirIdTargetAndProgress) {
  Object* o = Make();
  tw().MoveLocal(o, Vec3(1), 1.0f).SetId("move").SetLoops(2);
  tw().NewSequence().AppendInterval(1.0f).SetId("wait");
  Frames(31);
  const std::vector<TweenManager::Info> live = tw().Live();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].id, TweenId("move"));
  EXPECT_EQ(live[0].target, TweenId(o));
  // Progress runs over all loops: 0.5 s out of 2 x 1.0 s is 0.25, while the sequence below has
  // done 0.5 s out of 1.0 s.
  EXPECT_NEAR(live[0].progress, 0.25f, 1e-4f);
  EXPECT_TRUE(live[1].sequence);
  EXPECT_TRUE(live[1].target.IsNone());
  EXPECT_NEAR(live[1].progress, 0.5f, 1e-4f);
}

TEST_F(TweenTest, KillByTargetNeverReachesSequencesOrTheirMembers) {
  Object* o = Make();
  Sequence& s = tw().NewSequence();
  // Appending hands the move to the sequence, so a kill by target no longer finds it, though it
  // still moves the object.
  s.Append(tw().MoveLocal(o, Vec3(1, 0, 0), 0.5f));
  tw().Scale(o, 2.0f, 0.5f);
  Frames(1);
  EXPECT_EQ(tw().Kill(o), 1);  // the scale only
  Frames(30);
  EXPECT_EQ(X(o), 1.0f);
  EXPECT_EQ(o->GetTransform().LocalScale(), Vec3(1));
}

TEST_F(TweenTest, KillAllWithCompletingRunsEveryCompletion) {
  Object* a = Make("a");
  Object* b = Make("b");
  tw().MoveLocal(a, Vec3(1, 0, 0), 1.0f).OnComplete(Note("a"));
  tw().NewSequence().Append(tw().MoveLocal(b, Vec3(2, 0, 0), 1.0f)).OnComplete(Note("b"));
  Frames(2);
  // The sequence and its member count as one, and completing the sequence takes the member to its
  // end value as well.
  EXPECT_EQ(tw().KillAll(true), 2);
  EXPECT_EQ(calls.Joined(), "a b");
  EXPECT_EQ(X(a), 1.0f);
  EXPECT_EQ(X(b), 2.0f);
}

TEST_F(TweenTest, ADestroyedTargetDropsItsTweensSilently) {
  Object* o = Make();
  Object* watcher = Make("watcher");
  TweenHandle h = tw().Scale(o, 2.0f, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill")).Handle();
  Sequence& s = tw().NewSequence();
  s.Append(tw().MoveLocal(o, Vec3(1), 0.5f)).Append(tw().MoveLocal(watcher, Vec3(2), 0.5f));
  TweenHandle seq = s.OnComplete(Note("sequence")).Handle();
  Frames(2);
  const TweenId gone(o);
  rt().Destroy(o);
  EXPECT_TRUE(tw().IsTweening(gone));  // still there until the flush
  Frames(1);
  EXPECT_TRUE(h->IsDone());
  EXPECT_FALSE(tw().IsTweening(gone));
  // Neither OnComplete nor OnKill runs for a tween that is dropped because its target went.
  EXPECT_TRUE(calls.Entries().empty());
  Frames(60);  // the sequence is not bound to the object and runs to its end
  EXPECT_EQ(calls.Joined(), "sequence");
  EXPECT_EQ(Pos(watcher), Vec3(2));
  EXPECT_EQ(log().Count(LogLevel::Error), 0u);
}

TEST_F(TweenTest, APropertyTweenNeverTouchesItsGoneTarget) {
  Object* o = Make();
  auto* tint = o->AddComponent<Tinted>();
  int writes = 0;
  Ref<Tinted> ref(tint);
  // The getter and setter follow the reference without checking it, so the tween has to notice
  // that its target, the first value here, is gone before it calls them.
  TweenProperty<float> alpha{tint, [ref] { return ref->color.a; }, [ref, &writes](float a) {
                               ++writes;
                               ref->color.a = a;
                             }};
  tw().To(alpha, 0.0f, 1.0f);
  Frames(3);
  const int before = writes;
  rt().DestroyImmediate(tint);
  Frames(3);
  EXPECT_EQ(writes, before);
  EXPECT_EQ(tw().LiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweensAnyTime) {
  Object* o = Make();
  Object* p = Make("p");
  TweenHandle victim = tw().Scale(p, 2.0f, 1.0f).OnKill(Note("victim killed")).Handle();
  // Two frames of time after the timeless first step: it completes in the third frame, and its
  // callback kills one tween and adds another while the manager is still in the middle of its
  // pass.
  tw().MoveLocalAxis(o, TweenAxis::X, 1.0f, 2 * testing::kFrame).OnComplete([&] {
    calls.Add("first done");
    victim->Kill();
    tw().MoveLocalAxis(o, TweenAxis::X, 3.0f, 1.0f).SetEase(Ease::Linear).OnStart(Note("second start"));
  });
  Frames(3);
  EXPECT_EQ(calls.Joined(), "first done victim killed second start");
  EXPECT_EQ(X(o), 1.0f);  // the new tween took its timeless first step at once
  Frames(60);
  EXPECT_EQ(X(o), 3.0f);

  // A tween that kills everything from its own update.
  tw().Timer(1.0f).OnUpdate([&] { tw().KillAll(); }).OnKill(Note("self"));
  tw().Timer(1.0f).OnKill(Note("later"));
  // The first timer's update ends both timers, itself included, during the pass. Kills go in the
  // order the tweens were made, so "later" is noted last.
  Frames(1);
  EXPECT_EQ(tw().LiveCount(), 0u);
  EXPECT_EQ(calls.Entries().back(), "later");
}

TEST_F(TweenTest, AThrowingCallbackEndsOnlyItsTween) {
  Object* o = Make();
  // With a duration of zero the timer completes at its first step, so the exception is thrown
  // during the manager's pass, with another tween still to be stepped.
  tw().Timer(0).SetId("bad").OnComplete([] { throw std::runtime_error("boom"); }).OnKill(Note("kill"));
  tw().MoveLocalAxis(o, TweenAxis::X, 1.0f, 0.1f);
  Frames(10);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "exception in a step of the tween with id \"bad\": boom"));
  // A tween ended by an exception does not run its OnKill.
  EXPECT_TRUE(calls.Entries().empty());
  EXPECT_EQ(X(o), 1.0f);
  EXPECT_EQ(tw().LiveCount(), 0u);
}

TEST_F(TweenTest, CompletionMessageByName) {
  Object* o = Make();
  auto* tint = o->AddComponent<Tinted>();
  tint->log = &calls;
  tw().Timer(0.1f).OnCompleteMessage(o, "Done");
  tw().Timer(0.1f).OnCompleteMessage(o, "Said", std::string("hi"));
  tw().Timer(0.1f).OnCompleteMessage(o, "Missing");
  // 0.1 s is 6 frames, plus the timeless first one, so all three timers are through within these
  // 8.
  Frames(8);
  EXPECT_EQ(calls.Joined(), "Done Said:hi");
  EXPECT_TRUE(log().Contains(LogLevel::Error, "SendMessage Missing has no receiver!"));
}

class Waiter : public Component {
  ENG_COMPONENT(Waiter, Component)
 public:
  static void Describe(TypeBuilder<Waiter>&) {}
  // The handle is passed by value, so the coroutine keeps the tween alive while it waits. The log
  // is a plain pointer and must outlive the routine.
  Routine WaitFor(TweenHandle tween, testing::CallLog* log) {
    auto wait = WaitDone(tween);
    co_await wait;
    log->Add("resumed");
  }
};

TEST_F(TweenTest, RoutinesWaitForATween) {
  Object* o = Make();
  TweenHandle h = tw().Scale(o, 2.0f, 0.5f).OnComplete(Note("complete")).Handle();
  auto* w = o->AddComponent<Waiter>();
  w->StartRoutine(w->WaitFor(h, &calls));
  // The tween completes in frame 31, 30 frames of time after its first step. The routine goes on
  // one frame later, so its note comes second.
  Frames(31);
  EXPECT_EQ(calls.Joined(), "complete");
  Frames(1);
  EXPECT_EQ(calls.Joined(), "complete resumed");
}

TEST_F(TweenTest, HandlesOutliveTheirRuntime) {
  TweenHandle h = tw().Timer(10.0f).OnKill(Note("kill")).Handle();
  // The handle shares ownership of the tween and stays usable after its runtime has gone. The
  // tween then reads as done, and killing it runs no callback.
  Restart();
  EXPECT_TRUE(h->IsDone());
  h->Kill();
  EXPECT_TRUE(calls.Entries().empty());
}

TEST_F(TweenTest, NullObjectsAndMembersAreRefused) {
  // The refused call still returns a tween, already done, so that setters chained to the result
  // have something to work on.
  Tween& t = tw().MoveLocal(nullptr, Vec3(1), 1.0f);
  EXPECT_TRUE(t.IsDone());
  EXPECT_TRUE(log().Contains(LogLevel::Error, "MoveLocal: no object to tween"));
  Sequence& s = tw().NewSequence();
  s.Append(tw().Timer(1));
  Tween& member = tw().Timer(1);
  s.Append(member);
  // A member is run by its sequence, so killing it alone is refused with a warning and it stays
  // live.
  member.Kill();
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "belongs to it; kill the sequence"));
  EXPECT_FALSE(member.IsDone());
}

TEST_F(TweenTest, TweensKilledAndRestartedStepAndListAfterTheOthersInTheOrderTheyWereMade) {
  std::vector<Object*> objects;
  std::vector<TweenHandle> tweens;
  for (int i = 0; i < 8; ++i) {
    objects.push_back(Make());
    tweens.push_back(
        tw().MoveLocal(objects.back(), Vec3(1), 1.0f).SetId(std::to_string(i)).OnUpdate(Note(std::to_string(i))).Handle());
  }
  auto ids = [&] {
    std::string out;
    for (const TweenManager::Info& info : tw().Live()) out += (out.empty() ? "" : " ") + info.id.Describe();
    return out;
  };
  Frames(1);
  for (const char* id : {"1", "3"}) {
    EXPECT_EQ(tw().Kill(id), 1);
    // The replacements take over the ids but are not stored: tweens[1] and tweens[3] still hold
    // the killed ones. Being newer, the replacements go to the end of the list.
    tw().Scale(objects[static_cast<std::size_t>(std::stoi(id))], 2.0f, 1.0f).SetId(id).OnUpdate(Note(id));
  }
  EXPECT_EQ(ids(), R"("0" "2" "4" "5" "6" "7" "1" "3")");
  calls.Clear();
  Frames(1);
  EXPECT_EQ(calls.Joined(), "0 2 4 5 6 7 1 3");
  // Half of the list finished (squeezed out), one more after that, and one from inside a pass.
  tweens[4]->OnUpdate([&] {
    calls.Add("4");
    tw().Kill("6");
  });
  // Eight tweens were live, so this takes half of them, the replacement for "1" included, and
  // leaves 4, 6, 7 and 3.
  for (const char* id : {"0", "2", "5", "1"}) tw().Kill(id);
  calls.Clear();
  // Tween 4 comes before 6 in the pass and kills it before its turn, so 6 adds no note.
  Frames(1);
  EXPECT_EQ(calls.Joined(), "4 7 3");
  EXPECT_EQ(ids(), R"("4" "7" "3")");
  EXPECT_EQ(tw().LiveCount(), 3u);
  // The manager has let go of every finished tween: only our handles hold them.
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u}) EXPECT_EQ(tweens[i].use_count(), 1) << i;
  EXPECT_GT(tweens[4].use_count(), 1);
}

TEST_F(TweenTest, AnObjectInTheSlotOfOneJustDestroyedHasTweensOfItsOwn) {
  Object* a = Make("a");
  tw().Scale(a, 2.0f, 1.0f).OnKill(Note("a killed"));
  Frames(1);
  const EntityId gone = a->Id();
  rt().DestroyImmediate(a);  // its tween is dropped by the next pass
  Object* b = Make("b");
  // The checks below mean something only if the new object really takes over the old one's slot,
  // so the test stops here otherwise.
  ASSERT_EQ(b->Id().slot, gone.slot);
  tw().Scale(b, 3.0f, 1.0f).OnKill(Note("b killed"));
  EXPECT_TRUE(tw().IsTweening(b));
  // The slot is the same, so the two ids must differ in something else, or the old object's
  // leftover tween would be taken for one of the new object's.
  EXPECT_FALSE(tw().IsTweening(gone));
  EXPECT_EQ(tw().Kill(b), 1);
  EXPECT_EQ(calls.Joined(), "b killed");
  EXPECT_EQ(tw().LiveCount(), 0u);
  tw().Scale(b, 4.0f, 1.0f);
  Frames(1);
  EXPECT_EQ(tw().Kill(gone), 0);
  EXPECT_EQ(tw().Kill(b), 1);
  // The last scale has no OnKill, so the log is as before, and the first object's callback never
  // ran.
  EXPECT_EQ(calls.Joined(), "b killed");
}

}  // namespace
}  // namespace eng
