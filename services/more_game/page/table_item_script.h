#pragma once
// TableItemScript: one row of the more-games page's table: the game's icon, name and
// description, and an install button that opens the promoted game.

#include "engine/canvas/canvas_button.h"
#include "engine/canvas/canvas_image.h"
#include "engine/canvas/canvas_text.h"
#include "services/promote/promote_models.h"

class TableItemScript : public eng::Component {
  ENG_COMPONENT(TableItemScript, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<TableItemScript>& b);

  eng::Ref<eng::CanvasRawImage> icon;
  eng::Ref<eng::CanvasText> appName;
  eng::Ref<eng::CanvasText> desc;
  eng::Ref<eng::CanvasText> buttonText;
  eng::Ref<eng::CanvasButton> installButton;

  // Shows the record; the install button opens dm.launchUrl past the parental gate. index is
  // unused.
  void Setup(const MoreGame::DisplayModel& dm, int index);
};
