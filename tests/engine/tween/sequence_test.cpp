// Sequences: placement, timing, leftover time, whole-sequence ease, loops, nesting.

#include <cmath>

#include "tests/engine/tween/tween_fixture.h"

namespace eng {
namespace {

// Sets the ease and hands the same tween back, so it can wrap a tween inside an Append or Join
// call.
Tween& Linear(Tween& t) { return t.SetEase(Ease::Linear); }

// The timeline built here: a moves in x from 0 to 0.5 s while b scales from 0 to 0.25 s; a pause
// lasts until 0.75 s, where the callback fires; the second move runs to 1.25 s. The inserted y
// move covers 0.25 to 0.75 s and adds nothing to the total.
TEST_F(TweenTest, AppendJoinIntervalCallbackAndInsertPlaceMembersOnTheTimeline) {
  Object* a = Make("a");
  Object* b = Make("b");
  Sequence& s = tw().NewSequence();
  s.Append(Linear(tw().MoveLocalAxis(a, TweenAxis::X, 1.0f, 0.5f)))
      .Join(Linear(tw().Scale(b, 3.0f, 0.25f)))
      .AppendInterval(0.25f)
      .AppendCallback([&] {
        calls.Add("cb");
        // Puts a somewhere the first move did not leave it. If the second move had taken its start
        // when it was made or appended, it would not begin at 5.
        a->GetTransform().SetLocalPosition(Vec3(5, 0, 0));
      })
      .Append(Linear(tw().MoveLocalAxis(a, TweenAxis::X, 7.0f, 0.5f)))
      .Insert(0.25f, Linear(tw().MoveLocalAxis(b, TweenAxis::Y, 2.0f, 0.5f)));
  TweenHandle h = s.OnComplete(Note("done")).Handle();
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  EXPECT_EQ(tw().LiveCount(), 1u);  // the members belong to the sequence
  // The untimed first step; from here on 15 frames are 0.25 s.
  Frames(1);
  Frames(15);  // 0.25 s
  EXPECT_NEAR(X(a), 0.5f, 1e-4f);
  EXPECT_EQ(b->GetTransform().LocalScale(), Vec3(3));
  Frames(15);  // 0.5 s
  EXPECT_EQ(X(a), 1.0f);
  EXPECT_NEAR(Pos(b).y, 1.0f, 1e-4f);
  EXPECT_TRUE(calls.Entries().empty());
  Frames(15);  // 0.75 s: the callback, then the second move takes its start from there
  EXPECT_EQ(calls.Joined(), "cb");
  EXPECT_EQ(Pos(b).y, 2.0f);
  EXPECT_NEAR(X(a), 5.0f, 1e-4f);
  // At 1.0 s the second move is halfway from 5 to 7.
  Frames(15);
  EXPECT_NEAR(X(a), 6.0f, 1e-3f);
  Frames(15);
  EXPECT_EQ(calls.Joined(), "cb done");
  EXPECT_EQ(X(a), 7.0f);
  EXPECT_TRUE(h->IsDone());
}

// Steps of 0.25 s never line up with members of 0.3 s, so the second member begins in the middle
// of a step and must receive the rest of it. Otherwise sequences would run late by an amount that
// depends on the frame rate.
TEST_F(TweenTest, LeftoverTimeCarriesIntoTheNextMember) {
  Object* o = Make();
  Sequence& s = tw().NewSequence();
  s.Append(Linear(tw().MoveLocalAxis(o, TweenAxis::X, 1.0f, 0.3f)))
      .Append(Linear(tw().MoveLocalAxis(o, TweenAxis::X, 2.0f, 0.3f)));
  Frames(1, 0.25f);
  Frames(1, 0.25f);
  EXPECT_NEAR(X(o), 0.25f / 0.3f, 1e-5f);
  Frames(1, 0.25f);  // 0.5 s: 0.2 s into the second move
  EXPECT_NEAR(X(o), 1.0f + 0.2f / 0.3f, 1e-5f);
}

// The ease maps elapsed time to a position on the timeline, and members and callbacks then follow
// that position. The member itself is linear, so only the outer ease shows.
TEST_F(TweenTest, OneEaseShapesTheWholeSequence) {
  Object* o = Make();
  Sequence& s = tw().NewSequence();
  s.AppendInterval(1.0f).AppendCallback(Note("shown")).Append(Linear(tw().MoveLocalAxis(o, TweenAxis::X, 1.0f, 1.0f)));
  s.SetEase(Ease::InOutSine);
  Frames(1);
  // The eased position is about 0.29 s, well short of the callback at 1.0 s.
  Frames(30);  // 0.5 s of 2: the eased timeline is at 2 * (1 - cos(pi / 4)) / 2
  EXPECT_TRUE(calls.Entries().empty());
  Frames(30);  // 1.0 s: exactly half of the timeline
  EXPECT_EQ(calls.Joined(), "shown");
  EXPECT_NEAR(X(o), 0.0f, 1e-4f);
  // The position is about 1.707 s, so the move is at about 0.707.
  Frames(30);  // 1.5 s: the timeline at 1 + (1 - cos(3pi/4)) - 1
  EXPECT_NEAR(X(o), (1.0f - std::cos(0.75f * kPi)) - 1.0f, 1e-3f);
}

TEST_F(TweenTest, RestartingLoopsReplayMembersAndRerunCallbacksAtTimeZero) {
  Object* o = Make();
  int starts = 0;
  Sequence& s = tw().NewSequence();
  s.AppendCallback([&] { ++starts; })
      .Append(Linear(tw().Scale(o, 1.1f, 0.25f)))
      .Append(Linear(tw().Scale(o, 1.0f, 0.25f)));
  TweenHandle h = s.SetLoops(3).OnComplete(Note("done")).Handle();
  Frames(1);
  EXPECT_EQ(starts, 1);
  // 30 frames end the first loop exactly. The callback at time zero of the second loop fires in
  // that same step, so the count is already 2.
  Frames(30);
  EXPECT_EQ(starts, 2);
  EXPECT_NEAR(o->GetTransform().LocalScale().x, 1.0f, 1e-4f);
  Frames(8);  // second loop, first member replayed from its first start value
  EXPECT_NEAR(o->GetTransform().LocalScale().x, 1.0f + 0.1f * 8 / 15, 1e-3f);
  // Together with the 8 frames before, this makes 60, the two remaining loops. The end of the last
  // loop starts no fourth one, so the count stays at 3.
  Frames(52);
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(calls.Joined(), "done");
  EXPECT_TRUE(h->IsCompleted());
}

TEST_F(TweenTest, YoyoSequencePlaysItsTimelineBackwards) {
  Object* o = Make();
  Sequence& s = tw().NewSequence();
  s.Append(Linear(tw().MoveLocalAxis(o, TweenAxis::X, 2.0f, 0.5f)));
  // Placed mid-way so that it is crossed once in each direction; a backwards pass fires callbacks
  // too.
  s.InsertCallback(0.25f, Note("mid"));
  s.SetLoops(2, LoopType::Yoyo);
  Frames(1);
  Frames(30);
  EXPECT_EQ(X(o), 2.0f);
  Frames(15);
  EXPECT_NEAR(X(o), 1.0f, 1e-4f);
  EXPECT_EQ(calls.Joined(), "mid mid");
  Frames(15);
  EXPECT_EQ(X(o), 0.0f);
}

TEST_F(TweenTest, NestedSequenceInsideADelayedOuterOne) {
  Object* o = Make();
  Sequence& inner = tw().NewSequence();
  inner.AppendCallback(Note("show"))
      .Append(Linear(tw().Scale(o, 2.0f, 0.25f)))
      .Append(Linear(tw().Scale(o, 1.0f, 0.25f)));
  // The inner completion belongs to all its loops together: "hide" comes once, after the second
  // "show".
  inner.SetLoops(2).SetId("inner").OnComplete(Note("hide"));
  Sequence& outer = tw().NewSequence();
  outer.Append(inner).SetDelay(1.0f).SetId("outer");
  EXPECT_FALSE(tw().IsTweening("inner"));  // it belongs to the outer one now
  Frames(1);
  // 60 frames use up the 1 s delay, and the inner callback at time zero fires as it ends. One
  // inner loop lasts 0.5 s, so the second "show" is due 30 frames later and "hide" after 60.
  Frames(60);
  EXPECT_EQ(calls.Joined(), "show");
  Frames(15);
  EXPECT_NEAR(o->GetTransform().LocalScale().x, 2.0f, 1e-4f);
  Frames(45);
  EXPECT_EQ(calls.Joined(), "show show hide");
  EXPECT_FALSE(tw().IsTweening("outer"));
}

// The timeline is a pause to 0.1 s, a move to 0.2 s and a second move to 0.4 s. One step of 0.3 s
// crosses everything up to the middle of the second move, and each member has to be finished
// before what follows it runs.
TEST_F(TweenTest, OneLongStepRunsMembersAndCallbacksInTimelineOrder) {
  Object* o = Make();
  Sequence& s = tw().NewSequence();
  s.AppendInterval(0.1f)
      .AppendCallback(Note("a"))
      .Append(tw().MoveLocalAxis(o, TweenAxis::X, 1.0f, 0.1f).OnComplete(Note("move")))
      .AppendCallback([&] { calls.Add(X(o) == 1.0f ? "b at the end" : "b early"); })
      .Append(tw().MoveLocalAxis(o, TweenAxis::X, 3.0f, 0.2f).OnStart(Note("second")));
  Frames(1);
  Frames(1, 0.3f);
  EXPECT_EQ(calls.Joined(), "a move b at the end second");
  EXPECT_NEAR(X(o), 1.0f + 2.0f * (1.0f - 0.25f), 1e-4f);  // out-quad at half of the second move
}

// Completing from within a callback changes the sequence while it is being stepped. The jump must
// apply the end of the y move, drop the later callback and report completion just once.
TEST_F(TweenTest, ACallbackMayCompleteItsOwnSequence) {
  Object* o = Make();
  Sequence& s = tw().NewSequence();
  s.Append(tw().MoveLocalAxis(o, TweenAxis::X, 1.0f, 0.5f))
      .AppendCallback([&] { tw().Complete("self"); })
      .Append(tw().MoveLocalAxis(o, TweenAxis::Y, 2.0f, 0.5f))
      .AppendCallback(Note("skipped by the jump"));
  // The id can be set after the callback that uses it, as it is looked up only when the callback
  // runs.
  s.SetId("self").OnComplete(Note("complete"));
  // 31 timed frames pass the callback at 0.5 s by one frame.
  Frames(32);
  EXPECT_EQ(calls.Joined(), "complete");
  EXPECT_EQ(Pos(o), Vec3(1, 2, 0));
  EXPECT_EQ(tw().LiveCount(), 0u);
}

TEST_F(TweenTest, MembersAreRefusedOnceTheyHaveRun) {
  Object* o = Make();
  // Left alone for a frame, this tween starts running by itself and can no longer become a member.
  Tween& early = tw().Scale(o, 2.0f, 1.0f);
  TweenHandle keep = early.Handle();
  Frames(1);
  Sequence& s = tw().NewSequence();
  TweenHandle held = s.Handle();  // it ends at once, being empty; keep it for the second try
  s.Append(*keep);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "joins a sequence in the call that made it"));
  EXPECT_EQ(s.Duration(), 0.0f);
  // Being refused does not harm the tween; it goes on outside the sequence.
  EXPECT_TRUE(tw().IsTweening(o));
  // Lets the empty sequence run, which closes it to further members.
  Frames(1);
  s.AppendInterval(1.0f);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "cannot take intervals once it has run"));
}

TEST_F(TweenTest, EndlessMemberPlaysOnce) {
  Object* o = Make();
  Sequence& s = tw().NewSequence();
  // An endless member would leave no finite place for whatever follows, so it counts as a single
  // pass of 0.5 s.
  s.Append(tw().Scale(o, 2.0f, 0.5f).SetLoops(-1));
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "plays once"));
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
}

}  // namespace
}  // namespace eng
