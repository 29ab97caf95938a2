#pragma once
// LZMA-alone streams: 5 property bytes, the uncompressed length as a signed 64-bit
// little-endian number, then the raw LZMA data (no end marker).
//
// Compressed input is outside input: a stated length that is negative or above the cap is
// refused before anything is decoded, the decoder's memory need is checked against a limit,
// and the data must yield exactly the stated length.

#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>

class LzmaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LzmaLimits {
  std::uint64_t max_length = 256ull << 20;
  std::uint64_t memory_limit = 128ull << 20;
};

// The property bytes of the coder's defaults (lc 3, lp 0, pb 2, dictionary 4 MiB).
inline constexpr std::uint8_t kLzmaDefaultProperties[5] = {0x5D, 0x00, 0x00, 0x40, 0x00};
// The first four bytes of such a file, read as a little-endian number.
inline constexpr std::uint32_t kLzmaMagic = 0x4000005D;

// Compresses `length` bytes of `in` into `out` with the default properties. Throws LzmaError
// when the input ends early or the coder fails.
void LzmaAloneEncode(std::istream& in, std::uint64_t length, std::ostream& out);
// Decodes one stream of `in` into `out`; returns the length written. Throws LzmaError naming
// what is wrong (header, limits, corrupt or truncated data).
std::uint64_t LzmaAloneDecode(std::istream& in, std::ostream& out, const LzmaLimits& limits);
