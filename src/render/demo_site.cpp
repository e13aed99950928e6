// The site is laid out as the player first sees it: pumps on the left, the refiner at the back, the
// petrol station on the right by the road, the worker in the middle.
#include "render/demo_site.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>

namespace render {
namespace {

// Colours are RGBA with every alpha at 1, so an object drawn in one of them stays solid; the
// expansion pad in DemoSite needs its own colour because it is see-through.
constexpr glm::vec4 kGrass{0.50f, 0.78f, 0.36f, 1.0f};
constexpr glm::vec4 kSand{0.95f, 0.86f, 0.62f, 1.0f};
constexpr glm::vec4 kAsphalt{0.36f, 0.37f, 0.42f, 1.0f};
constexpr glm::vec4 kLane{0.98f, 0.96f, 0.88f, 1.0f};
constexpr glm::vec4 kCrude{0.16f, 0.15f, 0.18f, 1.0f};
constexpr glm::vec4 kPumpOrange{1.0f, 0.55f, 0.16f, 1.0f};
constexpr glm::vec4 kFuelRed{0.92f, 0.22f, 0.20f, 1.0f};
constexpr glm::vec4 kRefinerBlue{0.30f, 0.62f, 0.95f, 1.0f};
constexpr glm::vec4 kShirtBlue{0.22f, 0.55f, 0.98f, 1.0f};
constexpr glm::vec4 kJerrycanYellow{1.0f, 0.80f, 0.15f, 1.0f};
constexpr glm::vec4 kWhite{1.0f};
// CrowdedSite indexes this array straight from its car loop, which runs to 6, so shortening the
// array means shortening that loop too.
constexpr glm::vec4 kCarColours[] = {{0.98f, 0.36f, 0.42f, 1.0f}, {0.25f, 0.75f, 0.95f, 1.0f},
                                     {1.0f, 0.84f, 0.25f, 1.0f},  {0.62f, 0.45f, 0.95f, 1.0f},
                                     {0.35f, 0.85f, 0.55f, 1.0f}, {0.98f, 0.62f, 0.30f, 1.0f}};

// The matrix scales first in the model's own axes, then turns about +Y, then moves, so a stretched
// box keeps its proportions whatever its yaw. Models face +Z at yaw 0, and a yaw of 90 turns them
// to face +X. The returned reference points into list.meshes: finish changing it before anything
// else is added, since growing the vector can move its elements.
MeshInstance& Add(DrawList& list, MeshKind kind, glm::vec3 position, float yawDegrees, glm::vec3 scale,
                  const glm::vec4& colour) {
  MeshInstance instance;
  instance.mesh = kind;
  instance.world = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), position), glm::radians(yawDegrees),
                                          glm::vec3(0.0f, 1.0f, 0.0f)),
                              scale);
  instance.material.colour = colour;
  list.meshes.push_back(instance);
  return list.meshes.back();
}

MeshInstance& Add(DrawList& list, MeshKind kind, glm::vec3 position, float yawDegrees,
                  const glm::vec4& colour) {
  return Add(list, kind, position, yawDegrees, glm::vec3(1.0f), colour);
}

// The pivot and outline keep WorldLabel's defaults, so the text is centred across `position` and
// has a dark edge.
void Label(DrawList& list, const std::string& text, glm::vec3 position, float size, const glm::vec4& colour) {
  WorldLabel label;
  label.text = text;
  label.position = position;
  label.size = size;
  label.colour = colour;
  list.labels.push_back(label);
}

// Ground layers stay below the height blob shadows are drawn at (just over y = 0).
void Ground(DrawList& list) {
  // The plane mesh is 10 units wide, so a scale of 14 makes a lawn 140 by 140.
  Add(list, MeshKind::Plane, {0.0f, 0.0f, 10.0f}, 0.0f, glm::vec3(14.0f), kGrass).castShadow = false;
  Add(list, MeshKind::Box, {0.0f, 0.0f, 4.0f}, 0.0f, {26.0f, 0.02f, 18.0f}, kSand).castShadow = false;
  // The tops rise in small steps: grass 0, sand 0.01, road 0.012, lane dashes 0.013. Sand and road
  // overlap between z = -5 and z = -4, and the 0.002 lift keeps their surfaces from flickering
  // there. A new layer has to fit under 0.02, where the blob shadows lie.
  Add(list, MeshKind::Box, {0.0f, 0.002f, -6.5f}, 0.0f, {60.0f, 0.02f, 5.0f}, kAsphalt).castShadow = false;
  // Fifteen dashes, 2 long with gaps of 2, reach from x = -29 to 29, just inside the 60-long road.
  for (int dash = -7; dash <= 7; ++dash) {
    Add(list, MeshKind::Box, {static_cast<float>(dash) * 4.0f, 0.008f, -6.5f}, 0.0f, {2.0f, 0.01f, 0.25f},
        kLane)
        .castShadow = false;
  }
}

