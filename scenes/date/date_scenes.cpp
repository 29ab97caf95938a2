/*
 * Makes the components of the dance, photo and eating dates known to the registry it is given. The
 * eating types come first, through their own function, while the dance and photo types are added
 * directly.
 */
#include "scenes/date/date_scenes.h"

#include "scenes/date/dance/custom_mark.h"
#include "scenes/date/dance/dance_scene.h"
#include "scenes/date/dance/director_auto.h"
#include "scenes/date/dance/director_manual.h"
#include "scenes/date/dance/save_pop.h"
#include "scenes/date/dance/scene_auto.h"
#include "scenes/date/dance/scene_manual.h"
#include "scenes/date/dance/director_base.h"
#include "scenes/date/dance/display_bar.h"
#include "scenes/date/dance/role_xml.h"
#include "scenes/date/dance/user_control_ai.h"
#include "scenes/date/photo/building_event.h"
#include "scenes/date/photo/effect_event.h"
#include "scenes/date/photo/group_photot_event.h"
#include "scenes/date/photo/photo_prince.h"
#include "scenes/date/photo/photo_princess.h"
#include "scenes/date/photo/photo_scene.h"
#include "scenes/date/photo/prince_event.h"
#include "scenes/date/photo/princess_event.h"
#include "scenes/date/eat/eat_types.h"

// A new component of the eating scene belongs in RegisterEatSceneTypes, which this call already
// includes; listing it here too would add it twice. Components of the dance and photo scenes have
// no such helper and need a line below.
void RegisterDateSceneTypes(eng::TypeRegistry& types) {
  RegisterEatSceneTypes(types);
  types.Add<DanceScene>();
  types.Add<PhotoScene>();
  types.Add<RoleXML>();
  types.Add<CustomMark>();
  types.Add<DisplayBar>();
  types.Add<DirectorBase>();
  types.Add<DirectorManual>();
  types.Add<DirectorAuto>();
  types.Add<SceneBase>();
  types.Add<SceneManual>();
  types.Add<SceneAuto>();
  types.Add<SavePop>();
  types.Add<UserControlAI>();
  types.Add<PhotoPrince>();
  types.Add<PhotoPrincess>();
  types.Add<EventBase>();
  types.Add<SinglePoseEvent>();
  types.Add<EffectEvent>();
  types.Add<BuildingEvent>();
  types.Add<GroupPhototEvent>();
  types.Add<PrinceEvent>();
  types.Add<PrincessEvent>();
}
