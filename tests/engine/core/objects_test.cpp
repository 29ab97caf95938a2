// Handles, lookups, hierarchy and transforms, component queries and messages.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/transform_changes.h"
#include "engine/math/rotation.h"
#include "engine/testing/engine_test.h"
#include "probe.h"

namespace eng {
namespace {

using Objects = testing::EngineTest;

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Two components of one object: the second looks up the first from its OnDestroy, while the
// object is being torn down.
struct Earlier : Component {
  ENG_COMPONENT(Earlier, Component)
 public:
  // Has to be set before the component dies, because the destructor writes through it unchecked.
  bool* freed = nullptr;
  ~Earlier() override { *freed = true; }
};
struct Later : Component {
  ENG_COMPONENT(Later, Component)
 public:
  bool* earlier_freed = nullptr;
  bool* seen = nullptr;

 protected:
  void OnDestroy() override {
    // Copies the flag as it stands during the lookup: true would mean that the lookup returned a
    // component whose destructor had already run. When nothing is found, the flag behind seen
    // keeps its old value.
    if (GetObject().GetComponent<Earlier>()) *seen = *earlier_freed;
  }
};

TEST_F(Objects, AComponentDestroyedWithItsObjectMayStillLookUpTheOthersFromOnDestroy) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    // freed_when_seen starts as true so that the check also fails when the lookup finds nothing:
    // only a hook that finds the earlier component, still alive, turns it to false.
    bool freed = false, freed_when_seen = true;
    Object* o = rt().CreateObject("o");
    o->AddComponent<Earlier>()->freed = &freed;
    Later* later = o->AddComponent<Later>();
    later->earlier_freed = &freed;
    later->seen = &freed_when_seen;
    Frames(1);
    if (immediate) {
      rt().DestroyImmediate(o);
    } else {
      rt().Destroy(o);
      // Destroy takes effect at the flush of a frame, so one has to run before the checks;
      // DestroyImmediate has finished when it returns.
      Frames(1);
    }
    EXPECT_FALSE(freed_when_seen) << "the earlier component was freed while still listed";
    EXPECT_TRUE(freed) << "and it is freed once the teardown ends";
  }
}

// From its OnDestroy, puts a live object under another object of the same flush, one that
// was torn down before this hook ran: re-parented, or made there.
struct LateAdopter : Component {
  ENG_COMPONENT(LateAdopter, Component)
 public:
  Object* parent = nullptr;
  Object* adopted = nullptr;   // none: one is made under `parent`
  // Must be set when adopted is null, because the hook then writes the new object's handle through
  // it.
  Ref<Object>* made = nullptr;  // that one

 protected:
  void OnDestroy() override {
    if (adopted)
      adopted->SetParent(parent);
    else
      *made = Ref<Object>(GetRuntime().CreateObject("made late", parent));
  }
};

TEST_F(Objects, AnObjectPutUnderOneAlreadyTornDownGoesWithItInTheSameFlush) {
  for (bool reparent : {true, false}) {
    SCOPED_TRACE(reparent ? "re-parented" : "made under it");
    Object* first = rt().CreateObject("first");
    Object* second = rt().CreateObject("second");
    Object* adopted = rt().CreateObject("adopted");
    // A grandchild of the late parent, which shows that the whole subtree goes and not just the
    // object that was moved.
    Ref<Object> adopted_child(rt().CreateObject("adopted child", adopted));
    Ref<Object> made;
    auto* adopter = second->AddComponent<LateAdopter>();
    adopter->parent = first;
    adopter->made = &made;
    if (reparent) adopter->adopted = adopted;
    // A handle can be asked after the flush whether its object is gone; the raw pointer would
    // dangle in the pass that re-parents.
    Ref<Object> kept(adopted);
    Object* bystander = rt().CreateObject("bystander");
    Frames(1);
    // The order matters: first is torn down before second, so when the hook on second runs, the
    // parent it uses has already been through its own teardown.
    rt().Destroy(first);
    rt().Destroy(second);
    Frames(1);
    if (reparent) {
      EXPECT_FALSE(kept.Get()) << "it went with its parent";
      EXPECT_FALSE(adopted_child.Get()) << "and so did its subtree";
    } else {
      EXPECT_FALSE(made.Get()) << "it went with its parent";
      EXPECT_EQ(kept.Get(), adopted) << "the object not adopted stays";
      // Nothing adopted this object in this pass, so it is removed by hand to leave the bystander
      // as the one root in both passes.
      rt().DestroyImmediate(adopted);
    }
    ASSERT_EQ(rt().Roots().size(), 1u);
    EXPECT_EQ(rt().Roots()[0], bystander);
    // Both passes share one runtime, and the next one counts the roots again.
    rt().DestroyImmediate(bystander);
  }
}

