// The host's log: plain lines. The game writes a few of its own; the host writes contained
// failures. Tests keep the lines to read them back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  // Lines go to standard error unless a sink is given.
  Log();
  explicit Log(Sink sink) : sink_(std::move(sink)) {}

  void Write(std::string_view line);
  // Writes a line only the first time it is seen, for failures that would repeat every frame.
  void WriteOnce(std::string_view line);

  // Every line written so far, in order, when keeping is on (tests).
  void KeepLines(bool keep) { keep_ = keep; }
  const std::vector<std::string>& lines() const { return lines_; }
  std::size_t Count(std::string_view line) const;

 private:
  Sink sink_;
  bool keep_ = false;
  std::vector<std::string> lines_;
  std::vector<std::string> seenOnce_;
};

}  // namespace platform
