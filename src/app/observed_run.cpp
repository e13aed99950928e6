// The watched run: frames at the fixed step, the observer after each, a picture at each milestone
// when the report is asked for and this machine can draw offscreen.
#include "app/observed_run.h"

#include <chrono>
#include <iostream>
#include <optional>

#include <fmt/format.h>

#include "app/autoplay/auto_player.h"
#include "app/game_session.h"
#include "app/report/play_observer.h"
#include "app/report/play_summary.h"
#include "app/report/report_page.h"
#include "render/offscreen_renderer.h"
#include "render/render_error.h"
#include "render/scene_view.h"

namespace app {
namespace {

// Milestone pictures are small: a contact sheet, not screenshots.
constexpr glm::ivec2 kPictureSize{640, 360};

class MilestoneCamera {
 public:
  explicit MilestoneCamera(std::filesystem::path dir) : dir_(std::move(dir)) {
    try {
      renderer_.emplace();
    } catch (const render::RenderError& failure) {
      std::cerr << fmt::format("oilsite: no pictures in the report, cannot draw offscreen: {}\n",
                               failure.what());
    }
  }

  void Take(const platform::Scene& scene, const std::string& caption) {
    if (!renderer_) return;
    const std::string file = fmt::format("milestone_{:02}.png", pictures_.size() + 1);
    try {
      std::filesystem::create_directories(dir_);
      render::FillDrawList(scene, kPictureSize, list_);
      render::WritePng(renderer_->Render(list_), (dir_ / file).string());
      pictures_.push_back({scene.time().time, caption, file});
    } catch (const render::RenderError& failure) {
      std::cerr << fmt::format("oilsite: no picture at {:.1f} s: {}\n", scene.time().time, failure.what());
    }
  }

  const std::vector<MilestonePicture>& pictures() const { return pictures_; }

 private:
  std::filesystem::path dir_;
  std::optional<render::OffscreenRenderer> renderer_;
  render::DrawList list_;
  std::vector<MilestonePicture> pictures_;
};

}  // namespace

int RunObserved(const Options& options) {
  auto script = LoadInputScript(options.inputScript);
  if (!script) return 2;
  std::optional<MilestoneCamera> camera;
  if (!options.reportDir.empty()) camera.emplace(options.reportDir);
  GameSession session(options);
  platform::Scene& scene = session.scene();
  std::optional<AutoPlayer> player;
  if (options.autoplay) player.emplace(options.seed);
  PlayObserver observer(scene);
  if (camera) camera->Take(scene, "start");

  const int frames = static_cast<int>(options.seconds / kFrameSeconds + 0.5);
  for (int i = 0; i < frames; ++i) {
    platform::InputFrame input = player ? player->NextFrame(scene, options.screenSize)
                                        : script->FrameAt(scene.time().time + kFrameSeconds);
    input.screenSize = options.screenSize;
    const auto start = std::chrono::steady_clock::now();
    session.RunFrame(std::move(input));
    const std::chrono::duration<float, std::milli> logic = std::chrono::steady_clock::now() - start;
    const std::size_t known = observer.milestones().size();
    observer.AfterFrame(scene, logic.count());
    if (camera && observer.milestones().size() > known) {
      std::string caption;
      for (std::size_t m = known; m < observer.milestones().size(); ++m)
        caption += (caption.empty() ? "" : ", ") + observer.milestones()[m].name;
      camera->Take(scene, caption);
    }
  }

  PlayRecord record = observer.Finish(scene);
  record.autoplay = options.autoplay;
  record.seed = options.seed;
  std::cout << fmt::format("ran {} frames ({:.2f} s of game time) without a window{}\n", frames,
                           scene.time().time,
                           options.autoplay ? fmt::format(", played by itself (seed {})", options.seed) : "");
  std::cout << SummaryText(record);
  if (!options.reportDir.empty()) {
    WriteReport(options.reportDir, record, camera->pictures());
    std::cout << fmt::format("report: {}\n",
                             (std::filesystem::path(options.reportDir) / "index.html").string());
  }
  return session.Finish() ? 0 : 1;
}

}  // namespace app
