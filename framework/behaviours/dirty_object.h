#pragma once
// DirtyObject: the base of interface elements that rebuild their look from their state at
// most once per frame. A change only marks the element; its next per-frame step refreshes
// once and clears the mark. A new element starts marked, so it refreshes on its first frame;
// an inactive or disabled one keeps its mark until it runs again.

#include "engine/core/component.h"

class DirtyObject : public eng::Component {
  ENG_COMPONENT(DirtyObject, eng::Component)
 public:
  bool IsDirty() const { return mIsDirty; }
  void SetIsDirty(bool dirty) { mIsDirty = dirty; }
  void Dirty() { mIsDirty = true; }

 protected:
  // Rebuilds the look; overrides call the base first.
  virtual void OnDoRefresh() {}
  // The per-frame step. The mark is cleared after the refresh, so a Dirty() made while
  // refreshing is absorbed by that refresh.
  virtual void SuperUpdate();

  void OnFrame() override { SuperUpdate(); }

  bool mIsDirty = true;
};
