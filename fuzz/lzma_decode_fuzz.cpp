// Bytes decoded as an LZMA-alone stream under small limits; the output is only counted.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>

#include "services/crypto/lzma_alone.h"

namespace {

// No put area is set, so everything written to the stream reaches one of the two overrides, in
// bulk or one character at a time, and is dropped after counting.
class CountingBuffer : public std::streambuf {
 public:
  std::uint64_t count = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    count += static_cast<std::uint64_t>(n);
    return n;
  }
  // An end-of-file return would mark the stream as failed, so the result is forced to be anything
  // else.
  int_type overflow(int_type c) override {
    ++count;
    return traits_type::not_eof(c);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  CountingBuffer sink;
  std::ostream out(&sink);
  const LzmaLimits limits{.max_length = 8u << 20, .memory_limit = 32u << 20};
  try {
    const std::uint64_t written = LzmaAloneDecode(in, out, limits);
    // The returned length must match what reached the sink and stay within 8 MiB (8 << 20 =
    // 8388608 bytes).
    if (written != sink.count || written > limits.max_length) __builtin_trap();
  } catch (const LzmaError&) {
  }
  return 0;
}
