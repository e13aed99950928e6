// Plays mixed blocks through OpenAL: OpenAL Soft on the desktop, the browser's Web Audio through
// emscripten's OpenAL in the page. Blocks are queued on one streaming source as they are mixed.
// A machine without a sound device is no fault: the output stays closed, says so once, and takes
// blocks without playing them.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

class OpenAlOutput {
 public:
  using Report = std::function<void(std::string_view line)>;
  // Blocks queued before the source starts, and at most: enough to ride out an uneven frame,
  // few enough that a sound follows its event closely. A block beyond the most is dropped.
  static constexpr int kStartBlocks = 3;
  static constexpr int kMostBlocks = 8;

  OpenAlOutput(int sampleRate, const Report& report);
  ~OpenAlOutput();
  OpenAlOutput(const OpenAlOutput&) = delete;
  OpenAlOutput& operator=(const OpenAlOutput&) = delete;

  bool isOpen() const { return context_ != nullptr; }
  void Queue(std::span<const std::int16_t> block);
  // Blocks waiting to be played (0 when closed).
  int queuedBlocks() const;
  int droppedBlocks() const { return dropped_; }

 private:
  void Reclaim();

  int sampleRate_;
  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  unsigned source_ = 0;
  std::vector<unsigned> buffers_;  // every buffer made
  std::vector<unsigned> free_;     // played and ready for another block
  int dropped_ = 0;
};

}  // namespace platform
