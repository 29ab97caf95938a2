/*
 * Finds the animator for the wrappers and answers questions about its states and parameters
 * without changing what it plays. The two finders differ in effect: one only searches, the other
 * may add a component.
 */
#include "characters/animation/animator_lookup.h"

#include <string>

#include "engine/core/log.h"

namespace characters {

eng::Animator* FindAnimatorInChildren(eng::Object& object) { return object.GetComponentInChildren<eng::Animator>(true); }

eng::Animator* RequireAnimator(eng::Object& object) { return object.GetOrAddComponent<eng::Animator>(); }

// The play calls of AnimatorEntity and CustomAnimator ignore the result, so a missing state gives
// a warning and the play still goes ahead.
bool CheckStateExists(const eng::Animator& animator, std::string_view state, std::string_view who) {
  for (int layer = 0; layer < animator.LayerCount(); ++layer)
    if (animator.HasState(layer, state)) return true;
  eng::LogWarning(std::string(who) + ": the animator of " + animator.GetName() + " has no state \"" +
                  std::string(state) + "\"");
  return false;
}

bool CheckParameterExists(const eng::Animator& animator, std::string_view parameter, std::string_view who) {
  if (animator.HasParameter(parameter)) return true;
  eng::LogWarning(std::string(who) + ": the animator of " + animator.GetName() + " has no parameter \"" +
                  std::string(parameter) + "\"");
  return false;
}

bool IsStatePlaying(const eng::Animator& animator, std::string_view name, int layer) {
  // During a fade from Walk to Run both names give true: Run matches here, Walk on the line below.
  if (animator.IsInTransition(layer) && animator.NextStateInfo(layer).IsName(name)) return true;
  return animator.CurrentStateInfo(layer).IsName(name);
}

}  // namespace characters
