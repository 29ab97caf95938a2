/*
 * Runs OnDoRefresh when the dirty flag is set, then clears it.
 */
#include "framework/dirty_object.h"

void DirtyObject::SuperUpdate() {
  if (!mIsDirty) return;
  OnDoRefresh();
  mIsDirty = false;
}
