// The singleton kinds across reads, destruction and scene replacement, and the read-only
// dictionary.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/app/singleton.h"
#include "framework/app/yx_application.h"
#include "framework/data/read_only_dictionary.h"
#include "tests/framework/basics_fixture.h"

// Its instance is looked up among the components of the loaded scene, not created on demand. The
// label tells the tests which scene's component was found.
class SceneService : public PrefabSingleton<SceneService> {
  ENG_COMPONENT(SceneService, PrefabSingleton<SceneService>)
 public:
  int label = 0;
  // Registers label by name, so that a "label" entry in a scene's JSON is written into the field.
  static void Describe(eng::TypeBuilder<SceneService>& b) { b.Field("label", &SceneService::label); }
};

// Records its hooks in the order they run, which lets a test compare the whole life of one or more
// instances with a single string.
class AppService : public ComponentSingleton<AppService> {
  ENG_COMPONENT(AppService, ComponentSingleton<AppService>)
 public:
  // A static, because Instance() makes the component itself and gives a test no chance to hand
  // over a log first. While it is null, nothing is recorded.
  static inline eng::testing::CallLog* log = nullptr;

 protected:
  void OnCreate() override { Add("create"); }
  // The suffix appears when the object already returns this component, which proves that Init runs
  // after the component was attached.
  void Init() override { Add(std::string("init:") + (GetObject().GetComponent<AppService>() ? "on-object" : "")); }
  // This override takes the place of the base hook, so the base version has to be called
  // explicitly for its own clean-up to run.
  void OnDestroy() override {
    Add("destroy");
    ComponentSingleton::OnDestroy();
  }

 private:
  static void Add(const std::string& what) {
    if (log) log->Add(what);
  }
};

class OwnObjectService : public CustomSingleton<OwnObjectService> {
  ENG_COMPONENT(OwnObjectService, CustomSingleton<OwnObjectService>)
};

// The value marks the instance: a 5 that is still there means the same object, a 0 means a new
// one.
struct RunWide : Singleton<RunWide> {
  int value = 0;
};

struct Made : ActivatorSingleton<Made> {
  int value = 0;
};

namespace {

class SingletonTest : public basics_test::BasicsTest {
 protected:
  SingletonTest() {
    // The scenes below name this type in their JSON, so it has to be registered before the first
    // of them is loaded.
    rt().Types().Add<SceneService>();
    AppService::log = &calls;
    // One and Two hold the same component and differ in the label, 1 or 2; Empty has an object
    // without it.
    Content({{"scenes/One.scene.json", R"({"objects": [{"name": "svc", "components": [{"type": "SceneService", "label": 1}]}]})"},
             {"scenes/Two.scene.json", R"({"objects": [{"name": "svc", "components": [{"type": "SceneService", "label": 2}]}]})"},
             {"scenes/Empty.scene.json", R"({"objects": [{"name": "nothing"}]})"}});
  }
  // The log belongs to the fixture while the pointer is static, so it would dangle in later tests
  // if it were not cleared here.
  ~SingletonTest() override { AppService::log = nullptr; }

  // The object is marked persistent so that it, and a ComponentSingleton living on it, survives
  // LoadScene.
  YxApplication* MakeApplication() {
    eng::Object* o = rt().CreateObject("app");
    rt().MarkPersistent(o);
    return o->AddComponent<YxApplication>();
  }
};

TEST_F(SingletonTest, PrefabSingletonKeepsItsFirstAnswerThenFindsTheNextScenesComponent) {
  LoadScene("One");
  SceneService* first = SceneService::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->label, 1);

  // A repeated lookup would now skip the inactive one and find the newer one.
  first->GetObject().SetActive(false);
  rt().CreateObject("other")->AddComponent<SceneService>()->label = 9;
  EXPECT_EQ(SceneService::Instance(), first) << "looked up once, kept while it lives";

  // Loading Two ends the objects of One and also "other", so first dangles from here on. The kept
  // answer is no longer alive, and the next read looks again and finds label 2, not 9.
  LoadScene("Two");
  ASSERT_NE(SceneService::Instance(), nullptr);
  EXPECT_EQ(SceneService::Instance()->label, 2);
}

TEST_F(SingletonTest, PrefabSingletonInASceneWithoutItLogsNoInstanceAtEveryReadAndFindsItLater) {
  LoadScene("Empty");
  EXPECT_EQ(SceneService::Instance(), nullptr);
  EXPECT_EQ(SceneService::Instance(), nullptr);
  // Two reads give two errors: a failed lookup is not remembered, which is also why the component
  // is found once One is loaded.
  EXPECT_EQ(Logged(eng::LogLevel::Error, "No Instance"), 2u);
  LoadScene("One");
  ASSERT_NE(SceneService::Instance(), nullptr);
  EXPECT_EQ(SceneService::Instance()->label, 1);
}

TEST_F(SingletonTest, ComponentSingletonLivesOnTheApplicationObjectAndIsMadeAgainAfterItsDestruction) {
  YxApplication* app = MakeApplication();
  AppService* first = AppService::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&first->GetObject(), &app->GetObject());
  EXPECT_EQ(AppService::Instance(), first);
  EXPECT_EQ(calls.Joined(), "create init:on-object") << "Init once, right after it was added";

  LoadScene("One");
  EXPECT_EQ(AppService::Instance(), first) << "the application object survives scene loads";

  eng::Ref<AppService> kept(first);
  // Destroy takes effect with the frame that follows, hence the single frame before the next read.
  rt().Destroy(first);
  Frames(1);
  AppService* second = AppService::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(kept);
  // References are compared instead of raw pointers, because the new component may be given the
  // address of the destroyed one.
  EXPECT_NE(eng::Ref<AppService>(second), kept);
  EXPECT_EQ(calls.Joined(), "create init:on-object destroy create init:on-object");
}

