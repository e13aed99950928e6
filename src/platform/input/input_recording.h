// Recorded input: every frame of a run, exactly, as text that extends the input script. Where a
// script is keyed by seconds, a recording is keyed by frame number (the first frame is 1), and
// each line changes what is held from that frame on:
//
//   oilsite-input 1               first line: the format and its version
//   setting 1000 CashAmount       the stored settings as the run began (value, then key)
//   1 screen 1280 720             screen size in pixels
//   1 stick 1 0                   analog stick; "stick off" when there is none
//   3 hold A                      A went down and is held; "release A" lets it go
//   4 key Q                       Q went down again while still held
//   5 pointer 640 360             mouse button held at this position; "pointer up" lets it go
//   6 touch 200 300               finger 0 down (or moved) here; "touch 200 300 4" for finger 4
//   9 touch up                    finger 0 lifted; "touch up 4" for finger 4
//   600 end                       the run's number of frames, always the last line
//
// Numbers are written with enough digits to read back the same float. The pointer's position
// counts while it is held, as it is the only time the game reads it. A file without its end
// line is refused as truncated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

namespace platform {

inline constexpr std::string_view kRecordingHeader = "oilsite-input 1";

// Stored settings by key, as Settings keeps them.
using RecordedSettings = std::map<std::string, std::int32_t, std::less<>>;

class InputRecorder {
 public:
  explicit InputRecorder(const RecordedSettings& settings);

  // The input of the next frame.
  void Add(const InputFrame& frame);
  int frameCount() const { return frames_; }
  // The recording so far, end line included.
  std::string Text() const;

 private:
  void Line(const std::string& command);
  void Keys(const InputFrame& frame);
  void Pointer(const InputFrame& frame);
  void Touches(const InputFrame& frame);

  std::string text_;
  int frames_ = 0;
  InputFrame last_;
};

class InputRecording {
 public:
  struct Error {
    int line;
    std::string message;
  };

  // A recording of an hour of autoplay is a few MiB; anything far beyond is not one.
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
  static constexpr std::string_view kFileKind = "recording";

  // Reads a whole recording; each fault is collected with its line number, and a recording
  // with faults plays nothing.
  static InputRecording Parse(std::string_view text, std::vector<Error>& errors);

  const RecordedSettings& settings() const { return settings_; }
  int frameCount() const { return frameCount_; }
  bool finished() const { return frame_ >= frameCount_; }
  // The input of the next frame; past the end, what was held stays held.
  InputFrame Next();

 private:
  struct Event {
    int frame = 0;
    enum class Kind { Screen, Stick, StickOff, Key, Hold, Release, Pointer, PointerUp, Touch, TouchUp } kind;
    Vec2 value{0.0f};
    Key key = Key::Q;
    int finger = 0;
  };
  // The event on one line after its frame number, or the reason it is not one.
  static std::optional<std::string> ReadEvent(std::string_view command, const std::vector<std::string>& words,
                                              Event& event);
  void Apply(const Event& event, InputFrame& frame);

  RecordedSettings settings_;
  std::vector<Event> events_;
  int frameCount_ = 0;
  int frame_ = 0;
  std::size_t next_ = 0;
  InputFrame held_;
  std::map<int, Vec2> fingers_;
};

}  // namespace platform
