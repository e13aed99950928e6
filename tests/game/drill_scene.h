// The player's small site with drill sites added in code: the managers the drill sequence reads,
// the drill bar and the hint, a main camera, and sites 0 and 1, each with a rig, a drill camera and
// an oil flow. The worker starts inside one drill zone, so the first physics step enters it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/camera_manager.h"
#include "game/core/unlock_manager.h"
#include "game/expansion/drill_controller.h"
#include "game/expansion/drill_site.h"
#include "platform/graphics/camera.h"
#include "platform/tweens/tween_animation.h"
#include "player_scene.h"

namespace game_testing {

struct DrillSetup {
  std::int32_t unlockId = 0;  // what the zone the worker starts in hands over
  float bitHeight = 1.0f;     // where each rig's bit starts, in world y
  float scaleValue = -0.01f;  // each rig's step at the start
  // How many sites each by-id list holds; a site beyond a list lacks that part.
  int rigs = 2;
  int cameras = 2;
  int flows = 2;
  Vec3 playerEuler{0.0f};  // how the worker stands turned before it enters
};

class DrillScene : public PlayerScene {
 protected:
  static constexpr int kSites = 2;

  void LoadDrill(const DrillSetup& setup = {}) {
    Load({}, [&](platform::Scene& s) { Build(s, setup); });
  }

  // Where site `id`'s rig puts the worker.
  Vec3 Spot(int id) const { return spots[id]->position(); }
  platform::TweenAnimation& Animation(GameObject& object, std::string_view id) const {
    for (auto* animation : object.GetComponents<platform::TweenAnimation>())
      if (animation->id == id) return *animation;
    throw std::runtime_error("no animation " + std::string(id));
  }
  bool Draws(const GameObject& camera) {
    return platform::Camera::Active(scene()) == camera.GetComponent<platform::Camera>();
  }
  static platform::InputFrame Pointer() {
    platform::InputFrame frame;
    frame.pointerHeld = true;
    return frame;
  }

  game::UnlockManager* unlocks = nullptr;
  game::CameraManager* cameras = nullptr;
  GameObject* mainCamera = nullptr;
  GameObject* bar = nullptr;
  GameObject* arrow = nullptr;
  GameObject* plane = nullptr;
  GameObject* dotted = nullptr;
  GameObject* drillAreas = nullptr;
  // By site id, whether or not the managers' lists hold them.
  std::vector<GameObject*> rigs, drillCameras, flows;
  std::vector<game::DrillController*> controllers;
  std::vector<platform::Transform*> spots;

 private:
  static platform::TweenAnimation& Animate(GameObject& object, std::string id,
                                           platform::TweenAnimationKind kind, Vec3 endValue, float duration) {
    auto& animation = object.AddComponent<platform::TweenAnimation>();
    animation.id = std::move(id);
    animation.kind = kind;
    animation.endValue = endValue;
    animation.duration = duration;
    animation.autoPlay = false;
    return animation;
  }
  static platform::TweenAnimation& Shake(GameObject& object) {
    auto& shake =
        Animate(object, "Shake", platform::TweenAnimationKind::LocalMove, {0.02f, 0.0f, 0.0f}, 0.05f);
    shake.relative = true;
    shake.loops = -1;
    shake.loopType = platform::LoopType::Yoyo;
    shake.autoPlay = true;
    return shake;
  }
  // Creating under a parent keeps the world origin, so each part is placed in its parent's frame after.
  static GameObject& Part(platform::Scene& s, std::string name, GameObject& parent, Vec3 local = Vec3(0.0f)) {
    GameObject& part = s.CreateObject(std::move(name), &parent);
    part.transform().SetLocalPosition(local);
    return part;
  }
  static GameObject& Camera(platform::Scene& s, std::string name, int priority) {
    GameObject& camera = s.CreateObject(std::move(name));
    camera.AddComponent<platform::Camera>().priority = priority;
    return camera;
  }