TEST_F(SingletonTest, ComponentSingletonKeepsItsInstanceWhenAnotherOfItsTypeIsDestroyed) {
  MakeApplication();
  AppService* instance = AppService::Instance();
  // Another component of the type goes through the same destroy hook, which must not drop the
  // stored instance when a different one ends.
  AppService* stray = rt().CreateObject("stray")->AddComponent<AppService>();
  rt().Destroy(stray);
  Frames(1);
  EXPECT_EQ(AppService::Instance(), instance);
}

TEST_F(SingletonTest, ComponentSingletonWithoutAnApplicationObjectGivesNoneWithAnError) {
  EXPECT_EQ(AppService::Instance(), nullptr);
  EXPECT_EQ(Logged(eng::LogLevel::Error, "ComponentSingleton<AppService>: no application object"), 1u);
}

TEST_F(SingletonTest, CustomSingletonEndsWithItsSceneAndIsMadeAnew) {
  LoadScene("One");
  OwnObjectService* first = OwnObjectService::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetObject().GetName(), "New Object");
  EXPECT_EQ(first->GetObject().Parent(), nullptr);
  EXPECT_EQ(OwnObjectService::Instance(), first);
  eng::Ref<OwnObjectService> kept(first);

  // The object made for the singleton is not persistent, so the scene load destroys it and the
  // next read makes another.
  LoadScene("Two");
  EXPECT_FALSE(kept);
  OwnObjectService* second = OwnObjectService::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(eng::Ref<OwnObjectService>(second), kept);
}

TEST_F(SingletonTest, PlainSingletonsLastTheRunAndStartAfreshInTheNext) {
  RunWide::Instance().value = 5;
  LoadScene("One");
  LoadScene("Two");
  EXPECT_EQ(RunWide::Instance().value, 5);
  EXPECT_EQ(&Made::Instance(), &Made::Instance());

  // Within a run the value outlasts scene loads; a new run starts with a fresh instance and its
  // default of 0.
  Restart();
  EXPECT_EQ(RunWide::Instance().value, 0);
}

TEST(ReadOnlyDictionaryTest, ReadsPassThroughAndEveryWriteFailsLeavingTheDictionaryAlone) {
  std::map<std::string, int> backing{{"a", 1}};
  ReadOnlyDictionary<std::string, int, std::map<std::string, int>> view(backing);
  EXPECT_TRUE(view.IsReadOnly());

  // Turns the outcome of a write into text: the message of a NotSupportedError, or "no error" if
  // the write went through. An exception of another type is not caught and fails the test.
  const auto fails = [&](auto&& write) {
    try {
      write();
      return std::string("no error");
    } catch (const NotSupportedError& e) {
      return std::string(e.what());
    }
  };
  const std::string message = "This dictionary is read-only";
  // The writes are ones a plain map would accept, such as adding an absent key or removing a
  // present one, so a refusal can come from the view alone.
  EXPECT_EQ(fails([&] { view.Add("b", 2); }), message);
  EXPECT_EQ(fails([&] { view.Remove("a"); }), message);
  EXPECT_EQ(fails([&] { view.Set("a", 3); }), message);
  EXPECT_EQ(fails([&] { view.Add(std::pair<std::string, int>("b", 2)); }), message);
  EXPECT_EQ(fails([&] { view.Remove(std::pair<std::string, int>("a", 1)); }), message);
  EXPECT_EQ(fails([&] { view.Clear(); }), message);
  EXPECT_EQ(backing, (std::map<std::string, int>{{"a", 1}}));

  // The view refers to the map instead of copying it, so a change made directly to the map shows
  // through.
  backing["z"] = 26;  // through another reference
  EXPECT_TRUE(view.ContainsKey("z"));
  EXPECT_EQ(view.Count(), 2u);
  EXPECT_EQ(view["z"], 26);
  int value = 0;
  EXPECT_TRUE(view.TryGetValue("a", value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(view.TryGetValue("missing", value));
  // Indexing an absent key throws, whereas TryGetValue reports it by returning false.
  EXPECT_THROW((void)view["missing"], std::out_of_range);
  // A pair is contained when both its key and its value match; the key "z" with the value 1 is not
  // enough.
  EXPECT_TRUE(view.Contains({"z", 26}));
  EXPECT_FALSE(view.Contains({"z", 1}));
  EXPECT_EQ(view.Keys(), (std::vector<std::string>{"a", "z"}));
  EXPECT_EQ(view.Values(), (std::vector<int>{1, 26}));
  std::string seen;
  for (const auto& [k, v] : view) seen += k + std::to_string(v);
  EXPECT_EQ(seen, "a1z26");

  std::vector<std::pair<std::string, int>> array(3);
  // Two entries copied from index 1 fill indexes 1 and 2 of the three, which puts "z" last. From
  // index 2 the second entry would need index 3, so the copy throws.
  view.CopyTo(array, 1);
  EXPECT_EQ(array[2], (std::pair<std::string, int>("z", 26)));
  EXPECT_THROW(view.CopyTo(array, 2), std::out_of_range);
}

}  // namespace
