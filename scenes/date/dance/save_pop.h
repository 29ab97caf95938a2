#pragma once
// SavePop: the popup that saves a composed dance into the next record slot ("Show" + its
// object name shows it); either button hides it and lets the dance go on to the fireworks.

#include "engine/core/ref.h"
#include "widgets/null_pop.h"

class SceneManual;

class SavePop : public NullPop {
  ENG_COMPONENT(SavePop, NullPop)
 public:
  static void Describe(eng::TypeBuilder<SavePop>& b);

  eng::Ref<SceneManual> manual;

  void SaveVideo();
  void CancelSave();

 protected:
  void SuperAwake() override;

 private:
  void HideThenContinue();
};
