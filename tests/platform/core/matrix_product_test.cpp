#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/matrix_product.h"

namespace {

using platform::Mat4;
using platform::Product;
using platform::Vec4;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

// Bit for bit, signs of zeros included; any NaN matches any NaN, as which of two NaNs goes on is
// the compiler's choice.
bool SameBits(float a, float b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(const Vec4& a, const Vec4& b) {
  for (int i = 0; i < 4; ++i)
    if (!SameBits(a[i], b[i])) return false;
  return true;
}

bool SameBits(const Mat4& a, const Mat4& b) {
  for (int i = 0; i < 4; ++i)
    if (!SameBits(a[i], b[i])) return false;
  return true;
}

// Poses as transforms make them, and entries whose rounding is easy to get wrong: signed zeros
// (their sign survives only when every term is a zero of that sign), values that cancel, values
// that overflow, denormals, infinities and NaNs.
std::vector<Mat4> Matrices() {
  std::vector<Mat4> matrices{
      Mat4(1.0f),
      Mat4(-0.0f),
      glm::translate(Mat4(1.0f), {-0.0f, 3.0f, -2.5f}) * glm::mat4_cast(glm::quat(0.7f, -0.0f, 0.7f, 0.0f)) *
          glm::scale(Mat4(1.0f), {-1.0f, 2.0f, 0.5f}),
      glm::scale(Mat4(1.0f), {-0.0f, 1e-30f, 3e38f}),
  };
  Mat4 special(1.0f);
  const float odd[] = {kInf, -kInf, kNan, kTiny, -kTiny, 1e30f, -1e30f, 16777217.0f, -0.0f};
  for (int i = 0; i < 16; ++i) special[i / 4][i % 4] = odd[i % 9] * (i % 2 ? 1.0f : -1.0f);
  matrices.push_back(special);
  std::mt19937 random(17);
  std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
  for (int m = 0; m < 20; ++m) {
    Mat4 filled;
    for (int i = 0; i < 16; ++i) filled[i / 4][i % 4] = m % 4 == 0 && i % 3 == 0 ? -0.0f : value(random);
    matrices.push_back(filled);
  }
  return matrices;
}

TEST(MatrixProductTest, ProductsAreTheBitsOfGlmsOwn) {
  const std::vector<Mat4> matrices = Matrices();
  for (std::size_t i = 0; i < matrices.size(); ++i) {
    for (std::size_t j = 0; j < matrices.size(); ++j) {
      const Mat4& a = matrices[i];
      const Mat4& b = matrices[j];
      EXPECT_TRUE(SameBits(Product(a, b), a * b)) << i << " x " << j;
      const Vec4 v = b[j % 4];
      EXPECT_TRUE(SameBits(Product(a, v), a * v)) << i << " x column " << j % 4 << " of " << j;
    }
  }
}

}  // namespace
