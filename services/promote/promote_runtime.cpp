#include "services/promote/promote_runtime.h"

#include <filesystem>
#include <system_error>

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
  if (!files || files->Roots().data.empty()) return {};
  // Absolute, whatever the run was given: the cache indexes keep these paths across runs, and a
  // relative one would name another file once the game starts from another folder.
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(files->Roots().data, ec);
  return (ec ? files->Roots().data : absolute.lexically_normal()).string();
}

}  // namespace MoreGame::PromoteRuntime
