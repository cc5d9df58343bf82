// A byte string of fixed capacity N (at most 255), stored inline: storing a longer
// value keeps its first N bytes, silently; LongString is the same with no bound.
// Bytes are never converted. Positions used by the support routines count from
// 1; At() answers -1 for a position that holds no byte, so a missing byte is
// unequal to every byte.
#ifndef TREVANT_LIB_BOUNDED_STRING_H_
#define TREVANT_LIB_BOUNDED_STRING_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
class BoundedString {
  static_assert(N >= 1 && N <= 255, "a bounded string holds 1 to 255 bytes");

 public:
  static constexpr std::size_t kCapacity = N;

  constexpr BoundedString() = default;
  // Implicit on purpose: a value handed to a bounded parameter is cut to its bound.
  BoundedString(std::string_view s) { assign(s); }  // NOLINT(google-explicit-constructor)
  BoundedString(const char* s) : BoundedString(std::string_view(s)) {}         // NOLINT
  BoundedString(const std::string& s) : BoundedString(std::string_view(s)) {}  // NOLINT
  template <std::size_t M>
  BoundedString(const BoundedString<M>& o) : BoundedString(o.view()) {}  // NOLINT

  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  const char* data() const { return buf_.data(); }
  std::string_view view() const { return std::string_view(buf_.data(), len_); }
  operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)

  // The byte at 1-based position pos as 0..255, or -1 when there is none.
  int At(std::size_t pos) const {
    return (pos >= 1 && pos <= len_) ? static_cast<unsigned char>(buf_[pos - 1]) : -1;
  }

  void assign(std::string_view s) {
    len_ = static_cast<std::uint8_t>(s.size() < N ? s.size() : N);
    if (len_ != 0) std::memcpy(buf_.data(), s.data(), len_);
  }
  void append(std::string_view s) {
    std::size_t room = N - len_;
    std::size_t n = s.size() < room ? s.size() : room;
    if (n != 0) std::memcpy(buf_.data() + len_, s.data(), n);
    len_ = static_cast<std::uint8_t>(len_ + n);
  }
  void push_back(char c) {
    if (len_ < N) buf_[len_++] = c;
  }
  // Keeps the first n bytes (no change when n is not shorter).
  void truncate(std::size_t n) {
    if (n < len_) len_ = static_cast<std::uint8_t>(n);
  }

  friend bool operator==(const BoundedString& a, std::string_view b) { return a.view() == b; }

 private:
  std::uint8_t len_ = 0;
  std::array<char, N> buf_{};
};

// The three bounds the tool uses: any line or name, a directory, a path.
using ShortString = BoundedString<255>;
using DirStr = BoundedString<67>;
using PathStr = BoundedString<79>;

// A byte string of any length with the interface of BoundedString, for the
// routines that also work on whole names, with nothing cut on the way.
// Explicit, so that a call chooses its bound by the type it is given.
class LongString {
 public:
  LongString() = default;
  explicit LongString(std::string_view s) : s_(s) {}

  std::size_t size() const { return s_.size(); }
  bool empty() const { return s_.empty(); }
  std::string_view view() const { return s_; }
  const std::string& str() const { return s_; }

  int At(std::size_t pos) const {
    return (pos >= 1 && pos <= s_.size()) ? static_cast<unsigned char>(s_[pos - 1]) : -1;
  }
  void assign(std::string_view s) { s_.assign(s); }
  void append(std::string_view s) { s_.append(s); }
  void push_back(char c) { s_.push_back(c); }
  void truncate(std::size_t n) {
    if (n < s_.size()) s_.resize(n);
  }

  friend bool operator==(const LongString& a, std::string_view b) { return a.view() == b; }

 private:
  std::string s_;
};

#endif  // TREVANT_LIB_BOUNDED_STRING_H_
