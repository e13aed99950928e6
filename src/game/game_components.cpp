#include "game/game_components.h"

#include "game/ads/ads.h"
#include "game/ads/timer_ad.h"
#include "game/core/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/npc_manager.h"
#include "game/core/ui_manager.h"
#include "game/core/unlock_manager.h"
#include "game/customers/ai_controller.h"
#include "game/expansion/buy_zone.h"
#include "game/expansion/drill_controller.h"
#include "game/expansion/drill_site.h"
#include "game/expansion/gravel_hit.h"
#include "game/expansion/self_destroy.h"
#include "game/fuel/fuel_components.h"
#include "game/player/player_controller.h"
#include "game/presentation/auto_transparent.h"
#include "game/presentation/camera_look_at.h"
#include "game/presentation/sound_switch.h"
#include "game/progress/site_progress.h"
#include "game/staff/assistant_controller.h"
#include "game/staff/can_trigger.h"
#include "game/staff/upgrade_manager.h"

namespace game {

void RegisterGameComponents(platform::ComponentRegistry& registry) {
  registry.Add<UiManager>();
  registry.Add<GameManager>();
  registry.Add<UnlockManager>();
  registry.Add<CameraManager>();
  registry.Add<NPC_Manager>();
  RegisterFuelComponents(registry);
  registry.Add<TimerAd>();
  registry.Add<_Ads>();
  registry.Add<PlayerController>();
  registry.Add<AI_Controller>();
  registry.Add<AutoTransparent>();
  registry.Add<CameraLookAt>();
  registry.Add<SoundSwitch>();
  registry.Add<Specifications>();
  registry.Add<DrillSpecification>();
  registry.Add<AssistantController>();
  registry.Add<CanTrigger>();
  registry.Add<UpgradeManager>();
  registry.Add<DrillController>();
  registry.Add<GravelHit>();
  registry.Add<SelfDestroy>();
  registry.Add<SiteProgress>();
}

}  // namespace game