// The late one's own OnDestroy puts another under an object the release has already looked
// at: that one is found by a second look.
TEST_F(Objects, AnObjectPutLateByALateObjectsTeardownGoesToo) {
  Object* first = rt().CreateObject("first");
  Object* second = rt().CreateObject("second");
  Object* third = rt().CreateObject("third");
  Object* late = rt().CreateObject("late");
  Object* later = rt().CreateObject("later");
  Ref<Object> late_ref(late), later_ref(later);
  // The hook on third puts late under second, which has been torn down by then.
  auto* puts_late = third->AddComponent<LateAdopter>();
  puts_late->parent = second;
  puts_late->adopted = late;
  // When late goes in its turn, its hook puts later under first. A single pass over first, second
  // and third would have gone by first before later arrived there.
  auto* puts_later = late->AddComponent<LateAdopter>();
  puts_later->parent = first;
  puts_later->adopted = later;
  Frames(1);
  // Destroyed in this order so that both adopting parents come before third, whose hook starts the
  // chain.
  for (Object* o : {first, second, third}) rt().Destroy(o);
  Frames(1);
  EXPECT_FALSE(late_ref.Get());
  EXPECT_FALSE(later_ref.Get()) << "put under the first object by the late one's teardown";
  EXPECT_TRUE(rt().Roots().empty());
}

TEST_F(Objects, HandlesReadAsNoneAfterTheFlushAndUsingOneLogsInsteadOfCrashing) {
  Object* o = rt().CreateObject("o");
  Probe* p = o->AddComponent<Probe>();
  Ref<Object> ro(o);
  Ref<Probe> rp(p);
  Ref<Component> base = rp;  // upcast keeps identity
  rt().Destroy(o);
  EXPECT_TRUE(ro && rp);  // still present during this frame
  Frames(1);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(base);
  EXPECT_EQ(ro.Get(), nullptr);
  // Get gives null for a dead handle, while the arrow operator throws and logs, so code that may
  // hold a dead handle has to test it first.
  EXPECT_THROW(ro->GetName(), DeadReferenceError);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "a handle to a destroyed"));
  // A new object may take the freed slot; the old handle still reads as none.
  Object* again = rt().CreateObject("again");
  EXPECT_FALSE(ro);
  EXPECT_TRUE(Ref<Object>(again));
  rt().Destroy(ro);  // logs a warning, does nothing
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "already gone"));
  // A dead handle is none in every comparison: with nullptr, an empty handle, another dead one.
  Ref<Object> other_dead(rt().CreateObject("short-lived"));
  rt().DestroyImmediate(other_dead.Get());
  EXPECT_TRUE(ro == nullptr);
  EXPECT_TRUE(ro == Ref<Object>());
  EXPECT_TRUE(Ref<Object>() == ro);
  EXPECT_TRUE(ro == other_dead);
  EXPECT_TRUE(base == Ref<Component>(nullptr));
  EXPECT_FALSE(ro == Ref<Object>(again));
  EXPECT_TRUE(Ref<Object>(again) == Ref<Object>(again));
}

TEST_F(Objects, RefCastChecksTheType) {
  Object* o = rt().CreateObject("o");
  Ref<Component> c(o->AddComponent<Probe>());
  // A cast to a type the component does not have gives an empty handle, and so does a cast of an
  // empty handle.
  EXPECT_TRUE(RefCast<Probe>(c));
  EXPECT_FALSE(RefCast<Object>(c));
  EXPECT_FALSE(RefCast<Probe>(Ref<Component>()));
}

