/*
 * Hands out the current run's one set of links and logs the warning for an unset one.
 */
#include "framework/app/framework_links.h"

#include <string>

#include "engine/core/log.h"
#include "framework/app/framework_runtime.h"

FrameworkLinks& FrameworkLinks::Of() { return FrameworkState<FrameworkLinks>(); }

void WarnMissingLink(std::string_view name) {
  eng::LogWarning("framework: " + std::string(name) + " is not available in this build; the step is skipped");
}
