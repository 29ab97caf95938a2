/*
 * Checks which collision and trigger messages objects get from the physics step, and in what
 * order. A logging component turns a message into text such as "wall.enter(box)" in the fixture's
 * call log, and the tests compare the joined text of one or more steps with an exact string, so
 * both the set of messages and their order count. Two helper components act from inside the hooks:
 * one swaps its object for a new one during a message, the other runs a stored function once. The
 * table test at the end uses them to change a collider in many ways and requires the next step to
 * notice.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/testing/engine_test.h"
#include "tests/engine/physics/physics_test_util.h"

namespace eng {

// Writes every physics message its object receives into the test's call log.
class ContactLog : public Component {
  ENG_COMPONENT(ContactLog, Component)
 public:
  // The handlers are private and get messages only through the names bound here. None is bound for
  // a trigger overlap that goes on, so a lasting trigger pair leaves the log empty after its enter
  // line.
  static void Describe(TypeBuilder<ContactLog>& b) {
    b.Method("OnCollisionEnter", &ContactLog::CollisionEnter)
        .Method("OnCollisionStay", &ContactLog::CollisionStay)
        .Method("OnCollisionExit", &ContactLog::CollisionExit)
        .Method("OnTriggerEnter", &ContactLog::TriggerEnter)
        .Method("OnTriggerExit", &ContactLog::TriggerExit);
  }
  // Not owned, and used by Add without a check: it must be set before the first step that can send
  // a message.
  testing::CallLog* calls = nullptr;

 private:
  // The receiver comes first and the other object in brackets, so "box.exit(wall)" is the message
  // box got about wall. A null partner is written as "none".
  void Add(const char* what, const Ref<Object>& other) {
    calls->Add(GetName() + "." + what + "(" + (other ? other->GetName() : std::string("none")) + ")");
  }
  void CollisionEnter(Ref<Object> o) { Add("enter", o); }
  void CollisionStay(Ref<Object> o) { Add("stay", o); }
  void CollisionExit(Ref<Object> o) { Add("exit", o); }
  void TriggerEnter(Ref<Object> o) { Add("trigger-enter", o); }
  void TriggerExit(Ref<Object> o) { Add("trigger-exit", o); }
};

// On its first collision: puts its object away and makes a fresh prop in its place.
class Respawner : public Component {
  ENG_COMPONENT(Respawner, Component)
 public:
  static void Describe(TypeBuilder<Respawner>& b) { b.Method("OnCollisionEnter", &Respawner::Landed); }
  testing::CallLog* calls = nullptr;

 private:
  // The clone gets neither a Respawner nor a ContactLog, so it does not respawn in turn and shows
  // up only in the entries of what it touches.
  void Landed(Ref<Object>) {
    calls->Add(GetName() + ".respawned");
    Object* copy = GetRuntime().CreateObject(GetName() + "(Clone)");
    // Taking over the position puts the clone into the same overlap the prop had, so the step
    // after this one reports it as a new pair.
    copy->GetTransform().SetPosition(GetTransform().Position());
    copy->AddComponent<SphereCollider>();
    copy->AddComponent<Rigidbody>();
    // This runs while messages are still being handed out. It takes the prop's collider out of the
    // world, and the next step reports the prop's pair as ended.
    GetObject().SetActive(false);
  }
};

// Runs, once each, what a test gives it from its fixed-step and per-frame hooks and on its
// first collision.
class SceneHooks : public Component {
  ENG_COMPONENT(SceneHooks, Component)
 public:
  static void Describe(TypeBuilder<SceneHooks>& b) { b.Method("OnCollisionEnter", &SceneHooks::Touched); }
  // An empty function is skipped. Tests may fill these at any time after adding the component, and
  // each filling runs once.
  std::function<void()> fixed_step, frame, touched;

 protected:
  void OnFixedStep() override { RunOnce(fixed_step); }
  void OnFrame() override { RunOnce(frame); }

 private:
  // The exchange empties the slot before the call, so the function cannot be run again from within
  // itself and may even store a successor in the slot. The function being run lives in a temporary
  // until the call returns.
  static void RunOnce(std::function<void()>& f) {
    if (f) std::exchange(f, nullptr)();
  }
  void Touched(Ref<Object>) { RunOnce(touched); }
};

namespace {

using testing::AddBox;
using testing::AddSphere;
using testing::ExpectVec;
using testing::MakeObject;

// Frame time in seconds that the tests step with. At velocity 5 a body covers 5 * 0.02 = 0.1 in
// one frame, and the distances in the tests are worked out from that.
constexpr float kH = 0.02f;

class Contacts : public testing::EngineTest {
 protected:
  // Returns the collider it was given, so it can wrap a helper call in place. The word `template`
  // is needed because the object's type depends on C.
  template <class C>
  C* Logged(C* c) {
    c->GetObject().template AddComponent<ContactLog>()->calls = &calls;
    return c;
  }
  // Gravity is off so that the body stays where a test puts it unless it is given a velocity.
  // Tests that want a fall add a Rigidbody themselves.
  Rigidbody* Body(Collider* c, bool kinematic = false) {
    auto* rb = c->GetObject().AddComponent<Rigidbody>();
    rb->SetKinematic(kinematic);
    rb->SetUseGravity(false);
    return rb;
  }
  // Clears the log first, so the result holds just what these n frames reported, joined by spaces.
  // The entries stay in the log afterwards for a closer look.
  std::string Step(int n = 1) {
    calls.Clear();
    Frames(n, kH);
    return calls.Joined();
  }
  // A logged trigger box "sensor" on a child of a floating body at (0, 5, 0).
  Rigidbody* SensorOnABody() {
    // Positions given to MakeObject are world positions, so the child sits right on its parent.
    // The sensor has no body of its own and moves only through the parent's. The parent has no
    // log, so its own messages do not appear.
    Object* body = MakeObject(rt(), "body", {0, 5, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Object* sensor = MakeObject(rt(), "sensor", {0, 5, 0}, body);
    sensor->AddComponent<BoxCollider>()->SetTrigger(true);
    sensor->AddComponent<ContactLog>()->calls = &calls;
    return rb;
  }
};

TEST_F(Contacts, ATeleportIntoOverlapBeginsThenStaysThenEnds) {
  // The wall reaches to x = 0.5. A unit box at 0.9 starts at 0.4, which gives the overlap of 0.1
  // used below.
  Collider* wall = Logged(AddBox(rt(), "wall", {0, 0, 0}, {1, 4, 4}));
  Collider* box = Logged(AddBox(rt(), "box", {5, 0, 0}));
  Body(box);
  EXPECT_EQ(Step(), "");
  box->GetTransform().SetPosition({0.9f, 0, 0});  // 0.1 into the wall
  // Both sides are told, and the collider made first comes first. The same order holds for stay
  // and exit.
  EXPECT_EQ(Step(), "wall.enter(box) box.enter(wall)");
  EXPECT_EQ(Step(), "wall.stay(box) box.stay(wall)");
  box->GetTransform().SetPosition({5, 0, 0});
  EXPECT_EQ(Step(), "wall.exit(box) box.exit(wall)");
  EXPECT_EQ(Step(), "");
  (void)wall;
}

// The floor's top is at y = 0 and the ball's radius is 0.5, so it falls one unit and then rests at
// y = 0.5.
TEST_F(Contacts, AFallingBallBeginsOnceAndStaysWhileItRests) {
  Logged(AddBox(rt(), "floor", {0, -0.5f, 0}, {10, 1, 10}));
  SphereCollider* ball = Logged(AddSphere(rt(), "ball", {0, 1.5f, 0}));
  ball->GetObject().AddComponent<Rigidbody>();
  Advance(2.0f);
  EXPECT_EQ(calls.CountOf("ball.enter(floor)"), 1u);
  EXPECT_EQ(calls.CountOf("floor.enter(ball)"), 1u);
  // An exit here would mean that the pair broke and began again while the ball settled.
  EXPECT_EQ(calls.CountOf("ball.exit(floor)"), 0u);
  EXPECT_EQ(Step(), "floor.stay(ball) ball.stay(floor)");
}

TEST_F(Contacts, TriggersEnterAndExitAndTakeNoContact) {
  Collider* zone = Logged(AddBox(rt(), "zone", {0, 0, 0}, {2, 2, 2}));
  zone->SetTrigger(true);
  SphereCollider* ball = Logged(AddSphere(rt(), "ball", {-3, 0, 0}));
  Rigidbody* rb = Body(ball);
  // The zone spans x from -1 to 1 and the ball's radius is 0.5, so they overlap while the ball is
  // between -1.5 and 1.5. From -3 that is about step 15 to step 45, and 80 steps carry it on to x
  // = 5.
  rb->SetVelocity({5, 0, 0});  // 0.1 per step: through the zone and out
  std::string all;
  for (int i = 0; i < 80; ++i) all += Step() + (calls.Entries().empty() ? "" : " ");
  EXPECT_EQ(all, "zone.trigger-enter(ball) ball.trigger-enter(zone) zone.trigger-exit(ball) ball.trigger-exit(zone) ");
  EXPECT_NEAR(rb->Velocity().x, 5.0f, 1e-4f);  // not slowed
}

// The rule shown: two solids report only if one of them has a body that is not kinematic, while
// for a trigger a kinematic body on one side is enough.
TEST_F(Contacts, WhoReports) {
  // Static against static, and a kinematic body against a static solid: nothing.
  Logged(AddBox(rt(), "a", {0, 0, 0}));
  // This box overlaps "a" by half, and "k" below overlaps both, so the silence is not for want of
  // contact.
  Logged(AddBox(rt(), "b", {0.5f, 0, 0}));
  Body(Logged(AddBox(rt(), "k", {0, 0, 0.5f})), true);
  EXPECT_EQ(Step(), "");
  // A kinematic body in a static trigger: the trigger reports.
  Collider* zone = Logged(AddBox(rt(), "zone", {20, 0, 0}, {3, 3, 3}));
  zone->SetTrigger(true);
  rt().Find("k")->GetTransform().SetPosition({20, 0, 0});
  EXPECT_EQ(Step(), "k.trigger-enter(zone) zone.trigger-enter(k)");  // k was made first
}

TEST_F(Contacts, ATriggerMovesWithItsBody) {
  Rigidbody* rb = SensorOnABody();
  Logged(AddBox(rt(), "post", {3, 5, 0}));
  // The unit boxes meet when the sensor's centre is at x = 2, after ten steps of 0.2. Fifteen
  // steps bring it to x = 3, still inside the post, so no exit follows.
  rb->SetVelocity({10, 0, 0});  // reaches the post after about 0.2 s
  std::string all;
  for (int i = 0; i < 15; ++i) all += Step();
  EXPECT_EQ(all, "sensor.trigger-enter(post) post.trigger-enter(sensor)");
}

TEST_F(Contacts, ATriggerCanBecomeSolid) {
  Collider* floor = Logged(AddBox(rt(), "floor", {0, -0.5f, 0}, {10, 1, 10}));
  floor->SetTrigger(true);
  // The ball's bottom is at y = -0.05, already in the floor, so the first step reports the
  // overlap.
  SphereCollider* ball = Logged(AddSphere(rt(), "ball", {0, 0.45f, 0}));
  ball->GetObject().AddComponent<Rigidbody>();
  EXPECT_EQ(Step(), "floor.trigger-enter(ball) ball.trigger-enter(floor)");
  floor->SetTrigger(false);
  // Changing the kind of a collider ends the old pair and begins a new one within one step, and
  // the exits come before the enters.
  EXPECT_EQ(Step(), "floor.trigger-exit(ball) ball.trigger-exit(floor) floor.enter(ball) ball.enter(floor)");
  Advance(1.0f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.02f);  // caught by the floor
}

TEST_F(Contacts, AStaticColliderMovedBySettingItsPositionIsSeen) {
  SphereCollider* ball = Logged(AddSphere(rt(), "ball", {0, 0, 0}));
  Body(ball);
  Collider* razor = Logged(AddBox(rt(), "razor", {0, 5, 0}));  // no body: moved by the game
  EXPECT_EQ(Step(), "");
  // The razor's lower face is now at y = 0.3 and the ball's top at 0.5. The side that moved has no
  // body, so the world has to notice the changed position itself.
  razor->GetTransform().SetPosition({0, 0.8f, 0});
  EXPECT_EQ(Step(), "ball.enter(razor) razor.enter(ball)");
}

TEST_F(Contacts, MessagesAlsoReachTheBodysObject) {
  Object* body = MakeObject(rt(), "body", {0, 0, 0});
  body->AddComponent<ContactLog>()->calls = &calls;
  auto* rb = body->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  Object* part = MakeObject(rt(), "part", {0, 0, 0}, body);
  part->AddComponent<SphereCollider>();
  part->AddComponent<ContactLog>()->calls = &calls;
  Logged(AddBox(rt(), "wall", {0.8f, 0, 0}));
  // The collider's own object hears first, then the object that holds the body. The wall is told
  // of "part", the object with the collider, and not of "body".
  EXPECT_EQ(Step(), "part.enter(wall) body.enter(wall) wall.enter(part)");
}

TEST_F(Contacts, IgnoredPairsNeitherTouchNorReport) {
  Collider* floor = Logged(AddBox(rt(), "floor", {0, -0.5f, 0}, {10, 1, 10}));
  SphereCollider* ball = Logged(AddSphere(rt(), "ball", {0, 0.5f, 0}));
  ball->GetObject().AddComponent<Rigidbody>();
  PhysicsWorld& world = PhysicsWorld::Of(rt());
  world.IgnoreCollision(floor, ball);
  // Asked the other way round on purpose: an ignored pair has no order.
  EXPECT_TRUE(world.IsCollisionIgnored(ball, floor));
  Advance(0.5f);
  EXPECT_EQ(calls.Joined(), "");
  EXPECT_LT(ball->GetTransform().Position().y, -0.5f);  // fell through
  world.IgnoreCollision(floor, ball, false);
  // The ball is put back 0.05 into the floor, so the pair reports at once now that it is no longer
  // ignored.
  ball->GetTransform().SetPosition({0, 0.45f, 0});
  EXPECT_EQ(Step(), "floor.enter(ball) ball.enter(floor)");
}

// The pairs are given so that "a" stands first in one and second in another. Destroying it must
// drop both and leave the pair of "b" and "c".
TEST_F(Contacts, ADestroyedColliderTakesOnlyItsOwnIgnoredPairs) {
  Collider* a = AddBox(rt(), "a", {0, 0, 0});
  Collider* b = AddBox(rt(), "b", {5, 0, 0});
  Collider* c = AddBox(rt(), "c", {10, 0, 0});
  PhysicsWorld& world = PhysicsWorld::Of(rt());
  world.IgnoreCollision(a, b);
  world.IgnoreCollision(c, a);
  world.IgnoreCollision(b, c);
  EXPECT_TRUE(world.IsCollisionIgnored(b, a));
  EXPECT_TRUE(world.IsCollisionIgnored(a, c));
  rt().DestroyImmediate(&a->GetObject());
  EXPECT_TRUE(world.IsCollisionIgnored(c, b));
  // A collider made after the destruction must start with no ignored pairs, even if it takes over
  // the place "a" had.
  Collider* d = AddBox(rt(), "d", {15, 0, 0});
  EXPECT_FALSE(world.IsCollisionIgnored(b, d));
  EXPECT_FALSE(world.IsCollisionIgnored(d, c));
  world.IgnoreCollision(c, b, false);  // either way round
  EXPECT_FALSE(world.IsCollisionIgnored(b, c));
}

TEST_F(Contacts, APairEndsWhenAColliderLeaves) {
  Collider* wall = Logged(AddBox(rt(), "wall", {0, 0, 0}));
  Collider* box = Logged(AddBox(rt(), "box", {0.9f, 0, 0}));
  Body(box);
  EXPECT_EQ(Step(), "wall.enter(box) box.enter(wall)");
  // Unlike destruction further down, disabling sends an exit to both sides, the disabled
  // collider's object included.
  wall->SetEnabled(false);
  EXPECT_EQ(Step(), "wall.exit(box) box.exit(wall)");
  wall->SetEnabled(true);
  EXPECT_EQ(Step(), "wall.enter(box) box.enter(wall)");
  // A destroyed partner is there until the end of the frame, then the pair ends quietly.
  rt().Destroy(&wall->GetObject());
  // Destroy waits for the end of the frame, so this step still finds the wall and reports a stay.
  EXPECT_EQ(Step(), "wall.stay(box) box.stay(wall)");
  EXPECT_EQ(Step(), "");
}

TEST_F(Contacts, CollidersLetGoOfABodyThatLeaves) {
  // A sensor moving with a body, over a post.
  Rigidbody* rb = SensorOnABody();
  Logged(AddBox(rt(), "post", {0.5f, 5, 0}));
  EXPECT_EQ(Step(), "sensor.trigger-enter(post) post.trigger-enter(sensor)");
  // Off and on again within a frame: the pair goes on, and the sensor moves with the body as
  // it comes back (a step finds what the one before moved).
  rb->SetEnabled(false);
  rb->SetEnabled(true);
  // 150 * 0.02 = 3 units in one step. The sensor jumps from x = 0 to x = 3, clear of the post,
  // which spans 0 to 1, but the step that moves it still works with the overlap it started from.
  rb->SetVelocity({150, 0, 0});
  EXPECT_EQ(Step(), "");
  rb->SetVelocity({0, 0, 0});
  EXPECT_EQ(Step(), "sensor.trigger-exit(post) post.trigger-exit(sensor)");
  rb->SetVelocity({-150, 0, 0});
  EXPECT_EQ(Step(), "");
  rb->SetVelocity({0, 0, 0});
  EXPECT_EQ(Step(), "sensor.trigger-enter(post) post.trigger-enter(sensor)");
  // Gone for good: the sensor stays, static now, and a static sensor does not meet a post.
  rt().Destroy(rb);
  // Two frames are needed: the body goes at the end of the first, and the second finds the sensor
  // static and ends the pair.
  EXPECT_EQ(Step(2), "sensor.trigger-exit(post) post.trigger-exit(sensor)");
  ExpectVec(rt().Find("sensor")->GetTransform().Position(), {0, 5, 0}, 1e-4f);
}

TEST_F(Contacts, HandlersMayChangeTheSceneDuringTheMessages) {
  // As the eating scene's props do: a prop that lands is put away and replaced.
  Logged(AddBox(rt(), "floor", {0, -0.5f, 0}, {10, 1, 10}));
  SphereCollider* prop = AddSphere(rt(), "prop", {0, 0.45f, 0});
  prop->GetObject().AddComponent<Rigidbody>();
  prop->GetObject().AddComponent<Respawner>()->calls = &calls;
  // The prop carries no log, so its side shows only as the Respawner's own entry.
  EXPECT_EQ(Step(), "floor.enter(prop) prop.respawned");
  EXPECT_FALSE(prop->GetObject().ActiveSelf());
  // The old prop's exit and the clone's enter come in the same step, the exit first.
  EXPECT_EQ(Step(), "floor.exit(prop) floor.enter(prop(Clone))");
}

// The world looks again only at the objects that changed since it last looked: whatever
// brings a collider somewhere, the next step must find it there, or Bullet would go on with
// the collider where it was (and the still ball "probe" would not be touched).
TEST_F(Contacts, EveryWayOfMovingAColliderReachesTheNextStep) {
  // grand at (0, 0, 5) > parent at (0, 0, 10) > the box "mover" at (0, 0, 10).
  struct Scene {
    Object* grand;
    Object* parent;
    Object* mover;
    BoxCollider* box;
    SceneHooks* hooks;
  };
  // The mover's z is the sum of three local values, 5 + 5 + 0. With grand at -5 it becomes -5 + 5
  // + 0 = 0, where the probe is.
  auto to_probe = [](Scene& s) { s.grand->GetTransform().SetLocalPosition({0, 0, -5}); };
  // A solid mesh collider "shell" away from the probe, and the edit that brings its mesh
  // onto the probe while its object stays.
  auto shell = [this] {
    // The frame lets the world place the shell before its mesh is edited, so the edit is a change
    // to a collider it already knows.
    MeshCollider* c = testing::AddMesh(rt(), "shell", {30, 0, 0}, PrimitiveType::Box, true);
    Frames(1, kH);
    return c;
  };
  // The shell's object stays at x = 30. Taking 30 off the vertices brings the shape to 0 with no
  // transform changing, so only the mesh edit can tell the world.
  auto onto_probe = [](Mesh* mesh) {
    std::vector<Vec3> vertices = mesh->Vertices();
    for (Vec3& v : vertices) v.x -= 30.0f;
    mesh->SetVertices(vertices);
  };
  struct Case {
    const char* name;
    // May run frames: the probe must not be touched until the step after.
    std::function<void(Scene&)> act;
    // Only the probe has a log, so one side of the pair is seen.
    const char* touched = "probe.enter(mover)";
  };
  // The mover cases take 10 off its z in different ways. Turning grand by 180 degrees flips the
  // parent's 5 to -5, giving 5 - 5 = 0. Putting grand under a root at -10 with its local position
  // kept gives -10 + 5 + 5 = 0.
  const Case cases[] = {
      {"own position", [](Scene& s) { s.mover->GetTransform().SetLocalPosition({0, 0, -10}); }},
      {"own world position", [](Scene& s) { s.mover->GetTransform().SetPosition({0, 0, 0}); }},
      {"parent moved", [](Scene& s) { s.parent->GetTransform().SetLocalPosition({0, 0, -5}); }},
      {"grandparent moved", to_probe},
      {"grandparent turned", [](Scene& s) { s.grand->GetTransform().SetLocalEulerAngles({0, 180, 0}); }},
      {"put under a root at the probe, local kept",
       [this](Scene& s) { s.mover->SetParent(MakeObject(rt(), "spot", {0, 0, 0}), false); }},
      {"parent put under another root, local kept",
       [this](Scene& s) { s.parent->SetParent(MakeObject(rt(), "spot", {0, 0, -5}), false); }},
      {"grandparent put under a root, local kept",
       [this](Scene& s) { s.grand->SetParent(MakeObject(rt(), "spot", {0, 0, -10}), false); }},
      {"moved while disabled, then enabled",
       [&](Scene& s) {
         // The frames in between let a step see the collider gone, and then the move, before it
         // comes back.
         s.box->SetEnabled(false);
         Frames(1, kH);
         to_probe(s);
         Frames(1, kH);
         s.box->SetEnabled(true);
       }},
      {"moved while inactive, then reactivated",
       [&](Scene& s) {
         s.grand->SetActive(false);
         Frames(1, kH);
         to_probe(s);
         Frames(1, kH);
         s.grand->SetActive(true);
       }},
      {"moved, then placed by a ray cast before the step",
       [&](Scene& s) {
         to_probe(s);
         // The cast brings the collider up to date before the step does. The step must still find
         // the new pair although the move has already been taken in.
         EXPECT_EQ(PhysicsWorld::Of(rt()).RaycastAll(Ray({0, 5, 0}, {0, -1, 0})).size(), 2u);  // the probe and the box
       }},
      {"moved as another collider leaves",
       [&](Scene& s) {
         Collider* other = AddBox(rt(), "other", {30, 0, 0});
         Frames(1, kH);
         rt().DestroyImmediate(&other->GetObject());
         to_probe(s);
       }},
      {"moved, the box alone placed again, then another collider joins: its sibling was placed before the move",
       [&](Scene& s) {
         // The sibling hangs under the same parent and goes along to the probe. GetBounds brings
         // only the mover's box up to date, and that must not make the world take the sibling as
         // seen.
         AddBox(rt(), "sib", {0, 0, 10})->GetObject().SetParent(s.parent, true);
         Frames(1, kH);
         to_probe(s);
         s.box->GetBounds();
         AddBox(rt(), "other", {30, 0, 0});
       },
       "probe.enter(mover) probe.enter(sib)"},
      {"moved by a fixed-step hook", [&](Scene& s) { s.hooks->fixed_step = [&to_probe, &s] { to_probe(s); }; }},
      {"added by a fixed-step hook",
       [this](Scene& s) { s.hooks->fixed_step = [this] { AddBox(rt(), "added", {0, 0, 0}); }; }, "probe.enter(added)"},
      {"added by a per-frame hook, after the frame's step",
       [this](Scene& s) {
         s.hooks->frame = [this] { AddBox(rt(), "added", {0, 0, 0}); };
         Frames(1, kH);
       },
       "probe.enter(added)"},
      {"moved by the handler of another pair's message",
       [&](Scene& s) {
         // The switch and the bell overlap far from the probe. Their message moves the mover in
         // the middle of a step, after that step's contacts were found, so the probe is touched
         // one step later.
         AddBox(rt(), "switch", {30, 0, 0})->GetObject().AddComponent<SceneHooks>()->touched = [&to_probe, &s] {
           to_probe(s);
         };
         Body(AddSphere(rt(), "bell", {30, 0, 0}));
         Frames(1, kH);
       }},
      {"on a body, moved within it",
       [&](Scene& s) {
         s.parent->AddComponent<Rigidbody>()->SetUseGravity(false);
         Frames(1, kH);
         // The body does not move here. The box changes its place within the body, which has to be
         // noticed separately.
         s.mover->GetTransform().SetLocalPosition({0, 0, -10});
       }},
      {"on a kinematic body whose grandparent moved",
       [&](Scene& s) {
         s.parent->AddComponent<Rigidbody>()->SetKinematic(true);
         Frames(1, kH);
         to_probe(s);
       }},
      {"its mesh edited", [&](Scene&) { onto_probe(shell()->SharedMesh()); }, "probe.enter(shell)"},
      {"its mesh edited by a fixed-step hook",
       [&](Scene& s) {
         Mesh* mesh = shell()->SharedMesh();
         s.hooks->fixed_step = [&onto_probe, mesh] { onto_probe(mesh); };
       },
       "probe.enter(shell)"},
      {"its mesh edited, then placed by a ray cast before the step",
       [&](Scene&) {
         onto_probe(shell()->SharedMesh());
         EXPECT_EQ(PhysicsWorld::Of(rt()).RaycastAll(Ray({0, 5, 0}, {0, -1, 0})).size(), 2u);  // the probe and the shell
       },
       "probe.enter(shell)"},
      {"its mesh edited while it was disabled, then enabled",
       [&](Scene&) {
         MeshCollider* c = shell();
         c->SetEnabled(false);
         Frames(1, kH);
         onto_probe(c->SharedMesh());
         Frames(1, kH);
         c->SetEnabled(true);
       },
       "probe.enter(shell)"},
      {"another mesh edited first, then its own",
       [&](Scene& s) {
         Mesh* mesh = shell()->SharedMesh();
         Mesh* other = testing::AddMesh(rt(), "other", {-30, 0, 0}, PrimitiveType::Box, true)->SharedMesh();
         Frames(1, kH);
         // Writing back the same vertices counts as an edit without changing the shape. The
         // shell's own edit then comes from the per-frame hook, after the step has dealt with the
         // other mesh.
         other->SetVertices(other->Vertices());
         s.hooks->frame = [&onto_probe, mesh] { onto_probe(mesh); };
         Frames(1, kH);
       },
       "probe.enter(shell)"},
      {"moved while it had no mesh, then given its mesh",
       [&](Scene&) {
         MeshCollider* c = shell();
         Mesh* mesh = c->SharedMesh();
         c->SetSharedMesh(nullptr);
         Frames(1, kH);
         // The shell's vertices lie round its object's origin, so moving the object to the probe
         // is enough. Without a mesh there is nothing to place, and the move must be picked up
         // once the mesh is back.
         c->GetTransform().SetPosition({0, 0, 0});
         Frames(1, kH);
         c->SetSharedMesh(mesh);
       },
       "probe.enter(shell)"},
      {"its mesh destroyed while it held the probe",
       [&](Scene&) {
         Mesh* mesh = shell()->SharedMesh();
         onto_probe(mesh);
         Frames(1, kH);
         // The frame before logged the probe's enter. It is dropped here because the loop expects
         // an empty log after `act`.
         calls.Clear();
         rt().DestroyImmediate(mesh);
       },
       "probe.exit(shell)"},
  };
  for (const Case& c : cases) {
    Restart();
    Body(Logged(AddSphere(rt(), "probe", {0, 0, 0})));
    Scene s;
    s.grand = MakeObject(rt(), "grand", {0, 0, 5});
    s.hooks = s.grand->AddComponent<SceneHooks>();
    s.parent = MakeObject(rt(), "parent", {0, 0, 10}, s.grand);
    s.mover = MakeObject(rt(), "mover", {0, 0, 10}, s.parent);
    s.box = s.mover->AddComponent<BoxCollider>();
    // These frames let the world place everything at its start, so what `act` does is a change and
    // not a first placement.
    Frames(2, kH);
    calls.Clear();
    c.act(s);
    // A touch already reported here would mean that `act` itself ran the step under test, and the
    // check below would prove nothing.
    EXPECT_EQ(calls.Joined(), "") << c.name;
    EXPECT_EQ(Step(), c.touched) << c.name;
  }
}

}  // namespace
}  // namespace eng
