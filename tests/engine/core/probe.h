/*
 * Turns the hooks a component receives, and the methods called on it by name, into text entries
 * that a test can compare in order. The overrides and the described methods all go through one
 * function, which puts the tag in front and drops the entry while no log is set. The log is
 * borrowed, and must outlive the probe because destruction is recorded as well.
 */
#pragma once
// A component that writes every hook it receives into a CallLog as "<tag>.<hook>".

#include <string>

#include "engine/core/runtime.h"
#include "engine/testing/engine_test.h"

namespace eng {

class Probe : public Component {
  ENG_COMPONENT(Probe, Component)
 public:
  testing::CallLog* log = nullptr;
  std::string tag = "p";
  bool record_fixed = true;
  bool record_frame = true;

  static void Describe(TypeBuilder<Probe>& b) {
    b.Method("Ping", &Probe::Ping).Method("Say", &Probe::Say).Method("Count", &Probe::Count);
    b.Field("tag", &Probe::tag);
  }
  void Ping() { Add("Ping"); }
  void Say(std::string text) { Add("Say:" + text); }
  void Count(int n) { Add("Count:" + std::to_string(n)); }

  void Add(const std::string& what) {
    if (log) log->Add(tag + "." + what);
  }

 protected:
  void OnCreate() override { Add("create"); }
  void OnEnable() override { Add("enable"); }
  void OnStart() override { Add("start"); }
  void OnFixedStep() override {
    if (record_fixed) Add("fixed");
  }
  void OnFrame() override {
    if (record_frame) Add("frame");
  }
  void OnAfterFrame() override {
    if (record_frame) Add("after");
  }
  void OnDisable() override { Add("disable"); }
  void OnDestroy() override { Add("destroy"); }
};

// Adds a probe whose creation and enable hooks are recorded too.
inline Probe* AddProbe(Object* o, testing::CallLog& log, std::string tag) {
  // The scope closes on return, after log and tag are set; hooks run earlier would meet a null log
  // and be lost.
  Runtime::ConstructionScope scope(o->GetRuntime());
  Probe* p = o->AddComponent<Probe>();
  p->log = &log;
  p->tag = std::move(tag);
  return p;
}

}  // namespace eng
