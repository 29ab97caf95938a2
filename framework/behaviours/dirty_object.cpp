/*
 * Folds all marks made between two steps into one OnDoRefresh call.
 */
#include "framework/behaviours/dirty_object.h"

void DirtyObject::SuperUpdate() {
  if (!mIsDirty) return;
  OnDoRefresh();
  mIsDirty = false;
}
