// What the meshes look like on the picture: placement, every kind, blending, depth writes, render
// queues, the tank fill, the walk, shadows and batching.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "render/demo_site.h"
#include "render/models.h"
#include "render_fixture.h"
#include "support/test_folder.h"

namespace render {
namespace {

using testing::Brightness;
using testing::CountPixels;
using testing::Frame;
using testing::Mesh;
using testing::SharedRenderer;

// Each test builds a small draw list with Frame and Mesh, renders it through the one shared
// offscreen renderer and judges the pixels that come back. Most checks sample the middle pixel or
// count pixels by colour, so they hold for shaded surfaces and do not need an exact reference
// picture. Where a test changes a flag or the list order, it renders both variants and compares
// them. The two batching tests read the renderer's counters for the last frame and look at no
// pixels.
constexpr glm::ivec2 kSize{320, 240};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// The scale is applied before the translation, so it grows the mesh about its own origin and
// leaves the position alone: a box at x = 1 scaled by 4 is still centred on x = 1.
glm::mat4 At(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

// The test is a ratio because lighting changes how bright a red face is. Red must be over 80 and
// more than twice each other channel: (90, 40, 40) passes, while (90, 45, 45) fails, since 90 is
// not more than 90.
bool IsRed(glm::u8vec4 p) {
  return p.r > 80 && p.r > 2 * p.g && p.r > 2 * p.b;
}
bool IsBlue(glm::u8vec4 p) {
  return p.b > 80 && p.b > 2 * p.r && p.b > 2 * p.g;
}
// Frame clears to black, so anything darker than 8 in each channel counts as undrawn.
bool IsBackground(glm::u8vec4 p) {
  return p.r < 8 && p.g < 8 && p.b < 8;
}

TEST(MeshDrawing, RedBoxAtTheOriginFillsTheMiddleOfThePicture) {
  DrawList list = Frame(kSize);
  list.meshes.push_back(Mesh(MeshKind::Box, At(glm::vec3(0.0f)), kRed));
  const Image image = SharedRenderer().Render(list);

  EXPECT_TRUE(IsRed(image.Pixel(kSize.x / 2, kSize.y / 2)));
  EXPECT_TRUE(IsBackground(image.Pixel(2, 2)));
  EXPECT_TRUE(IsBackground(image.Pixel(kSize.x - 3, kSize.y - 3)));
  // The red region is centred: as much of it left of the middle as right of it.
  const int left = CountPixels(image, {0, 0}, {kSize.x / 2, kSize.y}, IsRed);
  // CountPixels leaves out its upper bound, so the left half takes columns 0 to 159 and the right
  // half 160 to 319, and no column is counted twice.
  const int right = CountPixels(image, {kSize.x / 2, 0}, kSize, IsRed);
  EXPECT_GT(left, 500);
  // The tolerance is 5% of both halves together: with about 1000 red pixels on each side they may
  // differ by 100.
  EXPECT_NEAR(left, right, 0.05 * (left + right));
}

// Pins the handedness of the view. A right-handed camera looking along +Z with +Y up would show +X
// on the left, which would swap the two spheres and fail the checks on both halves.
TEST(MeshDrawing, PlusXIsOnTheRightOfACameraLookingAlongPlusZ) {
  DrawList list = Frame(kSize, {0.0f, 0.0f, -6.0f});
  list.meshes.push_back(Mesh(MeshKind::Sphere, At({1.5f, 0.0f, 0.0f}), kRed));
  list.meshes.push_back(Mesh(MeshKind::Sphere, At({-1.5f, 0.0f, 0.0f}), kBlue));
  const Image image = SharedRenderer().Render(list);

  EXPECT_GT(CountPixels(image, {kSize.x / 2, 0}, kSize, IsRed), 300);
  EXPECT_EQ(CountPixels(image, {0, 0}, {kSize.x / 2, kSize.y}, IsRed), 0);
  EXPECT_GT(CountPixels(image, {0, 0}, {kSize.x / 2, kSize.y}, IsBlue), 300);
}

// The view direction is parallel to the usual up axis here, the case in which a look-at built from
// a cross product with up has no sideways direction.
TEST(MeshDrawing, ACameraLookingStraightDownSeesWhatIsBelowIt) {
  DrawList list = Frame(kSize, {0.0f, 8.0f, 0.0f}, glm::vec3(0.0f));
  list.meshes.push_back(Mesh(MeshKind::Box, At({1.0f, 0.0f, 0.0f}), kRed));
  const Image image = SharedRenderer().Render(list);
  // +X still shows on the right, with +Z at the top of the picture.
  EXPECT_GT(CountPixels(image, {kSize.x / 2, 0}, kSize, IsRed), 300);
  EXPECT_EQ(CountPixels(image, {0, 0}, {kSize.x / 2, kSize.y}, IsRed), 0);
}

// Every kind framed on its own from the front, above and to the right; the contact sheet of all of
// them is written out for looking at the models.
TEST(MeshDrawing, EveryMeshKindFillsItsFrame) {
  constexpr int kColumns = 5;
  constexpr glm::ivec2 kCell{240, 240};
  // Rounds up so that a partly filled last row still gets space: 11 kinds in 5 columns would take
  // (11 + 4) / 5 = 3 rows.
  const int rows = (kMeshKindCount + kColumns - 1) / kColumns;
  Image sheet{kCell.x * kColumns, kCell.y * rows,
              std::vector<std::uint8_t>(static_cast<std::size_t>(kCell.x * kColumns * kCell.y * rows) * 4)};
  for (int k = 0; k < kMeshKindCount; ++k) {
    // The cast relies on the kinds being numbered from 0 without gaps up to kMeshKindCount.
    const auto kind = static_cast<MeshKind>(k);
    const MeshData shape = BuildMesh(kind);
    const glm::vec3 centre = 0.5f * (shape.boundsMin + shape.boundsMax);
    // Half the diagonal of the bounds is the radius of a sphere around the whole shape. The eye's
    // distance is a multiple of it, so small and large kinds are framed alike.
    const float radius = glm::length(0.5f * (shape.boundsMax - shape.boundsMin));
    const glm::vec3 eye = centre + glm::normalize(glm::vec3(0.8f, 0.6f, 1.0f)) * radius * 2.4f;
    DrawList list = Frame(kCell, eye, centre);
    list.environment.clearColour = {0.85f, 0.9f, 0.95f, 1.0f};
    list.meshes = {Mesh(kind, glm::mat4(1.0f), glm::vec4(0.3f, 0.6f, 1.0f, 1.0f))};
    const Image image = SharedRenderer().Render(list);

    const glm::u8vec4 clear(list.environment.clearColour * 255.0f);
    const int drawn =
        CountPixels(image, {0, 0}, kCell, [&](glm::u8vec4 p) { return !glm::all(glm::equal(p, clear)); });
    EXPECT_GT(drawn, kCell.x * kCell.y / 10) << "mesh kind " << k;
    for (int y = 0; y < kCell.y; ++y) {
      const auto row = image.rgba.begin() + y * kCell.x * 4;
      // Kind 7 goes to column 2 of row 1, so its cell starts at x = 480, y = 240 on the sheet. The
      // copy runs row by row because a sheet row is five cells wide, and offsets are multiplied by
      // 4 for the bytes of a pixel.
      const int sheetX = (k % kColumns) * kCell.x, sheetY = (k / kColumns) * kCell.y + y;
      std::copy(row, row + kCell.x * 4, sheet.rgba.begin() + (sheetY * sheet.width + sheetX) * 4);
    }
  }
  WritePng(sheet, platform::testing::FreshTestFolder() / "mesh_gallery.png");
}

TEST(MeshDrawing, TransparentBoxInFrontBlendsWithTheOpaqueOneBehindInEitherListOrder) {
  for (const bool transparentFirst : {false, true}) {
    DrawList list = Frame(kSize, {0.0f, 0.0f, -6.0f});
    MeshInstance glass = Mesh(MeshKind::Box, At({0.0f, 0.0f, -1.5f}), {1.0f, 1.0f, 1.0f, 0.5f});
    glass.material.transparent = true;
    glass.material.depthWrite = false;
    const MeshInstance wall = Mesh(MeshKind::Box, At(glm::vec3(0.0f), glm::vec3(4.0f)), kRed);
    // With the glass first in the list, drawing in list order would let the wall paint over it,
    // because the glass writes no depth. Green would then stay near zero and miss the lower bound.
    list.meshes = transparentFirst ? std::vector{glass, wall} : std::vector{wall, glass};
    const glm::u8vec4 middle = SharedRenderer().Render(list).Pixel(kSize.x / 2, kSize.y / 2);
    // Half white over red: red stays high, green and blue come up to about half.
    EXPECT_GT(middle.r, 150) << transparentFirst;
    EXPECT_GT(middle.g, 60) << transparentFirst;
    EXPECT_LT(middle.g, 200) << transparentFirst;
  }
}

// A near blue box drawn first in an earlier queue; a far red box behind it in a later one. The red one
// shows through only when the blue one wrote no depth.
TEST(MeshDrawing, DepthWritesDecideWhetherALaterQueueDrawsOverANearerMesh) {
  for (const bool depthWrite : {true, false}) {
    DrawList list = Frame(kSize, {0.0f, 0.0f, -6.0f});
    MeshInstance near = Mesh(MeshKind::Box, At({0.0f, 0.0f, -1.0f}), kBlue);
    near.material.depthWrite = depthWrite;
    near.material.renderQueue = 2000;
    MeshInstance far = Mesh(MeshKind::Box, At({0.0f, 0.0f, 1.0f}, glm::vec3(3.0f)), kRed);
    far.material.renderQueue = 2100;
    // The list order is the reverse of the queue order. If the list order were used, the near blue
    // box would come last and cover the red one whatever its depth flag said.
    list.meshes = {far, near};
    const glm::u8vec4 middle = SharedRenderer().Render(list).Pixel(kSize.x / 2, kSize.y / 2);
    EXPECT_EQ(IsBlue(middle), depthWrite);
    EXPECT_EQ(IsRed(middle), !depthWrite);
  }
}

TEST(MeshDrawing, TransparentQueuesDrawFarToNearSoTheNearestLayerShowsMost) {
  DrawList list = Frame(kSize, {0.0f, 0.0f, -6.0f});
  MeshInstance nearRed = Mesh(MeshKind::Box, At({0.0f, 0.0f, -2.0f}), {1.0f, 0.0f, 0.0f, 0.8f});
  MeshInstance farBlue =
      Mesh(MeshKind::Box, At({0.0f, 0.0f, 0.0f}, glm::vec3(2.0f)), {0.0f, 0.0f, 1.0f, 0.8f});
  for (MeshInstance* glass : {&nearRed, &farBlue}) {
    glass->material.transparent = true;
    glass->material.depthWrite = false;
  }
  list.meshes = {nearRed, farBlue};
  const glm::u8vec4 middle = SharedRenderer().Render(list).Pixel(kSize.x / 2, kSize.y / 2);
  // Leaving shading aside, blue goes down first at 0.8, then red at 0.8 leaves 0.2 of it: red 0.8
  // against blue 0.16. Drawn the other way round the numbers swap and the check fails.
  EXPECT_GT(middle.r, 2 * middle.b);
}

TEST(MeshDrawing, TankFillShowsTheColourBelowTheFillLevelAndDimsAbove) {
  DrawList list = Frame(kSize, {0.0f, 0.0f, -5.0f});
  MeshInstance tank = Mesh(MeshKind::Box, At(glm::vec3(0.0f), {1.0f, 2.0f, 1.0f}), kRed);
  tank.material.fillAmount = 0.5f;
  list.meshes = {tank};
  const Image image = SharedRenderer().Render(list);
  const glm::mat4 viewProjection = list.camera.Projection() * list.camera.View();
  // Finds the picture row of a point on the box's front face at height y. Clip space has y upwards
  // while rows count down from the top, hence the subtraction: 1 maps to row 0 and -1 to row 240.
  const auto row = [&](float y) {
    const glm::vec4 clip = viewProjection * glm::vec4(0.0f, y, -0.5f, 1.0f);
    return static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * kSize.y);
  };
  // The box is two units tall around the origin, so half full puts the level at y = 0. The samples
  // lie half a unit below and above it, well clear of the boundary.
  const glm::u8vec4 below = image.Pixel(kSize.x / 2, row(-0.5f));
  const glm::u8vec4 above = image.Pixel(kSize.x / 2, row(0.5f));
  EXPECT_GT(below.r, 2 * above.r);
  EXPECT_GT(above.r, 10);  // dimmed, not gone
}

TEST(MeshDrawing, TheWorkersLegsSwingWithTheWalkPhase) {
  const auto legs = [](float walkAmount) {
    DrawList list = Frame(kSize, {-5.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f});  // from the side
    MeshInstance worker = Mesh(MeshKind::Worker, glm::mat4(1.0f), kBlue);
    // Both pictures use the same phase, a quarter of a cycle, so walkAmount alone accounts for the
    // difference between them.
    worker.walkPhase = std::numbers::pi_v<float> / 2.0f;
    worker.walkAmount = walkAmount;
    list.meshes = {worker};
    return SharedRenderer().Render(list);
  };
  const Image standing = legs(0.0f);
  const Image running = legs(1.0f);
  // Seen from the side, swung legs spread along the walking direction below the hips (mid-height).
  const auto width = [](const Image& image) {
    // The bounds start inverted so that the first drawn pixel sets both. With nothing drawn the
    // result is -1 - 320 = -321, so an empty running picture fails the comparison.
    int least = image.width, most = -1;
    for (int y = image.height / 2; y < image.height * 3 / 4; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (!IsBackground(image.Pixel(x, y))) {
          least = std::min(least, x);
          most = std::max(most, x);
        }
      }
    }
    return most - least;
  };
  EXPECT_GT(width(running), width(standing) + 20);
}

TEST(MeshDrawing, AMeshCastsABlobShadowOnTheGroundBelowIt) {
  // Renders the same scene with the shadow on or off and returns the brightness of one ground
  // pixel, the one where the world origin lands, directly under the box.
  const auto groundUnderBox = [](bool castShadow) {
    DrawList list = Frame(kSize, {0.0f, 1.0f, -6.0f}, {0.0f, 0.5f, 0.0f});
    list.environment.shadowStrength = 0.6f;
    MeshInstance ground = Mesh(MeshKind::Plane, glm::mat4(1.0f), glm::vec4(1.0f));
    MeshInstance box = Mesh(MeshKind::Box, At({0.0f, 1.6f, 0.0f}), kRed);
    box.castShadow = castShadow;
    list.meshes = {ground, box};
    const Image image = SharedRenderer().Render(list);
    const glm::mat4 viewProjection = list.camera.Projection() * list.camera.View();
    const glm::vec4 clip = viewProjection * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return Brightness(image.Pixel(static_cast<int>((ndc.x * 0.5f + 0.5f) * kSize.x),
                                  static_cast<int>((0.5f - ndc.y * 0.5f) * kSize.y)));
  };
  EXPECT_LT(groundUnderBox(true), groundUnderBox(false) - 30);
}

// Layers of the ground a fraction of a millimetre apart, seen from far off, cannot be told apart by
// depth: the higher one shows wherever it lies, whichever order the list gives them, and a shadow
// falls on a pad as on the yard.
TEST(MeshDrawing, TheGroundsLayersShowHighestOnTopAndTakeTheShadowsOnThemWhateverTheDepthSays) {
  const glm::vec3 eye{0.0f, 40.0f, -60.0f};
  struct Case {
    const char* what;
    bool padFirst;
  };
  for (const Case& c : {Case{"the pad listed first", true}, Case{"the pad listed last", false}}) {
    SCOPED_TRACE(c.what);
    DrawList list = Frame(kSize, eye, glm::vec3(0.0f));
    list.environment.shadowStrength = 0.8f;
    const MeshInstance yard = Mesh(MeshKind::Box, At({0.0f, -0.01f, 0.0f}, {40.0f, 0.02f, 40.0f}), kBlue);
    // Its top 0.3 mm above the yard's, and a box that stands over its middle.
    const MeshInstance pad = Mesh(MeshKind::Box, At({0.0f, -0.0097f, 0.0f}, {8.0f, 0.02f, 8.0f}), kRed);
    MeshInstance post = Mesh(MeshKind::Box, At({0.0f, 1.4f, 0.0f}, {2.0f, 0.2f, 2.0f}), glm::vec4(1.0f));
    list.meshes = c.padFirst ? std::vector{pad, yard, post} : std::vector{yard, pad, post};
    const Image image = SharedRenderer().Render(list);

    const glm::mat4 viewProjection = list.camera.ViewProjection();
    const auto pixel = [&](glm::vec3 point) {
      return glm::ivec2(ClipToPixel(viewProjection * glm::vec4(point, 1.0f), glm::vec2(kSize)));
    };
    const glm::ivec2 low = pixel({-3.0f, 0.0f, -3.0f}), high = pixel({3.0f, 0.0f, 3.0f});
    const glm::ivec2 from = glm::min(low, high), to = glm::max(low, high);
    const int inside = (to.x - from.x) * (to.y - from.y);
    // The post hides part of the pad; the rest is the pad's red, shaded where the shadow lies.
    const int red = CountPixels(image, from, to, IsRed);
    const int blue = CountPixels(image, from, to, IsBlue);
    EXPECT_EQ(blue, 0) << "the yard shows through the pad";
    EXPECT_GT(red, inside / 3);
    const glm::ivec2 shadowed = pixel({0.0f, 0.0f, -0.6f});
    const glm::ivec2 lit = pixel({-3.0f, 0.0f, -0.6f});
    EXPECT_LT(image.Pixel(shadowed.x, shadowed.y).r + 30, image.Pixel(lit.x, lit.y).r)
        << "the post's shadow lies on the pad";
  }
}

TEST(MeshDrawing, HundredsOfCansOfOneKindAreOneDraw) {
  DrawList list = Frame(kSize);
  // Lays the cans out in 15 rows of 20. The integer division picks the row: can 45 is in column 5
  // of row 2, at x = -2.5, z = 1.
  for (int i = 0; i < 300; ++i) {
    list.meshes.push_back(
        Mesh(MeshKind::Can,
             At({static_cast<float>(i % 20) * 0.5f - 5.0f, 0.0f, static_cast<float>(i / 20) * 0.5f}), kRed));
  }
  SharedRenderer().Draw(list);
  // The counters describe the latest frame of a renderer that the tests share, so they are read
  // straight after this test's own Draw.
  EXPECT_EQ(SharedRenderer().GetRenderer().LastFrame().meshDrawCalls, 1);
  EXPECT_EQ(SharedRenderer().GetRenderer().LastFrame().meshInstances, 300u);
}

TEST(MeshDrawing, TheBusySiteTakesAboutOneDrawPerKindAndState) {
  const DrawList list = CrowdedSite(kSize);
  SharedRenderer().Draw(list);
  const auto cans = std::count_if(list.meshes.begin(), list.meshes.end(), [](const MeshInstance& mesh) {
    return mesh.mesh == MeshKind::Can || mesh.mesh == MeshKind::RefinedCan;
  });
  // Makes sure the scene really is crowded, so that a low draw count cannot come from a nearly
  // empty list.
  EXPECT_EQ(cans, 200);
  // Allows two draws beyond one per kind, for kinds whose instances differ in render state.
  EXPECT_LE(SharedRenderer().GetRenderer().LastFrame().meshDrawCalls, kMeshKindCount + 2);
}

}  // namespace
}  // namespace render
