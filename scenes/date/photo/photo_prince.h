#pragma once
// PhotoPrince: the photo scene's prince (photo_character.h); his traits are where he differs
// from the princess.

#include "characters/prince/prince_role.h"
#include "scenes/date/photo/photo_character.h"

class PhotoPrince : public PhotoCharacter<PrinceRole> {
  ENG_COMPONENT(PhotoPrince, PrinceRole)
 public:
  static const PhotoPoseTraits kTraits;

  PhotoPrince() : PhotoCharacter(kTraits) {}
  static void Describe(eng::TypeBuilder<PhotoPrince>& b) { DescribeCharacter(b); }
};
