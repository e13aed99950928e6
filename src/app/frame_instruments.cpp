#include "app/frame_instruments.h"

#include <fstream>
#include <iostream>

#include <fmt/format.h>

#include "app/parsed_file.h"
#include "game/core/game_state_hash.h"

namespace app {

FrameInstruments::FrameInstruments(const Options& options, const platform::RecordedSettings& startSettings)
    : recordPath_(options.record) {
  if (!recordPath_.empty()) recorder_.emplace(startSettings);
  if (options.hashEvery > 0.0) hashes_.emplace(options.hashEvery);
}

void FrameInstruments::AfterFrame(const platform::Scene& scene) {
  if (hashes_ && hashes_->Due(scene.time().time))
    std::cout << platform::HashLine(scene.time().time, game::GameStateHash(scene)) << "\n";
}

bool FrameInstruments::Finish() {
  if (!recorder_) return true;
  std::ofstream file(recordPath_, std::ios::binary | std::ios::trunc);
  file << recorder_->Text();
  file.close();
  if (!file) {
    std::cerr << fmt::format("oilsite: cannot write the recording to {}\n", recordPath_);
    return false;
  }
  std::cout << fmt::format("recorded {} frames to {}\n", recorder_->frameCount(), recordPath_);
  return true;
}

std::optional<platform::InputRecording> LoadRecording(const std::string& path) {
  return LoadParsedFile<platform::InputRecording>(path);
}

}  // namespace app
