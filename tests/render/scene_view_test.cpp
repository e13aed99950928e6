// From a scene to its draw list: materials as the renderer reads them, the walk, the camera that
// draws, world and screen labels, gauges and buttons, the joystick while pressed, and a scene that
// reading leaves untouched. The picture test draws a small site built in code.
#include "render/scene_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numbers>
#include <variant>

#include "platform/graphics/animator.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/follow_camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/scene_query.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_graphics.h"
#include "render_fixture.h"
#include "support/host_fixture.h"
#include "support/test_folder.h"

namespace render {
namespace {

using platform::GameObject;
using platform::MaterialRef;
using platform::Vec2;
using platform::Vec3;

constexpr glm::ivec2 kViewScreen{640, 360};
constexpr glm::vec4 kShirt{0.1f, 0.3f, 1.0f, 1.0f};
constexpr glm::vec4 kGrass{0.4f, 0.8f, 0.3f, 1.0f};

// Each call makes a new material, so two renderers share one only when a test hands both the same
// reference.
MaterialRef Colour(glm::vec4 colour) {
  auto material = std::make_shared<platform::Material>();
  material->color = colour;
  return material;
}

// Returns copies in list order, so the result stays valid when the list was a temporary, as in
// ItemsOf<UiText>(View()).
template <class T>
std::vector<T> ItemsOf(const DrawList& list) {
  std::vector<T> found;
  for (const UiItem& item : list.ui)
    if (const auto* typed = std::get_if<T>(&item)) found.push_back(*typed);
  return found;
}

class SceneViewTest : public testing_support::HostFixture {
 protected:
  // Creates an object with a mesh renderer at a world position. A null material is simply not set,
  // which lets tests cover renderers that have none. The scene keeps the object; callers get a
  // reference to go on configuring it.
  GameObject& Renderer(std::string name, platform::MeshKind kind, MaterialRef material, Vec3 position = {}) {
    GameObject& object = scene().CreateObject(std::move(name));
    object.transform().SetPosition(position);
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.mesh = kind;
    if (material) renderer.SetSharedMaterial(std::move(material));
    return object;
  }

  // A worker on a green field, a crate and a tree, a camera following from behind and above, the
  // cash at the top of the screen and the worker's counter over its head.
  void BuildSite() {
    // A box one unit tall centred at -0.5 has its top at y = 0, the level the worker and the tree
    // stand on.
    Renderer("Ground", platform::MeshKind::Box, Colour(kGrass), {0.0f, -0.5f, 0.0f})
        .transform()
        .SetLocalScale({60.0f, 1.0f, 60.0f});
    Renderer("Crate", platform::MeshKind::Box, Colour({0.8f, 0.5f, 0.2f, 1.0f}), {-3.0f, 0.6f, 4.0f});
    Renderer("Tree", platform::MeshKind::Tree, nullptr, {3.5f, 0.0f, 5.0f});
    worker = &Renderer("Player", platform::MeshKind::Worker, Colour(kShirt));
    animator = &worker->AddComponent<platform::Animator>();

    GameObject& counter = scene().CreateObject("CounterPanel", worker);
    counter.transform().SetLocalPosition({0.0f, 2.4f, 0.0f});
    // One canvas unit becomes a centimetre, so the 160 by 60 canvas measures 1.6 by 0.6 in the
    // world.
    counter.transform().SetLocalScale(Vec3(0.01f));
    auto& counterCanvas = counter.AddComponent<platform::Canvas>();
    counterCanvas.space = platform::CanvasSpace::World;
    counterCanvas.size = {160.0f, 60.0f};
    GameObject& current = scene().CreateObject("Current", &counter);
    // Made under a scaled parent it keeps its world size; laid out in the canvas's own units.
    current.transform().SetLocalScale(Vec3(1.0f));
    current.transform().SetLocalPosition(Vec3(0.0f));
    current.AddComponent<platform::UiElement>().size = {60.0f, 60.0f};
    auto& currentText = current.AddComponent<platform::Text>();
    currentText.text = "3";
    // Right alignment moves the label's anchor off the canvas centre, which makes a wrong pivot or
    // offset visible to the label test.
    currentText.alignment = platform::TextAlignment::Right;

    GameObject& cameraObject = scene().CreateObject("Main Camera");
    cameraObject.tag = platform::kMainCameraTag;
    cameraObject.transform().SetPosition({0.0f, 14.0f, -11.0f});
    cameraObject.transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
    camera = &cameraObject.AddComponent<platform::Camera>();
    cameraObject.AddComponent<platform::FollowCamera>().target = &worker->transform();

    GameObject& hud = scene().CreateObject("HUD");
    auto& canvas = hud.AddComponent<platform::Canvas>();
    // kScreen is exactly half this size in both directions, so canvas lengths should come out
    // halved in pixels.
    canvas.referenceSize = {1280.0f, 720.0f};
    GameObject& cash = scene().CreateObject("CashLabel", &hud);
    auto& cashElement = cash.AddComponent<platform::UiElement>();
    // On the canvas y runs upwards: anchor 1 is the top edge, and the offset of -20 below moves
    // the label down from it.
    cashElement.anchor = {0.5f, 1.0f};
    cashElement.pivot = {0.5f, 1.0f};
    cashElement.size = {400.0f, 100.0f};
    cashElement.SetAnchoredPosition({0.0f, -20.0f});
    cashText = &cash.AddComponent<platform::Text>();
    cashText->text = "1,250";
    cashText->fontSize = 72.0f;
    joystick = &scene().CreateObject("Joystick", &hud).AddComponent<platform::Joystick>();
  }

