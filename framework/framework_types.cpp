#include "framework/framework_types.h"

#include "framework/game_utils.h"
#include "framework/yx_application.h"
#include "framework/yx_native_delegate.h"
#include "framework/yx_sound2d.h"

void RegisterFrameworkTypes(eng::TypeRegistry& registry) {
  registry.Add<GameUtils>();
  registry.Add<YxApplication>();
  registry.Add<YxNativeDelegate>();
  registry.Add<YxSound2D>();
}
