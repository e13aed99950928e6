// The showcase site as a whole: a full, colourful picture with its HUD. Writes demo_site.png into
// the test's folder, or to OILSITE_RENDER_SAMPLE when that names a file, for looking at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "render/demo_site.h"
#include "render/gl.h"
#include "render_fixture.h"
#include "support/test_folder.h"

namespace render {
namespace {

using testing::CountPixels;
using testing::SharedRenderer;

TEST(DemoSite, IsAFullColourfulPictureWithTheCashOnTop) {
  constexpr glm::ivec2 kSize{1280, 720};
  const DrawList list = DemoSite(kSize);
  const Image image = SharedRenderer().Render(list);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const char* sample = std::getenv("OILSITE_RENDER_SAMPLE");
  WritePng(image, sample != nullptr && sample[0] != '\0'
                      ? std::filesystem::path(sample)
                      : platform::testing::FreshTestFolder() / "demo_site.png");

  // Coarse colours: a site made of many things has many of them; an empty or broken frame has few.
  std::set<int> colours;
  for (int y = 0; y < kSize.y; y += 4) {
    for (int x = 0; x < kSize.x; x += 4) {
      const glm::u8vec4 p = image.Pixel(x, y);
      colours.insert((p.r / 32) * 64 + (p.g / 32) * 8 + p.b / 32);
    }
  }
  EXPECT_GT(colours.size(), 40u);
  const glm::u8vec4 sky(list.environment.clearColour * 255.0f);
  const int skyPixels =
      CountPixels(image, {0, 0}, kSize, [&](glm::u8vec4 p) { return glm::all(glm::equal(p, sky)); });
  EXPECT_LT(skyPixels, kSize.x * kSize.y / 10);

  // The cash reads as white text at the top middle of the screen.
  const int cashText = CountPixels(image, {kSize.x / 2 - 60, 20}, {kSize.x / 2 + 130, 80},
                                   [](glm::u8vec4 p) { return p.r > 230 && p.g > 230 && p.b > 230; });
  EXPECT_GT(cashText, 600);
}

}  // namespace
}  // namespace render
