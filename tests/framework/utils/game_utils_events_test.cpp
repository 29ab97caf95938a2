// The scene's named-event table.
#include <gtest/gtest.h>

#include "engine/testing/engine_test.h"
#include "framework/utils/game_utils.h"

namespace {

// Registers "DanceEnd" at its start, then records that the rest of its start ran.
class DanceEndListener : public eng::Component {
  ENG_COMPONENT(DanceEndListener, eng::Component)
 public:
  eng::testing::CallLog* log = nullptr;
  std::string tag;

 protected:
  // Runs in the first frame, not inside AddComponent, which gives the test time to set log and
  // tag. A duplicate name makes addEvent throw, so the last line is then not reached.
  void OnStart() override {
    GameUtils::Instance()->addEvent("DanceEnd", [this] { log->Add(tag + ".DanceEnd"); });
    log->Add(tag + ".set-up done");
  }
};

class Events : public eng::testing::EngineTest {
 protected:
  // Created before each test body, so that GameUtils::Instance() finds this object.
  Events() { utils = rt().CreateObject("GameUtils")->AddComponent<GameUtils>(); }
  GameUtils* utils;
};

TEST_F(Events, ASecondRegistrationOfANameFailsAndTheFirstStays) {
  utils->addEvent("DanceEnd", [this] { calls.Add("a"); });
  EXPECT_THROW(utils->addEvent("DanceEnd", [this] { calls.Add("b"); }), DuplicateEventError);
  utils->invokEvent("DanceEnd");
  EXPECT_EQ(calls.Joined(), "a");
  // The failed registration must not leave a second copy of the name in the list.
  EXPECT_EQ(utils->eventName, std::vector<std::string>{"DanceEnd"});
}

TEST_F(Events, ADuplicateInASetUpHookEndsThatStepOnlyAndIsLogged) {
  // Both listeners ask for the same name; the one created first starts first and wins it.
  for (const char* tag : {"manual", "replay"}) {
    auto* l = rt().CreateObject(tag)->AddComponent<DanceEndListener>();
    l->log = &calls;
    l->tag = tag;
  }
  // The exception ends only the second listener's start: it is logged and does not come out of
  // Frames.
  Frames(1);
  EXPECT_EQ(calls.Joined(), "manual.set-up done") << "the second set-up stops at its addEvent";
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "the event DanceEnd is already registered"));
  GameUtils::Instance()->invokEvent("DanceEnd");
  // The surviving entry is still the first listener's, and raising it works as usual after the
  // failure.
  EXPECT_EQ(calls.Entries().back(), "manual.DanceEnd");
}

TEST_F(Events, RaisingAnUnknownNameLogsAndDoesNothingElse) {
  utils->addEvent("ShowPause", [this] { calls.Add("pause"); });
  utils->invokEvent("ShowNullPop");
  utils->invokEvent("showpause");  // names are case-sensitive
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "No Action ShowNullPop"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "No Action showpause"));
  EXPECT_TRUE(calls.Entries().empty());
}

TEST_F(Events, AListenerMayRemoveOrReplaceItsOwnEntryWhileItRuns) {
  utils->addEvent("showNextButton", [this] {
    calls.Add("start");
    // Erases the entry whose callback is running. The next line still uses the captured pointer,
    // so invokEvent has to keep the callback alive until it returns.
    utils->removeEvent("showNextButton");
    calls.Add("end");
  });
  utils->invokEvent("showNextButton");
  EXPECT_EQ(calls.Joined(), "start end");
  utils->invokEvent("showNextButton");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "No Action showNextButton"));

  calls.Clear();
  utils->addEvent("Reset", [this] {
    // Needed before the same name is added again, which would otherwise throw DuplicateEventError
    // from inside the callback.
    utils->clearEvent();
    utils->addEvent("Reset", [this] { calls.Add("second"); });
    calls.Add("first");
  });
  utils->invokEvent("Reset");
  // Reaches only the replacement. The entry added during the first raise was not called in that
  // raise, or "second" would have come before "first".
  utils->invokEvent("Reset");
  EXPECT_EQ(calls.Joined(), "first second");
  EXPECT_EQ(utils->eventName, std::vector<std::string>{"Reset"});
}

TEST_F(Events, RemovingTakesTheNameOutOfBothCollectionsAndIgnoresUnknownNames) {
  for (const char* name : {"enableScroll", "disableScroll", "autoDance"}) utils->addEvent(name, [] {});
  utils->removeEvent("disableScroll");
  utils->removeEvent("never registered");
  // The remaining names keep their order of registration.
  EXPECT_EQ(utils->eventName, (std::vector<std::string>{"enableScroll", "autoDance"}));
  EXPECT_EQ(utils->eventTable.count("disableScroll"), 0u);
  utils->addEvent("disableScroll", [this] { calls.Add("again"); });  // free to register anew
  utils->invokEvent("disableScroll");
  EXPECT_EQ(calls.Joined(), "again");
  utils->clearEvent();
  EXPECT_TRUE(utils->eventTable.empty());
  EXPECT_TRUE(utils->eventName.empty());
}

TEST_F(Events, TheTableGoesWithItsSceneObject) {
  utils->addEvent("autoDance", [] {});
  rt().Destroy(&utils->GetObject());
  // Destroy does not act at once as DestroyImmediate does; this frame carries it out before the
  // next GameUtils is created.
  Frames(1);
  auto* next = rt().CreateObject("GameUtils")->AddComponent<GameUtils>();
  EXPECT_EQ(GameUtils::Instance(), next);
  // The new instance starts with an empty table, so events do not carry over from the destroyed
  // one.
  next->invokEvent("autoDance");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "No Action autoDance"));
}

}  // namespace
