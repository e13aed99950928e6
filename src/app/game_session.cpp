// Where a session's settings live and how scripted time is fed to the host.
#include "app/game_session.h"

#include <iostream>
#include <vector>

#include <fmt/format.h>

#include "app/demo_ads_service.h"
#include "app/game_scene.h"
#include "platform/scene_file/scene_file.h"
#include "platform/services/file_text.h"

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

std::string FaultLines(const std::vector<platform::SceneFault>& faults) {
  std::string lines;
  for (const platform::SceneFault& fault : faults) lines += fault.ToString() + "\n";
  return lines;
}

}  // namespace

GameSession::GameSession(const Options& options, AdWatcher watcher)
    : registry_(SceneComponents()),
      settings_(DataDirOf(options), [this](std::string_view line) { log_.Write(line); }),
      // The host is built after the service and goes before it; the service only keeps its address.
      ads_(AdsServiceFor(options, watcher, log_, host_)),
      host_(log_) {
  host_.UsePersistentSettings(&settings_);
  host_.UseAdsService(ads_.get());
  const std::vector<platform::SceneFault> faults = LoadGameScene(host_, registry_, options.scene);
  if (!faults.empty()) throw SceneError(FaultLines(faults));
}

int GameSession::RunScripted(double seconds, platform::InputScript& script, platform::Vec2 screenSize) {
  const int frames = static_cast<int>(seconds / kFrameSeconds + 0.5);
  for (int i = 0; i < frames; ++i) {
    platform::InputFrame input = script.FrameAt(scene().time().time + kFrameSeconds);
    input.screenSize = screenSize;
    RunFrame(std::move(input));
  }
  return frames;
}

std::optional<platform::InputScript> LoadInputScript(const std::string& path) {
  if (path.empty()) return platform::InputScript{};
  const platform::FileText file = platform::ReadFileText(path, platform::InputScript::kMaxFileBytes);
  if (file.state != platform::FileText::State::Read) {
    std::cerr << fmt::format("{}: cannot read the input script: {}\n", path, file.problem);
    return std::nullopt;
  }
  std::vector<platform::InputScript::Error> errors;
  platform::InputScript script = platform::InputScript::Parse(file.text, errors);
  for (const auto& e : errors) std::cerr << fmt::format("{}:{}: {}\n", path, e.line, e.message);
  if (!errors.empty()) return std::nullopt;
  return script;
}

}  // namespace app
