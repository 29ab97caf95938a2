#include "scenes/date/dance/scene_auto.h"

#include "engine/core/log.h"
#include "framework/storage/game_progress_data.h"
#include "framework/timers/schedule.h"
#include "scenes/date/dance/dance_scene.h"
#include "scenes/date/dance/director_auto.h"

void SceneAuto::Describe(eng::TypeBuilder<SceneAuto>& b) {
  b.Field("roleController", &SceneAuto::roleController)
      .Field("pause", &SceneAuto::pause)
      .Field("pauseMode", &SceneAuto::pauseMode)
      .Method("PauseDance", &SceneAuto::PauseDance);
}

void SceneAuto::CheckReferences() {
  if (!pause) eng::LogError("pause null");
  if (!roleController) eng::LogError("roleController null");
}

void SceneAuto::init() {
  // Only a replay has a pause button: the scene data keeps it hidden for the compose mode.
  if (pause) pause->SetActive(true);
  if (roleController) roleController->startDance({}, GameProgressData::CurrentVideoIndex());
  eng::Ref<SceneAuto> self(this);
  Register("autoDance", [self] {
    if (self && self->roleController) self->roleController->autoDance();
  });
  Register("ShowPause", [] {});
  Register("DanceEnd", [self] {
    if (!self) return;
    Schedule::scheduleOnce(
        &self->GetObject(),
        [self](float) {
          // The replay goes home: "Main" is the scene a dance leads to.
          if (auto* scene = self ? dynamic_cast<DanceScene*>(self->pbase.Get()) : nullptr) scene->LeaveForMain();
        },
        0.5f);
  });
}

void SceneAuto::PauseDance() {
  pauseMode = !pauseMode;
  if (roleController) roleController->pauseDance(pauseMode);
}
