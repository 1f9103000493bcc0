// A growable array of plain values for the browser layer's frame: it keeps its room from frame to
// frame and leaves new room unfilled, since the layer writes every element it adds. A frame adds
// some 131,072 vertices, and a std::vector would zero what it resizes and check per element.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

template <typename T>
class FrameArray {
  static_assert(std::is_trivially_copyable_v<T>, "copied as bytes");

 public:
  // Room for `n` more at the end, not filled in; the pointer holds until the next call that adds.
  T* add(std::size_t n) {
    if (n > capacity_ - size_) grow(size_ + n);
    T* at = data_.get() + size_;
    size_ += n;
    return at;
  }
  void push(const T& value) { *add(1) = value; }
  void clear() { size_ = 0; }
  // Keeps the first `n`, where there are more.
  void truncate(std::size_t n) { size_ = std::min(n, size_); }

  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }

  // Whether both hold the same bytes. Eight at a time, a block at a time: the C library's memcmp
  // goes a byte at a time in WebAssembly, and a frame's indices are most of a megabyte.
  friend bool operator==(const FrameArray& a, const FrameArray& b) {
    if (a.size_ != b.size_) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(a.data());
    const auto* q = reinterpret_cast<const unsigned char*>(b.data());
    const std::size_t bytes = a.size_ * sizeof(T), words = bytes / 8;
    constexpr std::size_t kBlock = 512;  // words compared before looking at the difference
    for (std::size_t w = 0; w < words; w += kBlock) {
      std::uint64_t differs = 0;
      for (std::size_t i = w; i < std::min(words, w + kBlock); ++i) {
        std::uint64_t x, y;
        std::memcpy(&x, p + i * 8, 8);
        std::memcpy(&y, q + i * 8, 8);
        differs |= x ^ y;
      }
      if (differs != 0) return false;
    }
    return bytes == words * 8 || std::memcmp(p + words * 8, q + words * 8, bytes - words * 8) == 0;
  }

 private:
  void grow(std::size_t least) {
    capacity_ = std::max(least, capacity_ * 2);
    std::unique_ptr<T[]> bigger(new T[capacity_]);  // default-initialised: not filled in
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_ * sizeof(T));
    data_ = std::move(bigger);
  }

  std::unique_ptr<T[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
