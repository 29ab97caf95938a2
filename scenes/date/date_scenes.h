#pragma once
// The registration of the date scenes' types.

#include "framework/scene_flow/p_mini_game.h"

void RegisterDateSceneTypes(eng::TypeRegistry& types);
