#pragma once
// What an animator tells about the states of a layer.

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// The animator's name hash (CRC-32 of the UTF-8 bytes, as a signed int).
int AnimatorHash(std::string_view name);

struct AnimatorStateInfo {
  std::string name;          // the state's short name; empty: no state
  std::string full_path;     // "Layer.State"
  int short_name_hash = 0;
  int full_path_hash = 0;    // hash of full_path
  // Passes played: grows past 1 while a looping state loops or a held state stays at
  // its end.
  float normalized_time = 0;
  float length = 0;          // seconds for one pass at the state's speed
  float speed = 1;           // the state's own speed
  bool loop = false;

  bool Valid() const { return !name.empty(); }
  // The short name or "Layer.State".
  bool IsName(std::string_view n) const { return !name.empty() && (n == name || n == full_path); }
};

struct AnimatorTransitionInfo {
  float normalized_time = 0;  // progress, 0 at the start to 1 at the end
  float duration = 0;         // seconds
  bool any_state = false;     // started by an any-state transition
};

}  // namespace eng
