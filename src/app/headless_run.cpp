#include "app/headless_run.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include <fmt/format.h>

#include "platform/host.h"
#include "platform/input_script.h"

namespace app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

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

}  // namespace

int RunHeadless(const Options& options) {
  auto script = LoadInputScript(options.inputScript);
  if (!script) return 2;
  platform::Log log;
  platform::Host host(log);
  const int frames = static_cast<int>(options.seconds / kFrame + 0.5);
  for (int i = 0; i < frames; ++i) host.RunFrame(kFrame, script->FrameAt(host.scene().time().time + kFrame));
  std::cout << fmt::format("ran {} frames ({:.2f} s of game time)\n", frames, host.scene().time().time);
  std::cout << fmt::format("objects: {}\n", host.scene().objectCount());
  return 0;
}

}  // namespace app
