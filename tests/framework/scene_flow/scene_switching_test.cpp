// The scene registries (ActiveObject, SwitchGameObject), copies under tagged objects
// (AppendChild) and the pinned coordinate (KeepCoordinate), from code and from scene data.

#include <gtest/gtest.h>

#include "engine/tween/tween_manager.h"
#include "framework/behaviours/active_object.h"
#include "framework/behaviours/append_child.h"
#include "framework/behaviours/keep_coordinate.h"
#include "framework/behaviours/small_behaviours.h"
#include "framework/behaviours/switch_game_object.h"
#include "tests/framework/basics_fixture.h"

namespace {

// Checks the components that find, exchange, copy or pin objects from lists given in code or in
// scene JSON. ActiveObject and SwitchGameObject look entries up by name and report a miss as a log
// line and not as a failure, so many tests count log entries beside the returned pointer. Make and
// Registry build the objects directly; the tests of scene data write small content files first and
// load them, which also covers how the lists are read. The KeepCoordinate tests depend on frames:
// the first one fixes the coordinate, later ones enforce it.
class SceneSwitchingTest : public basics_test::BasicsTest {
 protected:
  eng::Object* Make(const std::string& name) { return rt().CreateObject(name); }
  // A registry with the lists given as (list name, entries).
  ActiveObject* Registry(const std::vector<std::pair<std::string, std::vector<eng::Entity*>>>& lists) {
    auto* registry = Make("registry")->AddComponent<ActiveObject>();
    for (const auto& [name, entries] : lists) {
      ActiveObject::ActiveOption option;
      option.listName = name;
      for (eng::Entity* e : entries) option.objList.emplace_back(e);
      registry->activeList.List.push_back(std::move(option));
    }
    return registry;
  }
};

TEST_F(SceneSwitchingTest, ActiveObjectIndexLookupsStayInsideTheList) {
  eng::Object* a = Make("a");
  eng::Object* b = Make("b");
  eng::Object* c = Make("c");
  ActiveObject* registry = Registry({{"AniList", {a, b, c}}});
  EXPECT_EQ(registry->FindGameObject("AniList", 2), c);
  EXPECT_EQ(registry->FindObject("AniList", 0), a);
  // The list holds three entries, 0 to 2, so 3 is the first index past the end and -1 the first
  // before it.
  for (int index : {3, -1}) {
    // Emptied in each round, so the count of 1 belongs to this lookup alone.
    log().Clear();
    EXPECT_EQ(registry->FindGameObject("AniList", index), nullptr) << index;
    EXPECT_EQ(Logged(eng::LogLevel::Error, "Out of list"), 1u) << index;
  }
  log().Clear();
  EXPECT_EQ(registry->FindObject("NoList", 0), nullptr);
  // The message joins its text and the list name without a space, and the search text has to do
  // the same.
  EXPECT_EQ(Logged(eng::LogLevel::Error, "No ObjectNoList"), 1u);
  EXPECT_EQ(registry->GetList("NoList"), nullptr);
}

TEST_F(SceneSwitchingTest, ActiveObjectNameSearchTakesTheEarlierEntryAndSkipsObjectsThatAreGone) {
  eng::Object* early = Make("twin");
  eng::Object* late = Make("twin");
  eng::Object* gone = Make("ghost");
  eng::Object* ghost_later = Make("ghost");
  ActiveObject* registry = Registry({{"first", {gone, early}}, {"second", {late, ghost_later}}});
  // The registry still lists the destroyed object, so the search for "ghost" must pass over a dead
  // entry in the first list to reach the live one in the second.
  rt().Destroy(gone);
  Frames(1);
  EXPECT_EQ(registry->FindGameObject("twin"), early);
  EXPECT_EQ(registry->FindGameObject("ghost"), ghost_later);

  // Only the earlier twin may change; the later one stays active, because the search ends at its
  // first match.
  registry->DisActiveGameObject("twin");
  EXPECT_FALSE(early->ActiveSelf());
  EXPECT_TRUE(late->ActiveSelf());
  registry->ActiveGameObject("twin");
  EXPECT_TRUE(early->ActiveSelf());
}

TEST_F(SceneSwitchingTest, ActiveObjectFirstMatchThatIsAComponentGivesNoObjectAndNoError) {
  eng::Object* holder = Make("dancer");
  auto* component = holder->AddComponent<BehaviourBase>();
  // The component comes first and answers to its owner's name, "dancer". The search stops there,
  // so FindGameObject returns null although the object itself is the very next entry.
  ActiveObject* registry = Registry({{"list", {component, holder}}});
  log().Clear();
  EXPECT_EQ(registry->FindGameObject("dancer"), nullptr);
  EXPECT_EQ(registry->FindObject("dancer"), component);
  EXPECT_EQ(log().Count(eng::LogLevel::Error), 0u);
}

TEST_F(SceneSwitchingTest, ActiveObjectComponentLookupLogsTheMissTwice) {
  eng::Object* holder = Make("dancer");
  auto* component = holder->AddComponent<BehaviourBase>();
  ActiveObject* registry = Registry({{"list", {holder}}});
  EXPECT_EQ(registry->FindGameObject<BehaviourBase>("dancer"), component);
  // The object is found but has no such component, which gives null just as a missing object does.
  EXPECT_EQ(registry->FindGameObject<KeepCoordinate>("dancer"), nullptr);
  log().Clear();
  EXPECT_EQ(registry->FindGameObject<BehaviourBase>("nobody"), nullptr);
  // One failed lookup leaves the same line twice, so the number of errors is not the number of
  // misses.
  EXPECT_EQ(Logged(eng::LogLevel::Error, "No Objectnobody"), 2u);
}

TEST_F(SceneSwitchingTest, SwitchExchangesAListedPairAndReportsAnUnlistedOne) {
  eng::Object* camera = Make("Camera");
  eng::Object* camera1 = Make("Camera1");
  camera1->SetActive(false);
  auto* switcher = Make("switcher")->AddComponent<SwitchGameObject>();
  // Lists the way from Camera to Camera1 only; going back needs a pair of its own.
  switcher->switchList.List.push_back({camera, camera1});

  EXPECT_EQ(switcher->Switch("Camera", "Camera1"), camera1);
  EXPECT_FALSE(camera->ActiveSelf());
  EXPECT_TRUE(camera1->ActiveSelf());

  EXPECT_EQ(switcher->Switch("Camera1", "Camera"), nullptr) << "pairs are one-way";
  // The message names the wanted destination, here "Camera", and not the object to be switched
  // off.
  EXPECT_EQ(Logged(eng::LogLevel::Error, "Switch Failed Camera"), 1u);
  // A refused switch must change nothing, or a scene could be left with neither object active.
  EXPECT_TRUE(camera1->ActiveSelf());

  camera->SetActive(true);
  EXPECT_EQ(switcher->Switch(camera, "Camera1"), camera1) << "the object form compares its name";
  EXPECT_FALSE(camera->ActiveSelf());
}

TEST_F(SceneSwitchingTest, SwitchWithAComponentMovesALiveReferenceToTheDestinationAndLeavesAnEmptyOne) {
  eng::Object* from = Make("Cam");
  eng::Object* to = Make("Cam1");
  auto* old_part = from->AddComponent<BehaviourBase>();
  auto* new_part = to->AddComponent<BehaviourBase>();
  auto* switcher = Make("switcher")->AddComponent<SwitchGameObject>();
  switcher->switchList.List.push_back({from, to});

  eng::Ref<BehaviourBase> empty;
  // The objects are exchanged all the same; with an empty reference there is simply nothing to
  // carry over, so it stays null and no success is logged.
  switcher->Switch<BehaviourBase>("Cam", "Cam1", empty);
  EXPECT_FALSE(from->ActiveSelf());
  EXPECT_TRUE(empty.IsNull());
  EXPECT_FALSE(log().Contains("Switch Succeed"));

  // The first switch turned this object off, so it is turned on again to make the second exchange
  // visible.
  from->SetActive(true);
  eng::Ref<BehaviourBase> change(old_part);
  switcher->Switch<BehaviourBase>(from, "Cam1", change);
  // The reference now points to the part of the same type on the destination, so its holder does
  // not go on using the one that was switched off.
  EXPECT_EQ(change.Get(), new_part);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "Switch Succeed"));

  eng::Ref<BehaviourBase> untouched(old_part);
  switcher->Switch<BehaviourBase>("Cam", "Nowhere", untouched);
  // With no matching pair the reference keeps its old part.
  EXPECT_EQ(untouched.Get(), old_part);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Switch Failed Nowhere"));
}