TEST_F(Objects, LookupsFollowTheirOwnRules) {
  // UI Root
  //   Panel
  //     Target (deep)
  //   Other
  //   Target (direct, inactive)
  Object* root = rt().CreateObject("UI Root");
  Object* panel = rt().CreateObject("Panel", root);
  Object* deep = rt().CreateObject("Target", panel);
  rt().CreateObject("Other", root);
  // Made last and then switched off, so a depth-first search, or one that skips inactive objects,
  // would return the deep Target instead.
  Object* direct = rt().CreateObject("Target", root);
  direct->SetActive(false);

  // Below an object: direct children first, inactive included.
  EXPECT_EQ(root->FindDescendant("Target"), direct);
  EXPECT_EQ(root->FindChild("Target"), direct);
  EXPECT_EQ(root->FindPath("Panel/Target"), deep);
  EXPECT_EQ(root->FindChild("Missing"), nullptr);
  // Global: active objects only.
  EXPECT_EQ(rt().Find("Target"), deep);
  EXPECT_EQ(rt().Find("UI Root/Panel/Target"), deep);
  EXPECT_EQ(rt().Find("UI Root/Target"), nullptr);
  // Only Panel is switched off. The deep Target is still active itself but not in the hierarchy,
  // and that is enough to hide it from the global search, while the search from root still finds
  // it.
  panel->SetActive(false);
  EXPECT_EQ(rt().Find("Target"), nullptr);
  EXPECT_EQ(rt().Find("UI Root/Panel/Target"), nullptr);
  EXPECT_EQ(root->FindPath("Panel/Target"), deep);
}

// The names of a list of objects, in order.
std::string NamesOf(const ObjectList& list) {
  std::string out;
  // The index is written next to the name so that a comparison catches a stale sibling index as
  // well as a wrong order; a negative index shows as a question mark.
  for (Object* o : list) out += o->GetName() + (o->SiblingIndex() >= 0 ? std::to_string(o->SiblingIndex()) : "?") + " ";
  return out;
}

TEST_F(Objects, ChildrenAndRootsKeepTheirOrderThroughRemovalsMovesAndDestructionInALoop) {
  Object* parent = rt().CreateObject("P");
  std::vector<Object*> kids;
  for (int i = 0; i < 10; ++i) kids.push_back(rt().CreateObject(std::string(1, static_cast<char>('a' + i)), parent));
  // Removes b, d and f, which leaves a c e g h i j. Then j moves to the roots, and a moves to
  // place 4 among the six left, giving c e g h a i.
  for (int i : {1, 3, 5}) rt().DestroyImmediate(kids[static_cast<std::size_t>(i)]);
  kids[9]->SetParent(nullptr);  // to the roots, last
  kids[0]->SetSiblingIndex(4);
  EXPECT_EQ(NamesOf(parent->Children()), "c0 e1 g2 h3 a4 i5 ");
  EXPECT_EQ(parent->ChildCount(), 6);
  EXPECT_EQ(parent->Child(3), kids[7]);
  EXPECT_EQ(parent->Child(6), nullptr);
  EXPECT_EQ(NamesOf(rt().Roots()), "P0 j1 ");
  // Destroying children while going over them neither skips nor repeats one.
  std::string seen;
  for (Object* child : parent->Children()) {
    seen += child->GetName();
    rt().DestroyImmediate(child);
  }
  EXPECT_EQ(seen, "ceghai");
  EXPECT_TRUE(parent->Children().empty());
  // Roots made and destroyed in bulk, first to last.
  std::vector<Object*> roots;
  for (int i = 0; i < 100; ++i) roots.push_back(rt().CreateObject("r" + std::to_string(i)));
  // Ten of the hundred stay, r7 to r97 in steps of ten. After P and j they take places 2 to 11, so
  // r57 is at 7 and r97 at 11.
  for (int i = 0; i < 100; ++i)
    if (i % 10 != 7) rt().DestroyImmediate(roots[static_cast<std::size_t>(i)]);
  std::string left;
  for (Object* r : rt().Roots()) left += r->GetName() + " ";
  EXPECT_EQ(left, "P j r7 r17 r27 r37 r47 r57 r67 r77 r87 r97 ");
  EXPECT_EQ(roots[57]->SiblingIndex(), 7);
  EXPECT_EQ(rt().Roots()[11], roots[97]);
}

