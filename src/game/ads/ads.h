// The game's ads facade. One lives for the whole run: the first one created survives scene
// changes, and a later one removes its own object. The requests come with the ads.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"

namespace game {

class _Ads : public platform::Behaviour<_Ads> {
 public:
  static constexpr std::string_view kTypeName = "_Ads";
  static inline platform::Ref<_Ads> instance;

  void Awake() override;
};

}  // namespace game
