/*
 * Start-up order is fixed: reference checks, scene root lookup, then init, so an override of init
 * can use pbase if one was found.
 */
#include "scenes/date/dance/scene_base.h"

#include "engine/core/runtime.h"
#include "framework/scene_flow/p_mini_game.h"
#include "framework/utils/game_utils.h"

void SceneBase::Describe(eng::TypeBuilder<SceneBase>& b) { b.Field("pbase", &SceneBase::pbase); }

void SceneBase::OnStart() {
  CheckReferences();
  if (!pbase) pbase = GetRuntime().FindComponent<PMiniGame>();
  init();
}

void SceneBase::Raise(const char* event) {
  // Without a GameUtils instance the event is dropped.
  if (GameUtils* utils = GameUtils::Instance()) utils->invokEvent(event);
}

void SceneBase::Register(const char* event, std::function<void()> action) {
  if (GameUtils* utils = GameUtils::Instance()) utils->addEvent(event, std::move(action));
}
