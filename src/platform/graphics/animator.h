// Named boolean parameters that the game sets and the renderer reads to pick a pose, and the walk
// cycle shown while "Run" is set. A disabled animator holds its pose: nothing advances.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace platform {

inline constexpr std::string_view kRunParameter = "Run";

class Animator : public Behaviour<Animator> {
 public:
  static constexpr std::string_view kTypeName = "Animator";

  // Seconds for one full stride (left and right step).
  float strideSeconds = 0.6f;
  // Seconds for the walk to fade in or out, so starting and stopping do not snap the pose.
  float blendSeconds = 0.12f;

  template <class V>
  void Fields(V& v) {
    v("strideSeconds", strideSeconds);
    v("blendSeconds", blendSeconds);
  }

  // A parameter never set reads as false.
  bool GetBool(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  const std::map<std::string, bool, std::less<>>& parameters() const { return parameters_; }

  // Where in the stride the walk is, in [0, 1).
  float walkPhase() const { return walkPhase_; }
  // How much of the walk shows, from 0 (standing) to 1 (full stride).
  float walkWeight() const { return walkWeight_; }

  void Update() override;

 private:
  std::map<std::string, bool, std::less<>> parameters_;
  float walkPhase_ = 0.0f;
  float walkWeight_ = 0.0f;
};

}  // namespace platform
