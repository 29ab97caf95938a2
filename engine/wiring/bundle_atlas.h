#pragma once
// Widget atlases from asset bundles: the atlas file and its picture load from the bundle, and
// the atlas goes with the bundle when it is unloaded.

#include <string_view>

namespace eng {

class AssetBundle;
class Atlas;

// The atlas at a resource path of the bundle, through the atlas library (which keeps atlases
// by path: one the game already holds under that path is given as it is, and stays when the
// bundle goes). None, with the fault reported, when the bundle holds no such atlas.
Atlas* LoadBundleAtlas(AssetBundle& bundle, std::string_view path);

}  // namespace eng
