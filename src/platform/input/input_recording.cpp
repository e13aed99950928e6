#include "platform/input/input_recording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/enum_names.h"
#include "platform/core/same_bits.h"

namespace platform {
namespace {

// A comment runs from a '#' that begins a word to the end of the line.
std::string_view WithoutComment(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t\r", at);
    if (at == std::string_view::npos) return words;
    const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
    words.emplace_back(line.substr(at, end - at));
    at = end;
  }
}

bool ReadFloat(const std::string& word, float& out) {
  char* end = nullptr;
  out = std::strtof(word.c_str(), &end);
  return !word.empty() && end == word.c_str() + word.size() && std::isfinite(out);
}

bool ReadInt(std::string_view word, int& out) {
  const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), out);
  return !word.empty() && fault == std::errc() && end == word.data() + word.size();
}

// Nine significant digits read back as the same float.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

std::string Pair(Vec2 value) {
  return Number(value.x) + " " + Number(value.y);
}

bool Has(const std::vector<Key>& keys, Key key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

const Touch* FindFinger(const std::vector<Touch>& touches, int id) {
  const auto found =
      std::find_if(touches.begin(), touches.end(), [id](const Touch& t) { return t.id == id; });
  return found == touches.end() ? nullptr : &*found;
}

std::string FingerSuffix(int id) {
  return id == 0 ? "" : " " + std::to_string(id);
}

}  // namespace

InputRecorder::InputRecorder(const RecordedSettings& settings) : text_(std::string(kRecordingHeader) + "\n") {
  for (const auto& [key, value] : settings) text_ += "setting " + std::to_string(value) + " " + key + "\n";
}

void InputRecorder::Add(const InputFrame& frame) {
  ++frames_;
  if (frames_ == 1 || !SameBits(frame.screenSize, last_.screenSize)) Line("screen " + Pair(frame.screenSize));
  if (frame.stick.has_value() != last_.stick.has_value() ||
      (frame.stick && !SameBits(*frame.stick, *last_.stick)))
    Line(frame.stick ? "stick " + Pair(*frame.stick) : "stick off");
  Keys(frame);
  Pointer(frame);
  Touches(frame);
  last_ = frame;
}

std::string InputRecorder::Text() const {
  return text_ + std::to_string(frames_) + " end\n";
}

void InputRecorder::Line(const std::string& command) {
  text_ += std::to_string(frames_) + " " + command + "\n";
}

void InputRecorder::Keys(const InputFrame& frame) {
  for (const Key key : last_.keysHeld)
    if (!Has(frame.keysHeld, key)) Line("release " + std::string(NameOf(key)));
  for (const Key key : frame.keysHeld)
    if (!Has(last_.keysHeld, key)) Line("hold " + std::string(NameOf(key)));
  // A key that went down again while held (no frame saw it let go), or one down without being held.
  for (const Key key : frame.keysDown)
    if (Has(last_.keysHeld, key) || !Has(frame.keysHeld, key)) Line("key " + std::string(NameOf(key)));
}

void InputRecorder::Pointer(const InputFrame& frame) {
  if (frame.pointerHeld && (!last_.pointerHeld || !SameBits(frame.pointerPosition, last_.pointerPosition))) {
    Line("pointer " + Pair(frame.pointerPosition));
  } else if (!frame.pointerHeld && last_.pointerHeld) {
    Line("pointer up");
  }
}

void InputRecorder::Touches(const InputFrame& frame) {
  for (const Touch& touch : last_.touches)
    if (!FindFinger(frame.touches, touch.id)) Line("touch up" + FingerSuffix(touch.id));
  for (const Touch& touch : frame.touches) {
    const Touch* before = FindFinger(last_.touches, touch.id);
    if (!before || !SameBits(before->position, touch.position))
      Line("touch " + Pair(touch.position) + FingerSuffix(touch.id));
  }
}

InputRecording InputRecording::Parse(std::string_view text, std::vector<Error>& errors) {
  InputRecording recording;
  int number = 0;
  int lastLine = 0;
  int lastFrame = 0;
  bool ended = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = WithoutComment(text.substr(at, end - at));
    at = end + 1;
    ++number;
    const std::vector<std::string> words = Words(line);
    if (number == 1) {
      if (words.size() != 2 || words[0] + " " + words[1] != kRecordingHeader) {
        errors.push_back({1, "expected \"" + std::string(kRecordingHeader) +
                                 "\": not an input recording, or one of a newer version"});
        return recording;
      }
      lastLine = 1;
      continue;
    }
    if (words.empty()) continue;
    lastLine = number;
    if (ended) {
      errors.push_back({number, "nothing may follow the end line"});
      continue;
    }
    if (words[0] == "setting") {
      int value = 0;
      if (lastFrame > 0) {
        errors.push_back({number, "settings come before the first frame"});
      } else if (words.size() < 3 || !ReadInt(words[1], value)) {
        errors.push_back({number, "setting needs a whole number and a key"});
      } else {
        const std::size_t keyAt = line.find(words[2], line.find(words[1]) + words[1].size());
        const std::size_t keyEnd = line.find_last_not_of(" \t\r") + 1;
        recording.settings_[std::string(line.substr(keyAt, keyEnd - keyAt))] = value;
      }
      continue;
    }
    int frame = 0;
    const std::string command = words.size() > 1 ? words[1] : "";
    const bool isEnd = command == "end" && words.size() == 2;
    // A run of no frames ends at frame 0.
    if (!ReadInt(words[0], frame) || frame < (isEnd ? 0 : 1)) {
      errors.push_back({number, "expected a frame number from 1, or \"setting\""});
      continue;
    }
    if (frame < lastFrame) {
      errors.push_back({number, "frames must be in order"});
      continue;
    }
    lastFrame = frame;
    if (isEnd) {
      recording.frameCount_ = frame;
      ended = true;
      continue;
    }
    Event event;
    event.frame = frame;
    if (const auto fault = ReadEvent(
            command, {words.begin() + std::min<std::size_t>(2, words.size()), words.end()}, event)) {
      errors.push_back({number, *fault});
      continue;
    }
    recording.events_.push_back(event);
  }
  if (number == 0) {
    errors.push_back({1, "expected \"" + std::string(kRecordingHeader) + "\": the file is empty"});
  } else if (!ended) {
    errors.push_back(
        {std::max(lastLine, 1), "the recording stops without its \"end\" line: it was cut short"});
  }
  if (!errors.empty()) recording = InputRecording{};
  return recording;
}

