#include "scenes/date/photo/photo_prince.h"

// His arrow is his own child; during a couple pose a drag begin forgets his pose to take again,
// and his pose wait is the base layer's clip count.
const PhotoPoseTraits PhotoPrince::kTraits = {
    "PhotoPrince", nullptr, "Art/Princess/princess", eng::Vec3(0.09f, -1.86f, 4.52f), true, false, false};
