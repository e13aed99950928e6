// A small site built in code for the player's tests: ground, the worker with its joystick,
// carry stack and labels, the managers, and a cash pile whose bundles are placed as a paying car places them.
#pragma once

#include <string_view>

#include "game/core/game_manager.h"
#include "game/core/ui_manager.h"
#include "game/player/player_controller.h"
#include "platform/graphics/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/settings.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_graphics.h"
#include "support/host_fixture.h"

namespace game_testing {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

// Which managers the site gets; a test leaves one out to see the game carry on without it.
struct Parts {
  bool uiManager = true;
  bool gameManager = true;
};

class PlayerScene : public testing_support::HostFixture {
 protected:
  static constexpr float kCashPileY = 0.1f;

  // Builds and loads the site; the test may add to `next` through `extra` before it loads.
  template <class Extra>
  void Load(Parts parts, Extra&& extra) {
    host().UsePersistentSettings(&settings);
    auto next = host().NewScene();
    GameObject& ground = next->CreateObject("Ground");
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<platform::BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});

    joystick = &next->CreateObject("Joystick").AddComponent<platform::Joystick>();
    joystick->deadZone = 0.0f;
    platform::Text& cashLabel = Label(*next, "CashLabel");

    GameObject& worker = next->CreateObject("Player");
    worker.tag = "Player";
    auto& body = worker.AddComponent<platform::BoxCollider>();
    body.SetSize({0.8f, 1.8f, 0.8f});
    body.SetCenter({0.0f, 0.9f, 0.0f});
    rb = &worker.AddComponent<platform::Rigidbody>();
    animator = &worker.AddComponent<platform::Animator>();
    player = &worker.AddComponent<game::PlayerController>();
    player->joystick = joystick;
    player->speed = 250.0f;
    player->carryLimit = 5;
    player->currentText = Label(*next, "Current");
    player->totalText = Label(*next, "Total");
    player->textPanel = &next->CreateObject("CounterPanel");
    GameObject& stackPos = next->CreateObject("StackPos", &worker);
    stackPos.transform().SetLocalPosition({0.0f, 1.0f, 0.45f});
    player->stackPos = stackPos.transform();
    player->stackSpeed = 0.1f;

    GameObject& bundle = next->CreateTemplate("CashStack");
    bundle.tag = "Cash";
    auto& volume = bundle.AddComponent<platform::BoxCollider>();
    volume.SetSize({0.6f, 0.15f, 0.35f});
    volume.SetIsTrigger(true);
    GameObject& marker = next->CreateObject("CashPos");
    marker.transform().SetPosition({0.0f, kCashPileY, 4.0f});

    GameObject& managers = next->CreateObject("Managers");
    if (parts.uiManager) {
      ui = &managers.AddComponent<game::UiManager>();
      ui->cashText = cashLabel;
      ui->pc = player;
    }
    if (parts.gameManager) {
      game = &managers.AddComponent<game::GameManager>();
      game->cashStack = platform::TemplateRef(bundle);
      game->cash = platform::TemplateRef(bundle);
      game->cashPos = marker.transform();
    }
    extra(*next);
    host().LoadScene(std::move(next));
    cashText = &cashLabel;
    Step();  // the first physics step: the worker's first trigger events are in
  }
  // One frame that is exactly one physics step long.
  void Step(const platform::InputFrame& input = {}) { host().RunFrame(host().settings().physicsStep, input); }
  void Load(Parts parts = {}) {
    Load(parts, [](platform::Scene&) {});
  }

  // A bundle on the pile, as a paying car puts it there.
  GameObject& PlaceBundle() { return game->PlaceCashBundle(); }

  static platform::InputFrame Stick(Vec2 stick) {
    platform::InputFrame frame;
    frame.stick = stick;
    return frame;
  }
  Vec3 Position() const { return player->transform().position(); }
  // The worker's model faces its -Z side.
  Vec3 Facing() const { return -player->transform().forward(); }

  platform::MemorySettings settings;
  platform::Joystick* joystick = nullptr;
  platform::Rigidbody* rb = nullptr;
  platform::Animator* animator = nullptr;
  game::PlayerController* player = nullptr;
  game::UiManager* ui = nullptr;
  game::GameManager* game = nullptr;
  platform::Text* cashText = nullptr;

 private:
  static platform::Text& Label(platform::Scene& scene, std::string_view name) {
    GameObject& label = scene.CreateObject(std::string(name));
    label.AddComponent<platform::UiElement>();
    return label.AddComponent<platform::Text>();
  }
};

}  // namespace game_testing