// The pairs of scene data: autoList applied at creation unless autoReplace is off.
TEST_F(SceneSwitchingTest, TheAutomaticPairsOfSceneDataApplyAtCreationOnlyWithAutoReplace) {
  // The two scenes differ only in the flag. Their switchList holds the way back, from Standing to
  // Sitting, which the test takes once the automatic pair has been applied.
  const auto scene = [](bool autoReplace) {
    return std::string(R"({"objects": [
      {"name": "Seat", "children": [{"name": "Sitting"}, {"name": "Standing", "active": false}]},
      {"name": "Switch", "components": [{"type": "SwitchGameObject", "autoReplace": )") +
           (autoReplace ? "true" : "false") + R"(,
        "autoList": [{"Origin": "Seat/Sitting", "Dest": "Seat/Standing"}],
        "switchList": [{"Origin": "Seat/Standing", "Dest": "Seat/Sitting"}]}]}]})";
  };
  Content({{"scenes/On.scene.json", scene(true)}, {"scenes/Off.scene.json", scene(false)}});

  LoadScene("On");
  eng::Object* seat = rt().Find("Seat");
  ASSERT_NE(seat, nullptr);
  EXPECT_FALSE(seat->FindChild("Sitting")->ActiveSelf());
  EXPECT_TRUE(seat->FindChild("Standing")->ActiveSelf());
  ASSERT_NE(SwitchGameObject::Instance(), nullptr);
  EXPECT_EQ(SwitchGameObject::Instance()->Switch("Standing", "Sitting"), seat->FindChild("Sitting"));

  LoadScene("Off");
  // Looked up again, because the earlier pointer belongs to the scene that has just been replaced.
  seat = rt().Find("Seat");
  EXPECT_TRUE(seat->FindChild("Sitting")->ActiveSelf());
  EXPECT_FALSE(seat->FindChild("Standing")->ActiveSelf());
}

