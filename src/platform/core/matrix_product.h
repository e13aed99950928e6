// Products of 4x4 matrices and of a matrix and a vector, four lanes at a time where the processor
// has them. Each lane does the operations of glm's own operators in the same order, so a product
// is the same bits as glm gives, on every build: kept world poses and replays stay exact.
#pragma once

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "platform/core/math.h"

namespace platform {

// a * b, summed across a's columns from the first to the last, as glm does.
inline Mat4 Product(const Mat4& a, const Mat4& b) {
#if defined(__SSE__)
  const __m128 a0 = _mm_loadu_ps(&a[0][0]);
  const __m128 a1 = _mm_loadu_ps(&a[1][0]);
  const __m128 a2 = _mm_loadu_ps(&a[2][0]);
  const __m128 a3 = _mm_loadu_ps(&a[3][0]);
  Mat4 result;
  for (int j = 0; j < 4; ++j) {
    __m128 sum = _mm_mul_ps(a0, _mm_set1_ps(b[j][0]));
    sum = _mm_add_ps(sum, _mm_mul_ps(a1, _mm_set1_ps(b[j][1])));
    sum = _mm_add_ps(sum, _mm_mul_ps(a2, _mm_set1_ps(b[j][2])));
    sum = _mm_add_ps(sum, _mm_mul_ps(a3, _mm_set1_ps(b[j][3])));
    _mm_storeu_ps(&result[j][0], sum);
  }
  return result;
#else
  return a * b;
#endif
}

// m * v, summed in pairs of columns, as glm does.
inline Vec4 Product(const Mat4& m, const Vec4& v) {
#if defined(__SSE__)
  const __m128 first = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m[0][0]), _mm_set1_ps(v[0])),
                                  _mm_mul_ps(_mm_loadu_ps(&m[1][0]), _mm_set1_ps(v[1])));
  const __m128 second = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m[2][0]), _mm_set1_ps(v[2])),
                                   _mm_mul_ps(_mm_loadu_ps(&m[3][0]), _mm_set1_ps(v[3])));
  Vec4 result;
  _mm_storeu_ps(&result[0], _mm_add_ps(first, second));
  return result;
#else
  return m * v;
#endif
}

}  // namespace platform
