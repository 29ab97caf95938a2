#pragma once
// The effects module's resource kinds: 2D skeletons ("skeleton", "<path>.skeleton.json") and
// movies ("video", "<path>.video.json"). Whoever builds a runtime for the game registers them
// (engine/wiring/content_assets.h).

#include <memory>

namespace eng {

class Asset;
class LoadSource;
class Resources;

void RegisterFxKinds(Resources& resources);

// The loaders: none, with a fault naming the JSON pointer, when the document is faulty.
std::unique_ptr<Asset> LoadSkeletonAsset(const LoadSource& source);
std::unique_ptr<Asset> LoadVideoClipAsset(const LoadSource& source);

}  // namespace eng
