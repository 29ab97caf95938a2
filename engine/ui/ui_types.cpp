/*
 * Adds the toolkit's component types to the registry it is given, one call per type, so a new
 * component type needs its own line here as well as its header. Base and derived types are listed
 * separately: adding UiWidget does not stand in for UiSprite or UiLabel.
 */
#include "engine/ui/ui_types.h"

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_grid.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_springs.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"

namespace eng {

void RegisterUiTypes(TypeRegistry& types) {
  types.Add<UiRoot>();
  types.Add<UiAnchor>();
  types.Add<UiCamera>();
  types.Add<UiCollider>();
  types.Add<UiPanel>();
  types.Add<UiWidget>();
  types.Add<UiSprite>();
  types.Add<UiLabel>();
  types.Add<UiTexture>();
  types.Add<UiButton>();
  types.Add<UiProgressBar>();
  types.Add<UiSlider>();
  types.Add<UiScrollView>();
  types.Add<UiDragScrollView>();
  types.Add<SpringPosition>();
  types.Add<SpringPanel>();
  types.Add<UiGrid>();
}

}  // namespace eng
