#pragma once
// Shared pieces of the tween tests: a fixture with the runtime's tween manager, and a
// component whose colour takes part in colour-tree tweens.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/testing/engine_test.h"
#include "engine/tween/tween_manager.h"

namespace eng {

class Tinted : public Component, public TweenColorTarget {
  ENG_COMPONENT(Tinted, Component)
 public:
  Color color = Color::kWhite;
  testing::CallLog* log = nullptr;
  static void Describe(TypeBuilder<Tinted>& b) { b.Method("Done", &Tinted::Done).Method("Said", &Tinted::Said); }
  void Done() {
    if (log) log->Add("Done");
  }
  void Said(std::string text) {
    if (log) log->Add("Said:" + text);
  }
  Color GetTweenColor() const override { return color; }
  void SetTweenColor(Color c) override { color = c; }
};

class TweenTest : public testing::EngineTest {
 protected:
  TweenManager& tw() { return TweenManager::Of(rt()); }
  Object* Make(const char* name = "o") { return rt().CreateObject(name); }
  static Vec3 Pos(Object* o) { return o->GetTransform().LocalPosition(); }
  static float X(Object* o) { return o->GetTransform().LocalPosition().x; }
  // Records a callback into `calls` under `name`.
  Tween::Callback Note(std::string name) {
    return [this, name] { calls.Add(name); };
  }
};

}  // namespace eng
