#pragma once
// Connects the engine modules that know each other only through small interfaces: the
// input's 3D event cameras and the particles' collisions ask the physics world; object
// pools copy their templates through the content module's copy; content assets reach the
// renderer, the animation module and the widget toolkit (content_assets.h). Whoever builds a runtime
// for the game calls this once, before the first frame.

#include "engine/core/runtime.h"

namespace eng {

void ConnectEngineModules(Runtime& rt);

}  // namespace eng
