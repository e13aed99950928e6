// The game's logic time per frame on the default site (physics, components, routines, tweens,
// destruction; no drawing), beside an empty scene's frame in the same run: the site at rest,
// with every station busy (two carriers on the loop, cars using cans at both petrol pumps; the
// cash the cars pay left on the pile, or collected as it lands), and with eight carriers on the
// loop at once, and with extra cars on the first pump's loop (the cost of
// one more car is the difference over their number). Also heap allocations per frame in steady
// play, and an hour of the site played by the autoplayer: its time, the late game's logic and draw
// list.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/auto_player.h"
#include "default_site.h"
#include "game/carrying/carrier.h"
#include "game/core/ui_manager.h"
#include "game/fuel/oil_generator.h"
#include "game/fuel/petrol_pump_manager.h"
#include "game/fuel/refined_can_generator.h"
#include "game/player/player_controller.h"
#include "peer_report.h"
#include "platform/navigation/path_follower.h"
#include "platform/scene/host.h"
#include "platform/scene/scene.h"
#include "render/draw_list.h"
#include "render/scene_view.h"

namespace {

constexpr float kDt = bench::kFrameSeconds;
constexpr int kWarmUpFrames = 60 * 20;
// A car at each petrol pump uses a can this often while the pump has one.
constexpr int kCarFrames = 90;

using CarryRoutine = platform::Routine (game::Carrier::*)(platform::Ref<platform::GameObject>);

// An assistant without legs: it works each station for a while and moves on to the next.
class LoopCarrier : public platform::Behaviour<LoopCarrier, game::Carrier> {
 public:
  static constexpr std::string_view kTypeName = "LoopCarrier";

  void Start() override { pickOnce = true; }
  void Arrive(CarryRoutine routine, platform::GameObject& zone) {
    colliding = true;
    StartRoutine((this->*routine)(zone));
  }
  void Leave() {
    colliding = false;
    pickOnce = true;
  }

 protected:
  Build build() const override {
    return {.stackStep = 0.016f, .pickJumpHeight = 0.05f, .throwJumpHeight = 1.5f};
  }
};

struct Stage {
  // Counts the cans placed on petrol pumps, to show that the loop runs.
  std::int64_t placed = 0;
  bench::DefaultSite site{
      [this](std::string_view line) { placed += line == game::Carrier::kPlacedLine ? 1 : 0; }};
  std::vector<LoopCarrier*> carriers;
  std::vector<platform::GameObject*> oilPumps;
  std::vector<platform::GameObject*> petrolPumps;
  platform::GameObject* refiner = nullptr;
  std::int64_t frame = 0;

  explicit Stage(bool loaded) {
    if (!loaded) return;
    site.Load();
    platform::Scene& scene = site.host.scene();
    oilPumps = {scene.Find("Site/OilPump1"), scene.Find("Site/OilPump2")};
    petrolPumps = {scene.Find("Site/PetrolPump1"), scene.Find("Site/PetrolPump2")};
    refiner = scene.Find("Site/Refiner");
  }

  void AddCarriers(int count) {
    for (int i = 0; i < count; ++i) {
      platform::GameObject& body = site.host.scene().CreateObject("Carrier" + std::to_string(i));
      auto& carrier = body.AddComponent<LoopCarrier>();
      carrier.carryLimit = 5;
      carrier.stackSpeed = 0.1f;
      carrier.stackPos = site.host.scene().CreateObject("Stack", &body).transform();
      carriers.push_back(&carrier);
    }
  }

  // The worker stands on the cash pile, so that each bundle a car pays is collected as it lands
  // and the pile stays as high as it starts.
  void ParkWorkerOnPile() {
    platform::Transform& worker = game::UiManager::instance->pc->transform();
    const platform::Vec3 pile = site.host.scene().Find("Site/CashPile")->transform().position();
    worker.SetPosition({pile.x, worker.position().y, pile.z});
  }

  // Copies of the first pump's car, spread evenly along its loop once they have started.
  void AddCars(int count) {
    platform::Scene& scene = site.host.scene();
    const platform::GameObject* car = scene.FindTemplate("RoadLoopCar");
    if (!car) throw std::runtime_error("the default scene has no car template");
    std::vector<platform::PathFollower*> followers;
    for (int i = 0; i < count; ++i)
      followers.push_back(
          scene.Instantiate(*car, car->transform().position()).GetComponent<platform::PathFollower>());
    Frame();
    for (int i = 0; i < count; ++i)
      followers[i]->SetDistance(followers[i]->path().Length() * (static_cast<float>(i) + 0.5f) /
                                static_cast<float>(count));
  }

