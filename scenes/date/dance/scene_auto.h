#pragma once
// SceneAuto: replay mode of the dance scene: dances the record of the slot to replay with the
// princess's saved look, with a pause button, then goes home.

#include "engine/core/ref.h"
#include "scenes/date/dance/scene_base.h"

class DirectorAuto;

class SceneAuto : public SceneBase {
  ENG_COMPONENT(SceneAuto, SceneBase)
 public:
  static void Describe(eng::TypeBuilder<SceneAuto>& b);

  eng::Ref<DirectorAuto> roleController;
  eng::Ref<eng::Object> pause;
  bool pauseMode = false;

  void PauseDance();

 protected:
  void CheckReferences() override;
  void init() override;
};
