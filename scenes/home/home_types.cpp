/*
 * Adds the scene's component classes to the type registry, with the base class ICheck ahead of
 * DampBox, which derives from it.
 */
#include "scenes/home/home_types.h"

#include "scenes/home/box_item.h"
#include "scenes/home/damp_box.h"
#include "scenes/home/finger_tip.h"
#include "scenes/home/i_check.h"
#include "scenes/home/main_scene.h"
#include "scenes/home/title_cg_scene.h"

void RegisterHomeSceneTypes(eng::TypeRegistry& types) {
  types.Add<ICheck>();
  types.Add<DampBox>();
  types.Add<BoxItem>();
  types.Add<FingerTip>();
  types.Add<MainScene>();
  types.Add<TitleCgScene>();
}