  // Each carrier spends 1.5 s at each station of its loop and 0.5 s on the way to the next, at
  // its own pumps by its number; the carriers start their loops spread over the stations.
  void Schedule() {
    constexpr int kStay = 120;
    constexpr int kLeave = 90;
    const std::array<CarryRoutine, 4> routines{&game::Carrier::PickNormal, &game::Carrier::ThrowCans,
                                               &game::Carrier::PickRefined, &game::Carrier::PlaceCans};
    for (std::size_t c = 0; c < carriers.size(); ++c) {
      const std::int64_t shifted = frame + static_cast<std::int64_t>(c) * kStay / 2;
      if (shifted % kStay == kLeave) carriers[c]->Leave();
      if (shifted % kStay != 0) continue;
      const std::size_t stop = static_cast<std::size_t>(shifted / kStay) % routines.size();
      platform::GameObject* zones[] = {oilPumps[c % 2], refiner, refiner, petrolPumps[c % 2]};
      carriers[c]->Arrive(routines[stop], *zones[stop]);
    }
    if (frame % kCarFrames == 0) {
      for (platform::GameObject* object : petrolPumps) {
        auto* pump = object->GetComponent<game::PetrolPumpManager>();
        if (pump->cans.empty()) continue;
        site.host.scene().Destroy(*pump->cans.back());
        pump->cans.pop_back();
        --pump->currentIndex;
        pump->DecreaseAmount();
        pump->DecreaseTank();
      }
    }
  }

  void Frame() {
    if (!carriers.empty()) Schedule();
    site.host.RunFrame(kDt);
    ++frame;
  }
};

void Measure(benchmark::State& state, Stage& stage) {
  for (int i = 0; i < kWarmUpFrames; ++i) stage.Frame();
  const std::int64_t placedBefore = stage.placed;
  bench::TimeFrames(state, [&] { stage.Frame(); });
  const double frames = static_cast<double>(state.iterations());
  state.counters["placed_per_min"] = static_cast<double>(stage.placed - placedBefore) / (frames * kDt / 60.0);
  state.counters["objects"] = static_cast<double>(stage.site.host.scene().objectCount());
}

constexpr platform::Vec2 kScreen{1280.0f, 720.0f};
constexpr int kHourFrames = 60 * 60 * 60;
// Steady play starts once the first purchases are made.
constexpr int kSteadyFrame = 60 * 60;

// The site as the autoplayer plays it, with the time and allocations of the host's frames alone
// (the autoplayer's own reading of the scene is not the game's cost).
struct AutoplayedSite {
  Stage stage{true};
  app::AutoPlayer player{1};
  double logicSeconds = 0.0;
  std::size_t allocations = 0;

