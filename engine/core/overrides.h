#pragma once
// Whether a member named through a type is the type's (or an intermediate base's) own, or
// still the one `Base` declares: `OverridesOf<Component>(&T::OnFrame)`. The runtime calls
// only the hooks a type overrides.

#include <type_traits>

namespace eng {

template <class Base, class C, class R, class... A>
constexpr bool OverridesOf(R (C::*)(A...)) {
  return !std::is_same_v<C, Base>;
}

}  // namespace eng