  void Build(platform::Scene& s, const DrillSetup& setup) {
    mainCamera = &Camera(s, "MainCamera", 0);
    mainCamera->tag = "MainCamera";
    bar = &s.CreateObject("Bar");
    bar->AddComponent<platform::UiElement>();
    Animate(*bar, "MoveRight", platform::TweenAnimationKind::LocalMove, {60.0f, 0.0f, 0.0f}, 0.4f);
    Animate(*bar, "MoveLeft", platform::TweenAnimationKind::LocalMove, {-200.0f, 0.0f, 0.0f}, 0.4f);
    bar->SetActive(false);
    arrow = &Part(s, "Arrow", *bar);
    ui->bar = *bar;
    ui->arrow = arrow->AddComponent<platform::UiElement>();
    plane = &s.CreateObject("Plane");
    plane->transform().SetLocalScale(Vec3(0.0f));
    Animate(*plane, "FadeIn", platform::TweenAnimationKind::Scale, Vec3(1.0f), 0.3f);
    Animate(*plane, "FadeOut", platform::TweenAnimationKind::Scale, Vec3(0.0f), 0.3f);
    game->plane = *plane;
    game->mainPlayer = player->gameObject();
    player->transform().SetEulerAngles(setup.playerEuler);

    unlocks = &s.CreateObject("Unlocks").AddComponent<game::UnlockManager>();
    dotted = &s.CreateObject("Dotted");
    dotted->SetActive(false);
    drillAreas = &s.CreateObject("DrillAreas");
    unlocks->dottedAreas = *dotted;
    unlocks->drillAreas = *drillAreas;
    cameras = &s.CreateObject("Cameras").AddComponent<game::CameraManager>();
    cameras->mainCamera = *mainCamera;

    for (int id = 0; id < kSites; ++id) BuildSite(s, id, setup);

    GameObject& zone = s.CreateObject("DrillZone");
    zone.tag = "DrillArea";
    zone.transform().SetPosition({0.0f, 1.0f, 0.0f});
    auto& volume = zone.AddComponent<platform::BoxCollider>();
    volume.SetSize({1.0f, 2.0f, 1.0f});
    volume.SetIsTrigger(true);
    zone.AddComponent<game::DrillSpecification>().unlockId = setup.unlockId;
  }

  // Site `id` stands 6 east per id from (4, 0, 4); its worker's spot is 1 short of the rig on x and z.
  void BuildSite(platform::Scene& s, int id, const DrillSetup& setup) {
    const std::string site = "Site" + std::to_string(id);
    GameObject& rig = s.CreateObject(site + "Rig");
    rig.transform().SetPosition({4.0f + 6.0f * static_cast<float>(id), 0.0f, 4.0f});
    GameObject& operatorPart = Part(s, "Operator", rig, {-1.0f, 0.0f, -1.0f});
    operatorPart.SetActive(false);
    spots.push_back(&Part(s, "PlayerSpot", operatorPart).transform());
    GameObject& bit = Part(s, "Bit", rig, {0.0f, setup.bitHeight, 0.0f});
    GameObject& debris = Part(s, "Debris", rig, {0.0f, 0.1f, 0.0f});
    GameObject& fillBlend = Part(s, "FillBlend", rig);
    fillBlend.AddComponent<platform::Animator>().SetEnabled(false);
    fillBlend.SetActive(false);
    GameObject& motor = Part(s, "Motor", rig, {0.0f, 4.0f, 0.0f});
    Shake(motor);
    Shake(rig);
    auto& controller = rig.AddComponent<game::DrillController>();
    controller.drill = bit;
    controller.debrisParticle = debris;
    controller.fillBlend = fillBlend;
    controller.drillShake = motor;
    controller.scaleValue = setup.scaleValue;
    rig.SetActive(false);

    GameObject& drillCamera = Camera(s, site + "Camera", 10);
    drillCamera.SetActive(false);
    GameObject& flow = s.CreateObject(site + "Flow");
    flow.SetActive(false);

    rigs.push_back(&rig);
    controllers.push_back(&controller);
    drillCameras.push_back(&drillCamera);
    flows.push_back(&flow);
    if (id < setup.rigs) unlocks->drillComponents.emplace_back(rig);
    if (id < setup.cameras) cameras->drillCameras.emplace_back(drillCamera);
    if (id < setup.flows) game->flowParticle.emplace_back(flow);
  }
};

}  // namespace game_testing
