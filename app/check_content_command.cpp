#include "app/check_content_command.h"

#include <cstdio>

#include "app/register_types.h"
#include "engine/core/runtime.h"
#include "engine/res/check_content.h"
#include "engine/res/resources.h"
#include "framework/app/framework_setup.h"

namespace tiara {

int CheckContentCommand(const std::filesystem::path& content_dir) {
  eng::Runtime rt;
  rt.GetLog().SetEcho(false);
  RegisterAllTypes(rt.Types());
  InstallFramework(rt);
  eng::Resources::Of(rt).SetRoot(content_dir);
  auto faults = eng::CheckContent(content_dir, rt);
  for (const auto& f : faults) std::printf("%s\n", f.ToString().c_str());
  if (faults.empty()) {
    std::printf("content: no faults\n");
    return 0;
  }
  std::printf("content: %zu fault(s)\n", faults.size());
  return 1;
}

}  // namespace tiara
