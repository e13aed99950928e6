// The oil pump: once started it makes a normal can every 0.6 s at its outlet, jumps it onto the
// next free slot and counts it on its label, until it holds as many cans as the player can carry.
// Carriers take the cans from `normalCans` and restart it.
#pragma once

#include <string_view>
#include <vector>

#include "game/fuel/slot_row.h"
#include "platform/core/component.h"
#include "platform/core/field_flags.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/template_ref.h"
#include "platform/core/transform.h"
#include "platform/routines/routine.h"
#include "platform/ui/ui_graphics.h"

namespace game {

class OilGenerator : public platform::Behaviour<OilGenerator> {
 public:
  static constexpr std::string_view kTypeName = "OilGenerator";
  static constexpr float kFirstLoadDelay = 2.0f;
  static constexpr float kCanInterval = 0.6f;

  std::vector<platform::Ref<platform::GameObject>> normalCans;  // landed cans, in landing order
  platform::TemplateRef normalCanPrefab;
  platform::Ref<platform::Transform> normalCanPos;  // the outlet
  int currentNormal = 0;                            // cans made and not taken; the slot of the next can
  int limit = 0;  // the scene's figure; the pump fills to the player's carry limit instead
  std::vector<platform::Ref<platform::Transform>> posRefNormal;  // slots, in filling order
  bool canLoad = true;
  platform::Ref<platform::Text> currentText;
  platform::Ref<platform::Text> totalText;

  template <class V>
  void Fields(V& v) {
    v("normalCans", normalCans);
    v("normalCanPrefab", normalCanPrefab, platform::FieldFlag::Required);
    v("normalCanPos", normalCanPos, platform::FieldFlag::Required);
    v("currentNormal", currentNormal);
    v("limit", limit);
    v("posRefNormal", posRefNormal, platform::FieldFlag::Required);
    v("canLoad", canLoad);
    v("currentText", currentText, platform::FieldFlag::Required);
    v("totalText", totalText, platform::FieldFlag::Required);
  }
  template <class V>
  static void Operations(V& v) {
    v("LoadNormalCan", &OilGenerator::LoadNormalCan);
  }

  void Start() override;
  // Adds a can-making run; a run already under way goes on beside it.
  void LoadNormalCan();

 private:
  platform::Routine GeneratNormal();
  // Room for another can: below the player's carry limit, read afresh, and a free slot.
  bool HasRoom();
  void MakeCan();

  SlotRow slots_;                                            // the cans landed or on their way
  std::vector<platform::Ref<platform::GameObject>> flying_;  // made and not yet landed
};

}  // namespace game
