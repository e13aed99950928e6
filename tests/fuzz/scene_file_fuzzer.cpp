// Arbitrary bytes as a scene file: the loader reports faults or builds a scene, and never
// crashes, hangs or leaks. A scene comes exactly when there are no faults, each fault is one
// line free of control characters, and a built scene plays, copies its templates and goes without leaving a
// handle behind.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/scene/host.h"
#include "platform/scene_file/scene_file.h"
#include "support/scene_components.h"

namespace {

struct Fixture {
  Fixture() { testing_support::RegisterSceneTestComponents(registry); }

  platform::Log log{[](std::string_view) {}};
  platform::Host host{log};
  platform::ComponentRegistry registry;
  // Lower bounds than a game's, so inputs that multiply templates stay quick.
  platform::SceneRules rules{registry, testing_support::IsTestTag, {.objects = 5000, .components = 20000}};
};

void Require(bool condition) {
  if (!condition) std::abort();
}

// No control character at all: a fault can neither break its line nor drive a terminal.
bool IsOneCleanLine(std::string_view line) {
  return std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

void CollectSpawners(platform::GameObject& object, std::vector<testing_support::Linker*>& out) {
  for (auto* linker : object.GetComponents<testing_support::Linker>()) out.push_back(linker);
  for (std::size_t i = 0; i < object.transform().childCount(); ++i)
    CollectSpawners(object.transform().GetChild(i)->gameObject(), out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  const std::size_t handlesBefore = platform::handle_table::LiveCount();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  platform::SceneLoad load =
      platform::LoadSceneText("fuzz.json", text, fixture.rules, fixture.host.NewScene());
  Require((load.scene == nullptr) == !load.faults.empty());
  for (const platform::SceneFault& fault : load.faults) Require(IsOneCleanLine(fault.ToString()));

  if (load.scene) {
    platform::Scene& scene = fixture.host.LoadScene(std::move(load.scene));
    std::vector<testing_support::Linker*> spawners;
    for (platform::GameObject* root : scene.Roots()) CollectSpawners(*root, spawners);
    int copies = 0;
    for (const testing_support::Linker* spawner : spawners)
      if (spawner->spawn && copies++ < 4) scene.Instantiate(*spawner->spawn, {0, 0, 0});
    fixture.host.RunFrame(1.0f / 60.0f);
    fixture.host.LoadScene(fixture.host.NewScene());
  }
  Require(platform::handle_table::LiveCount() == handlesBefore);
  return 0;
}
