#pragma once
// The preferences store the game runs on: the current runtime's. Whoever builds the
// runtime installs it (the tiara host on the data folder, tests on a temporary one);
// using the game without one is a fault of the host and raises std::logic_error.

#include "engine/platform/preferences.h"

eng::Preferences& GamePrefs();
