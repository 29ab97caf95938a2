// Which events a stretch of play meets, and clip events raised by animators and clip
// players on the frames where play reaches them.

#include "anim_fixture.h"

namespace eng::anim_test {
namespace {

struct SweepCase {
  ClipSpan span;
  double from;
  bool inclusive;
  double to;
  const char* met;
};

TEST(ClipEventSweep, MeetsEachEventOncePerPassInTheOrderOfPlay) {
  AnimationClipData clip;
  clip.length = 1;
  for (auto [t, name] : {std::pair{0.0f, "A"}, {0.5f, "B"}, {1.0f, "C"}}) clip.events.push_back(ClipEvent{t, name, {}});
  const SweepCase cases[] = {
      {ClipSpan::Clamp, 0, true, 0, "A"},          // a state starting at 0
      {ClipSpan::Clamp, 0, false, 0.5, "B"},       // reached exactly
      {ClipSpan::Clamp, 0.5, false, 1.2, "C"},     // the end, once
      {ClipSpan::Clamp, 1, false, 2, ""},          // held at the end
      {ClipSpan::Loop, 0.5, false, 1.0, "C A"},    // end of one pass, start of the next
      {ClipSpan::Loop, 1.0, false, 1.5, "B"},
      {ClipSpan::Loop, 0.25, false, 2.75, "B C A B C A B"},
      {ClipSpan::PingPong, 0.5, false, 1.5, "C B"},  // the turn is one instant
      {ClipSpan::PingPong, 1.5, false, 2.0, "A"},
      {ClipSpan::Clamp, 1, true, 0.4, "C B"},     // backwards from the end
      {ClipSpan::Clamp, 0.4, false, 0, "A"},
      {ClipSpan::Loop, 1.25, false, 0.75, "A C"},
      {ClipSpan::Loop, 0.5, false, 0.5, ""},
  };
  for (const SweepCase& c : cases) {
    std::vector<int> out;
    SweepClipEvents(clip, c.span, c.from, c.inclusive, c.to, out);
    std::string met;
    for (int i : out) met += (met.empty() ? "" : " ") + clip.events[i].function;
    EXPECT_EQ(met, c.met) << "span " << static_cast<int>(c.span) << " from " << c.from << (c.inclusive ? "]" : ")")
                          << " to " << c.to;
  }
}

TEST(ClipEventSweep, WrapsTimeIntoTheClip) {
  EXPECT_FLOAT_EQ(WrapClipTime(2.25, 1, ClipSpan::Loop), 0.25f);
  EXPECT_FLOAT_EQ(WrapClipTime(-0.25, 1, ClipSpan::Loop), 0.75f);
  EXPECT_FLOAT_EQ(WrapClipTime(1.25, 1, ClipSpan::PingPong), 0.75f);
  EXPECT_FLOAT_EQ(WrapClipTime(2.25, 1, ClipSpan::PingPong), 0.25f);
  EXPECT_FLOAT_EQ(WrapClipTime(3.5, 1, ClipSpan::Clamp), 1.0f);
}

class ClipEvents : public AnimTest {
 protected:
  // Events at the start, a quarter in and the end of a clip of 0.25 s (16 steps).
  Ref<AnimationClip> Clip(const char* wrap) {
    return ClipFromJson(rt(), std::string(R"({"name": "beat", "length": 0.25, "wrapMode": ")") + wrap +
                                  R"(", "events": [{"time": 0, "function": "Mark"},
                                      {"time": 0.125, "function": "Say", "text": "half"},
                                      {"time": 0.25, "function": "Count", "int": 1}]})");
  }
  Object* Receiving(const std::string& name) {
    Object* o = rt().CreateObject(name);
    o->AddComponent<EventReceiver>()->log = &calls;
    return o;
  }
  // An animator on `o` whose one state plays the beat clip.
  Animator* Beating(Object* o, const char* wrap) {
    auto* a = o->AddComponent<Animator>();
    auto c = ControllerFromJson(rt(), R"({"layers": [{"name": "Base", "states": [{"name": "Beat"}]}]})");
    c->SetStateClip(0, 0, Clip(wrap));
    a->SetController(c);
    return a;
  }
};

TEST_F(ClipEvents, AnAnimatorRaisesEventsOncePerPassOnTheFrameThatReachesThem) {
  Beating(Receiving("Dancer"), "loop");
  Step(33);  // entered at frame 1; a pass is 16 steps
  EXPECT_EQ(calls.Joined(), "1:Mark 9:Say:half 17:Count:1 17:Mark 25:Say:half 33:Count:1 33:Mark");
}

TEST_F(ClipEvents, AHeldStateRaisesItsEndOnce) {
  Animator* a = Beating(Receiving("Dancer"), "once");
  Step(60);
  EXPECT_EQ(calls.Joined(), "1:Mark 9:Say:half 17:Count:1");
  EXPECT_FLOAT_EQ(a->CurrentStateInfo(0).normalized_time, 59.0f / 16.0f);
}

TEST_F(ClipEvents, AClipPlayerRaisesEventsForwardsAndBackwards) {
  Object* o = Receiving("Door");
  auto* p = o->AddComponent<ClipPlayer>();
  p->AddClip(Clip("once"));
  Step();
  ASSERT_TRUE(p->Play("beat"));
  Step(20);  // plays from frame 2; the start event comes with the first step
  EXPECT_EQ(calls.Joined(), "2:Mark 9:Say:half 17:Count:1");
  EXPECT_FALSE(p->IsPlaying());
  calls.Clear();
  ClipState* s = p->State("beat");
  s->SetTime(s->Length());
  s->SetSpeed(-1);
  p->Play("beat");
  Step(20);
  EXPECT_EQ(calls.Joined(), "22:Count:1 29:Say:half 37:Mark");
  EXPECT_FLOAT_EQ(s->Time(), 0.0f);
  calls.Clear();
  s->SetSpeed(1);
  s->SetWrapMode(WrapMode::PingPong);
  p->Play("beat");
  Step(40);  // forward to the end, back to the start, forward again
  EXPECT_EQ(calls.Joined(), "42:Mark 49:Say:half 57:Count:1 65:Say:half 73:Mark 81:Say:half");
}

TEST_F(ClipEvents, ArgumentsReachTheirMethods) {
  Object* o = Receiving("Rig");
  rt().CreateObject("Hand", rt().CreateObject("Arm", o));
  auto clip = ClipFromJson(rt(), R"({"name": "args", "length": 1, "events": [
      {"time": 0, "function": "Amount", "float": 0.5},
      {"time": 0, "function": "Amount", "int": 2},
      {"time": 0, "function": "Point", "object": "Arm/Hand"},
      {"time": 0, "function": "Point", "object": ""},
      {"time": 0, "function": "Mark", "text": "ignored by a method that takes nothing"},
      {"time": 0, "function": "Count", "text": "wrong kind"},
      {"time": 0, "function": "Point", "object": "Arm/Foot"},
      {"time": 0, "function": "Nobody"}]})");
  auto* p = o->AddComponent<ClipPlayer>();
  p->AddClip(clip);
  p->Play("args");
  Step();
  EXPECT_EQ(calls.Joined(), "1:Amount:0.50 1:Amount:2.00 1:Point:Hand 1:Point:Rig 1:Mark");
  EXPECT_TRUE(log().Contains(LogLevel::Error, "the method EventReceiver.Count takes int, not text"));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "names the object \"Arm/Foot\", which is not there"));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "the clip event Nobody at 0 s of the clip \"args\" has no receiver"));
}

// A handler that ends the player's object at once must not leave the player running on.
class Breaker : public Component {
  ENG_COMPONENT(Breaker, Component)
 public:
  static void Describe(TypeBuilder<Breaker>& b) { b.Method("Mark", &Breaker::Mark); }
  void Mark() { GetRuntime().DestroyImmediate(&GetObject()); }
};

TEST_F(ClipEvents, AHandlerMayDestroyThePlayerAndTheClip) {
  Object* o = rt().CreateObject("Doomed");
  o->AddComponent<Breaker>();
  Beating(o, "loop");
  Step(3);
  EXPECT_EQ(rt().Find("Doomed"), nullptr);

  Object* q = rt().CreateObject("Doomed too");
  q->AddComponent<Breaker>();
  auto* p = q->AddComponent<ClipPlayer>();
  p->AddClip(Clip("loop"));
  p->Play("beat");
  Step(3);
  EXPECT_EQ(rt().Find("Doomed too"), nullptr);
  EXPECT_EQ(rt().Service<AnimationSystem>().AnimatorCount(), 0);
  EXPECT_EQ(rt().Service<AnimationSystem>().PlayerCount(), 0);
}

}  // namespace
}  // namespace eng::anim_test
