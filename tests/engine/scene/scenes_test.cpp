// Scene loads: when they take effect, what they replace or keep, asynchronous loads,
// unloads, unknown and faulty scenes, the active scene and per-scene object sets.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/scene/build_list.h"
#include "engine/scene/scenes.h"
#include "tests/engine/res/content_types.h"

namespace eng {
namespace {

// Asks for a scene load from its per-frame hook, as game code does.
class SceneSwitcher : public Component {
  ENG_COMPONENT(SceneSwitcher, Component)
 public:
  std::string next;
  SceneLoadMode mode = SceneLoadMode::Single;

 protected:
  void OnFrame() override {
    if (next.empty()) return;
    Scenes::Of(GetRuntime()).LoadScene(next, mode);
    // Without this the same load would be asked for again in every following frame.
    next.clear();
  }
};

// Makes an object from its creation hook.
class Maker : public Component {
  ENG_COMPONENT(Maker, Component)
 protected:
  void OnCreate() override { GetRuntime().CreateObject("made"); }
};

// Waits for an asynchronous load and records the frame it went on in.
class Waiter : public Component {
  ENG_COMPONENT(Waiter, Component)
 public:
  // Stays at -1 until the routine goes on, so a wait that never ends shows up as a wrong frame
  // number.
  int resumed_at = -1;
  Routine Wait(std::shared_ptr<SceneOperation> op) {
    // Kept as a local, the awaitable lives in the coroutine's frame and lasts through the
    // suspension.
    auto wait = WaitDone(std::move(op));
    co_await wait;
    resumed_at = static_cast<int>(GetRuntime().GetClock().FrameCount());
  }
};

class ScenesTest : public ContentTest {
 protected:
  // Maker is registered because a scene file below asks for it by type name. The listener writes
  // each event as kind:name and a space, so expected strings end in a space, and the untitled
  // scene leaves nothing after the colon.
  void SetUp() override {
    ContentTest::SetUp();
    rt().Types().Add<Maker>();
    scenes().AddListener([this](const SceneEvent& e) { events += std::string(SceneEventName(e.kind)) + ":" + e.name + " "; });
  }
  Scenes& scenes() { return Scenes::Of(rt()); }
  Object* Persistent(const std::string& name) {
    Object* o = rt().CreateObject(name);
    rt().MarkPersistent(o);
    return o;
  }
  // A content root of its own under the test's temporary folder.
  std::filesystem::path TempRoot(const std::vector<std::pair<std::string, std::string>>& files) {
    // The counter starts from zero in each test, so the first root is scenes_1 every time. What an
    // earlier test left there has to be removed, or its scenes would show up in the build list.
    auto root = std::filesystem::path(::testing::TempDir()) / ("scenes_" + std::to_string(++roots_));
    std::filesystem::remove_all(root);
    for (const auto& [file, text] : files) {
      std::filesystem::create_directories((root / file).parent_path());
      // The unnamed stream is closed at the end of the statement, so the text is written out
      // before SetRoot is called.
      std::ofstream(root / file) << text;
    }
    res().SetRoot(root);
    return root;
  }
  std::string events;
  int roots_ = 0;
};

TEST_F(ScenesTest, TheBuildListIsTheSceneFilesByName) {
  // Names come without folder or suffix and in sorted order. The index is the position in this
  // list, so Beta is 1, and an unknown name gives -1.
  EXPECT_EQ(scenes().BuildList(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(scenes().BuildIndexOf("Beta"), 1);
  EXPECT_EQ(scenes().BuildIndexOf("Nope"), -1);
  EXPECT_EQ(scenes().ActiveSceneName(), "");  // the untitled scene before any load
}

// The list is read again when the folder changes, kept while a settled folder stays as it
// was, and never kept while the folder's time is recent enough to share a tick with a write.
TEST_F(ScenesTest, TheBuildListIsReadAgainWhenTheSceneFolderChanges) {
  namespace fs = std::filesystem;
  const fs::path root = TempRoot({{"scenes/Alpha.scene.json", "{}"}});
  const fs::path folder = root / kSceneFolder;
  auto add = [&](const std::string& name) { std::ofstream(folder / (name + kSceneSuffix)) << "{}"; };
  BuildListCache cache;

  const auto settled = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(folder, settled);
  EXPECT_EQ(cache.Get(root), (std::vector<std::string>{"Alpha"}));
  add("Beta");
  // Making a file moves the folder's time on from the settled one, and that difference causes a
  // new read.
  EXPECT_EQ(cache.Get(root), (std::vector<std::string>{"Alpha", "Beta"}));

  // The same time as the list was read at: a settled folder's list is kept as it was.
  fs::last_write_time(folder, settled);
  EXPECT_EQ(cache.Get(root), (std::vector<std::string>{"Alpha", "Beta"}));
  add("Gamma");
  fs::last_write_time(folder, settled);
  // Gamma is on disk by now, but the folder's time was put back to the one of the previous read,
  // so the kept list comes back without it.
  EXPECT_EQ(cache.Get(root), (std::vector<std::string>{"Alpha", "Beta"}));

  // A recent time: a scene written within the same tick is still found.
  const auto recent = fs::file_time_type::clock::now();
  fs::last_write_time(folder, recent);
  EXPECT_EQ(cache.Get(root), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  add("Delta");
  fs::last_write_time(folder, recent);
  // The time is again the same as at the previous read, yet Delta is found, because an unchanged
  // recent time does not prove an unchanged folder.
  EXPECT_EQ(cache.Get(root), (std::vector<std::string>{"Alpha", "Beta", "Delta", "Gamma"}));

  const fs::path other = TempRoot({{"scenes/Omega.scene.json", "{}"}});
  EXPECT_EQ(cache.Get(other), (std::vector<std::string>{"Omega"}));
}

TEST_F(ScenesTest, APlainLoadReplacesEverythingButPersistentRootsAtTheEndOfTheFrame) {
  Object* keeper = Persistent("Keeper");
  keeper->AddComponent<SceneSwitcher>();
  Object* old = rt().CreateObject("Old");
  {
    Runtime::ConstructionScope scope(rt());
    old->AddComponent<Witness>()->tag = "old";
  }
  Frames(1);
  // Drops what was logged so far, so that the next check sees the load alone.
  calls.Clear();
  // Asked for during the frame's per-frame hooks: nothing happens before its end.
  keeper->GetComponent<SceneSwitcher>()->next = "Alpha";
  rt().Step();
  // Old is gone before the first new hook runs, and both create hooks run before either enable.
  // The start hooks are not due yet: they come in the next frame, checked further down.
  EXPECT_EQ(calls.Joined(),
            "old.disable old.destroy "
            "alpha-root.create>Child alpha-child.create>Other alpha-root.enable alpha-child.enable");
  EXPECT_EQ(scenes().ActiveSceneName(), "Alpha");
  EXPECT_NE(rt().Find("Keeper"), nullptr);
  EXPECT_EQ(rt().Find("Old"), nullptr);
  ASSERT_NE(rt().Find("Root/Child"), nullptr);
  auto* other = rt().Find("Other")->GetComponent<Mover>();
  EXPECT_EQ(other->buddy.Get(), rt().Find("Root/Child")->GetComponent<Mover>());
  EXPECT_EQ(other->target.Get(), rt().Find("Root"));
  calls.Clear();
  Frames(1);
  EXPECT_EQ(calls.Joined(), "alpha-root.start alpha-child.start");
  // The empty name after "unloaded:" is the untitled scene, which a plain load replaces like a
  // named one.
  EXPECT_EQ(events, "requested:Alpha unloaded: loaded:Alpha ");
}

TEST_F(ScenesTest, AdditiveLoadsKeepTheOthersAndTheActiveScene) {
  ASSERT_TRUE(scenes().LoadScene("Alpha"));
  Frames(1);
  ASSERT_TRUE(scenes().LoadScene("Beta", SceneLoadMode::Additive));
  Frames(1);
  EXPECT_EQ(scenes().LoadedScenes().size(), 2u);
  EXPECT_EQ(scenes().ActiveSceneName(), "Alpha");
  Object* made = rt().CreateObject("made at run time");
  // The active scene decides where a new object goes, not the scene loaded last: Beta came later,
  // but Alpha is still active.
  EXPECT_EQ(made->Scene(), scenes().ActiveScene()->id);

  auto names = [](const std::vector<Object*>& objects) {
    std::string out;
    for (Object* o : objects) out += o->GetName() + " ";
    return out;
  };
  // Roots() covers the active scene only, so BetaRoot is missing. The object made at run time
  // comes after those from the file.
  EXPECT_EQ(names(scenes().Roots()), "Root Other made at run time ");
  EXPECT_EQ(names(scenes().RootsOf(scenes().FindLoaded("Beta")->id)), "BetaRoot ");
  ASSERT_TRUE(scenes().SetActiveScene("Beta"));
  EXPECT_EQ(rt().CreateObject("later")->Scene(), scenes().FindLoaded("Beta")->id);
  // Gamma is in the build list but not loaded, and a scene has to be loaded before it can become
  // active.
  EXPECT_FALSE(scenes().SetActiveScene("Gamma"));

  // A plain load replaces both.
  scenes().LoadScene("Gamma");
  Frames(1);
  EXPECT_EQ(scenes().LoadedScenes().size(), 1u);
  EXPECT_EQ(rt().Find("BetaRoot"), nullptr);
  EXPECT_EQ(rt().Find("Root"), nullptr);
}

TEST_F(ScenesTest, ObjectsMadeByCreationHooksJoinTheSceneBeingLoaded) {
  TempRoot({{"scenes/Make.scene.json", R"({"objects": [{"name": "M", "components": [{"type": "Maker"}]}]})"}});
  scenes().LoadScene("Make");
  Frames(1);
  ASSERT_NE(rt().Find("made"), nullptr);
  EXPECT_EQ(rt().Find("made")->Scene(), scenes().FindLoaded("Make")->id);
  // M and the object its hook made while the scene was still loading: both are roots of the new
  // active scene.
  EXPECT_EQ(scenes().Roots().size(), 2u);
}

TEST_F(ScenesTest, AnAsynchronousLoadCompletesAfterAFrame) {
  auto* waiter = Persistent("W")->AddComponent<Waiter>();
  Frames(1);
  // Counted in frames: asked for after frame 1, read by the end of frame 2, in place after frame
  // 3, and the waiter goes on in frame 4.
  auto op = scenes().LoadSceneAsync("Beta");
  waiter->StartRoutine(waiter->Wait(op));
  EXPECT_FLOAT_EQ(op->Progress(), 0);
  EXPECT_TRUE(scenes().Busy());
  Frames(1);
  EXPECT_FALSE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_EQ(rt().Find("BetaRoot"), nullptr);
  Frames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Failed());
  EXPECT_NE(rt().Find("BetaRoot"), nullptr);
  EXPECT_FALSE(scenes().Busy());
  Frames(1);
  EXPECT_EQ(waiter->resumed_at, 4);
}

TEST_F(ScenesTest, ALoadNotAllowedToActivateWaitsAndHoldsBackLaterOnes) {
  auto first = scenes().LoadSceneAsync("Alpha");
  first->SetAllowActivation(false);
  auto second = scenes().LoadSceneAsync("Beta", SceneLoadMode::Additive);
  // Two frames were enough for the load in the test above, so after ten it is the flag on the
  // first load that holds things up. The second has no such flag set and waits only for its turn.
  Frames(10);
  EXPECT_FLOAT_EQ(first->Progress(), 0.9f);
  EXPECT_FALSE(second->IsDone());
  EXPECT_TRUE(scenes().Busy());
  EXPECT_EQ(rt().Find("Root"), nullptr);
  first->SetAllowActivation(true);
  // Both go in during one frame, in the order asked for. Had Beta gone first, the plain load of
  // Alpha would have removed BetaRoot.
  Frames(1);
  EXPECT_TRUE(first->IsDone() && second->IsDone());
  EXPECT_NE(rt().Find("Root"), nullptr);
  EXPECT_NE(rt().Find("BetaRoot"), nullptr);
}

TEST_F(ScenesTest, AnUnknownSceneFailsAtOnceAndNothingWaitsForIt) {
  EXPECT_FALSE(scenes().LoadScene("Nope"));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "no scene is named \"Nope\""));
  // Followed as a path from the scene folder this would lead back to Alpha's file, but it is not a
  // name in the build list and is refused.
  auto op = scenes().LoadSceneAsync("../scenes/Alpha");
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Failed());
  EXPECT_FALSE(scenes().Busy());
  auto* waiter = Persistent("W")->AddComponent<Waiter>();
  Frames(1);
  waiter->StartRoutine(waiter->Wait(op));
  Frames(1);
  // The operation was finished before the wait began, and still the waiter goes on in the next
  // frame, not inside StartRoutine.
  EXPECT_EQ(waiter->resumed_at, 2);
  EXPECT_EQ(events, "");
}

TEST_F(ScenesTest, AFaultySceneFileFailsAndLeavesTheLoadedScenesAlone) {
  TempRoot({{"scenes/Good.scene.json", R"({"objects": [{"name": "G"}]})"},
            {"scenes/Bad.scene.json", R"({"objects": [{"name": "B", "layer": "Nowhere"}]})"}});
  scenes().LoadScene("Good");
  Frames(1);
  // Both requests are plain loads that would replace Good, so the fault has to be found before
  // anything is unloaded.
  auto op = scenes().LoadSceneAsync("Bad");
  EXPECT_TRUE(scenes().LoadScene("Bad"));  // known by name; the file fails when read
  Frames(1);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "scenes/Bad.scene.json#/objects/0/layer: no layer is named \"Nowhere\""));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "the scene Bad could not be loaded"));
  EXPECT_TRUE(op->IsDone() && op->Failed());
  EXPECT_EQ(scenes().ActiveSceneName(), "Good");
  EXPECT_NE(rt().Find("G"), nullptr);
  EXPECT_FALSE(scenes().Busy());
}

