#pragma once
// What the popups need of their scene that the framework does not offer yet: the scene's
// named-event table (GameUtils.addEvent) and the play scene's scene change
// (PBase.GotoScene). The run installs the links, per runtime, once those parts exist;
// until then a popup that needs one logs an error naming what is missing and goes on.

#include <functional>
#include <string>

#include "framework/ed_callbacks.h"

struct PopupSceneLinks {
  // Registers `action` under `name` in the loaded scene's named-event table.
  std::function<void(const std::string& name, ED_Void action)> addEvent;

  // The current run's links.
  static PopupSceneLinks& Of();
};

// A play scene's scene change, as PMiniGame offers it: (scene name, loading scene name).
using GotoSceneFn = std::function<void(const std::string& sceneName, const std::string& loadingSceneName)>;