std::optional<std::string> InputRecording::ReadEvent(std::string_view command,
                                                     const std::vector<std::string>& words, Event& event) {
  using Kind = Event::Kind;
  const auto pair = [&](std::size_t from) {
    return words.size() > from + 1 && ReadFloat(words[from], event.value.x) &&
           ReadFloat(words[from + 1], event.value.y);
  };
  const auto finger = [&](std::size_t at) {
    return words.size() == at || (words.size() == at + 1 && ReadInt(words[at], event.finger));
  };
  if (command == "screen") {
    event.kind = Kind::Screen;
    if (words.size() == 2 && pair(0) && event.value.x > 0.0f && event.value.y > 0.0f) return std::nullopt;
    return "screen needs a width and a height in pixels";
  }
  if (command == "stick") {
    event.kind = words.size() == 1 && words[0] == "off" ? Kind::StickOff : Kind::Stick;
    if (event.kind == Kind::StickOff || (words.size() == 2 && pair(0))) return std::nullopt;
    return "stick needs two numbers, or \"off\"";
  }
  if (command == "key" || command == "hold" || command == "release") {
    event.kind = command == "key" ? Kind::Key : command == "hold" ? Kind::Hold : Kind::Release;
    const auto key = words.size() == 1 ? EnumFromName<Key>(words[0]) : std::nullopt;
    if (!key) return std::string(command) + " needs one key name, such as W or Space";
    event.key = *key;
    return std::nullopt;
  }
  if (command == "pointer") {
    event.kind = words.size() == 1 && words[0] == "up" ? Kind::PointerUp : Kind::Pointer;
    if (event.kind == Kind::PointerUp || (words.size() == 2 && pair(0))) return std::nullopt;
    return "pointer needs a position, or \"up\"";
  }
  if (command == "touch") {
    const bool up = !words.empty() && words[0] == "up";
    event.kind = up ? Kind::TouchUp : Kind::Touch;
    if (up ? finger(1) : pair(0) && finger(2)) return std::nullopt;
    return "touch needs a position or \"up\", then a finger number if not finger 0";
  }
  if (command.empty()) return "expected a command after the frame number";
  return "unknown command \"" + std::string(command) + "\"";
}

InputFrame InputRecording::Next() {
  ++frame_;
  InputFrame frame = held_;
  frame.keysDown.clear();
  for (; next_ < events_.size() && events_[next_].frame == frame_; ++next_) Apply(events_[next_], frame);
  frame.touches.clear();
  for (const auto& [id, position] : fingers_) frame.touches.push_back({id, position});
  held_ = frame;
  held_.keysDown.clear();
  // A key that went down counts as held in its own frame.
  for (const Key key : frame.keysDown)
    if (!Has(frame.keysHeld, key)) frame.keysHeld.push_back(key);
  return frame;
}

void InputRecording::Apply(const Event& event, InputFrame& frame) {
  using Kind = Event::Kind;
  switch (event.kind) {
    case Kind::Screen:
      frame.screenSize = event.value;
      break;
    case Kind::Stick:
      frame.stick = event.value;
      break;
    case Kind::StickOff:
      frame.stick.reset();
      break;
    case Kind::Key:
      frame.keysDown.push_back(event.key);
      break;
    case Kind::Hold:
      frame.keysDown.push_back(event.key);
      if (!Has(frame.keysHeld, event.key)) frame.keysHeld.push_back(event.key);
      break;
    case Kind::Release:
      std::erase(frame.keysHeld, event.key);
      break;
    case Kind::Pointer:
      frame.pointerHeld = true;
      frame.pointerPosition = event.value;
      break;
    case Kind::PointerUp:
      frame.pointerHeld = false;
      break;
    case Kind::Touch:
      fingers_[event.finger] = event.value;
      break;
    case Kind::TouchUp:
      fingers_.erase(event.finger);
      break;
  }
}

}  // namespace platform
