/*
 * Ties a promoted game's address to a button and its picture to an image. BannerItemScript applies
 * both helpers to its own object.
 */
#include "services/more_game/page/banner_item_script.h"

#include "engine/canvas/canvas_button.h"
#include "engine/core/check.h"
#include "services/more_game/page/promoted_link.h"
#include "services/more_game/web_image.h"

void BindPromotedLink(eng::Object* button_object, const std::string& url) {
  if (!button_object) return;
  auto* button = button_object->GetComponent<eng::CanvasButton>();
  if (!eng::Check(button != nullptr, "more-games page: " + button_object->GetName() + " has no button to open " + url))
    return;
  // An item can be set up again: without this, one click would open the old address as well as the
  // new one.
  button->on_click.RemoveAllListeners();
  eng::Ref<eng::Object> from(button_object);
  // The address is copied into the listener because the model given to Setup can be a temporary.
  button->on_click.Add([from, url] { OpenPromotedLink(from.Get(), url); });
}

void ShowPromotedPicture(eng::CanvasRawImage* image, eng::Texture2D* texture) {
  if (!image) return;
  image->SetTexture(texture ? TextureRefOf(texture) : eng::TextureRef{});
}

void BannerItemScript::Setup(const MoreGame::DisplayModel& dm, int /*index*/) {
  BindPromotedLink(&GetObject(), dm.launchUrl);
  ShowPromotedPicture(GetObject().GetComponent<eng::CanvasRawImage>(), dm.banner);
}
