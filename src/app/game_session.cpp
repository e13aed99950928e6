// Where a session's settings live and how scripted time is fed to the host.
#include "app/game_session.h"

#include <vector>

#include "app/demo_ads_service.h"
#include "app/game_scene.h"
#include "app/parsed_file.h"
#include "game/core/ui_manager.h"
#include "game/progress/site_progress.h"
#include "platform/scene_file/scene_file.h"
#include "platform/services/native/file_settings.h"
#include "render/scene_view.h"

namespace app {
namespace {

std::filesystem::path DataDirOf(const Options& options) {
  return options.dataDir.empty() ? platform::DefaultDataDir() : std::filesystem::path(options.dataDir);
}

std::unique_ptr<platform::AdsService> AdsServiceFor(const Options& options, AdWatcher watcher,
                                                    platform::Log& log, platform::Host& host) {
  if (!options.demoAds) return std::make_unique<platform::NoAdsService>();
  if (watcher == AdWatcher::Player) return std::make_unique<DemoAdsService>(log, host);
  return std::make_unique<DemoAdsService>(log);
}

std::unique_ptr<platform::Settings> SettingsFor(const Options& options,
                                                const platform::RecordedSettings* replay,
                                                platform::Log& log) {
  platform::SettingsReport report = [&log](std::string_view line) { log.Write(line); };
  // An autoplay run without a data folder plays a fresh game and leaves the player's alone.
  if (!replay && options.autoplay && options.dataDir.empty())
    return std::make_unique<platform::MemorySettings>(report);
  if (!replay) return std::make_unique<platform::FileSettings>(DataDirOf(options), report);
  auto settings = std::make_unique<platform::MemorySettings>(report);
  for (const auto& [key, value] : *replay) settings->SetInt(key, value);
  return settings;
}

// Each fault ends its own line, so a caller can print more text straight after the result.
std::string FaultLines(const std::vector<platform::SceneFault>& faults) {
  std::string lines;
  for (const platform::SceneFault& fault : faults) lines += fault.ToString() + "\n";
  return lines;
}

}  // namespace

GameSession::GameSession(const Options& options, AdWatcher watcher,
                         const platform::RecordedSettings* replaySettings)
    : registry_(SceneComponents()),
      settings_(SettingsFor(options, replaySettings, log_)),
      // The host is built after the service and goes before it; the service only keeps its address.
      ads_(AdsServiceFor(options, watcher, log_, host_)),
      host_(log_),
      scenePath_(options.scene) {
  if (options.newGame) game::SiteProgress::Clear(*settings_);
  host_.UsePersistentSettings(settings_.get());
  host_.UseAdsService(ads_.get());
  instruments_.emplace(options, settings_->AllValues());
  followers_.recorder = instruments_->recorder();
  newPlayer_ = !settings_->HasKey(game::UiManager::kCashKey);
  const std::vector<platform::SceneFault> faults = LoadGameScene(host_, registry_, options.scene);
  if (!faults.empty()) throw SceneError(FaultLines(faults));
}

void GameSession::RunFrame(platform::InputFrame input) {
  followers_.RunFrame(host_, kFrameSeconds, std::move(input));
  instruments_->AfterFrame(scene());
  // The file played a moment ago loads again; its faults were checked at the first load.
  if (scene().restartRequested()) LoadGameScene(host_, registry_, scenePath_);
}

void GameSession::UseAudio(std::unique_ptr<GameAudio> audio) {
  audio_ = std::move(audio);
  followers_.audio = audio_.get();
}

void GameSession::ShowEffects() {
  effects_ = std::make_unique<SiteEffects>(kFrameSeconds, newPlayer_, settings_.get());
  followers_.effects = effects_.get();
}

void GameSession::FillDrawList(glm::ivec2 viewport, render::DrawList& list) {
  render::FillDrawList(scene(), viewport, list);
  if (effects_) effects_->AddTo(list);
}

int GameSession::RunScripted(double seconds, platform::InputScript& script, platform::Vec2 screenSize) {
  // Rounds to the nearest whole frame. The float step is slightly longer than 1/60, so 10 seconds
  // divides to just under 600, and plain truncation would run 599 frames.
  const int frames = static_cast<int>(seconds / kFrameSeconds + 0.5);
  for (int i = 0; i < frames; ++i) {
    // Asks for the input at the time the coming frame will end: from time 0, the first frame gets
    // the script's state at 1/60 s. The scene is fetched anew each time round, as a frame may have
    // replaced it.
    platform::InputFrame input = script.FrameAt(scene().time().time + kFrameSeconds);
    input.screenSize = screenSize;
    RunFrame(std::move(input));
  }
  return frames;
}

std::optional<platform::InputScript> LoadInputScript(const std::string& path) {
  if (path.empty()) return platform::InputScript{};
  return LoadParsedFile<platform::InputScript>(path);
}

}  // namespace app
