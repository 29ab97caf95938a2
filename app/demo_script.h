#pragma once
// The demo that `tiara play` runs without a script: the game from its first scene, as far
// as the game is built.

namespace tiara {

inline constexpr const char* kDemoScript = R"(# the built-in demo
until-scene Demo 5
wait 2
expect active "Main Camera"
)";

}  // namespace tiara
