#pragma once
// The bytes of an image. A buffer made zeroed comes from calloc, which hands out fresh pages
// from the system without writing them, so a big blank image costs neither a clear nor a page
// fault per page until it is drawn into. A buffer made for overwriting is not cleared at all:
// its maker writes every byte (a decoder, a copy). Copies are one block copy.
//
// A buffer may instead share the bytes of a buffer that never changes again (a picture the
// content cache keeps): it reads them in place and copies them in at its first access that
// may write (any non-const one), so none of its writes shows in the source. Its copies share
// them too. Such a buffer is for an image written on one thread (a loaded texture).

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
  // The bytes of `source`, which must never change again, shared until the first write.
  static PixelBuffer Sharing(std::shared_ptr<const PixelBuffer> source) {
    PixelBuffer b;
    b.size_ = source->size_;
    const std::uint8_t* bytes = source->data();
    b.shared_ = std::shared_ptr<const std::uint8_t>(std::move(source), bytes);
    return b;
  }

  PixelBuffer(const PixelBuffer& other) {
    if (other.shared_) {
      shared_ = other.shared_;
      size_ = other.size_;
      return;
    }
    *this = ForOverwrite(other.size_);
    if (size_) std::memcpy(bytes_.get(), other.bytes_.get(), size_);
  }
  // A copy into a block of its own of the same size is written over it in place: no new block
  // whose fresh pages each fault in (a capture kept in a texture of its size).
  PixelBuffer& operator=(const PixelBuffer& other) {
    if (this == &other) return *this;
    if (!shared_ && !other.shared_ && bytes_ && size_ == other.size_) {
      if (size_) std::memcpy(bytes_.get(), other.bytes_.get(), size_);
      return *this;
    }
    *this = PixelBuffer(other);
    return *this;
  }
  PixelBuffer(PixelBuffer&& other) noexcept
      : bytes_(std::move(other.bytes_)), shared_(std::move(other.shared_)), size_(other.size_) {
    other.size_ = 0;
  }
  PixelBuffer& operator=(PixelBuffer&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    shared_ = std::move(other.shared_);
    size_ = other.size_;
    other.size_ = 0;
    return *this;
  }

  std::uint8_t* data() {
    if (shared_) [[unlikely]]
      Own();
    return bytes_.get();
  }
  const std::uint8_t* data() const { return shared_ ? shared_.get() : bytes_.get(); }
  std::size_t size() const { return size_; }
  // Whether the bytes are still another buffer's (nothing has written through this one yet).
  bool Shared() const { return shared_ != nullptr; }
  std::uint8_t& operator[](std::size_t i) { return data()[i]; }
  std::uint8_t operator[](std::size_t i) const { return data()[i]; }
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
  void Own() {
    PixelBuffer own = ForOverwrite(size_);
    if (size_) std::memcpy(own.bytes_.get(), shared_.get(), size_);
    *this = std::move(own);
  }

  std::unique_ptr<std::uint8_t[], Free> bytes_;
  std::shared_ptr<const std::uint8_t> shared_;  // set: the bytes are these, not yet copied in
  std::size_t size_ = 0;
};

}  // namespace eng
