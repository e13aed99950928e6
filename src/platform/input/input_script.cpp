#include "platform/input/input_script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace platform {
namespace {

// A script has one finger.
constexpr int kScriptFinger = 0;

bool ReadNumber(std::istringstream& in, float& out) {
  return static_cast<bool>(in >> out) && std::isfinite(out);
}

bool ParseNumber(const std::string& word, float& out) {
  std::istringstream in(word);
  return ReadNumber(in, out) && in.peek() == std::char_traits<char>::eof();
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::vector<Error>& errors) {
  InputScript script;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  double lastTime = 0.0;
  while (std::getline(lines, line)) {
    ++number;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::string command;
    double time;
    if (!(in >> time)) {
      if (line.find_first_not_of(" \t\r") != std::string::npos)
        errors.push_back({number, "expected a time in seconds"});
      continue;
    }
    if (!std::isfinite(time) || time < lastTime) {
      errors.push_back({number, "times must be finite and in order"});
      continue;
    }
    lastTime = time;
    in >> command;
    Event event{time, Event::Kind::Stick};
    std::string argument;
    if (command == "stick") {
      if (!ReadNumber(in, event.value.x) || !ReadNumber(in, event.value.y)) {
        errors.push_back({number, "stick needs two numbers"});
        continue;
      }
      if (glm::length(event.value) > 1.0f) event.value = glm::normalize(event.value);
    } else if (command == "key" || command == "hold" || command == "release") {
      in >> argument;
      const auto key = EnumFromName<Key>(argument);
      if (!key) {
        errors.push_back({number, "unknown key \"" + argument + "\""});
        continue;
      }
      event.key = *key;
      event.kind = command == "key"    ? Event::Kind::Key
                   : command == "hold" ? Event::Kind::Hold
                                       : Event::Kind::Release;
    } else if (command == "pointer" || command == "touch") {
      const bool touch = command == "touch";
      std::string x, y;
      in >> x >> y;
      if (x == "up") {
        event.kind = touch ? Event::Kind::TouchUp : Event::Kind::PointerUp;
      } else if (ParseNumber(x, event.value.x) && ParseNumber(y, event.value.y)) {
        event.kind = touch ? Event::Kind::Touch : Event::Kind::Pointer;
      } else {
        errors.push_back({number, command + " needs a position or \"up\""});
        continue;
      }
    } else {
      errors.push_back({number, "unknown command \"" + command + "\""});
      continue;
    }
    script.events_.push_back(event);
  }
  return script;
}

InputFrame InputScript::FrameAt(double now) {
  InputFrame frame = held_;
  frame.keysDown.clear();
  for (; next_ < events_.size() && events_[next_].time <= now + 1e-9; ++next_) {
    const Event& e = events_[next_];
    switch (e.kind) {
      case Event::Kind::Stick:
        frame.stick = e.value;
        break;
      case Event::Kind::Key:
        frame.keysDown.push_back(e.key);
        break;
      case Event::Kind::Hold:
        frame.keysDown.push_back(e.key);
        frame.keysHeld.push_back(e.key);
        break;
      case Event::Kind::Release:
        std::erase(frame.keysHeld, e.key);
        break;
      case Event::Kind::Pointer:
        frame.pointerHeld = true;
        frame.pointerPosition = e.value;
        break;
      case Event::Kind::PointerUp:
        frame.pointerHeld = false;
        break;
      case Event::Kind::Touch:
        frame.touches = {Touch{kScriptFinger, e.value}};
        break;
      case Event::Kind::TouchUp:
        frame.touches.clear();
        break;
    }
  }
  held_ = frame;
  held_.keysDown.clear();
  // A key pressed once counts as held for its own frame.
  for (Key k : frame.keysDown)
    if (std::find(frame.keysHeld.begin(), frame.keysHeld.end(), k) == frame.keysHeld.end())
      frame.keysHeld.push_back(k);
  return frame;
}

}  // namespace platform
