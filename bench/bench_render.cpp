// Time per drawn frame with Mesa's software rasteriser, offscreen at 1280x720, against an empty
// frame (clear and resolve only) measured side by side as the peer, so the figures read as "this
// many empty frames" whatever the machine. Process CPU time counts llvmpipe's threads.
//
// Two kinds of frame: draw lists built straight (the showcase site, about fifty objects, and a
// busy late-game site), and scenes read through the scene view each frame as the game draws them:
// the built-in site as it loads, and a late-game site built in code with every station, 8 carriers
// holding 10 cans each, 120 stacked cans (200 in all), cars, labels and the HUD. The
// scene-view-only figures show what reading the scene costs on its own.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "embedded/oil_site.h"
#include "game/core/tags.h"
#include "game/game_components.h"
#include "platform/core/log.h"
#include "platform/graphics/animator.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/material.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/host.h"
#include "platform/scene_file/scene_file.h"
#include "platform/services/settings.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_graphics.h"
#include "render/demo_site.h"
#include "render/offscreen_renderer.h"
#include "render/scene_view.h"

namespace {

using platform::GameObject;
using platform::MeshKind;
using platform::Vec3;

constexpr glm::ivec2 kViewport{1280, 720};

render::OffscreenRenderer& Renderer(int samples) {
  static render::OffscreenRenderer multisampled(4);
  static render::OffscreenRenderer single(1);
  return samples > 1 ? multisampled : single;
}

void DrawFrames(benchmark::State& state, const render::DrawList& list) {
  render::OffscreenRenderer& renderer = Renderer(static_cast<int>(state.range(0)));
  renderer.Draw(list);  // the first frame builds the target
  for (auto _ : state) renderer.Draw(list);
  state.counters["draws"] = renderer.GetRenderer().LastFrame().meshDrawCalls;
  state.counters["instances"] = static_cast<double>(renderer.GetRenderer().LastFrame().meshInstances);
}

void EmptyFrame(benchmark::State& state) {
  render::DrawList list;
  list.camera.viewport = kViewport;
  DrawFrames(state, list);
}

void DemoSite(benchmark::State& state) {
  DrawFrames(state, render::DemoSite(kViewport));
}

void CrowdedSite(benchmark::State& state) {
  DrawFrames(state, render::CrowdedSite(kViewport));
}

// A scene in a host of its own, one frame in.
class BenchScene {
 public:
  BenchScene() : log_([](std::string_view) {}), host_(log_) { host_.UsePersistentSettings(&settings_); }
  virtual ~BenchScene() = default;
  platform::Scene& scene() { return host_.scene(); }

 protected:
  platform::Host& host() { return host_; }

 private:
  platform::Log log_;
  platform::MemorySettings settings_;
  platform::Host host_;
};

class BuiltInSite : public BenchScene {
 public:
  BuiltInSite() {
    platform::ComponentRegistry registry;
    platform::RegisterEngineComponents(registry);
    game::RegisterGameComponents(registry);
    platform::SceneLoad load = platform::LoadSceneText("oil_site.json", scenes::kOilSite,
                                                       {registry, game::tags::IsKnownTag}, host().NewScene());
    if (!load.scene) throw std::runtime_error("the built-in site does not load");
    host().LoadScene(std::move(load.scene));
    host().RunFrame(1.0f / 60.0f);
  }
};

// A late-game site laid out as the game lays it out: stations on the ground, carried cans as
// children of their carrier, labels on world canvases, the cash on the screen canvas.
class LateGameSite : public BenchScene {
 public:
  LateGameSite() {
    Add("Ground", MeshKind::Box, {0.0f, -0.5f, 0.0f}, {0.50f, 0.78f, 0.36f, 1.0f})
        .transform()
        .SetLocalScale({60.0f, 1.0f, 60.0f});
    for (int p = 0; p < 4; ++p) {
      Add("OilPump", MeshKind::OilPump, {-10.0f, 0.0f, 2.0f + 3.8f * static_cast<float>(p)},
          {1.0f, 0.55f, 0.16f, 1.0f});
    }
    Add("Refiner", MeshKind::Refiner, {-1.0f, 0.0f, 11.0f}, {0.30f, 0.62f, 0.95f, 1.0f})
        .GetComponent<platform::MeshRenderer>()
        ->sharedMaterial()
        ->SetFloat("_FillAmount", 0.6f);
    for (int p = 0; p < 2; ++p) {
      Add("PetrolPump", MeshKind::PetrolPump, {12.0f, 0.0f, 4.0f - 3.0f * static_cast<float>(p)},
          {0.92f, 0.22f, 0.20f, 1.0f});
    }
    Add("TrashCan", MeshKind::TrashCan, {8.0f, 0.0f, 8.0f}, {0.35f, 0.65f, 0.45f, 1.0f});
    for (int c = 0; c < 6; ++c) {
      Add("Car", MeshKind::Car, {20.0f, 0.0f, -12.0f + 5.0f * static_cast<float>(c)},
          {0.98f, 0.36f, 0.42f, 1.0f});
    }
    for (int i = 0; i < 120; ++i) {
      Add("Can", i % 2 ? MeshKind::Can : MeshKind::RefinedCan,
          {-7.0f + 0.5f * static_cast<float>(i % 4), 0.62f * static_cast<float>(i / 16),
           6.0f + 0.5f * static_cast<float>((i / 4) % 4)},
          {0.16f, 0.15f, 0.18f, 1.0f});
    }
    for (int w = 0; w < 8; ++w) Carrier({-6.0f + 1.7f * static_cast<float>(w), 0.0f, 1.0f}, 10);
    for (const Vec3& spot : {Vec3(-15.0f, 0.0f, 14.0f), Vec3(15.0f, 0.0f, 14.5f), Vec3(6.0f, 0.0f, 16.5f)})
      Add("Tree", MeshKind::Tree, spot, glm::vec4(1.0f));

    GameObject& camera = scene().CreateObject("Main Camera");
    camera.transform().SetPosition({0.0f, 14.0f, -11.0f});
    camera.transform().SetEulerAngles({50.0f, 0.0f, 0.0f});
    camera.AddComponent<platform::Camera>();
    GameObject& hud = scene().CreateObject("HUD");
    hud.AddComponent<platform::Canvas>().referenceSize = {1080.0f, 1920.0f};
    GameObject& cash = scene().CreateObject("CashLabel", &hud);
    auto& element = cash.AddComponent<platform::UiElement>();
    element.anchor = element.pivot = {0.5f, 1.0f};
    element.size = {400.0f, 100.0f};
    cash.AddComponent<platform::Text>().text = "98,400";
    host().RunFrame(1.0f / 60.0f);
  }

