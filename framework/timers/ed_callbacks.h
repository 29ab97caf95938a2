#pragma once
// The game's callback types, and the lists of them that timers and widgets raise.

#include <functional>
#include <string>

#include "engine/core/multicast.h"
#include "engine/core/object.h"

using ED_Void = std::function<void()>;
using ED_Void_F = std::function<void(float)>;  // elapsed seconds or normalised time
using ED_Void_I = std::function<void(int)>;    // an index
using ED_Void_S = std::function<void(const std::string&)>;
using ED_Void_Go = std::function<void(eng::Ref<eng::Object>)>;
