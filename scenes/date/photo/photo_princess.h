#pragma once
// PhotoPrincess: the photo scene's princess (photo_character.h); her traits are where she
// differs from the prince.

#include "characters/princess/princess_role.h"
#include "scenes/date/photo/photo_character.h"

class PhotoPrincess : public PhotoCharacter<PrincessRole> {
  ENG_COMPONENT(PhotoPrincess, PrincessRole)
 public:
  static const PhotoPoseTraits kTraits;

  PhotoPrincess() : PhotoCharacter(kTraits) {}
  static void Describe(eng::TypeBuilder<PhotoPrincess>& b) { DescribeCharacter(b); }
};
