// The small carry site with the assistants' manager and one assistant, its four waypoints at the
// site's four work zones. The assistant walks on the site's ground from `start`; it is hired (active)
// when the site loads unless the test says otherwise.
#pragma once

#include <cstddef>
#include <string>

#include "carry_scene.h"
#include "game/core/npc_manager.h"
#include "game/staff/assistant_controller.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_surface.h"

namespace game_testing {

struct Hire {
  Vec3 start{0.0f, 0.0f, -4.0f};
  int carryLimit = 5;
  float speed = 4.0f;
  std::size_t waypoints = 4;
  bool hired = true;
};

class AssistantScene : public CarryScene {
 protected:
  static constexpr float kAssistantStep = 0.016f;

  // `extra` may add more to the site before it loads.
  template <class Extra>
  void LoadWithAssistant(Hire hire, Site site, Extra&& extra) {
    LoadSite(site, [&](platform::Scene& s) {
      s.CreateObject("Walkway").AddComponent<platform::NavSurface>().cellSize = 0.5f;
      staff = &s.CreateObject("Staff").AddComponent<game::NPC_Manager>();
      staff->speed = hire.speed;
      staff->carryLimit = hire.carryLimit;
      staff->assistant = &BuildAssistant(s, hire);
      extra(s);
    });
    assistantStackStart = assistant->stackPos->localPosition().y;
  }
  void LoadWithAssistant(Hire hire = {}, Site site = {}) {
    LoadWithAssistant(hire, site, [](platform::Scene&) {});
  }

  const Vec3& Destination() const { return agent->destination(); }
  Vec3 Waypoint(std::size_t index) const { return assistant->waypoints[index]->position(); }
  bool Running() const { return assistantAnimator->GetBool("Run"); }
  Vec3 AssistantAt() const { return assistant->transform().position(); }

  game::NPC_Manager* staff = nullptr;
  game::AssistantController* assistant = nullptr;
  platform::NavAgent* agent = nullptr;
  platform::Animator* assistantAnimator = nullptr;
  float assistantStackStart = 0.0f;

 private:
  GameObject& BuildAssistant(platform::Scene& s, const Hire& hire) {
    GameObject& body = s.CreateObject("Assistant");
    body.transform().SetPosition(hire.start);
    auto& volume = body.AddComponent<platform::BoxCollider>();
    volume.SetSize({0.6f, 1.8f, 0.6f});
    volume.SetCenter({0.0f, 0.9f, 0.0f});
    auto& rigid = body.AddComponent<platform::Rigidbody>();
    rigid.isKinematic = true;
    rigid.useGravity = false;
    assistantAnimator = &body.AddComponent<platform::Animator>();
    agent = &body.AddComponent<platform::NavAgent>();
    agent->acceleration = 0.0f;
    agent->radius = 0.3f;
    assistant = &body.AddComponent<game::AssistantController>();
    assistant->stackSpeed = 0.1f;
    assistant->carryLimit = 99;  // the manager's figure replaces it at start
    assistant->stackPos = s.CreateObject("AssistantStack", &body).transform();
    assistant->stackPos->SetLocalPosition({0.0f, 1.0f, -0.45f});
    const Vec3 spots[] = {kPumpSpot, kIntakeSpot, kPickUpSpot, kPetrolSpot};
    for (std::size_t i = 0; i < hire.waypoints; ++i) {
      GameObject& point = s.CreateObject("Waypoint" + std::to_string(i));
      point.transform().SetPosition(spots[i]);
      assistant->waypoints.emplace_back(point.transform());
    }
    body.SetActive(hire.hired);
    return body;
  }
};

}  // namespace game_testing
