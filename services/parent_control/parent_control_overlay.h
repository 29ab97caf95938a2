#pragma once
// ParentControlOverlay: the canvas a parental gate opens in when the scene has none (scenes
// drawn with the widget toolkit alone). It is a screen-space overlay drawn over every other
// canvas, brings an event system when the runtime has none, and while it stands a full-screen
// toolkit blocker keeps the taps meant for the gate from reaching the scene's widgets below.
// It goes, blocker included, as soon as the gate it holds has gone, however the gate went.

#include "engine/canvas/canvas.h"

class ParentControlOverlay : public eng::Component {
  ENG_COMPONENT(ParentControlOverlay, eng::Component)
 public:
  static constexpr const char* kObjectName = "ParentControlCanvas";
  static constexpr const char* kBlockerName = "ParentControlBlocker";
  static constexpr int kSortingOrder = 1000;  // over the own interstitials' 900
  static constexpr int kBlockerDepth = 1000;  // over the scene's own touch blocker (999)

  // A new overlay at the root of the active scene, with its blocker under the toolkit's root
  // when there is one.
  static ParentControlOverlay* Create(eng::Runtime& rt);

  eng::Canvas* GetCanvas() const { return GetObject().GetComponent<eng::Canvas>(); }
  eng::Object* Blocker() const { return mBlocker.Get(); }
  // The gate it stands for; once that object is gone the overlay goes too.
  void Hold(eng::Object* gate) { mGate = gate; }

 protected:
  void OnFrame() override;
  void OnDestroy() override;

 private:
  eng::Ref<eng::Object> mGate;
  eng::Ref<eng::Object> mBlocker;
};
