// A headless host with a kept log and a fixed frame length, for engine and game tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/host.h"

namespace testing_support {

class HostFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  HostFixture() : log_([this](std::string_view line) { echoed.emplace_back(line); }), host_(log_) {
    log_.KeepLines(true);
  }

  platform::Scene& scene() { return host_.scene(); }
  platform::Log& log() { return log_; }
  platform::Host& host() { return host_; }

  void Frames(int count, const platform::InputFrame& input = {}) {
    for (int i = 0; i < count; ++i) host_.RunFrame(kDt, input);
  }
  void Seconds(double seconds, const platform::InputFrame& input = {}) {
    Frames(static_cast<int>(seconds / kDt + 0.5), input);
  }

  std::vector<std::string> echoed;

 private:
  platform::Log log_;
  platform::Host host_;
};

}  // namespace testing_support
