/*
 * Keeps the voice lines occasional, so that quick repeated choices do not stack the same line.
 */
#include "scenes/date/photo/event_base.h"

#include "framework/utils/common.h"
#include "framework/utils/scene_object_utils.h"

void EventBase::VoiceChance(const char* soundKey) {
  if (YxUtilsSceneObjects::RandomInt(5) == 0 && !Common::IsPlaySoundEffect(soundKey)) Common::PlaySoundEffect(soundKey);
}
