#include "scenes/date/photo/photo_prince.h"

#include "widgets/trays/custom_sub_scroll.h"

const PhotoPoseTraits PhotoPrince::kTraits = {
    "PhotoPrince", nullptr, "Art/Princess/princess", eng::Vec3(0.09f, -1.86f, 4.52f), true, false, false};

void PhotoPrince::Describe(eng::TypeBuilder<PhotoPrince>& b) {
  b.Field("walkLayer", &PhotoPrince::walkLayer).Field("subScroll", &PhotoPrince::subScroll);
}

void PhotoPrince::SuperStart() {
  PrinceRole::SuperStart();
  pose_.Start();
}
