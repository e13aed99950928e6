// Time per drawn frame with Mesa's software rasteriser, offscreen at 1280x720: the showcase site
// (about fifty objects) and a busy late-game site (every station, 8 carriers, 6 cars, 200 cans),
// against an empty frame (clear and resolve only) measured side by side as the peer, so the figures
// read as "this many empty frames" whatever the machine. Process CPU time counts llvmpipe's threads.
#include <benchmark/benchmark.h>

#include "render/demo_site.h"
#include "render/offscreen_renderer.h"

namespace {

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

}  // namespace

// Argument: samples per pixel (4 as the screenshots use, 1 without multisampling).
BENCHMARK(EmptyFrame)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(DemoSite)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(CrowdedSite)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

BENCHMARK_MAIN();