TEST_F(Objects, ComponentQueriesSeeActiveObjectsUnlessAskedOtherwise) {
  Object* root = rt().CreateObject("root");
  Object* a = rt().CreateObject("a", root);
  Object* b = rt().CreateObject("b", root);
  Probe* pa = a->AddComponent<Probe>();
  Probe* pb = b->AddComponent<Probe>();
  // a is the first child, so a query that includes inactive objects has to return its probe, and
  // one that does not has to pass over it to b.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), pb);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(true), pa);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
  EXPECT_EQ(b->GetComponentInParent<Probe>(), pb);  // finds itself
  // This search goes upwards, so the probes below root do not count.
  EXPECT_EQ(root->GetComponentInParent<Probe>(), nullptr);
  EXPECT_EQ(rt().FindComponent<Probe>(), pb);
  EXPECT_EQ(rt().FindComponents<Probe>(true).size(), 2u);
  EXPECT_EQ(b->GetOrAddComponent<Probe>(), pb);
  EXPECT_EQ(b->AddComponent("NoSuchType"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "no component type is named NoSuchType"));
  EXPECT_NE(b->AddComponent("Probe"), nullptr);  // registered on first use above
  EXPECT_EQ(b->GetComponents<Probe>().size(), 2u);
}

// Registered without a factory: content cannot make it.
struct MadeWithArgument : Component {
  ENG_COMPONENT(MadeWithArgument, Component)
 public:
  // The sole constructor needs an int, so the type alone is not enough to make one.
  explicit MadeWithArgument(int) {}
};

TEST_F(Objects, AComponentIsAddedByItsRegisteredType) {
  Object* o = rt().CreateObject("o");
  o->AddComponent<Probe>();
  const TypeInfo* probe = rt().Types().FindOf<Probe>();
  ASSERT_NE(probe, nullptr);
  Component* added = o->AddComponent(*probe);
  ASSERT_NE(added, nullptr);
  // Compares addresses: a component reports the very TypeInfo that the registry holds.
  EXPECT_EQ(&added->Type(), probe);
  EXPECT_EQ(o->Components().back(), added);
  EXPECT_EQ(o->GetComponents<Probe>().size(), 2u);

  const TypeInfo& no_factory = rt().Types().Add<MadeWithArgument>();
  EXPECT_EQ(o->AddComponent(no_factory), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "the component type MadeWithArgument cannot be created by name"));
  // The refused add left nothing behind; these are the two probes from before.
  EXPECT_EQ(o->Components().size(), 2u);
}