  DrawList View() {
    DrawList list;
    FillDrawList(scene(), kViewScreen, list);
    return list;
  }

  // Returns the first mesh of the kind as a reference into the list, so the list must outlive its
  // use; a caller passing a temporary has to copy the instance or read it within the same
  // expression. A missing kind is recorded as a failure, but the test carries on with the first
  // mesh.
  const MeshInstance& MeshOf(const DrawList& list, MeshKind kind) {
    for (const MeshInstance& mesh : list.meshes)
      if (mesh.mesh == kind) return mesh;
    ADD_FAILURE() << "no such mesh in the list";
    return list.meshes.front();
  }

  // These point to objects owned by the scene and stay null until BuildSite has run.
  GameObject* worker = nullptr;
  platform::Animator* animator = nullptr;
  platform::Camera* camera = nullptr;
  platform::Text* cashText = nullptr;
  platform::Joystick* joystick = nullptr;
};

TEST_F(SceneViewTest, MaterialsReachTheRendererAsItDrawsThem) {
  // Each case is one edit to a fresh opaque material and what the renderer should then see. The
  // edit is a plain function pointer, so its lambdas cannot capture anything.
  struct Case {
    const char* what;
    void (*set)(platform::Material&);
    bool transparent;
    bool depthWrite;
    std::optional<float> fill;
    int queue;
  };
  // Low alpha, the blend keyword and the destination blend each make a material transparent on
  // their own, and none of them turns depth writes off. Depth writes count as off whether the zero
  // was stored as an int or a float. A fill of 3 is held at 1, and a queue set on the material
  // replaces the one implied by its transparency.
  const Case kCases[] = {
      {"plain", [](platform::Material&) {}, false, true, std::nullopt, kQueueGeometry},
      {"see-through colour", [](platform::Material& m) { m.color.a = 0.5f; }, true, true, std::nullopt,
       kQueueTransparent},
      {"blend keyword", [](platform::Material& m) { m.EnableKeyword("_ALPHABLEND_ON"); }, true, true,
       std::nullopt, kQueueTransparent},
      {"destination blend", [](platform::Material& m) { m.SetInt("_DstBlend", 10); }, true, true,
       std::nullopt, kQueueTransparent},
      {"no depth writes", [](platform::Material& m) { m.SetInt("_ZWrite", 0); }, false, false, std::nullopt,
       kQueueGeometry},
      {"depth writes as a float", [](platform::Material& m) { m.SetFloat("_ZWrite", 0.0f); }, false, false,
       std::nullopt, kQueueGeometry},
      {"tank fill", [](platform::Material& m) { m.SetFloat("_FillAmount", 0.25f); }, false, true, 0.25f,
       kQueueGeometry},
      {"overfull tank", [](platform::Material& m) { m.SetFloat("_FillAmount", 3.0f); }, false, true, 1.0f,
       kQueueGeometry},
      {"own queue", [](platform::Material& m) { m.renderQueue = 3100; }, false, true, std::nullopt, 3100},
  };
  for (const Case& c : kCases) {
    MaterialRef material = Colour({0.2f, 0.4f, 0.6f, 1.0f});
    c.set(*material);
    GameObject& object = Renderer(c.what, platform::MeshKind::Refiner, material);
    const DrawList list = View();
    ASSERT_EQ(list.meshes.size(), 1u) << c.what;
    const Material& drawn = list.meshes[0].material;
    EXPECT_EQ(drawn.colour, material->color) << c.what;
    EXPECT_EQ(drawn.transparent, c.transparent) << c.what;
    EXPECT_EQ(drawn.depthWrite, c.depthWrite) << c.what;
    EXPECT_EQ(drawn.fillAmount, c.fill) << c.what;
    EXPECT_EQ(drawn.EffectiveQueue(), c.queue) << c.what;
    scene().Destroy(object);
    // A frame runs after Destroy so that the next case starts without this object; each case
    // expects exactly one mesh in the list.
    Frames(1);
  }
}

TEST_F(SceneViewTest, OnlyLiveRenderersDrawWhereTheirObjectsAre) {
  GameObject& parent = Renderer("Pump", platform::MeshKind::OilPump, nullptr, {4.0f, 0.0f, 2.0f});
  parent.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  GameObject& child = Renderer("Can", platform::MeshKind::Can, nullptr);
  child.transform().SetParent(&parent.transform());
  // Set after the parent, so that it is read in the pump's space. A yaw of 90 degrees turns local
  // (0, 1, 1) into world (1, 1, 0), and adding the pump's (4, 0, 2) gives (5, 1, 2).
  child.transform().SetLocalPosition({0.0f, 1.0f, 1.0f});
  child.GetComponent<platform::MeshRenderer>()->castShadows = false;
  // An inactive object and a disabled renderer are two separate ways of not being drawn; the
  // expected count of two meshes rules out both cars.
  Renderer("Hidden", platform::MeshKind::Car, nullptr).SetActive(false);
  Renderer("Off", platform::MeshKind::Car, nullptr).GetComponent<platform::MeshRenderer>()->SetEnabled(false);

  const DrawList list = View();
  ASSERT_EQ(list.meshes.size(), 2u);
  const MeshInstance& can = MeshOf(list, MeshKind::Can);
  // The pump turned to face +X carries the can on its local +Z, which is world +X.
  EXPECT_NEAR(glm::distance(glm::vec3(can.world[3]), glm::vec3(5.0f, 1.0f, 2.0f)), 0.0f, 1e-5f);
  EXPECT_FALSE(can.castShadow);
  EXPECT_TRUE(MeshOf(list, MeshKind::OilPump).castShadow);
  EXPECT_EQ(MeshOf(list, MeshKind::OilPump).material.colour, glm::vec4(1.0f)) << "no material draws white";
}

// The view keeps what it found to draw from one frame to the next; whatever moves, appears, goes,
// switches on or off or changes place in the hierarchy in between must still draw, in the walk's
// order, where its transform says.
TEST_F(SceneViewTest, WorldPosesFollowEveryChangeBetweenFrames) {
  GameObject& pump = Renderer("Pump", platform::MeshKind::OilPump, nullptr, {4.0f, 0.0f, 2.0f});
  GameObject& beam = Renderer("Beam", platform::MeshKind::Box, nullptr);
  beam.transform().SetParent(&pump.transform());
  beam.transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
  GameObject& can = Renderer("Can", platform::MeshKind::Can, nullptr);
  can.transform().SetParent(&beam.transform());
  can.transform().SetLocalPosition({1.0f, 0.5f, 0.0f});
  GameObject& car = Renderer("Car", platform::MeshKind::Car, nullptr, {-6.0f, 0.0f, 3.0f});

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step kSteps[] = {
      {"nothing", [] {}},
      {"the root moves",
       [&] {
         pump.transform().SetPosition({5.0f, 0.0f, -1.0f});
       }},
      {"the middle turns",
       [&] {
         beam.transform().SetLocalEulerAngles({0.0f, 30.0f, 10.0f});
       }},
      {"the middle grows",
       [&] {
         beam.transform().SetLocalScale({2.0f, 1.0f, 0.5f});
       }},
      {"the can changes parents", [&] { can.transform().SetParent(&car.transform()); }},
      {"the pump is hidden, so the car takes its place in the walk", [&] { pump.SetActive(false); }},
      {"the pump is back", [&] { pump.SetActive(true); }},
      {"the car's renderer is switched off",
       [&] { car.GetComponent<platform::MeshRenderer>()->SetEnabled(false); }},
      {"and on again", [&] { car.GetComponent<platform::MeshRenderer>()->SetEnabled(true); }},
      {"the car gets a second renderer",
       [&] { car.AddComponent<platform::MeshRenderer>().mesh = MeshKind::Tree; }},
      {"a copy of the car is made",
       [&] {
         scene().Instantiate(car, {2.0f, 0.0f, 8.0f});
       }},
      {"the can, hidden under the car, is shown again under a hidden parent",
       [&] {
         can.SetActive(false);
         View();
         car.SetActive(false);
         can.SetActive(true);
       }},
      {"the car is back with the can", [&] { car.SetActive(true); }},
      {"the car is to go at the end of the frame", [&] { scene().Destroy(car); }},
      {"the beam goes and a new object comes, maybe where it was",
       [&] {
         scene().Destroy(beam);
         Frames(1);
         GameObject& crate = Renderer("Crate", platform::MeshKind::Box, nullptr, {0.0f, 3.0f, 0.0f});
         crate.transform().SetParent(&pump.transform());
       }},
  };
  View();
  for (const Step& step : kSteps) {
    step.change();
    const DrawList list = View();
    const auto renderers = platform::FindLiveComponents<platform::MeshRenderer>(scene());
    ASSERT_EQ(list.meshes.size(), renderers.size()) << step.what;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
      EXPECT_EQ(list.meshes[i].mesh, renderers[i]->mesh) << step.what;
      EXPECT_EQ(list.meshes[i].world, renderers[i]->transform().localToWorld())
          << step.what << ", mesh " << i;
    }
  }
}

TEST_F(SceneViewTest, TheWorkerWalksWhileRunIsSet) {
  BuildSite();
  Frames(1);
  EXPECT_EQ(MeshOf(View(), MeshKind::Worker).walkAmount, 0.0f);
  animator->SetBool(platform::kRunParameter, true);
  // The walk is blended in over time, so it needs frames to pass before the weight comes near 1.
  Seconds(0.5);
  // Copied by value, because the list it comes from is gone at the end of this statement.
  const MeshInstance walking = MeshOf(View(), MeshKind::Worker);
  EXPECT_EQ(walking.walkAmount, animator->walkWeight());
  EXPECT_GT(walking.walkAmount, 0.9f);
  // The animator counts its phase in cycles and the renderer takes radians: a phase of 0.25
  // becomes half of pi.
  EXPECT_FLOAT_EQ(walking.walkPhase, animator->walkPhase() * 2.0f * std::numbers::pi_v<float>);
  EXPECT_GT(walking.walkPhase, 0.0f);
}

TEST_F(SceneViewTest, TheCameraThatDrawsGivesTheView) {
  BuildSite();
  Frames(1);
  DrawList list = View();
  EXPECT_EQ(list.camera.viewport, kViewScreen);
  EXPECT_EQ(list.camera.position, camera->transform().position());
  EXPECT_EQ(list.camera.verticalFovDegrees, camera->fieldOfView);
  EXPECT_EQ(glm::vec3(list.environment.clearColour), glm::vec3(camera->backgroundColor));
  // The engine's matrices and the renderer's agree on where a point beside the worker lands, also
  // on a screen narrower than the camera's reference shape, which is framed from further back.
  const auto expectAgreement = [&](const DrawList& view) {
    const glm::vec4 world(2.0f, 1.0f, 0.0f, 1.0f);
    const glm::vec4 clip = view.camera.Projection() * view.camera.View() * world;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const Vec2 expected = *camera->WorldToScreen(glm::vec3(world), Vec2(kViewScreen));
    EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * kViewScreen.x, expected.x, 0.01f);
    EXPECT_NEAR((0.5f - ndc.y * 0.5f) * kViewScreen.y, expected.y, 0.01f);
  };
  expectAgreement(list);
  camera->referenceAspect = 2.5f;
  const DrawList framed = View();
  EXPECT_EQ(framed.camera.verticalFovDegrees, camera->fieldOfView) << "no wider field, no distortion";
  EXPECT_GT(glm::distance(framed.camera.position, worker->transform().position()),
            glm::distance(camera->transform().position(), worker->transform().position()) * 1.3f);
  EXPECT_EQ(framed.camera.rotation, camera->transform().rotation());
  expectAgreement(framed);
  camera->referenceAspect = 0.0f;

