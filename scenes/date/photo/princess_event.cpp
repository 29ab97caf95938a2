/*
 * Registers the princess reference as a field for content to set.
 */
#include "scenes/date/photo/princess_event.h"

#include "characters/animation/custom_animator.h"

void PrincessEvent::Describe(eng::TypeBuilder<PrincessEvent>& b) { b.Field("princess", &PrincessEvent::princess); }
