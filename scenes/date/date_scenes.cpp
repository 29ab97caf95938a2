#include "scenes/date/date_scenes.h"

#include "scenes/date/eat/eat_types.h"

void RegisterDateSceneTypes(eng::TypeRegistry& types) {
  RegisterEatSceneTypes(types);
  types.Add<DanceScene>();
  types.Add<PhotoScene>();
}
