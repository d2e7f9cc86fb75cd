// 32-bit int sums, differences and products that wrap around as the processor's own int
// arithmetic does, without the undefined behaviour of signed overflow in C++. For values
// from untrusted input (script numbers, coordinates) and for tick counts that wrap.
#ifndef RUV_FOUNDATION_WRAPMATH_H
#define RUV_FOUNDATION_WRAPMATH_H

inline int WrapAdd(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b)); }
inline int WrapSub(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b)); }
inline int WrapMul(int a, int b) { return static_cast<int>(static_cast<unsigned>(a) * static_cast<unsigned>(b)); }

#endif