  GameObject& drill = scene().CreateObject("DrillCamera");
  drill.transform().SetPosition({-18.0f, 6.0f, 10.0f});
  drill.AddComponent<platform::Camera>().priority = 10;
  EXPECT_EQ(View().camera.position, glm::vec3(-18.0f, 6.0f, 10.0f)) << "a higher priority takes the view";
  drill.SetActive(false);
  EXPECT_EQ(View().camera.position, camera->transform().position()) << "and gives it back";
}

TEST_F(SceneViewTest, WorldTextBecomesALabelOverItsCanvasAndScreenTextAHudItem) {
  BuildSite();
  Frames(1);
  const DrawList list = View();
  ASSERT_EQ(list.labels.size(), 1u);
  const WorldLabel& counter = list.labels[0];
  EXPECT_EQ(counter.text, "3");
  EXPECT_EQ(counter.pivotX, 1.0f) << "right-aligned at its box's right edge";
  EXPECT_NEAR(glm::distance(counter.position, glm::vec3(0.3f, 2.4f, 0.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(counter.size, 0.48f, 1e-5f) << "48 canvas units at 1 cm each";

  const std::vector<UiText> texts = ItemsOf<UiText>(list);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "1,250");
  // The canvas is laid out for 1280 x 720 and shown at half that: every length halves.
  EXPECT_FLOAT_EQ(texts[0].size, 36.0f);
  EXPECT_FLOAT_EQ(texts[0].layout.offset.x, 320.0f);
  EXPECT_FLOAT_EQ(texts[0].layout.offset.y, 10.0f + 25.0f);
  EXPECT_EQ(list.uiScale, 1.0f);

  cashText->gameObject().SetActive(false);
  EXPECT_TRUE(ItemsOf<UiText>(View()).empty());
  cashText->gameObject().SetActive(true);
  cashText->SetEnabled(false);
  EXPECT_TRUE(ItemsOf<UiText>(View()).empty()) << "a switched-off text shows nothing";
  cashText->SetEnabled(true);
  cashText->text = "1,260";
  ASSERT_EQ(ItemsOf<UiText>(View()).size(), 1u);
  EXPECT_EQ(ItemsOf<UiText>(View())[0].text, "1,260") << "the text as it reads now";
  cashText->gameObject().AddComponent<platform::Panel>();
  EXPECT_EQ(ItemsOf<UiPanel>(View()).size(), 1u) << "a panel added under the text";
}

TEST_F(SceneViewTest, PanelsGaugesAndButtonsDrawInOrderOverWorldGauges) {
  BuildSite();
  GameObject& panel = scene().CreateObject("Panel", &cashText->gameObject());
  auto& panelElement = panel.AddComponent<platform::UiElement>();
  panelElement.size = {200.0f, 100.0f};
  panel.AddComponent<platform::Panel>().cornerRadius = 10.0f;
  GameObject& gauge = scene().CreateObject("Gauge", &panel);
  gauge.AddComponent<platform::UiElement>().size = {100.0f, 20.0f};
  gauge.AddComponent<platform::FilledImage>().SetFillAmount(0.3f);
  GameObject& button = scene().CreateObject("Button", &panel);
  button.AddComponent<platform::UiElement>().size = {80.0f, 40.0f};
  button.AddComponent<platform::Button>().color = {1.0f, 0.8f, 0.2f, 1.0f};
  // A tank gauge over a station, on a world canvas.
  GameObject& tank = scene().CreateObject("TankGauge");
  tank.transform().SetPosition({0.0f, 2.0f, 0.0f});
  tank.transform().SetLocalScale(Vec3(0.01f));
  tank.AddComponent<platform::Canvas>().space = platform::CanvasSpace::World;
  tank.AddComponent<platform::UiElement>().size = {100.0f, 20.0f};
  tank.AddComponent<platform::FilledImage>().SetFillAmount(0.8f);
  Frames(1);

  const DrawList list = View();
  ASSERT_EQ(list.ui.size(), 5u);
  const auto* worldGauge = std::get_if<UiFilledImage>(&list.ui[0]);
  ASSERT_NE(worldGauge, nullptr) << "world gauges lie under the HUD";
  EXPECT_EQ(worldGauge->amount, 0.8f);
  const Vec2 tankOnScreen = *camera->WorldToScreen({0.0f, 2.0f, 0.0f}, Vec2(kViewScreen));
  EXPECT_NEAR(worldGauge->layout.offset.x + worldGauge->layout.size.x / 2.0f, tankOnScreen.x, 1.0f);
  EXPECT_NEAR(worldGauge->layout.offset.y + worldGauge->layout.size.y / 2.0f, tankOnScreen.y, 1.0f);

  EXPECT_TRUE(std::holds_alternative<UiText>(list.ui[1])) << "the cash label before its children";
  const auto* drawnPanel = std::get_if<UiPanel>(&list.ui[2]);
  ASSERT_NE(drawnPanel, nullptr);
  EXPECT_EQ(drawnPanel->layout.size, glm::vec2(100.0f, 50.0f));
  EXPECT_EQ(drawnPanel->cornerRadius, 5.0f);
  const auto* bar = std::get_if<UiFilledImage>(&list.ui[3]);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->amount, 0.3f);
  const auto* face = std::get_if<UiPanel>(&list.ui[4]);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->layout.size, glm::vec2(40.0f, 20.0f));
  EXPECT_EQ(face->colour, glm::vec4(1.0f, 0.8f, 0.2f, 1.0f));
}

