#pragma once
// Prepares a runtime for the framework's services: has the incoming native messages delivered at the start of each frame, makes the text table's language follow
// the settings asset, reads its text resources through the engine's resources unless
// other readers are installed, and connects the content's pictures (eng::ConnectContentAssets).
// The services that depend on how the run is set up are the
// caller's to install: the native layer (eng::NativeLayer), files (eng::Files) and
// preferences (eng::Preferences). The component types, the framework's among them, are
// registered at the top (tiara::InstallGame, app/game_setup.h), which calls this.

#include "engine/core/runtime.h"

void InstallFramework(eng::Runtime& rt);
