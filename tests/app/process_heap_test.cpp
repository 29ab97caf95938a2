#include "app/process_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/address_sanitizer.h"

namespace {

bool KernelOffersHugePagesOnRequest() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(in, modes);
  return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

// Whether the mapping holding `address` is marked for huge pages ("hg" among its VmFlags).
bool MappedForHugePages(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') {
      inside = at >= from && at < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line.find(" hg") != std::string::npos;
    }
  }
  return false;
}

// In a child process: what the game's run asks of the heap changes the whole process's.
TEST(ProcessHeapDeathTest, TheReservedHeapHoldsLaterBlocksOnHugePages) {
  if (eng::kAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator does not use the heap";
  if (!KernelOffersHugePagesOnRequest()) GTEST_SKIP() << "this kernel offers no huge pages on request";
  EXPECT_EXIT(
      {
        tiara::KeepLargeBuffersOnTheHeap();
        if (!tiara::ReserveHeapOnHugePages(std::size_t{16} << 20)) std::_Exit(1);
        // A picture-sized block made afterwards lies in the span that was advised (but for
        // what of it falls below the first huge page's edge).
        constexpr std::size_t kPicture = std::size_t{3} << 20;
        char* picture = static_cast<char*>(std::malloc(kPicture));
        const bool huge = MappedForHugePages(picture + kPicture - 1);
        std::free(picture);
        std::_Exit(huge ? 0 : 2);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