// A stack of cans where the station keeps them, in rows of `perRow`, layered upwards.
void CanStack(DrawList& list, MeshKind kind, glm::vec3 corner, int count, int perRow,
              const glm::vec4& colour) {
  constexpr float kSpacing = 0.5f;
  constexpr float kLayerHeight = 0.62f;
  for (int i = 0; i < count; ++i) {
    // A layer is a square of perRow by perRow cans, so perRow must be at least 1. With perRow 2,
    // can 5 is in layer 1 at place 1: one step along x, none along z, 0.62 up.
    const int layer = i / (perRow * perRow);
    const int inLayer = i % (perRow * perRow);
    const glm::vec3 at = corner + glm::vec3(static_cast<float>(inLayer % perRow) * kSpacing,
                                            static_cast<float>(layer) * kLayerHeight,
                                            static_cast<float>(inLayer / perRow) * kSpacing);
    Add(list, kind, at, 0.0f, colour);
  }
}

// A worker running with a tower of cans held in front.
void CarryingWorker(DrawList& list, glm::vec3 position, float yawDegrees, float phase, int cans,
                    MeshKind canKind, const glm::vec4& shirt, const glm::vec4& canColour) {
  MeshInstance& worker = Add(list, MeshKind::Worker, position, yawDegrees, shirt);
  worker.walkPhase = phase;
  worker.walkAmount = 1.0f;
  // Copied rather than read through `worker`, because the push_back calls below may reallocate the
  // vector and leave that reference dangling.
  const glm::mat4 frame = worker.world;
  for (int i = 0; i < cans; ++i) {
    MeshInstance can;
    can.mesh = canKind;
    // The offset is in the worker's own frame, so the tower stays in front at any yaw. The first
    // can is 0.95 up and 0.42 ahead; the third is at 2.15.
    can.world = glm::translate(frame, glm::vec3(0.0f, 0.95f + 0.6f * static_cast<float>(i), 0.42f));
    can.material.colour = canColour;
    list.meshes.push_back(can);
  }
}

void Stations(DrawList& list, int pumpCount) {
  for (int p = 0; p < pumpCount; ++p) {
    const glm::vec3 pump(-9.0f, 0.0f, 10.0f - 3.8f * static_cast<float>(p));
    MeshInstance& jack = Add(list, MeshKind::OilPump, pump, 90.0f, kPumpOrange);
    // Pumps start 1.2 radians apart so their beams do not nod in step.
    jack.walkPhase = 1.2f * static_cast<float>(p);
    jack.walkAmount = 1.0f;
  }
  MeshInstance& refiner =
      Add(list, MeshKind::Refiner, {0.0f, 0.0f, 10.0f}, 0.0f, glm::vec3(1.3f), kRefinerBlue);
  // The lowest 60% of the refiner's height shows its colour, the rest is dimmed.
  refiner.material.fillAmount = 0.6f;
  for (int p = 0; p < 2; ++p) {
    // Turned by 180 degrees to face -Z, towards the road.
    Add(list, MeshKind::PetrolPump, {6.5f + 3.0f * static_cast<float>(p), 0.0f, -3.0f}, 180.0f, kFuelRed);
  }
  Add(list, MeshKind::TrashCan, {11.5f, 0.0f, 2.5f}, 0.0f, {0.35f, 0.65f, 0.45f, 1.0f});
}