TEST_F(SceneViewTest, TheJoystickShowsOnlyWhilePressed) {
  BuildSite();
  Frames(1);
  EXPECT_TRUE(ItemsOf<UiJoystick>(View()).empty());
  platform::InputFrame press;
  press.pointerHeld = true;
  press.screenSize = Vec2(kViewScreen);
  press.pointerPosition = {320.0f, 250.0f};
  Frames(1, press);
  press.pointerPosition = {420.0f, 250.0f};
  Frames(1, press);
  const std::vector<UiJoystick> sticks = ItemsOf<UiJoystick>(View());
  ASSERT_EQ(sticks.size(), 1u);
  EXPECT_EQ(sticks[0].centre, glm::vec2(320.0f, 250.0f));
  EXPECT_EQ(sticks[0].radius, joystick->RadiusInPixels(Vec2(kViewScreen)));
  EXPECT_NEAR(sticks[0].direction.x, 1.0f, 1e-5f) << "dragged right, past the full deflection";
  EXPECT_NEAR(sticks[0].direction.y, 0.0f, 1e-5f);
  Frames(1);
  EXPECT_TRUE(ItemsOf<UiJoystick>(View()).empty());
}

// While the worker is hidden (at a rig) a finger held on the screen has nothing to steer.
TEST_F(SceneViewTest, TheJoystickIsNotDrawnWhileWhatItSteersIsHidden) {
  BuildSite();
  joystick->steers = worker;
  platform::InputFrame press;
  press.pointerHeld = true;
  press.screenSize = Vec2(kViewScreen);
  press.pointerPosition = {320.0f, 250.0f};
  Frames(2, press);
  EXPECT_EQ(ItemsOf<UiJoystick>(View()).size(), 1u);
  worker->SetActive(false);
  Frames(1, press);
  EXPECT_TRUE(ItemsOf<UiJoystick>(View()).empty());
  worker->SetActive(true);
  Frames(1, press);
  EXPECT_EQ(ItemsOf<UiJoystick>(View()).size(), 1u);
}

