#include "toolkit/toolkit_types.h"

#include "toolkit/spring_skeleton.h"

void RegisterToolkitTypes(eng::TypeRegistry& registry) {
  registry.Add<VENKO::SpringSkeleton>();
  registry.Add<VENKO::ChangeSpring>();
}
