// Where a session's settings live and how scripted time is fed to the host.
#include "app/game_session.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include <fmt/format.h>

namespace app {
namespace {

std::filesystem::path DataDirOf(const Options& options) {
  return options.dataDir.empty() ? platform::DefaultDataDir() : std::filesystem::path(options.dataDir);
}

}  // namespace

GameSession::GameSession(const Options& options)
    : settings_(DataDirOf(options), [this](std::string_view line) { log_.Write(line); }), host_(log_) {}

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
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  std::vector<platform::InputScript::Error> errors;
  platform::InputScript script = platform::InputScript::Parse(text.str(), errors);
  for (const auto& e : errors) std::cerr << fmt::format("{}:{}: {}\n", path, e.line, e.message);
  if (!errors.empty()) return std::nullopt;
  return script;
}

}  // namespace app
