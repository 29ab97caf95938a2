#include "scenes/date/photo/photo_princess.h"

// Her arrow is the child of "Princess"; during a couple pose a drag step forgets her pose to
// take again, and her pose wait is the length of the base layer's state.
const PhotoPoseTraits PhotoPrincess::kTraits = {
    "PhotoPrincess", "Princess", "Art/Prince/prince", eng::Vec3(0.11f, -1.86f, 4.52f), false, true, true};
