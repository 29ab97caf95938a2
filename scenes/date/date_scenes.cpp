#include "scenes/date/date_scenes.h"

#include "scenes/date/dance/custom_mark.h"
#include "scenes/date/dance/display_bar.h"
#include "scenes/date/dance/role_xml.h"
#include "scenes/date/dance/user_control_ai.h"

void RegisterDateSceneTypes(eng::TypeRegistry& types) {
  types.Add<EatScene>();
  types.Add<DanceScene>();
  types.Add<PhotoScene>();
  types.Add<RoleXML>();
  types.Add<CustomMark>();
  types.Add<DisplayBar>();
  types.Add<UserControlAI>();
}
