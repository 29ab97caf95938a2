#pragma once
// Prepares a runtime for the framework: registers its component types, has the incoming native
// messages delivered at the start of each frame, and makes the text table's language follow
// the settings asset. The services that depend on how the run is set up are the caller's to
// install: the native layer (eng::NativeLayer), files (eng::Files), preferences
// (eng::Preferences) and the resource readers (FrameworkResourceTexts).

#include "engine/core/runtime.h"

void InstallFramework(eng::Runtime& rt);