void Trees(DrawList& list) {
  constexpr glm::vec3 kSpots[] = {{-15.0f, 0.0f, 14.0f}, {-12.5f, 0.0f, 16.0f}, {-16.0f, 0.0f, 5.0f},
                                  {15.0f, 0.0f, 14.5f},  {13.0f, 0.0f, 16.5f},  {16.5f, 0.0f, 7.0f},
                                  {6.0f, 0.0f, 16.5f},   {-5.5f, 0.0f, 17.0f},  {16.0f, 0.0f, 0.5f}};
  float scale = 1.0f;
  for (const glm::vec3& spot : kSpots) {
    // Yaw derived from x, and a scale cycling between 0.9 and 1.26, make the trees differ while
    // every run gives the same frame.
    Add(list, MeshKind::Tree, spot, spot.x * 13.0f, glm::vec3(scale), kWhite);
    scale = scale > 1.2f ? 0.9f : scale + 0.12f;
  }
}

// Items draw in the order they are pushed, so each panel or bar goes in before the text that lies
// on it.
void Hud(DrawList& list, const std::string& cash) {
  UiPanel cashPanel;
  // Hung by its top middle 16 units down and 64 high, the panel has its centre line at y = 48, the
  // offset the coin, dollar sign and amount share.
  cashPanel.layout = UiLayout{{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 16.0f}, {230.0f, 64.0f}};
  cashPanel.colour = {0.10f, 0.12f, 0.20f, 0.55f};
  cashPanel.cornerRadius = 32.0f;
  list.ui.push_back(cashPanel);

  UiPanel coin;
  coin.layout = UiLayout{{0.5f, 0.0f}, {0.5f, 0.5f}, {-80.0f, 48.0f}, {44.0f, 44.0f}};
  coin.colour = {0.45f, 0.85f, 0.35f, 1.0f};
  // Half the coin's 44-unit side, which rounds the square into a circle.
  coin.cornerRadius = 22.0f;
  coin.borderWidth = 3.0f;
  coin.borderColour = {0.98f, 0.98f, 0.90f, 1.0f};
  list.ui.push_back(coin);

  UiText dollar;
  dollar.text = "$";
  dollar.layout.anchor = {0.5f, 0.0f};
  dollar.layout.offset = {-80.0f, 48.0f};
  dollar.size = 34.0f;
  list.ui.push_back(dollar);

  UiText amount;
  amount.text = cash;
  amount.layout.anchor = {0.5f, 0.0f};
  // Pinned by its left edge, the amount grows to the right as digits are added and keeps clear of
  // the coin.
  amount.layout.pivot = {0.0f, 0.5f};
  amount.layout.offset = {-46.0f, 48.0f};
  amount.size = 40.0f;
  amount.outlineColour = {0.05f, 0.08f, 0.15f, 0.6f};
  list.ui.push_back(amount);

  UiFilledImage progress;
  progress.layout = UiLayout{{0.0f, 0.0f}, {0.0f, 0.0f}, {20.0f, 24.0f}, {220.0f, 26.0f}};
  progress.amount = 0.65f;
  progress.colour = {1.0f, 0.78f, 0.20f, 1.0f};
  progress.backgroundColour = {0.10f, 0.12f, 0.20f, 0.45f};
  progress.cornerRadius = 13.0f;
  list.ui.push_back(progress);

  UiText level;
  level.text = "LEVEL 3";
  level.layout.anchor = {0.0f, 0.0f};
  level.layout.pivot = {0.5f, 0.5f};
  // The middle of the bar above: 20 + 220 / 2 = 130 and 24 + 26 / 2 = 37. Move both together.
  level.layout.offset = {130.0f, 37.0f};
  level.size = 20.0f;
  level.outlineColour = {0.05f, 0.08f, 0.15f, 0.6f};
  list.ui.push_back(level);

  UiJoystick stick;
  stick.centre = {static_cast<float>(list.camera.viewport.x) * 0.5f,
                  static_cast<float>(list.camera.viewport.y) - 130.0f};
  stick.radius = 80.0f;
  stick.direction = {0.55f, 0.5f};
  list.ui.push_back(stick);
}

DrawList SiteFrame(glm::ivec2 viewport) {
  DrawList list;
  list.camera = Camera::LookAt({0.0f, 14.0f, -14.0f}, {0.0f, 0.0f, 3.5f}, viewport, 50.0f);
  // The screen is always 720 UI units high; a viewport 1440 pixels high gives a scale of 2.
  list.uiScale = static_cast<float>(viewport.y) / 720.0f;
  return list;
}

}  // namespace