TEST_F(SceneViewTest, ReadingTheSceneChangesNothingInIt) {
  BuildSite();
  MaterialRef shared = Colour(kGrass);
  Renderer("A", platform::MeshKind::Box, shared);
  Renderer("B", platform::MeshKind::Box, shared);
  Frames(1);
  // A renderer that swapped the shared material for a private copy would let go of its reference
  // and lower this count. The colours would still look right, so the count is what reveals it.
  const long holders = shared.use_count();
  const Vec3 cameraAt = camera->transform().position();
  for (int i = 0; i < 3; ++i) View();
  EXPECT_EQ(shared.use_count(), holders) << "no renderer made its own copy";
  EXPECT_EQ(camera->transform().position(), cameraAt);
}

TEST_F(SceneViewTest, ThePictureShowsTheWorkerTheCashAndTheWalk) {
  BuildSite();
  Frames(1);
  OffscreenRenderer& renderer = testing::SharedRenderer();
  const Image before = renderer.Render(View());
  WritePng(before, platform::testing::FreshTestFolder() / "code_site.png");

  const auto isShirt = [](glm::u8vec4 p) { return p.b > 150 && p.r < 90 && p.b > p.g + 60; };
  const glm::ivec2 centre = kViewScreen / 2;
  EXPECT_GT(testing::CountPixels(before, centre - glm::ivec2(60), centre + glm::ivec2(60), isShirt), 80)
      << "the worker's shirt near the middle";
  const auto isWhite = [](glm::u8vec4 p) { return p.r > 230 && p.g > 230 && p.b > 230; };
  EXPECT_GT(testing::CountPixels(before, {centre.x - 80, 10}, {centre.x + 80, 60}, isWhite), 150)
      << "the cash at the top";

  // A walk to the north-east: the camera follows, the crate and the tree slide by.
  animator->SetBool(platform::kRunParameter, true);
  for (int i = 0; i < 90; ++i) {
    worker->transform().SetPosition(worker->transform().position() + Vec3(0.05f, 0.0f, 0.05f));
    Frames(1);
  }
  const Image after = renderer.Render(View());
  const int changed = testing::DifferentPixels(before, after);
  EXPECT_GT(changed, kViewScreen.x * kViewScreen.y / 50);
  EXPECT_GT(testing::CountPixels(after, centre - glm::ivec2(60), centre + glm::ivec2(60), isShirt), 80)
      << "the camera kept the worker in the middle";
}

}  // namespace
}  // namespace render
