#pragma once
// The render module's resource kinds: textures ("<path>.png"), materials
// ("<path>.material.json", their textures named by resource path and loaded as textures)
// and meshes ("<path>.mesh.json"). Registering them replaces the file-only checks the
// resources module starts with; checking content then builds each file as a load would.

namespace eng {

class Resources;

void RegisterRenderKinds(Resources& resources);

}  // namespace eng
