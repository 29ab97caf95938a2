#pragma once
// The bytes of an image. A buffer made zeroed comes from calloc, which hands out fresh pages
// from the system without writing them, so a big blank image costs neither a clear nor a page
// fault per page until it is drawn into. A buffer made for overwriting is not cleared at all:
// its maker writes every byte (a decoder, a copy). Copies are one block copy.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>

namespace eng {

class PixelBuffer {
 public:
  PixelBuffer() = default;
  static PixelBuffer Zeroed(std::size_t size) { return PixelBuffer(size, std::calloc(size ? size : 1, 1)); }
  static PixelBuffer ForOverwrite(std::size_t size) { return PixelBuffer(size, std::malloc(size ? size : 1)); }

  PixelBuffer(const PixelBuffer& other) : PixelBuffer(ForOverwrite(other.size_)) {
    if (size_) std::memcpy(bytes_.get(), other.bytes_.get(), size_);
  }
  PixelBuffer& operator=(const PixelBuffer& other) {
    if (this != &other) *this = PixelBuffer(other);
    return *this;
  }
  PixelBuffer(PixelBuffer&& other) noexcept : bytes_(std::move(other.bytes_)), size_(other.size_) { other.size_ = 0; }
  PixelBuffer& operator=(PixelBuffer&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    size_ = other.size_;
    other.size_ = 0;
    return *this;
  }

  std::uint8_t* data() { return bytes_.get(); }
  const std::uint8_t* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  std::uint8_t& operator[](std::size_t i) { return bytes_[i]; }
  std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
  operator std::span<std::uint8_t>() { return {data(), size_}; }
  operator std::span<const std::uint8_t>() const { return {data(), size_}; }

  friend bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
    return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data(), b.data(), a.size_) == 0);
  }

 private:
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  PixelBuffer(std::size_t size, void* block) : bytes_(static_cast<std::uint8_t*>(block)), size_(size) {
    if (!block) throw std::bad_alloc();
  }

  std::unique_ptr<std::uint8_t[], Free> bytes_;
  std::size_t size_ = 0;
};

}  // namespace eng
