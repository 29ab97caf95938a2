#pragma once
// ParentControlBlocker: a full-screen widget under the widget toolkit's root, over every other
// toolkit panel, that stands while a parental gate does. Whatever canvas the gate opens in,
// the scene's toolkit widgets below then never take the taps meant for it. It goes within a
// frame of its gate, however the gate went.

#include "engine/core/component.h"
#include "engine/core/object.h"

class ParentControlBlocker : public eng::Component {
  ENG_COMPONENT(ParentControlBlocker, eng::Component)
 public:
  static constexpr const char* kObjectName = "ParentControlBlocker";
  static constexpr int kDepth = 1000;  // over the scene's own touch blocker (999)

  // A blocker for `gate`; none when the scene has no toolkit root (nothing to block).
  static ParentControlBlocker* Create(eng::Runtime& rt, eng::Object* gate);

 protected:
  void OnFrame() override;

 private:
  eng::Ref<eng::Object> mGate;
};
