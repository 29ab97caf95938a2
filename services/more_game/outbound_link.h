#pragma once
// Links that leave the app for a promoted game. Only store links ("market://") and https
// addresses are opened; anything else from the promotion service (a javascript:, file: or
// intent: address, plain http) is refused with an error naming it.

#include <string_view>

class OutboundLink {
 public:
  static bool IsOpenable(std::string_view url);
  // IsOpenable, with the refusal logged when it is not: what a tap asks before it raises the
  // parental gate or reports a click, so that a refused link does neither.
  static bool Vet(std::string_view url);
  // Opens url through the native layer (not in the app) when it is openable; false otherwise.
  static bool Open(std::string_view url);
};
