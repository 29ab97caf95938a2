#pragma once
// The animator controllers the scenes drive, each with the parameters the scene code sets and
// the states it plays or tests by name. The scenes' content names these controllers; `tiara
// check-content` checks that each one is there with all of it (content/Anim/README.md lists
// every state, length and clip event).

#include <span>
#include <string_view>
#include <vector>

#include "engine/anim/controller_data.h"

struct SceneAnimatorParameter {
  std::string_view name;
  eng::AnimatorParameterType type;
};

struct SceneAnimatorStates {
  std::string_view layer;
  std::vector<std::string_view> states;
};

struct SceneAnimator {
  std::string_view controller;  // resource path
  std::string_view user;        // who drives it, for messages
  std::vector<SceneAnimatorParameter> parameters;
  std::vector<SceneAnimatorStates> layers;
};

std::span<const SceneAnimator> SceneAnimators();