TEST_F(ScenesTest, UnloadingDestroysOneScenesObjects) {
  scenes().LoadScene("Alpha");
  Frames(1);
  scenes().LoadScene("Beta", SceneLoadMode::Additive);
  // The first frame brings Beta in and the second runs any start hooks it has, so none of that
  // falls into the log checked below.
  Frames(2);
  calls.Clear();
  auto op = scenes().UnloadSceneAsync("Alpha");
  EXPECT_FALSE(op->IsDone());
  Frames(1);
  EXPECT_TRUE(op->IsDone() && !op->Failed());
  // The child goes before its parent, and each is disabled and destroyed before the next one is
  // touched.
  EXPECT_EQ(calls.Joined(), "alpha-child.disable alpha-child.destroy alpha-root.disable alpha-root.destroy");
  EXPECT_EQ(scenes().ActiveSceneName(), "Beta");  // the active one went: the next takes over
  EXPECT_EQ(rt().Find("Root"), nullptr);

  auto last = scenes().UnloadSceneAsync("Beta");
  auto absent = scenes().UnloadSceneAsync("Gamma");
  Frames(1);
  EXPECT_TRUE(last->Failed() && absent->Failed());
  EXPECT_TRUE(log().Contains(LogLevel::Error, "cannot unload the scene Beta: it is the last one loaded"));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "cannot unload the scene Gamma: it is not loaded"));
  EXPECT_NE(rt().Find("BetaRoot"), nullptr);
  // The two refused unloads add no event, and Beta, being additive, is loaded without an unload
  // before it.
  EXPECT_EQ(events, "requested:Alpha unloaded: loaded:Alpha requested:Beta loaded:Beta unloaded:Alpha ");
}