TEST_F(SceneSwitchingTest, AppendChildPutsResetCopiesUnderEveryActiveTaggedObject) {
  // Spark brings a position and a layer of its own, so the checks can tell a reset copy from an
  // untouched one: it must end at Left's (10, 0, 0) on layer 4, not on layer 1.
  Content({{"Props/Spark.template.json", R"({"name": "Spark", "position": [3, 3, 3], "layer": 1})"},
           {"Props/Glow.template.json", R"({"name": "Glow"})"},
           {"scenes/Stage.scene.json", R"({"objects": [
              {"name": "Left", "tag": "Lamp", "layer": 4, "position": [10, 0, 0]},
              {"name": "Right", "tag": "Lamp"},
              {"name": "Off", "tag": "Lamp", "active": false},
              {"name": "Appender", "components": [{"type": "AppendChild",
                 "appendList": [{"target": "Lamp", "childrenList": ["Props/Spark", "Props/Glow"]}]}]}]})"}});
  LoadScene("Stage");
  Frames(1);
  eng::Object* left = rt().Find("Left");
  ASSERT_EQ(left->ChildCount(), 2);
  EXPECT_EQ(left->Child(0)->GetName(), "Spark(Clone)");
  EXPECT_EQ(left->Child(1)->GetName(), "Glow(Clone)");
  EXPECT_EQ(left->Child(0)->Layer(), 4);
  EXPECT_EQ(left->Child(0)->GetTransform().Position(), eng::Vec3(10, 0, 0));
  EXPECT_EQ(rt().Find("Right")->ChildCount(), 2);

  // Further frames must not add a second set of copies.
  Frames(2);
  EXPECT_EQ(left->ChildCount(), 2) << "once, at start";
  // Starts at -1, so that an "Off" object that is never found fails the check and does not pass as
  // one with 0 children.
  int off_children = -1;
  for (eng::Object* r : rt().Roots())
    if (r->GetName() == "Off") off_children = r->ChildCount();
  EXPECT_EQ(off_children, 0);
}

TEST_F(SceneSwitchingTest, AListFieldOfTheWrongShapeIsAFaultNamingTheMember) {
  // "Dset" is misspelt on purpose: an unknown member has to be reported by name, or a typing error
  // in scene data would just leave the pair without a destination.
  Content({{"scenes/Bad.scene.json", R"({"objects": [{"name": "Switch", "components": [
             {"type": "SwitchGameObject", "autoList": [{"Origin": null, "Dset": null}]}]}]})"}});
  scenes().LoadScene("Bad");
  Frames(1);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "unknown member \"Dset\"")) ;
}

TEST_F(SceneSwitchingTest, KeepCoordinatePinsOneAxisWhileTheOthersFollowATween) {
  eng::Object* mover = Make("mover");
  mover->GetTransform().SetPosition({0, 1, 0});
  mover->AddComponent<KeepCoordinate>();
  // The component has to see the object at y = 1 before the tween begins, as that is the value it
  // holds on to.
  Frames(1);
  eng::TweenManager::Of(rt()).Move(mover, {6, 9, 3}, 1.0f);
  Advance(0.5f);
  const eng::Vec3 halfway = mover->GetTransform().Position();
  EXPECT_FLOAT_EQ(halfway.y, 1.0f);
  // Loose bounds, well below the midpoints of 3 and 1.5, so they show movement without depending
  // on the exact easing.
  EXPECT_GT(halfway.x, 1.0f);
  EXPECT_GT(halfway.z, 0.5f);
  Advance(1.0f);
  // After 1.5 s the 1 s tween is over: x and z have reached 6 and 3, while y is still 1 and not
  // the 9 the tween asked for.
  EXPECT_EQ(mover->GetTransform().Position(), eng::Vec3(6, 1, 3));
}

TEST_F(SceneSwitchingTest, KeepCoordinatePinsItsTargetsAxis) {
  eng::Object* target = Make("target");
  target->GetTransform().SetPosition({2, 0, 0});
  auto* keeper = Make("keeper")->AddComponent<KeepCoordinate>();
  keeper->target = target;
  keeper->axis = KeepCoordinate::Axis::XAXIS;
  // This frame takes the target's x = 2. The move to (7, 7, 7) then loses only that axis and ends
  // at (2, 7, 7).
  Frames(1);
  target->GetTransform().SetPosition({7, 7, 7});
  Frames(1);
  EXPECT_EQ(target->GetTransform().Position(), eng::Vec3(2, 7, 7));
}

}  // namespace
