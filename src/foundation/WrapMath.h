// 32-bit int sums, differences and products that wrap around as the processor's own int
// arithmetic does, without the undefined behaviour of signed overflow in C++; and wider or
// floating-point values brought into the int range by holding them at its ends. For values
// from untrusted input (script numbers, coordinates, scale factors) and for tick counts that
// wrap.
#ifndef RUV_FOUNDATION_WRAPMATH_H
#define RUV_FOUNDATION_WRAPMATH_H

#include <climits>

inline int WrapAdd(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }
inline int WrapSub(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)); }
inline int WrapMul(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b)); }

// The value held at the int limits.
inline int SaturateToInt(long long value) {
  return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}
// The value truncated toward zero and held at the int limits; NaN gives 0.
inline int SaturatingTrunc(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT_MAX;
  if (value <= -2147483648.0) return INT_MIN;
  return static_cast<int>(value);
}

#endif