TEST_F(Objects, ANewChildJoinsTheEndOfItsParentAndTakesItsActiveState) {
  for (const bool parent_active : {true, false}) {
    SCOPED_TRACE(parent_active ? "active parent" : "inactive parent");
    Object* parent = rt().CreateObject("parent");
    parent->GetTransform().SetLocalPosition({4, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    ExpectNear(parent->GetTransform().Position(), {4, 0, 0});  // world values kept before the child comes
    Object* first = rt().CreateObject("first", parent);
    parent->SetActive(parent_active);
    // Read just before the child is made, so that the creation alone has to move the counter on.
    const auto changes = TransformChanges();
    Object* child = rt().CreateObject("child", parent);
    EXPECT_GT(TransformChanges(), changes);
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_EQ(child->SiblingIndex(), 1);
    EXPECT_EQ(parent->Child(1), child);
    EXPECT_EQ(first->SiblingIndex(), 0);
    EXPECT_EQ(rt().Roots().back(), parent);  // not among the roots
    EXPECT_TRUE(child->ActiveSelf());
    // The child's own flag stays true under an inactive parent; its state in the hierarchy is what
    // follows the parent, and it flips when the parent is toggled below.
    EXPECT_EQ(child->ActiveInHierarchy(), parent_active);
    EXPECT_EQ(child->Root(), parent);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // The parent's position plus its scale times the local one: 4 + 2 x 1 = 6.
    ExpectNear(child->GetTransform().Position(), {6, 0, 0});
    parent->SetActive(!parent_active);
    EXPECT_EQ(child->ActiveInHierarchy(), !parent_active);
    rt().DestroyImmediate(parent);
  }
}

TEST_F(Objects, ReparentingKeepsWorldOrLocalValues) {
  Object* parent = rt().CreateObject("parent");
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
  parent->GetTransform().SetLocalScale({2, 2, 2});
  Object* child = rt().CreateObject("child");
  child->GetTransform().SetLocalPosition({1, 2, 3});

  // With true the world values stay and the local ones are recomputed: the offset (-9,2,3) turned
  // back by 90 degrees is (-3,2,-9), and halved it is (-1.5,1,-4.5).
  child->SetParent(parent, true);
  ExpectNear(child->GetTransform().Position(), {1, 2, 3});
  ExpectNear(child->GetTransform().LossyScale(), {1, 1, 1});
  child->SetParent(nullptr, true);
  ExpectNear(child->GetTransform().Position(), {1, 2, 3});

  // With false the local numbers stay and the world values change. The child was a root until now,
  // so its local position is again (1,2,3).
  child->SetParent(parent, false);
  ExpectNear(child->GetTransform().LocalPosition(), {1, 2, 3});
  // Local (1,2,3) scaled by 2, turned 90 degrees about y (+z goes to +x), moved by 10.
  ExpectNear(child->GetTransform().Position(), {10 + 6, 4, -2});
  // Takes the same world point through the method and through the matrix, which must agree; w is 1
  // so that the matrix applies its translation.
  ExpectNear(child->GetTransform().InverseTransformPoint(parent->GetTransform().Position()),
             child->GetTransform().WorldToLocalMatrix() * Vec4(10, 0, 0, 1));
  EXPECT_EQ(child->SiblingIndex(), 0);
  EXPECT_TRUE(child->IsChildOf(parent));
  parent->SetParent(child);  // a cycle is refused
  EXPECT_TRUE(log().Contains(LogLevel::Error, "own descendant"));
}

TEST_F(Objects, AZeroScaleGivesZeroOnItsAxisAndLeavesTheOthersExact) {
  Object* o = rt().CreateObject("o");
  Transform& t = o->GetTransform();
  t.SetLocalPosition({1, 2, 3});
  t.SetLocalEulerAngles({0, 0, 90});
  t.SetLocalScale({0, 1, 1});
  // (5,5,5) - (1,2,3) = (4,3,2); turned back by 90 degrees about z: (3,-4,2); x scaled by 1/0 -> 0.
  ExpectNear(t.InverseTransformPoint({5, 5, 5}), {0, -4, 2});
  // A vector ignores the object's position, so passing the difference (4,3,2) directly gives the
  // same result as the point above.
  ExpectNear(t.InverseTransformVector({4, 3, 2}), {0, -4, 2});
}

TEST_F(Objects, LayersHaveNamesAndUnknownNamesGiveMinusOne) {
  EXPECT_EQ(rt().Layers().IndexOf("Water"), 4);
  EXPECT_EQ(rt().Layers().IndexOf("DragObjectCollider"), -1);
  rt().Layers().SetName(8, "Gui");
  EXPECT_EQ(rt().Layers().IndexOf("Gui"), 8);
  Object* o = rt().CreateObject("o");
  // Outside the 32 layers, so the call logs an error and the object stays on layer 0.
  o->SetLayer(40);
  EXPECT_EQ(o->Layer(), 0);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "0..31"));
}

TEST_F(Objects, MessagesReachDisabledComponentsButNotInactiveObjects) {
  Object* root = rt().CreateObject("root");
  Object* child = rt().CreateObject("child", root);
  Probe* pr = AddProbe(root, calls, "r");
  Probe* pc = AddProbe(child, calls, "c");
  pr->record_fixed = pr->record_frame = pc->record_fixed = pc->record_frame = false;
  calls.Clear();
  pc->SetEnabled(false);
  // Drops whatever disabling the component recorded, so that the list compared below holds message
  // calls alone.
  calls.Clear();
  EXPECT_TRUE(rt().SendMessage(child, "Say", std::string("hi")));
  EXPECT_TRUE(rt().SendMessageUpwards(child, "Ping"));
  EXPECT_TRUE(rt().BroadcastMessage(root, "Count", 7));
  rt().BroadcastAll("Ping");
  // Upwards goes from child to root, while the broadcasts go from root to child. The disabled
  // component on child hears all four messages.
  EXPECT_EQ(calls.Joined(), "c.Say:hi c.Ping r.Ping r.Count:7 c.Count:7 r.Ping c.Ping");
  calls.Clear();
  child->SetActive(false);
  EXPECT_FALSE(rt().SendMessage(child, "Ping"));
  // Has to be checked before the next call: the log keeps its entries, and passing true as the
  // last argument turns a missing receiver into an error.
  EXPECT_FALSE(log().Contains(LogLevel::Error, "has no receiver"));
  EXPECT_FALSE(rt().SendMessage(child, "Ping", {}, true));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "SendMessage Ping has no receiver!"));
  EXPECT_TRUE(calls.Entries().empty());
}

