// The desktop window, as `./play` opens it for a player: on a virtual X display a mouse drag walks
// the worker over the first oil pump and on westwards, and a capture of the window is checked as
// the site's pictures are, as far as pixels tell: the balance reads at the top, the worker shows in
// the middle, and no label's white fills the window. The capture stays in the test's folder.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "game/default_site_fixture.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_graphics.h"
#include "render/image.h"
#include "render_fixture.h"
#include "support/test_folder.h"

namespace render {
namespace {

using testing::CountPixels;

// What the script exits with when no virtual display can start on this machine.
constexpr int kNoDisplay = 77;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<Image> LoadPng(const std::filesystem::path& file) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!pixels) return std::nullopt;
  Image image{width, height,
              std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width) * height * 4)};
  stbi_image_free(pixels);
  return image;
}

class DesktopWindow : public testing_support::DefaultSiteFixture {};

TEST_F(DesktopWindow, AMouseDragWalksTheWorkerOntoAnOilPumpAndTheWindowReadsWell) {
  const std::filesystem::path folder = platform::testing::FreshTestFolder();
  const std::string command = std::string(PLAY_IN_WINDOW_SCRIPT) + " '" + OILSITE_EXECUTABLE + "' '" +
                              folder.string() + "' > '" + (folder / "play.log").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string played = ReadAll(folder / "play.log");
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoDisplay) GTEST_SKIP() << played;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << played;

  // The summary the window prints when it closes: the worker went west over the pump and has cans.
  std::smatch worker;
  ASSERT_TRUE(
      std::regex_search(played, worker, std::regex(R"(worker: at \((-?[0-9.]+), .*carrying ([0-9]+) of)")))
      << played;
  EXPECT_LT(std::stof(worker[1]), -6.0f) << "the worker walked west to the pumps\n" << played;
  EXPECT_GE(std::stoi(worker[2]), 1) << "cans jumped onto the worker\n" << played;

  const std::optional<Image> capture = LoadPng(folder / "window.png");
  ASSERT_TRUE(capture) << "no capture of the window";
  const glm::ivec2 size(capture->width, capture->height);
  ASSERT_GT(size.x * size.y, 0);

  // The balance where the HUD lays it out on a window of this size, with its white digits.
  ASSERT_TRUE(LoadDefaultSite());
  const auto* cash = scene().Find("HUD/CashLabel")->GetComponent<platform::UiElement>();
  const platform::Rect rect = *cash->ScreenRect(platform::Vec2(size));
  const int digits = CountPixels(*capture, glm::ivec2(rect.min), glm::ivec2(rect.max()), testing::IsWhite);
  EXPECT_GT(digits, 300) << "the balance does not read at the top";

  // The camera follows the worker: its shirt is near the middle.
  const glm::vec3 shirt(
      scene().Find("Player")->GetComponent<platform::MeshRenderer>()->sharedMaterial()->color);
  const int shirtPixels =
      CountPixels(*capture, size / 2 - size / 8, size / 2 + size / 8, testing::OfHue(shirt));
  EXPECT_GT(shirtPixels, 40) << "no worker in the middle of the window";

  // The labels' white (the counters, the signs) and the balance take a small share of the window.
  const int white = CountPixels(*capture, glm::ivec2(0), size, testing::IsWhite);
  EXPECT_LT(white, size.x * size.y / 50) << "labels cover more than 2 % of the window";
}

}  // namespace
}  // namespace render
