#pragma once
// The run's services as the cross-promotion module reaches them; none outside a run.

#include <string>

namespace eng {
class Files;
class Preferences;
class Runtime;
}  // namespace eng

namespace MoreGame::PromoteRuntime {

eng::Runtime* Runtime();
eng::Files* Files();
eng::Preferences* Preferences();
// The persistent data folder as an absolute path, or empty.
std::string DataPath();

}  // namespace MoreGame::PromoteRuntime
