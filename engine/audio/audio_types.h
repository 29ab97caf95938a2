#pragma once
// Registers the audio module's component types.

namespace eng {

class TypeRegistry;

void RegisterAudioTypes(TypeRegistry& types);

}  // namespace eng
