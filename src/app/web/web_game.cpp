// Loading the built-in site, the frame loop's steps and the page's read-out.
#include "app/web/web_game.h"

#include <emscripten.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/demo_ads_service.h"
#include "app/game_scene.h"
#include "game/core/game_state_hash.h"
#include "game/core/tags.h"
#include "game/core/ui_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/scene/scene_hash.h"
#include "platform/scene_file/scene_file.h"
#include "platform/ui/ui_graphics.h"
#include "render/scene_view.h"

namespace app {
namespace {

// The share of each new frame in the smoothed frame time.
constexpr double kSmoothing = 0.05;

nlohmann::json PositionOf(const platform::Transform& transform) {
  const platform::Vec3 p = transform.position();
  return {p.x, p.y, p.z};
}

void CollectTagged(const platform::GameObject& object, std::string_view tag, nlohmann::json& found) {
  if (!object.activeSelf() || object.isMarkedForDestroy()) return;
  if (object.tag == tag) found.push_back(PositionOf(object.transform()));
  const platform::Transform& transform = object.transform();
  for (std::size_t i = 0; i < transform.childCount(); ++i) {
    CollectTagged(transform.GetChild(i)->gameObject(), tag, found);
  }
}

// Where a world point shows on the canvas, in drawing-buffer pixels from the top left.
nlohmann::json OnScreen(const render::Camera& camera, platform::Vec3 point) {
  const glm::vec4 clip = camera.ViewProjection() * glm::vec4(point, 1.0f);
  if (clip.w <= 0.0f) return nullptr;
  const glm::vec2 pixel = render::ClipToPixel(clip, glm::vec2(camera.viewport));
  return {pixel.x, pixel.y};
}

}  // namespace

WebGame::WebGame(const char* canvasSelector, bool demoAds)
    : log_([](std::string_view line) {
        emscripten_log(EM_LOG_WARN, "%.*s", static_cast<int>(line.size()), line.data());
      }),
      registry_(SceneComponents()),
      settings_([this](std::string_view line) { log_.Write(line); }),
      host_(std::make_unique<platform::Host>(log_)),
      canvas_(canvasSelector),
      input_(canvasSelector),
      recorder_(settings_.AllValues()),
      effects_(pacer_.frameSeconds(), !settings_.HasKey(game::UiManager::kCashKey), &settings_) {
  host_->UsePersistentSettings(&settings_);
  if (demoAds) {
    ads_ = std::make_unique<DemoAdsService>(log_, *host_);
    host_->UseAdsService(ads_.get());
  }
  const std::vector<platform::SceneFault> faults = LoadGameScene(*host_, registry_);
  for (const platform::SceneFault& fault : faults) log_.Write(fault.ToString());
  if (!faults.empty())
    throw std::runtime_error("the built-in site does not load: " + faults.front().ToString());
}

void WebGame::SetHidden(bool hidden) {
  hidden_ = hidden;
  // Whatever was held was let go where the page could not see it.
  if (hidden_) input_.ReleaseAll();
  lastMs_ = -1.0;
}

void WebGame::Frame(double nowMs) {
  if (hidden_) return;
  // The first frame after a start or a hidden spell owes no time: the game picks up where it paused.
  const int gameFrames = lastMs_ < 0.0 || still_ ? 0 : pacer_.Advance((nowMs - lastMs_) / 1000.0);
  lastMs_ = nowMs;
  const glm::ivec2 size = canvas_.FitToPage();
  for (int i = 0; i < gameFrames; ++i) {
    followers_.RunFrame(*host_, pacer_.frameSeconds(), input_.TakeFrame(platform::Vec2(size)));
    if (host_->scene().restartRequested()) LoadGameScene(*host_, registry_);
  }
  render::FillDrawList(host_->scene(), size, list_);
  effects_.AddTo(list_);
  renderer_.Draw(list_);
  const double work = emscripten_get_now() - nowMs;
  workMs_ = frames_ == 0 ? work : workMs_ + (work - workMs_) * kSmoothing;
  ++frames_;
}

std::string WebGame::Replay(std::string_view text, double hashEvery) {
  nlohmann::json result = {{"errors", nlohmann::json::array()}, {"hashes", nlohmann::json::array()}};
  std::vector<platform::InputRecording::Error> errors;
  platform::InputRecording recording = platform::InputRecording::Parse(text, errors);
  for (const auto& e : errors)
    result["errors"].push_back("line " + std::to_string(e.line) + ": " + e.message);
  if (!errors.empty()) return result.dump();
  followers_.recorder = nullptr;
  // A host of its own, as a fresh process has: nothing kept across scenes comes over from the
  // game played so far. The replay shows no ads, as a native replay without --demo-ads.
  host_ = std::make_unique<platform::Host>(log_);
  ads_.reset();
  replaySettings_ =
      std::make_unique<platform::MemorySettings>([this](std::string_view line) { log_.Write(line); });
  for (const auto& [key, value] : recording.settings()) replaySettings_->SetInt(key, value);
  host_->UsePersistentSettings(replaySettings_.get());
  for (const platform::SceneFault& fault : LoadGameScene(*host_, registry_))
    result["errors"].push_back(fault.ToString());
  platform::HashSchedule hashes(hashEvery);
  while (!recording.finished()) {
    host_->RunFrame(pacer_.frameSeconds(), recording.Next());
    const double time = host_->scene().time().time;
    if (hashes.Due(time))
      result["hashes"].push_back(platform::HashLine(time, game::GameStateHash(host_->scene())));
  }
  result["frames"] = recording.frameCount();
  // The frames just played owe no real time.
  lastMs_ = -1.0;
  return result.dump();
}

std::string WebGame::State() {
  nlohmann::json state;
  state["frames"] = frames_;
  state["frameMs"] = workMs_;
  state["time"] = host_->scene().time().time;
  state["canvas"] = {list_.camera.viewport.x, list_.camera.viewport.y};
  state["persistent"] = settings_.IsPersistent();
  const game::UiManager* ui = game::UiManager::instance.Get();
  state["balance"] = ui ? nlohmann::json(ui->cashAmount) : nlohmann::json();
  // The notice the player sees about saving, while it shows.
  const platform::Text* notice = ui ? ui->saveNotice.Get() : nullptr;
  state["saveNotice"] =
      notice && notice->gameObject().activeInHierarchy() ? nlohmann::json(notice->text) : nlohmann::json();
  const game::PlayerController* worker = ui ? ui->pc.Get() : nullptr;
  state["worker"] = worker ? PositionOf(worker->transform()) : nlohmann::json();
  // A drill sequence hides the worker while the rig is worked.
  state["workerShown"] = worker && worker->gameObject().activeInHierarchy();
  state["workerOnScreen"] =
      worker && frames_ > 0 ? OnScreen(list_.camera, worker->transform().position()) : nlohmann::json();
  nlohmann::json cash = nlohmann::json::array();
  for (const platform::GameObject* root : host_->scene().Roots())
    CollectTagged(*root, game::tags::kCash, cash);
  state["cash"] = cash;
  nlohmann::json drillSites = nlohmann::json::array();
  for (const platform::GameObject* root : host_->scene().Roots())
    CollectTagged(*root, game::tags::kDrillArea, drillSites);
  state["drillSites"] = drillSites;
  // The world labels as last drawn: what each says, its point and its box, in drawing-buffer pixels.
  nlohmann::json labels = nlohmann::json::array();
  const std::vector<std::optional<render::PixelRect>> rects = renderer_.LabelRects(list_);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (!rects[i]) continue;
    const render::PixelRect& rect = *rects[i];
    labels.push_back({{"text", list_.labels[i].text},
                      {"point", OnScreen(list_.camera, list_.labels[i].position)},
                      {"rect", {rect.topLeft.x, rect.topLeft.y, rect.size.x, rect.size.y}}});
  }
  state["labels"] = labels;
  state["sound"] = sound_.State();
  return state.dump();
}

}  // namespace app
