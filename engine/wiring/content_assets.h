#pragma once
// Connects content to the modules that show it: the render module's resource kinds
// (textures, materials, meshes), the animation module's (clips, controllers) and the effects
// module's (2D skeletons, movies) join the
// runtime's resources, and the widget toolkit's
// atlases are made from atlas resources, their texture the resources' texture at the
// atlas's "texture" path. Whoever builds a runtime for the game (or checks its content)
// calls it once; calling it again changes nothing.

#include "engine/core/runtime.h"

namespace eng {

void ConnectContentAssets(Runtime& rt);

}  // namespace eng
