// Int arithmetic of script values: 32-bit results that wrap as the processor's do, and
// truncation of reals toward zero without undefined results.
#ifndef RUV_SCRIPT_VALUEMATH_H
#define RUV_SCRIPT_VALUEMATH_H

#include <climits>

#include "foundation/WrapMath.h"

// Truncation toward zero; a value outside the int range (or NaN) gives INT_MIN, as the
// processor's conversion does.
inline int TruncToInt(double x) {
  if (!(x > -2147483649.0 && x < 2147483648.0)) return INT_MIN;
  return static_cast<int>(x);
}

#endif
