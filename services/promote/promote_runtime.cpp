#include "services/promote/promote_runtime.h"

#include "engine/core/runtime.h"
#include "engine/platform/files.h"
#include "engine/platform/preferences.h"

namespace MoreGame::PromoteRuntime {

eng::Runtime* Runtime() { return eng::Runtime::Current(); }

eng::Files* Files() {
  eng::Runtime* rt = Runtime();
  return rt ? rt->GetServices().Find<eng::Files>() : nullptr;
}

eng::Preferences* Preferences() {
  eng::Runtime* rt = Runtime();
  return rt ? rt->GetServices().Find<eng::Preferences>() : nullptr;
}

std::string DataPath() {
  eng::Files* files = Files();
  return files ? files->Roots().data.string() : std::string();
}

}  // namespace MoreGame::PromoteRuntime