// Hears "Hop" and, from inside the call, sends "Hop" on to another object, destroys a
// component at once and adds one to its own object.
class Relay : public Component {
  ENG_COMPONENT(Relay, Component)
 public:
  // Registers the method under the name that SendMessage looks up.
  static void Describe(TypeBuilder<Relay>& b) { b.Method("Hop", &Relay::Hop); }
  std::string* heard = nullptr;
  std::string tag;
  Object* next = nullptr;
  Component* victim = nullptr;
  bool grow = false;

  void Hop(int depth) {
    *heard += tag + ":" + std::to_string(depth) + " ";
    // The pointer is cleared before the destruction, because a relay can hear Hop twice, as c0
    // does below, and must not destroy the same component again.
    if (victim) GetRuntime().DestroyImmediate(std::exchange(victim, nullptr));
    // The new relay needs heard at once, since Hop writes through it unchecked.
    if (grow) GetObject().AddComponent<Relay>()->heard = heard;  // silent: no tag is heard as ":"
    // The depth falls by one with each send, so a chain of relays ends at 0.
    if (next && depth > 0) GetRuntime().SendMessage(next, "Hop", depth - 1);
  }
};

// A message's receivers are the components its object had when it was sent, in order, whatever
// their methods do meanwhile: send messages of their own to objects with many receivers, destroy
// a receiver still to come, add one.
TEST_F(Objects, AMessageReachesTheReceiversItWasSentToWhatTheirMethodsSendMeanwhile) {
  std::string heard;
  auto relays = [&](const char* name, int count) {
    Object* o = rt().CreateObject(name);
    std::vector<Relay*> out;
    for (int i = 0; i < count; ++i) {
      out.push_back(o->AddComponent<Relay>());
      out.back()->heard = &heard;
      out.back()->tag = std::string(name) + std::to_string(i);
    }
    return out;
  };
  const std::vector<Relay*> a = relays("a", 3);
  const std::vector<Relay*> b = relays("b", 20);  // more than the senders before it kept room for
  const std::vector<Relay*> c = relays("c", 2);
  // A relay's next is an object, not a component, so a message passed on reaches the relays of
  // that whole object.
  a[0]->next = &b[0]->GetObject();
  b[0]->victim = b[2];
  b[1]->next = &c[0]->GetObject();
  a[1]->grow = true;
  a[2]->next = &c[0]->GetObject();
  c[0]->victim = c[1];
  ASSERT_TRUE(rt().SendMessage(&a[0]->GetObject(), "Hop", 2));
  // a0 sends to b at depth 1. b0 destroys b2, and b1 sends to c at depth 0, where c0 destroys c1.
  // Neither b2 nor c1 is heard, and b3 to b19 follow. Then a1 adds a silent relay, and a2 sends to
  // c at depth 1, where c0 is the one left.
  std::string want = "a0:2 b0:1 b1:1 c0:0 ";
  for (int i = 3; i < 20; ++i) want += "b" + std::to_string(i) + ":1 ";
  want += "a1:2 a2:2 c0:1 ";
  EXPECT_EQ(heard, want);
}

