#pragma once
// ParentControlOverlay: the canvas a parental gate opens in when the scene has none (scenes
// drawn with the widget toolkit alone). It is a screen-space overlay drawn over every other
// canvas and brings an event system when the runtime has none. It goes as soon as the gate it
// holds has gone, however the gate went.

#include "engine/canvas/canvas.h"

class ParentControlOverlay : public eng::Component {
  ENG_COMPONENT(ParentControlOverlay, eng::Component)
 public:
  static constexpr const char* kObjectName = "ParentControlCanvas";
  static constexpr int kSortingOrder = 1000;  // over the own interstitials' 900

  // A new overlay at the root of the active scene.
  static ParentControlOverlay* Create(eng::Runtime& rt);

  eng::Canvas* GetCanvas() const { return GetObject().GetComponent<eng::Canvas>(); }
  // The gate it stands for; once that object is gone the overlay goes too.
  void Hold(eng::Object* gate) { mGate = gate; }

 protected:
  void OnFrame() override;

 private:
  eng::Ref<eng::Object> mGate;
};
