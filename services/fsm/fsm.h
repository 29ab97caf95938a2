#pragma once
// FSM: a finite-state machine whose states are registered and addressed by name. A change is
// requested by name and carried out at the next Update, so the exit of the old state and the
// enter of the new one happen at the same point of the owner's frame. The name "None" is
// reserved: as a request it means no change (and exits the current state at once).
//
// Registering a name twice throws std::invalid_argument; carrying out a request for a name
// that is not registered throws std::out_of_range at that Update, and every later Update does
// the same until another name is requested. Callback exceptions pass through Update.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/multicast.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

class FSM {
 public:
  static constexpr const char* kNone = "None";

  class State;
  // Callbacks added to one state's event all run, in the order added.
  using EventState = eng::Multicast<State&>;

  class State {
   public:
    virtual ~State() = default;

    virtual void OnNotifyUpdate();  // LoopTimes + 1, then OnUpdate
    virtual void OnNotifyEnter();   // LoopTimes = 0, then OnEnter
    virtual void OnNotifyExit();    // OnExit

    std::string Name = kNone;
    std::string LastState = kNone;
    float TickTime = 0;
    int LoopTimes = 0;
    FSM* Performer = nullptr;
    EventState OnEnter;
    EventState OnUpdate;
    EventState OnExit;
  };
  using Callback = EventState::Handler;

  FSM() = default;
  FSM(const FSM&) = delete;
  FSM& operator=(const FSM&) = delete;

  State& Add(const std::string& name, Callback onEnter, Callback onUpdate, Callback onExit);
  State& Add(const std::string& name, std::unique_ptr<State> state);

  // A request: ignored while locked; the current state's own name cancels any pending change.
  void SetNextState(const std::string& name);
  const std::string& NextState() const { return mNextState; }
  State* CurState() const { return mCurState; }
  bool StateLocked = false;

  void Update(float deltaTime);
  // Forgets the current state (no exit callback) and every registered state.
  void Clear();

  std::int32_t SetIntParam(const std::string& paramName, std::int32_t v) { return mIntParams[paramName] = v; }
  float SetFloatParam(const std::string& paramName, float v) { return mFloatParams[paramName] = v; }
  std::int64_t SetLongParam(const std::string& paramName, std::int64_t v) { return mLongParams[paramName] = v; }
  bool SetBoolParam(const std::string& paramName, bool v) { return mBoolParams[paramName] = v; }
  std::string SetStringParam(const std::string& paramName, std::string v) { return mStringParams[paramName] = std::move(v); }
  eng::Vec3 SetVec3Param(const std::string& paramName, eng::Vec3 v) { return mVec3Params[paramName] = v; }
  eng::Ref<eng::Object> SetGameObjParam(const std::string& paramName, eng::Ref<eng::Object> v) {
    return mGameObjectParams[paramName] = v;
  }

  std::int32_t GetIntParam(const std::string& paramName, std::int32_t defaultInt = 0) const;
  float GetFloatParam(const std::string& paramName, float defaultfloat = 0) const;
  std::int64_t GetLongParam(const std::string& paramName, std::int64_t defaultLong = 0) const;
  bool GetBoolParam(const std::string& paramName, bool defaultBool = false) const;
  std::string GetStringParam(const std::string& paramName, const std::string& defaultString = "") const;
  eng::Vec3 GetVec3Param(const std::string& paramName, eng::Vec3 defaultVec3 = {}) const;
  eng::Ref<eng::Object> GetGameObjParam(const std::string& paramName, eng::Ref<eng::Object> defaultObj = {}) const;

 private:
  std::unordered_map<std::string, std::unique_ptr<State>> mStates;
  std::unordered_map<std::string, std::int32_t> mIntParams;
  std::unordered_map<std::string, float> mFloatParams;
  std::unordered_map<std::string, std::int64_t> mLongParams;
  std::unordered_map<std::string, bool> mBoolParams;
  std::unordered_map<std::string, std::string> mStringParams;
  std::unordered_map<std::string, eng::Vec3> mVec3Params;
  std::unordered_map<std::string, eng::Ref<eng::Object>> mGameObjectParams;
  State* mCurState = nullptr;
  std::string mNextState = kNone;
};