TEST_F(ScenesTest, ATemplateReleasedAfterItsSceneFileWasReadIsReadAgain) {
  // Reads the scene file ahead of the load, so that the template can be released between that
  // reading and the making of the objects.
  ASSERT_NE(res().Load("scenes/Gamma", "scene"), nullptr);
  res().Release(res().Find("Props/Panel", "template"));
  scenes().LoadScene("Gamma");
  Frames(1);
  EXPECT_NE(rt().Find("Panel/Ok/Label"), nullptr);
  EXPECT_EQ(log().Count(LogLevel::Error), 0u);
}

TEST_F(ScenesTest, TemplateCopiesInAScene) {
  scenes().LoadScene("Gamma");
  Frames(1);
  Object* second = rt().Find("//Second");
  EXPECT_EQ(second, nullptr);  // inactive: global lookups do not see it
  // Roots() lists inactive objects too, which is how the test gets hold of the second copy.
  ASSERT_EQ(scenes().Roots().size(), 3u);
  second = scenes().Roots()[1];
  EXPECT_EQ(second->GetName(), "Second");
  EXPECT_FALSE(second->ActiveSelf());
  auto* pointer = rt().Find("Pointer")->GetComponent<Mover>();
  // The two references lead into different copies: target to the Label of the second, buddy to the
  // Ok of the first.
  EXPECT_EQ(pointer->target.Get(), second->FindChild("Label"));
  EXPECT_EQ(pointer->buddy.Get(), rt().Find("Panel/Ok")->GetComponent<Mover>());
  EXPECT_EQ(rt().Find("Panel")->GetName(), "Panel");  // copies in scenes keep their names
  // The inactive copy's hooks wait for its activation.
  EXPECT_EQ(calls.CountOf("button.create>Label"), 1u);
  calls.Clear();
  second->SetActive(true);
  // The postponed create hooks run inside SetActive, with no frame in between, and both come
  // before the first enable.
  EXPECT_EQ(calls.Joined(), "button.create>Label label.create>Second button.enable label.enable");
}

}  // namespace
}  // namespace eng
