#include "game/ads/ads.h"

#include "platform/game_object.h"
#include "platform/scene.h"

namespace game {

void _Ads::Awake() {
  if (!instance) {
    gameObject().KeepAcrossScenes();
    instance = this;
  } else if (instance.Get() != this) {
    scene().Destroy(gameObject());
  }
}

}  // namespace game