TEST_F(Objects, PersistentRootsAreDetachedFirst) {
  Object* parent = rt().CreateObject("parent");
  Object* core = rt().CreateObject("_VnLibraryCore_", parent);
  rt().MarkPersistent(core);
  // Marking a child as persistent takes it out of its parent and makes it a root.
  EXPECT_EQ(core->Parent(), nullptr);
  EXPECT_TRUE(core->Persistent());
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

struct Counter {
  // Service passes the runtime it belongs to when it makes the instance.
  explicit Counter(Runtime& rt) : runtime(&rt) {}
  Runtime* runtime;
  int uses = 0;
};

TEST(Services, OneInstancePerRuntimeMadeOnFirstUse) {
  Runtime rt;
  // Find looks without creating; the first Service call makes the instance.
  EXPECT_EQ(rt.GetServices().Find<Counter>(), nullptr);
  rt.Service<Counter>().uses++;
  rt.Service<Counter>().uses++;
  EXPECT_EQ(rt.Service<Counter>().uses, 2);
  EXPECT_EQ(rt.Service<Counter>().runtime, &rt);
  Runtime other;
  EXPECT_EQ(other.Service<Counter>().uses, 0);
}

// Services that note, as they go, which of the others are still there.
struct Witness {
  // The destructor uses both pointers unchecked, so they must be set before a witness is destroyed
  // and what they point to must still exist then.
  std::vector<std::string>* gone = nullptr;
  Services* services = nullptr;
  std::string name;
  // Defined after the two derived types because its body looks them up by name.
  ~Witness();
};
struct FirstWitness : Witness {};
struct SecondWitness : Witness {};
Witness::~Witness() {
  gone->push_back(name + (services->Find<FirstWitness>() ? " sees first" : " alone") +
                  (services->Find<SecondWitness>() ? " and second" : ""));
}

TEST(Services, InstallReplacesAndClearGoesNewestFirst) {
  // Declared before services so that it outlives a witness that services might still hold at the
  // end of the scope.
  std::vector<std::string> gone;
  Services services;
  // The pointer argument just tells the lambda which T to use; its value is not read, so null will
  // do.
  auto install = [&]<class T>(T*, const std::string& name) {
    auto witness = std::make_unique<T>();
    witness->gone = &gone;
    witness->services = &services;
    witness->name = name;
    services.Install(std::move(witness));
  };
  install(static_cast<FirstWitness*>(nullptr), "first");
  install(static_cast<SecondWitness*>(nullptr), "old second");
  // Same type as the one before, so it takes its place. As the old one is destroyed, a lookup of
  // its type still finds an entry.
  install(static_cast<SecondWitness*>(nullptr), "second");
  EXPECT_EQ(gone, std::vector<std::string>{"old second sees first and second"}) << "replaced at once";
  EXPECT_EQ(services.Find<SecondWitness>()->name, "second");
  EXPECT_EQ(services.Find<Counter>(), nullptr);
  services.Clear();
  // While Clear destroys a service, a lookup no longer finds that one but still finds older ones:
  // second sees first but not itself, and first sees neither.
  EXPECT_EQ(gone, (std::vector<std::string>{"old second sees first and second", "second sees first", "first alone"}));
  EXPECT_EQ(services.Find<FirstWitness>(), nullptr);
}

TEST(RandomSources, SeededDrawsRepeatAndRangesHoldTheirBounds) {
  Random a(7), b(7);
  bool saw_min = false, saw_max = false;
  for (int i = 0; i < 2000; ++i) {
    // The upper bound is left out for integers, so 3, 4 and 5 can come up; the float version below
    // may reach its upper bound.
    int x = a.Range(3, 6);
    EXPECT_EQ(x, b.Range(3, 6));
    EXPECT_GE(x, 3);
    EXPECT_LT(x, 6);
    saw_min |= x == 3;
    saw_max |= x == 5;
    float f = a.Range(-1.0f, 1.0f);
    // The result is dropped, but b has to make the same draws as a or the next integers would
    // differ.
    b.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_TRUE(saw_min && saw_max);
  // An empty integer range gives back its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
  SecureRandom s;
  s.SetSource([] { return 0xdeadbeefu; });
  EXPECT_EQ(s.Next4Bytes(), 0xdeadbeefu);
  SecureRandom system;
  // Zero here would need 96 zero bits in a row, so a working source will not fail this by chance.
  EXPECT_NE(system.Next4Bytes() | system.Next4Bytes() | system.Next4Bytes(), 0u);
}

}  // namespace
}  // namespace eng
