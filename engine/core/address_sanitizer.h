#pragma once

// Whether this build runs under the address sanitizer, whose allocator takes the place of
// the system's: memory kept for reuse or tuned for the system's allocator is left alone.

namespace eng {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace eng
