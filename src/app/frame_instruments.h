// What a run keeps of itself frame by frame: the recording of its input (--record) and the state
// hash lines (--hash-every), and the reading of a recording to replay (--replay).
#pragma once

#include <optional>
#include <string>

#include "app/options.h"
#include "platform/input/input_recording.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_hash.h"

namespace app {

class FrameInstruments {
 public:
  // `startSettings` are the stored settings as the run's scene began to load.
  FrameInstruments(const Options& options, const platform::RecordedSettings& startSettings);

  // Where each frame's input goes, when a recording was asked for.
  platform::InputRecorder* recorder() { return recorder_ ? &*recorder_ : nullptr; }
  // Prints a hash line on standard output when one is due.
  void AfterFrame(const platform::Scene& scene);
  // Writes the recording, when one was asked for; false after printing why it could not be.
  bool Finish();

 private:
  std::string recordPath_;
  std::optional<platform::InputRecorder> recorder_;
  std::optional<platform::HashSchedule> hashes_;
};

// The recording in `path`, or nullopt after printing each fault as "path:line: message".
std::optional<platform::InputRecording> LoadRecording(const std::string& path);

}  // namespace app
