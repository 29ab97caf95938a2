/*
 * Registers the prince reference as a field for content to set.
 */
#include "scenes/date/photo/prince_event.h"

#include "characters/animation/custom_animator.h"

void PrinceEvent::Describe(eng::TypeBuilder<PrinceEvent>& b) { b.Field("prince", &PrinceEvent::prince); }
