#pragma once
// The runtime that the framework's static helpers work in, and their per-run state.
//
// The helpers are static, as the game calls them, but what they keep lives for one run: it is
// a service of the current runtime, so every run (and every test) starts from fresh state.

#include <string_view>

#include "engine/core/runtime.h"

// eng::Runtime::Current(). The framework runs only inside a runtime: calling a helper that
// needs one while none exists is a programming error and throws std::logic_error.
eng::Runtime& FrameworkRuntime();

// The current run's state object of type T, made on first use.
template <class T>
T& FrameworkState() {
  return FrameworkRuntime().Service<T>();
}

namespace eng {
class Files;
class NativeLayer;
}  // namespace eng

// The run's file service; nullptr, with an error naming `caller`, when none is installed.
eng::Files* FrameworkFiles(std::string_view caller);

// The run's native layer service; nullptr, with an error naming `caller` and the action that
// is not sent, when none is installed.
eng::NativeLayer* FrameworkNativeLayer(std::string_view caller, int action);
