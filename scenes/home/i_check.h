#pragma once
// ICheck: an open/closed toggle whose Open and Close a subclass supplies. Switch flips it;
// ForceOpen and ForceClose act only when the state differs, so repeated calls are harmless.

#include "engine/core/component.h"

class ICheck : public eng::Component {
  ENG_COMPONENT(ICheck, eng::Component)
 public:
  bool check = false;  // false: closed

  // --- hooks, in slot order ---
  // Close when open, else Open; then the state flips.
  virtual void Switch();
  virtual void Open() {}
  virtual void Close() {}

  void ForceOpen();
  void ForceClose();
};
