/*
 * Adds the source and listener component types to the registry it is given.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"

namespace eng {

void RegisterAudioTypes(TypeRegistry& types) {
  types.Add<AudioSource>();
  types.Add<AudioListener>();
}

}  // namespace eng