DrawList DemoSite(glm::ivec2 viewport) {
  DrawList list = SiteFrame(viewport);
  Ground(list);
  Stations(list, 3);
  Trees(list);
  CanStack(list, MeshKind::Can, {-6.5f, 0.0f, 7.5f}, 6, 2, kCrude);
  CanStack(list, MeshKind::RefinedCan, {2.2f, 0.0f, 6.5f}, 4, 2, kJerrycanYellow);
  for (int bundle = 0; bundle < 8; ++bundle) {
    // Two columns, four bundles high: bundle 7 lands at x = 8.3, y = 0.59, and each is turned 5
    // degrees more than the last.
    const glm::vec3 at(7.6f + 0.7f * static_cast<float>(bundle % 2),
                       0.02f + 0.19f * static_cast<float>(bundle / 2), 0.5f);
    Add(list, MeshKind::CashBundle, at, static_cast<float>(bundle) * 5.0f, glm::vec3(1.5f), kWhite);
  }
  CarryingWorker(list, {-1.0f, 0.0f, 2.0f}, -140.0f, 0.9f, 3, MeshKind::Can, kShirtBlue, kCrude);
  Add(list, MeshKind::Car, {4.0f, 0.0f, -6.2f}, 90.0f, kCarColours[0]);
  Add(list, MeshKind::Car, {9.5f, 0.0f, -6.2f}, 90.0f, kCarColours[1]);

  // An expansion spot waiting for cash: a see-through pad that does not hide what is under it.
  MeshInstance& pad =
      Add(list, MeshKind::Box, {-4.0f, 0.06f, -1.0f}, 0.0f, {3.0f, 0.05f, 3.0f}, {1.0f, 1.0f, 1.0f, 0.45f});
  // Moves the pad to the transparent queue, after the opaque ground, and lets its 0.45 alpha
  // blend.
  pad.material.transparent = true;
  pad.material.depthWrite = false;
  pad.castShadow = false;

  Label(list, "OIL PUMP", {-9.0f, 3.4f, 10.0f}, 0.8f, kWhite);
  Label(list, "REFINER", {0.0f, 5.2f, 9.0f}, 0.9f, kWhite);
  Label(list, "FUEL", {8.0f, 2.8f, -3.0f}, 0.8f, kWhite);
  Label(list, "$100", {-4.0f, 0.9f, -1.0f}, 0.9f, {0.55f, 1.0f, 0.45f, 1.0f});
  Label(list, "3/10", {-1.0f, 4.6f, 2.0f}, 0.7f, {1.0f, 0.92f, 0.35f, 1.0f});
  Hud(list, "1,250");
  return list;
}

DrawList CrowdedSite(glm::ivec2 viewport) {
  DrawList list = SiteFrame(viewport);
  Ground(list);
  Stations(list, 4);
  Trees(list);
  // 8 workers carrying 10 cans each, and 120 more cans stacked at the stations: 200 in all.
  for (int w = 0; w < 8; ++w) {
    const float x = -6.0f + 1.7f * static_cast<float>(w);
    CarryingWorker(list, {x, 0.0f, 1.0f + static_cast<float>(w % 3)}, 20.0f * static_cast<float>(w),
                   0.7f * static_cast<float>(w), 10, w % 2 == 0 ? MeshKind::Can : MeshKind::RefinedCan,
                   kShirtBlue, w % 2 == 0 ? kCrude : kJerrycanYellow);
  }
  // Sixteen cans to a layer: three full layers and twelve on top.
  CanStack(list, MeshKind::Can, {-7.0f, 0.0f, 6.0f}, 60, 4, kCrude);
  CanStack(list, MeshKind::RefinedCan, {2.5f, 0.0f, 5.0f}, 60, 4, kJerrycanYellow);
  for (int c = 0; c < 6; ++c) {
    Add(list, MeshKind::Car, {-12.0f + 5.0f * static_cast<float>(c), 0.0f, -6.2f}, 90.0f, kCarColours[c]);
  }
  Label(list, "REFINER", {0.0f, 5.2f, 9.0f}, 0.9f, kWhite);
  Label(list, "FUEL", {8.0f, 2.8f, -3.0f}, 0.8f, kWhite);
  Hud(list, "98,400");
  return list;
}

}  // namespace render
