// Small scenes for the fuel stations: a player that only lends its carry limit, can templates,
// rows of slots, labels, and a way to take cans the way carriers do.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/core/game_manager.h"
#include "game/player/player_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui_graphics.h"
#include "support/host_fixture.h"

namespace testing_support {

class FuelFixture : public HostFixture {
 protected:
  // Everything a test builds goes into this scene, which LoadBuilt then starts.
  platform::Scene& built() { return *next_; }
  void LoadBuilt() {
    host().LoadScene(std::move(next_));
    next_ = host().NewScene();
  }

  // The game manager and the player whose carry limit the oil pumps fill to. The player's own
  // behaviour stays off: only its limit is read.
  game::PlayerController& AddPlayer(int carryLimit) {
    platform::GameObject& player = built().CreateObject("Player");
    auto& controller = player.AddComponent<game::PlayerController>();
    controller.carryLimit = carryLimit;
    controller.SetEnabled(false);
    auto& manager = built().CreateObject("GameManager").AddComponent<game::GameManager>();
    manager.mainPlayer = &player;
    return controller;
  }

  platform::GameObject& Template(const std::string& name, const platform::Vec3& eulerDegrees = {}) {
    platform::GameObject& can = built().CreateTemplate(name);
    can.transform().SetEulerAngles(eulerDegrees);
    return can;
  }

  platform::Transform& Point(const std::string& name, const platform::Vec3& position,
                             platform::GameObject* parent = nullptr) {
    platform::GameObject& point = built().CreateObject(name, parent);
    point.transform().SetPosition(position);
    return point.transform();
  }

  // `count` slots from `first`, `step` apart.
  std::vector<platform::Ref<platform::Transform>> Slots(const std::string& name, int count,
                                                        const platform::Vec3& first,
                                                        const platform::Vec3& step) {
    std::vector<platform::Ref<platform::Transform>> slots;
    for (int i = 0; i < count; ++i)
      slots.emplace_back(Point(name + std::to_string(i), first + step * static_cast<float>(i)));
    return slots;
  }

  platform::Text& Label(const std::string& name) {
    return built().CreateObject(name).AddComponent<platform::Text>();
  }

  // Takes entry `index` of a station's list as a carrier does: off the list, onto the carrier.
  static platform::Ref<platform::GameObject> Take(std::vector<platform::Ref<platform::GameObject>>& list,
                                                  std::size_t index, platform::Transform& carrier) {
    platform::Ref<platform::GameObject> can = list.at(index);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    can->transform().SetParent(&carrier);
    return can;
  }

  bool AnyFailureLogged() {
    return std::any_of(log().lines().begin(), log().lines().end(),
                       [](const std::string& line) { return line.find("error") != std::string::npos; });
  }
  std::string Lines() {
    std::string all;
    for (const auto& line : log().lines()) all += line + "\n";
    return all;
  }

  int Live(const std::string& name) {
    int count = 0;
    for (platform::GameObject* root : scene().Roots())
      if (root->name.starts_with(name) && !root->isMarkedForDestroy()) ++count;
    return count;
  }

 private:
  std::unique_ptr<platform::Scene> next_ = host().NewScene();
};

}  // namespace testing_support
