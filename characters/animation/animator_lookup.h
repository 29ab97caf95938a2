#pragma once
// Lookups the animation wrappers share: the state machine a wrapper drives, and the
// warnings that name a state or parameter the state machine lacks.

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/object.h"

namespace characters {

// The first animator on the object, then among its children (inactive ones too).
eng::Animator* FindAnimatorInChildren(eng::Object& object);

// The animator on the object itself, added when there is none.
eng::Animator* RequireAnimator(eng::Object& object);

// True when some layer has the state; otherwise warns, naming `who`, the object and the state.
bool CheckStateExists(const eng::Animator& animator, std::string_view state, std::string_view who);
// True when the controller has the parameter; otherwise warns likewise.
bool CheckParameterExists(const eng::Animator& animator, std::string_view parameter, std::string_view who);

// While the layer is in transition: its next or its current state has the name; else its
// current state has it.
bool IsStatePlaying(const eng::Animator& animator, std::string_view name, int layer);

}  // namespace characters
