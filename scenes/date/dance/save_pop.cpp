/*
 * Both buttons end in HideThenContinue, which hands control back to the manual; SaveVideo has the
 * role controller save first.
 */
#include "scenes/date/dance/save_pop.h"

#include "engine/core/log.h"
#include "scenes/date/dance/director_manual.h"
#include "scenes/date/dance/scene_manual.h"

void SavePop::Describe(eng::TypeBuilder<SavePop>& b) {
  b.Field("manual", &SavePop::manual).Method("SaveVideo", &SavePop::SaveVideo).Method("CancelSave", &SavePop::CancelSave);
}

void SavePop::SuperAwake() {
  NullPop::SuperAwake();
  if (!manual) eng::LogError("No Manual");
}

void SavePop::SaveVideo() {
  if (manual && manual->roleController) manual->roleController->saveData();
  HideThenContinue();
}

void SavePop::CancelSave() { HideThenContinue(); }

void SavePop::HideThenContinue() {
  // The callback holds its own reference, so it does not need the popup itself once hidden.
  eng::Ref<SceneManual> held = manual;
  Hide([held] {
    if (held) held->Continue();
  }, true);
}