 private:
  GameObject& Add(std::string name, MeshKind kind, Vec3 position, glm::vec4 colour,
                  GameObject* parent = nullptr) {
    GameObject& object = scene().CreateObject(std::move(name), parent);
    object.transform().SetPosition(position);
    auto& renderer = object.AddComponent<platform::MeshRenderer>();
    renderer.mesh = kind;
    auto material = std::make_shared<platform::Material>();
    material->color = colour;
    renderer.SetSharedMaterial(material);
    return object;
  }

  void Carrier(Vec3 position, int cans) {
    GameObject& worker = Add("Worker", MeshKind::Worker, position, {0.22f, 0.55f, 0.98f, 1.0f});
    worker.AddComponent<platform::Animator>().SetBool(platform::kRunParameter, true);
    for (int i = 0; i < cans; ++i) {
      Add("Can", MeshKind::Can, position + Vec3(0.0f, 1.0f + 0.6f * static_cast<float>(i), 0.45f),
          {0.16f, 0.15f, 0.18f, 1.0f}, &worker);
    }
    GameObject& counter = scene().CreateObject("CounterPanel", &worker);
    counter.transform().SetLocalPosition({0.0f, 2.4f, 0.0f});
    counter.transform().SetLocalScale(Vec3(0.01f));
    counter.AddComponent<platform::Canvas>().space = platform::CanvasSpace::World;
    GameObject& text = scene().CreateObject("Current", &counter);
    text.transform().SetLocalScale(Vec3(1.0f));
    text.transform().SetLocalPosition(Vec3(0.0f));
    text.AddComponent<platform::UiElement>();
    text.AddComponent<platform::Text>().text = std::to_string(cans) + "/10";
  }
};

// Reading the scene into the draw list and drawing it, every frame, as the window does.
void SceneFrames(benchmark::State& state, BenchScene& site) {
  render::OffscreenRenderer& renderer = Renderer(static_cast<int>(state.range(0)));
  render::DrawList list;
  render::FillDrawList(site.scene(), kViewport, list);
  renderer.Draw(list);
  for (auto _ : state) {
    render::FillDrawList(site.scene(), kViewport, list);
    renderer.Draw(list);
  }
  state.counters["draws"] = renderer.GetRenderer().LastFrame().meshDrawCalls;
  state.counters["instances"] = static_cast<double>(renderer.GetRenderer().LastFrame().meshInstances);
}

void BuiltInScene(benchmark::State& state) {
  BuiltInSite site;
  SceneFrames(state, site);
}

void LateGameScene(benchmark::State& state) {
  LateGameSite site;
  SceneFrames(state, site);
}

void SceneViewOnly(benchmark::State& state) {
  std::unique_ptr<BenchScene> site;
  if (state.range(0) == 0) {
    site = std::make_unique<BuiltInSite>();
  } else {
    site = std::make_unique<LateGameSite>();
  }
  render::DrawList list;
  for (auto _ : state) {
    render::FillDrawList(site->scene(), kViewport, list);
    benchmark::DoNotOptimize(list.meshes.data());
  }
  state.counters["instances"] = static_cast<double>(list.meshes.size());
}

}  // namespace

// Argument: samples per pixel (4 as the screenshots use, 1 without multisampling).
BENCHMARK(EmptyFrame)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(DemoSite)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(CrowdedSite)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BuiltInScene)
    ->Arg(4)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(LateGameScene)
    ->Arg(4)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
// Argument: 0 for the built-in site, 1 for the late game.
BENCHMARK(SceneViewOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
