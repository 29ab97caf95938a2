// The string-keyed state machine: deferred changes, the lock, timing and parameters.
#include "services/fsm/fsm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FsmTest : public ::testing::Test {
 protected:
  // Registers a state that records "enter:X(from)", "update:X(loops,tick)" and "exit:X".
  FSM::State& Track(const std::string& name) {
    return fsm.Add(
        name, [this](FSM::State& s) { log.push_back("enter:" + s.Name + "(" + s.LastState + "," + Tick(s) + ")"); },
        [this](FSM::State& s) { log.push_back("update:" + s.Name + "(" + std::to_string(s.LoopTimes) + "," + Tick(s) + ")"); },
        [this](FSM::State& s) { log.push_back("exit:" + s.Name); });
  }
  static std::string Tick(const FSM::State& s) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%g", s.TickTime);
    return buffer;
  }
  std::string Take() {
    std::string joined;
    for (const std::string& e : log) joined += (joined.empty() ? "" : " ") + e;
    log.clear();
    return joined;
  }
  FSM fsm;
  std::vector<std::string> log;
};

TEST_F(FsmTest, ChangesHappenAtTheNextUpdateWithoutAnUpdateCallback) {
  Track("A");
  Track("B");
  fsm.Update(0.5f);
  EXPECT_EQ(Take(), "");
  fsm.SetNextState("A");
  EXPECT_EQ(Take(), "");
  EXPECT_EQ(fsm.NextState(), "A");
  fsm.Update(0.5f);
  EXPECT_EQ(Take(), "enter:A(None,0)");
  fsm.Update(0.25f);
  fsm.Update(0.5f);
  EXPECT_EQ(Take(), "update:A(1,0.25) update:A(2,0.75)");
  fsm.SetNextState("B");
  fsm.Update(0.1f);
  EXPECT_EQ(Take(), "exit:A enter:B(A,0)");
  EXPECT_EQ(fsm.CurState()->Name, "B");
  EXPECT_EQ(fsm.NextState(), "None");
}

TEST_F(FsmTest, RequestsReplaceCancelAndExitAtOnce) {
  Track("A");
  Track("B");
  Track("C");
  fsm.SetNextState("A");
  fsm.Update(0);
  Take();
  // Only the later of two requests is carried out.
  fsm.SetNextState("B");
  fsm.SetNextState("C");
  fsm.Update(0);
  EXPECT_EQ(Take(), "exit:A enter:C(A,0)");
  // Asking for the current state cancels the pending change and re-enters nothing.
  fsm.SetNextState("B");
  fsm.SetNextState("C");
  EXPECT_EQ(fsm.NextState(), "None");
  fsm.Update(1);
  EXPECT_EQ(Take(), "update:C(1,1)");
  // "None" exits inside the request; the next Update does nothing.
  fsm.SetNextState("None");
  EXPECT_EQ(Take(), "exit:C");
  EXPECT_EQ(fsm.CurState(), nullptr);
  fsm.Update(1);
  EXPECT_EQ(Take(), "");
}

TEST_F(FsmTest, TheLockIgnoresEveryRequest) {
  Track("A");
  Track("B");
  fsm.SetNextState("A");
  fsm.Update(0);
  Take();
  fsm.StateLocked = true;
  fsm.SetNextState("B");
  fsm.SetNextState("None");
  fsm.Update(0);
  EXPECT_EQ(Take(), "update:A(1,0)");
  fsm.StateLocked = false;
  fsm.SetNextState("B");
  fsm.Update(0);
  EXPECT_EQ(Take(), "exit:A enter:B(A,0)");
}

TEST_F(FsmTest, RequestsFromCallbacks) {
  // From an exit callback during a change: lost. From an enter callback: carried out next.
  fsm.Add("A", {}, {}, [this](FSM::State&) { fsm.SetNextState("C"); });
  fsm.Add("B", [this](FSM::State&) { fsm.SetNextState("C"); }, {}, {});
  Track("C");
  fsm.SetNextState("A");
  fsm.Update(0);
  fsm.SetNextState("B");
  fsm.Update(0);
  EXPECT_EQ(fsm.CurState()->Name, "B");
  EXPECT_EQ(fsm.NextState(), "C");
  fsm.Update(0);
  EXPECT_EQ(Take(), "enter:C(B,0)");
}

TEST_F(FsmTest, RegistryFaults) {
  Track("A");
  EXPECT_THROW(Track("A"), std::invalid_argument);
  fsm.SetNextState("Nowhere");
  EXPECT_THROW(fsm.Update(0), std::out_of_range);
  EXPECT_THROW(fsm.Update(0), std::out_of_range);
  fsm.SetNextState("A");
  fsm.Update(0);
  EXPECT_EQ(Take(), "enter:A(None,0)");
  fsm.Clear();
  EXPECT_EQ(fsm.CurState(), nullptr);
  EXPECT_EQ(Take(), "");  // no exit
  Track("A");             // the name is free again
}

TEST_F(FsmTest, ParametersByTypeWithDefaults) {
  EXPECT_EQ(fsm.GetStringParam("s"), "");
  EXPECT_EQ(fsm.GetStringParam("s", "d"), "d");
  EXPECT_EQ(fsm.SetStringParam("s", "one"), "one");
  EXPECT_EQ(fsm.SetStringParam("s", "two"), "two");
  EXPECT_EQ(fsm.GetStringParam("s", "d"), "two");
  fsm.SetIntParam("n", 3);
  EXPECT_EQ(fsm.GetIntParam("n"), 3);
  EXPECT_EQ(fsm.GetLongParam("n", 9), 9);  // each type has its own table
  EXPECT_EQ(fsm.GetFloatParam("n"), 0.0f);
  fsm.SetLongParam("l", 1LL << 40);
  EXPECT_EQ(fsm.GetLongParam("l"), 1LL << 40);
  fsm.SetBoolParam("b", true);
  EXPECT_TRUE(fsm.GetBoolParam("b"));
  fsm.SetVec3Param("v", {1, 2, 3});
  EXPECT_EQ(fsm.GetVec3Param("v").y, 2.0f);
  EXPECT_EQ(fsm.GetGameObjParam("o").Get(), nullptr);
}

}  // namespace
