#pragma once
// BannerItemScript: one banner of the more-games page. Its object carries the raw image of the
// banner picture and the button that opens the promoted game.

#include <string>

#include "engine/canvas/canvas_image.h"
#include "services/promote/promote_models.h"

class BannerItemScript : public eng::Component {
  ENG_COMPONENT(BannerItemScript, eng::Component)
 public:
  // Shows dm.banner; a click opens dm.launchUrl past the parental gate. index is unused.
  void Setup(const MoreGame::DisplayModel& dm, int index);
};

// Replaces the listeners of the button on `button_object` by one that opens url past the gate
// (an error when the object has no button).
void BindPromotedLink(eng::Object* button_object, const std::string& url);
// Shows the texture on the image (nothing without an image; an empty picture without a texture).
void ShowPromotedPicture(eng::CanvasRawImage* image, eng::Texture2D* texture);
