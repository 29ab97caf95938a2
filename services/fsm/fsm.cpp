/*
 * Runs named states whose callbacks fire on entering, updating and leaving. SetNextState records a
 * request and the next Update carries it out; a request for kNone is the exception and leaves the
 * current state at once. mStates owns the states, while mCurState is a bare pointer to one of
 * them.
 */
#include "services/fsm/fsm.h"

#include <stdexcept>

namespace {

template <class Map, class V>
V Lookup(const Map& map, const std::string& name, V fallback) {
  const auto it = map.find(name);
  return it == map.end() ? fallback : it->second;
}

}  // namespace

void FSM::State::OnNotifyUpdate() {
  // Counted before the callback, so the first update after entering sees 1.
  ++LoopTimes;
  OnUpdate.Invoke(*this);
}

void FSM::State::OnNotifyEnter() {
  LoopTimes = 0;
  OnEnter.Invoke(*this);
}

void FSM::State::OnNotifyExit() { OnExit.Invoke(*this); }

FSM::State& FSM::Add(const std::string& name, Callback onEnter, Callback onUpdate, Callback onExit) {
  auto state = std::make_unique<State>();
  state->OnEnter.Add(std::move(onEnter));
  state->OnUpdate.Add(std::move(onUpdate));
  state->OnExit.Add(std::move(onExit));
  return Add(name, std::move(state));
}

FSM::State& FSM::Add(const std::string& name, std::unique_ptr<State> state) {
  if (mStates.contains(name)) throw std::invalid_argument("FSM: a state named \"" + name + "\" is already registered");
  state->Name = name;
  state->Performer = this;
  State& added = *state;
  mStates.emplace(name, std::move(state));
  return added;
}

void FSM::SetNextState(const std::string& name) {
  // A request made while locked is dropped, not kept for later.
  if (StateLocked) return;
  if (mCurState && mCurState->Name == name) {
    // Naming the current state cancels a pending change: in A, asking for B and then A leaves A
    // running with no callback.
    mNextState = kNone;
    return;
  }
  mNextState = name;
  if (name == kNone && mCurState) {
    State* leaving = mCurState;
    // Cleared first, so the exit callback sees no current state. A request it makes stays pending
    // for the next Update.
    mCurState = nullptr;
    leaving->OnNotifyExit();
  }
}

void FSM::Update(float deltaTime) {
  if (mNextState != kNone) {
    const auto it = mStates.find(mNextState);
    if (it == mStates.end()) throw std::out_of_range("FSM: no state named \"" + mNextState + "\" is registered");
    State* next = it->second.get();
    next->LastState = mCurState ? mCurState->Name : kNone;
    next->TickTime = 0;
    if (mCurState) mCurState->OnNotifyExit();
    // Cleared between the two callbacks: a request made on exit is discarded, one made on enter
    // waits for the next Update.
    mNextState = kNone;
    mCurState = next;
    next->OnNotifyEnter();
    // A change uses up this call; deltaTime is credited to neither state.
    return;
  }
  if (mCurState) {
    mCurState->TickTime += deltaTime;
    mCurState->OnNotifyUpdate();
  }
}

void FSM::Clear() {
  // The pointer would dangle once the map is emptied. No exit callback runs.
  mCurState = nullptr;
  mStates.clear();
}

// Each type has its own map, so one name can hold both an int and a float; a missing name yields d
// without storing it.
std::int32_t FSM::GetIntParam(const std::string& n, std::int32_t d) const { return Lookup(mIntParams, n, d); }
float FSM::GetFloatParam(const std::string& n, float d) const { return Lookup(mFloatParams, n, d); }
std::int64_t FSM::GetLongParam(const std::string& n, std::int64_t d) const { return Lookup(mLongParams, n, d); }
bool FSM::GetBoolParam(const std::string& n, bool d) const { return Lookup(mBoolParams, n, d); }
std::string FSM::GetStringParam(const std::string& n, const std::string& d) const { return Lookup(mStringParams, n, d); }
eng::Vec3 FSM::GetVec3Param(const std::string& n, eng::Vec3 d) const { return Lookup(mVec3Params, n, d); }
eng::Ref<eng::Object> FSM::GetGameObjParam(const std::string& n, eng::Ref<eng::Object> d) const {
  return Lookup(mGameObjectParams, n, d);
}
