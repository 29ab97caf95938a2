#include "scenes/date/date_scenes.h"

#include "scenes/date/photo/building_event.h"
#include "scenes/date/photo/effect_event.h"
#include "scenes/date/photo/group_photot_event.h"
#include "scenes/date/photo/photo_prince.h"
#include "scenes/date/photo/photo_princess.h"
#include "scenes/date/photo/photo_scene.h"
#include "scenes/date/photo/prince_event.h"
#include "scenes/date/photo/princess_event.h"

void RegisterDateSceneTypes(eng::TypeRegistry& types) {
  types.Add<EatScene>();
  types.Add<DanceScene>();
  types.Add<PhotoScene>();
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
