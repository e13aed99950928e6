// PNG files: what is written reads back the same, and a file that cannot be written is a clear error.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <memory>
#include <string>

#include "render/image.h"
#include "render/render_error.h"
#include "support/test_folder.h"

namespace render {
namespace {

// One test writes a tiny picture and reads it back with stb_image, comparing size and bytes; the
// other writes to an impossible path and expects a RenderError that names it.
TEST(WritePng, WritesThePixelsTopRowFirst) {
  Image image{3, 2, std::vector<std::uint8_t>(3 * 2 * 4)};
  // Each of the 24 bytes gets its own value, 0 to 230, so swapped rows, columns or channels would
  // show.
  for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 10);
  const auto file = platform::testing::FreshTestFolder() / "tiny.png";
  WritePng(image, file);

  int width = 0, height = 0, channels = 0;
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load(file.string().c_str(), &width, &height, &channels, 4), &stbi_image_free);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(pixels.get(), pixels.get() + image.rgba.size()), image.rgba);
}

TEST(WritePng, AFolderThatDoesNotExistIsAnErrorNamingTheFile) {
  const Image image{1, 1, {255, 0, 0, 255}};
  // FreshTestFolder supplies the parent, but nothing creates the subfolder, so the file cannot be
  // opened.
  const auto file = platform::testing::FreshTestFolder() / "missing" / "shot.png";
  try {
    WritePng(image, file);
    FAIL() << "wrote into a missing folder";
  } catch (const RenderError& error) {
    EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace render
