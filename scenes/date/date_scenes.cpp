#include "scenes/date/date_scenes.h"

void RegisterDateSceneTypes(eng::TypeRegistry& types) {
  types.Add<EatScene>();
  types.Add<DanceScene>();
  types.Add<PhotoScene>();
}
