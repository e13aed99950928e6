// The manager of the cash pile: the bundle templates and the marker at which a paying car puts
// the next bundle. Its drill-side fields come with the drill sites.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/template_ref.h"
#include "platform/transform.h"

namespace game {

class GameManager : public platform::Behaviour<GameManager> {
 public:
  static constexpr std::string_view kTypeName = "GameManager";
  static inline platform::Ref<GameManager> instance;

  // The marker moves up less per placed bundle than it moves down per collected one.
  static constexpr float kRaiseStep = 0.166f;
  static constexpr float kDecreaseStep = 0.33f;

  platform::TemplateRef cash;                  // the bundle thrown into a buy zone
  platform::TemplateRef cashStack;             // the bundle a paying car puts on the pile
  platform::Ref<platform::Transform> cashPos;  // where the next bundle goes

  // The player worker: the oil pumps read its PlayerController's carry limit through it.
  platform::Ref<platform::GameObject> mainPlayer;

  template <class V>
  void Fields(V& v) {
    v("cash", cash);
    v("cashStack", cashStack);
    v("cashPos", cashPos);
    v("mainPlayer", mainPlayer);
  }
  template <class V>
  static void Operations(V& v) {
    v("RaiseCashPos", &GameManager::RaiseCashPos);
    v("DecreaseCashPos", &GameManager::DecreaseCashPos);
  }

  void Awake() override { instance = this; }
  void Start() override;

  void RaiseCashPos();
  void DecreaseCashPos();

 private:
  // The height at which the scene put the marker. Collecting lowers it twice as fast as placing
  // raises it, so without this floor the pile would sink into the ground and its bundles could
  // no longer be reached.
  float cashPosFloor = 0.0f;
};

}  // namespace game