  void Frame() {
    platform::InputFrame input = player.NextFrame(stage.site.host.scene(), kScreen);
    input.screenSize = kScreen;
    const std::size_t before = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    stage.site.host.RunFrame(kDt, std::move(input));
    logicSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocations += bench::AllocationCount() - before;
  }
};

// One hour of game time per iteration, from a fresh site: the whole run's time (the autoplayer's
// included, as `oilsite --autoplay --headless --seconds 3600` plays it), the host's share, and
// heap allocations per frame once play is steady.
void AutoplayHour(benchmark::State& state) {
  std::size_t steadyAllocations = 0;
  double logicSeconds = 0.0;
  std::size_t objects = 0;
  for (auto _ : state) {
    AutoplayedSite site;
    for (int i = 0; i < kSteadyFrame; ++i) site.Frame();
    const std::size_t before = site.allocations;
    for (int i = kSteadyFrame; i < kHourFrames; ++i) site.Frame();
    steadyAllocations += site.allocations - before;
    logicSeconds += site.logicSeconds;
    objects = site.stage.site.host.scene().objectCount();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] =
      static_cast<double>(steadyAllocations) / (runs * (kHourFrames - kSteadyFrame));
  state.counters["logic_s"] = logicSeconds / runs;
  state.counters["objects"] = static_cast<double>(objects);
}

// The site after an hour of autoplay, built once for the late game's benchmarks.
AutoplayedSite& LateGame() {
  static AutoplayedSite* site = [] {
    auto* played = new AutoplayedSite;
    for (int i = 0; i < kHourFrames; ++i) played->Frame();
    return played;
  }();
  return *site;
}

// The host's frame in the late game, timed by hand around the host alone.
void LateGameFrame(benchmark::State& state) {
  AutoplayedSite& site = LateGame();
  const std::size_t allocationsBefore = site.allocations;
  for (auto _ : state) {
    const double before = site.logicSeconds;
    site.Frame();
    state.SetIterationTime(site.logicSeconds - before);
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(site.allocations - allocationsBefore) / frames;
  state.counters["objects"] = static_cast<double>(site.stage.site.host.scene().objectCount());
}

void DrawList(benchmark::State& state, platform::Scene& scene) {
  render::DrawList list;
  const glm::ivec2 viewport{1280, 720};
  for (auto _ : state) {
    render::FillDrawList(scene, viewport, list);
    benchmark::DoNotOptimize(list);
  }
}

void DrawListAtRest(benchmark::State& state) {
  Stage stage(true);
  for (int i = 0; i < kWarmUpFrames; ++i) stage.Frame();
  DrawList(state, stage.site.host.scene());
}

void DrawListLateGame(benchmark::State& state) {
  DrawList(state, LateGame().stage.site.host.scene());
}

// The late game's draw list as play goes on, one game frame (untimed) before each: the frames in
// which something came, went or switched on or off find what to draw again.
void DrawListLateGamePlaying(benchmark::State& state) {
  AutoplayedSite& site = LateGame();
  const platform::Scene& scene = site.stage.site.host.scene();
  render::DrawList list;
  const glm::ivec2 viewport{1280, 720};
  std::int64_t changed = 0;
  bench::TimePartOfFrames(
      state,
      [&] {
        const std::uint64_t before = scene.structureStamp();
        site.Frame();
        changed += scene.structureStamp() != before ? 1 : 0;
      },
      [&] {
        render::FillDrawList(scene, viewport, list);
        benchmark::DoNotOptimize(list);
      });
  state.counters["changed_frames"] = static_cast<double>(changed) / static_cast<double>(state.iterations());
}

void EmptyScene(benchmark::State& state) {
  Stage stage(false);
  Measure(state, stage);
}

void SiteAtRest(benchmark::State& state) {
  Stage stage(true);
  Measure(state, stage);
}

void SiteExtraCars(benchmark::State& state) {
  Stage stage(true);
  stage.AddCars(static_cast<int>(state.range(0)));
  Measure(state, stage);
}

void SiteCarriers(benchmark::State& state) {
  Stage stage(true);
  stage.AddCarriers(static_cast<int>(state.range(0)));
  Measure(state, stage);
}

// Busy as above, with the bundles collected: a bundle left on the pile is a new object each time,
// a collected one's copy is made over for the next.
void SiteBusyCashCollected(benchmark::State& state) {
  Stage stage(true);
  stage.AddCarriers(static_cast<int>(state.range(0)));
  stage.ParkWorkerOnPile();
  const std::int32_t balanceBefore = game::UiManager::instance->cashAmount;
  Measure(state, stage);
  const double minutes = static_cast<double>(state.iterations() + kWarmUpFrames) * kDt / 60.0;
  state.counters["cash_per_min"] =
      static_cast<double>(game::UiManager::instance->cashAmount - balanceBefore) / minutes;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("game_frame/empty_scene", EmptyScene);
  benchmark::RegisterBenchmark("game_frame/site_at_rest", SiteAtRest);
  benchmark::RegisterBenchmark("game_frame/site_busy", SiteCarriers)->Arg(2);
  benchmark::RegisterBenchmark("game_frame/site_busy_cash_collected", SiteBusyCashCollected)->Arg(2);
  benchmark::RegisterBenchmark("game_frame/site_8_carriers", SiteCarriers)->Arg(8);
  benchmark::RegisterBenchmark("game_frame/site_extra_cars", SiteExtraCars)->Arg(0)->Arg(16);
  benchmark::RegisterBenchmark("game_frame/late_game", LateGameFrame)->UseManualTime();
  benchmark::RegisterBenchmark("draw_list/site_at_rest", DrawListAtRest);
  benchmark::RegisterBenchmark("draw_list/late_game", DrawListLateGame);
  benchmark::RegisterBenchmark("draw_list/late_game_playing", DrawListLateGamePlaying)->UseManualTime();
  benchmark::RegisterBenchmark("autoplay/one_hour", AutoplayHour)->Iterations(1)->Unit(benchmark::kSecond);
  return bench::RunWithComparisons(
      argc, argv,
      {
          {"site at rest / empty scene", "game_frame/site_at_rest", "game_frame/empty_scene", 200.0},
          {"site busy / empty scene", "game_frame/site_busy/2", "game_frame/empty_scene", 400.0},
          {"site, 8 carriers / empty scene", "game_frame/site_8_carriers/8", "game_frame/empty_scene", 800.0},
          {"site busy / site at rest", "game_frame/site_busy/2", "game_frame/site_at_rest", 3.0},
          {"site busy, cash collected / site at rest", "game_frame/site_busy_cash_collected/2",
           "game_frame/site_at_rest", 3.0},
          {"site, 8 carriers / site at rest", "game_frame/site_8_carriers/8", "game_frame/site_at_rest", 6.0},
      });
}
