#include "scenes/date/photo/photo_princess.h"

#include "widgets/trays/custom_sub_scroll.h"

const PhotoPoseTraits PhotoPrincess::kTraits = {
    "PhotoPrincess", "Princess", "Art/Prince/prince", eng::Vec3(0.11f, -1.86f, 4.52f), false, true, true};

void PhotoPrincess::Describe(eng::TypeBuilder<PhotoPrincess>& b) {
  b.Field("walkLayer", &PhotoPrincess::walkLayer).Field("subScroll", &PhotoPrincess::subScroll);
}

void PhotoPrincess::SuperStart() {
  PrincessRole::SuperStart();
  pose_.Start();
}
