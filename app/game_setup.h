#pragma once
// Prepares a runtime for the game's layers: registers the component types of the framework,
// widgets, toolkit and characters folders, sets the links the framework calls the toolkit
// through, and then sets up the framework's services (InstallFramework). Each layer keeps its
// own list of types; only this top layer knows them all. The services that depend on how the
// run is set up stay the caller's (see InstallFramework); the engine modules' and the scenes'
// types are tiara::RegisterAllTypes'.

#include "engine/core/runtime.h"

namespace tiara {

void InstallGame(eng::Runtime& rt);

}  // namespace tiara
