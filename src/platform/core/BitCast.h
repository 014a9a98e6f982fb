#pragma once
// rs::BitCast<To>(from): the bits of `from` read as a `To` of the same size, like
// std::bit_cast, which the web toolchain's library lacks. Use it instead of std::bit_cast.
#include <type_traits>

namespace rs {

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                "BitCast needs trivially copyable types");
  return __builtin_bit_cast(To, from);
}

}  // namespace rs
